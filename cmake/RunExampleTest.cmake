# scripts/run-example.sh takes the scene and the output files from the folder it is called from. The test
# runs it on this build (a build with nothing to do) from a temporary folder.
add_test(NAME RunExample.FilesAreTakenFromTheCallersFolder
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/scripts/run-example-elsewhere.sh ${PROJECT_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR})
# Its build step configures this build tree again and lets make check it; it runs alone, so that this never
# happens beside a test that reads the tree.
set_tests_properties(RunExample.FilesAreTakenFromTheCallersFolder PROPERTIES RUN_SERIAL TRUE)
