#ifndef LUMRA_LIBRARYLOADING_HPP
#define LUMRA_LIBRARYLOADING_HPP

#include "gs/GSTypes.hpp"

// Adds the tiling library beside the add-on to the project; `silent` shows none of its own messages.
void LoadTilingLibrary(bool silent);

// The host's project events: one of them reloads the tiling library silently. Always answers 0.
GSErrCode HandleProjectEvent(Int32 code, Int32 param);

#endif
