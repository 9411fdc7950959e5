# Folders list their sources by glob so that a new file needs no build-file edit;
# CONFIGURE_DEPENDS makes the build notice added files.
function(lumra_glob out)
    set(result)
    foreach(dir ${ARGN})
        file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
        list(APPEND result ${found})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()
