# A test that every add-on build exports the two table-exchange functions and nothing else (see
# addon/AddOnExports.map and CheckExports.cmake). The builds are the module libraries of addon/.

set(exports_files "")
get_property(addon_targets DIRECTORY ${PROJECT_SOURCE_DIR}/addon PROPERTY BUILDSYSTEM_TARGETS)
foreach(target ${addon_targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "MODULE_LIBRARY")
        list(APPEND exports_files $<TARGET_FILE:${target}>)
    endif()
endforeach()
list(JOIN exports_files "|" exports_files)

add_test(NAME AddOnExports.OnlyTheTableExchange
         COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DFILES=${exports_files}"
                 "-DEXPORTS=GetExportedFuncAddrs|SetImportedFuncAddrs" -P
                 ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake)
