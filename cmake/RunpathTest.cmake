# A test that no built program or library searches the current directory for shared libraries: the
# runner, every add-on build in addons/, the host's class libraries, the test programs and the
# benchmarks. See CheckRunpath.cmake for the rule.

set(runpath_files $<TARGET_FILE:tiling-host> $<TARGET_FILE:LumraHostLibs>)
get_property(test_programs DIRECTORY ${PROJECT_SOURCE_DIR}/tests PROPERTY BUILDSYSTEM_TARGETS)
foreach(target ${test_programs})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        list(APPEND runpath_files $<TARGET_FILE:${target}>)
    endif()
endforeach()
if(TARGET lumra_bench)
    list(APPEND runpath_files $<TARGET_FILE:lumra_bench>)
endif()
list(JOIN runpath_files "|" runpath_files)

add_test(NAME LibrarySearchPaths.NoEmptyOrRelativeEntries
         COMMAND ${CMAKE_COMMAND} -DREADELF=${CMAKE_READELF} "-DFILES=${runpath_files}"
                 "-DGLOBS=${CMAKE_BINARY_DIR}/addons/*.apx" -P ${PROJECT_SOURCE_DIR}/cmake/CheckRunpath.cmake)
