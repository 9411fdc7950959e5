#include "LibraryLoading.hpp"

// Loading the tiling library comes with its own change; until then both calls do nothing.
void LoadTilingLibrary(bool /*silent*/) {}

GSErrCode HandleProjectEvent(Int32 /*code*/, Int32 /*param*/) {
    return NoError;
}
