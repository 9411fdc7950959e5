#ifndef RS_RS_HPP
#define RS_RS_HPP

// The host's resource library: an add-on's resources (STRS string lists, GSDG dialogs, FILE and FLDR
// entries of its built-in library, MDID) read from the resource file that lies beside the add-on.

#include "gs/GSRoot.hpp"

#include <string>
#include <vector>

constexpr GSErrCode RSNOTSUPPORTED = -1;

// Reads item `index` (from 1) of the STRS resource `resID` of the module into `result`.
// Answers false and leaves `result` untouched when there is no such string.
bool RSGetIndString_ParamAdapter(GS::UniString* result, Int32 resID, Int32 index, GSResModule module);

namespace RS {

// One item of a dialog resource.
struct DialogItem {
    std::string kind; // "Button", "StaticText", "Icon", ...
    Int32 x = 0, y = 0, width = 0, height = 0;
    GS::UniString text;
};

struct Dialog {
    Int32 resID = 0;
    GS::UniString title;
    Int32 width = 0, height = 0;
    std::vector<DialogItem> items;
};

// A file of the built-in library: its FILE resource's bytes and the name its FLDR entry gives it.
struct LibraryFile {
    Int32 fileResID = 0;
    std::string name;
    std::string contents;
};

// Loads the resource file at `path` (the add-on's path with the extension ".rsrc").
// Answers InvalidResModule, with a reason in `error`, when it cannot be read.
GSResModule LoadModule(const std::string& path, std::string* error = nullptr);
void UnloadModule(GSResModule module);

bool GetString(GSResModule module, Int32 resID, Int32 index, GS::UniString* result);
// Number of items of a string list; 0 when missing.
Int32 GetStringCount(GSResModule module, Int32 resID);
bool GetDialog(GSResModule module, Int32 resID, Dialog* dialog);
// The library part files that the FLDR resource `folderResID` lists (name and FILE contents).
bool GetLibraryFolder(GSResModule module, Int32 folderResID, std::vector<LibraryFile>* files);
// The MDID resource: developer and local identifiers.
bool GetAddOnId(GSResModule module, Int32 resID, UInt32* developerId, UInt32* localId);
// The ICON resource's image (XPM text), as a dialog's Icon item names it.
bool GetIcon(GSResModule module, Int32 resID, std::string* image);

} // namespace RS

#endif
