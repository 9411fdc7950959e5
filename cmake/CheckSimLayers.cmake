# Fails when a folder of the simulated host includes a folder above it: the folders stand in layers, each
# using only the ones below it, so that a reader can take them from the bottom up.
#
#   cmake -DSIM_DIR=host/sim -DLAYERS="project|bodies|..." -P CheckSimLayers.cmake
#
# LAYERS names the folders from the bottom up ("|" between them). Every entry of SIM_DIR must be one of
# them; a file may include headers of its own folder and of the folders below it, always by their path
# from host/ ("sim/<folder>/<file>"), never a path that climbs out of its folder.

if(NOT SIM_DIR OR NOT LAYERS)
    message(FATAL_ERROR "SIM_DIR names the simulated host's folder, LAYERS its folders from the bottom up")
endif()
string(REPLACE "|" ";" layers "${LAYERS}")

set(failures "")
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SIM_DIR} ${SIM_DIR}/*)
foreach(entry ${entries})
    list(FIND layers "${entry}" at)
    if(at EQUAL -1)
        list(APPEND failures "${entry}: stands in no layer")
    endif()
endforeach()

set(allowed "")
foreach(layer ${layers})
    list(APPEND allowed ${layer})
    file(GLOB files ${SIM_DIR}/${layer}/*.hpp ${SIM_DIR}/${layer}/*.cpp)
    if(NOT files)
        list(APPEND failures "${layer}/: no sources")
    endif()
    foreach(file ${files})
        get_filename_component(name ${file} NAME)
        file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line ${includes})
            if(line MATCHES "[\"<]\\.\\./")
                list(APPEND failures "${layer}/${name}: '${line}' climbs out of its folder")
            elseif(line MATCHES "[\"<]sim/")
                string(REGEX REPLACE "^[^\"<]*[\"<]sim/([^/\">]*).*$" "\\1" folder "${line}")
                list(FIND allowed "${folder}" at)
                if(at EQUAL -1)
                    list(APPEND failures "${layer}/${name}: '${line}' reaches above ${layer}/")
                endif()
            endif()
        endforeach()
    endforeach()
    list(LENGTH files count)
    message(STATUS "${layer}/: ${count} files, using ${allowed}")
endforeach()

if(failures)
    string(REPLACE ";" "\n" text "${failures}")
    message(FATAL_ERROR "the simulated host's layers are broken:\n${text}")
endif()
