# Fails when a built program or library would look for shared libraries in the current directory: an
# empty entry of its RUNPATH or RPATH means the working directory to the loader, and so does a relative
# one (it is taken from wherever the program is started). A library planted there would run its code.
# Entries must be absolute paths or start at the file's own folder ($ORIGIN).
#
#   cmake -DREADELF=readelf -DFILES="a|b" -DGLOBS="dir/*.apx" -P CheckRunpath.cmake
#
# FILES ("|" between them) are checked one by one and must exist; GLOBS ("|" between them) are expanded
# now and each must match at least one file.

if(NOT READELF)
    message(FATAL_ERROR "READELF names the readelf program")
endif()

string(REPLACE "|" ";" files "${FILES}")
string(REPLACE "|" ";" globs "${GLOBS}")
foreach(pattern ${globs})
    file(GLOB found ${pattern})
    if(NOT found)
        message(FATAL_ERROR "no file matches ${pattern}")
    endif()
    list(APPEND files ${found})
endforeach()
if(NOT files)
    message(FATAL_ERROR "no file to check")
endif()

# Whether one search path entry leads out of the folders the build chose.
function(entry_is_safe entry out)
    set(safe FALSE)
    if(entry MATCHES "^/")
        set(safe TRUE)
    elseif(entry MATCHES "^\\$(ORIGIN|{ORIGIN})(/|$)")
        set(safe TRUE)
    endif()
    set(${out} ${safe} PARENT_SCOPE)
endfunction()

set(failures "")
foreach(file ${files})
    if(NOT EXISTS ${file})
        list(APPEND failures "${file}: missing")
        continue()
    endif()
    execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE dynamic ERROR_VARIABLE readelfError
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        list(APPEND failures "${file}: readelf failed: ${readelfError}")
        continue()
    endif()
    string(REGEX MATCHALL "Library (runpath|rpath): \\[[^]\n]*\\]" paths "${dynamic}")
    foreach(path ${paths})
        string(REGEX REPLACE "^Library (runpath|rpath): \\[(.*)\\]$" "\\1" kind "${path}")
        string(REGEX REPLACE "^Library (runpath|rpath): \\[(.*)\\]$" "\\2" value "${path}")
        # Split by hand: a list would drop the empty entries this check is about.
        string(REPLACE ":" ";" entries "${value}")
        string(LENGTH "${value}" length)
        if(length EQUAL 0 OR value MATCHES "^:" OR value MATCHES ":$" OR value MATCHES "::")
            list(APPEND failures "${file}: empty ${kind} entry in '${value}' (the current directory)")
        endif()
        foreach(entry ${entries})
            entry_is_safe("${entry}" safe)
            if(NOT safe)
                list(APPEND failures "${file}: relative ${kind} entry '${entry}' in '${value}'")
            endif()
        endforeach()
    endforeach()
    message(STATUS "${file}: ${paths}")
endforeach()

if(failures)
    string(REPLACE ";" "\n" text "${failures}")
    message(FATAL_ERROR "unsafe library search paths:\n${text}")
endif()
