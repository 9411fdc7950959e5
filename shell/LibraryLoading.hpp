#ifndef LUMRA_LIBRARYLOADING_HPP
#define LUMRA_LIBRARYLOADING_HPP

#include "gs/GSTypes.hpp"

// The project event after which the tiling library is reloaded silently.
constexpr Int32 kReloadLibraryEvent = 0x200000;

// The library global object that the add-on registers as its built-in library; the tiling library reads
// the interface language from its parameters.
constexpr const char* kLibraryGlobalGuid = "{2DCAFC99-093C-4B1E-9894-B68B8BC6DA02}";

// Runs the update check, then adds the tiling library beside the add-on to the project and looks for the
// wall tile in it. `silent` shows none of its own messages and also writes the interface language into the
// library global object.
void LoadTilingLibrary(bool silent);

// The host's project events: one of them reloads the tiling library silently. Always answers 0.
GSErrCode HandleProjectEvent(Int32 code, Int32 param);

// Reads the model view options and writes them back; with `writeLanguage` the library global object's
// language parameters get this build's values first and its parameter script runs after.
void SetLibraryGlobalParams(bool writeLanguage);

#endif
