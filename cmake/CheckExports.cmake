# Fails when an add-on build exports any symbol other than the ones the host looks up, or lacks one of
# them. Anything else exported would be an interface by accident, which other objects' symbol lookups could
# bind to: the add-on's copy of a standard library template, or a unique symbol (a static of an inline
# function), which the loader shares across everything loaded.
#
#   cmake -DNM=nm -DFILES="a.apx|b.apx" -DEXPORTS="f|g" -P CheckExports.cmake
#
# FILES ("|" between them) must exist; EXPORTS ("|" between them) is the whole list each of them must define
# in its dynamic symbol table (nm -D --defined-only).

if(NOT NM)
    message(FATAL_ERROR "NM names the nm program")
endif()
string(REPLACE "|" ";" files "${FILES}")
string(REPLACE "|" ";" expected "${EXPORTS}")
if(NOT files)
    message(FATAL_ERROR "no file to check")
endif()
if(NOT expected)
    message(FATAL_ERROR "EXPORTS names the symbols the files must export")
endif()
list(SORT expected)

set(failures "")
foreach(file ${files})
    if(NOT EXISTS ${file})
        list(APPEND failures "${file}: missing")
        continue()
    endif()
    execute_process(COMMAND ${NM} -D --defined-only ${file} OUTPUT_VARIABLE table ERROR_VARIABLE nmError
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        list(APPEND failures "${file}: nm failed: ${nmError}")
        continue()
    endif()
    # One symbol a line: its value, its type letter and its name (with a version after "@" if it has one).
    string(REGEX MATCHALL "[^\n]+" lines "${table}")
    set(names "")
    foreach(line ${lines})
        string(REGEX REPLACE "^.* " "" name "${line}")
        string(REGEX REPLACE "@.*$" "" name "${name}")
        list(APPEND names "${name}")
    endforeach()
    list(SORT names)
    set(extra ${names})
    list(REMOVE_ITEM extra ${expected})
    set(lacking ${expected})
    if(names)
        list(REMOVE_ITEM lacking ${names})
    endif()
    foreach(name ${extra})
        list(APPEND failures "${file}: exports ${name}")
    endforeach()
    foreach(name ${lacking})
        list(APPEND failures "${file}: does not export ${name}")
    endforeach()
    list(JOIN names " " shown)
    message(STATUS "${file}: ${shown}")
endforeach()

if(failures)
    string(REPLACE ";" "\n" text "${failures}")
    list(JOIN expected ", " wanted)
    message(FATAL_ERROR "exports other than exactly ${wanted}:\n${text}")
endif()
