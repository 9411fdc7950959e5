// The add-on's entry points, its menu and the commands that stay in the shell: the user's manual and
// the About box. The host binding calls the entry points only after the function tables are exchanged.

#include "LumraTiling.hpp"

#include "LibraryLoading.hpp"
#include "ShellUtilities.hpp"
#include "TilingCommands.hpp"

#include "dg/DG.hpp"
#include "io/Location.hpp"
#include "rs/RS.hpp"
#include "shell/Shell.hpp"

#include <exception>

Int32 AddOnCheckEnvironment(API_EnvirParams* envir) {
    if (envir != nullptr) {
        GSResModule module = HostResourceModule();
        RSGetIndString_ParamAdapter(&envir->addOnName, kNamesStrResID, 1, module);
        RSGetIndString_ParamAdapter(&envir->addOnDescription, kNamesStrResID, 2, module);
    }
    return APIAddon_Normal;
}

GSErrCode AddOnRegisterInterface() {
    HostRegisterMenu(kMenuStrResID, 0, 0, 0);
    return HostRegisterBuiltInLibrary(kBuiltInLibraryFileResID, kBuiltInLibraryFolderResID);
}

GSErrCode AddOnInitialize() {
    HostKeepInMemory(true);
    HostInstallMenuHandler(kMenuStrResID, HandleMenuCommand);
    HostInstallElementObserver(HandleElementEvent);
    HostCatchProjectEvents(0xFFFFFFFF, HandleProjectEvent);
    // Every new wall may touch a tiled wall, so the observer hears of each one.
    API_ToolBoxItem wallTool{};
    wallTool.typeID = API_WallID;
    return HostCatchNewElements(&wallTool, HandleElementEvent);
}

GSErrCode AddOnFreeData() {
    return NoError;
}

GSErrCode HandleMenuCommand(const API_MenuParams* menuParams) {
    DGResetDialogRectangles();
    MenuCommandBody body(menuParams);
    return HostUndoableCommand(GS::UniString(kUndoStepName), &MenuCommandBody::Invoke, &body);
}

GSErrCode MenuCommandBody::Run() const {
    return DispatchMenuItem(menuParams);
}

GSErrCode MenuCommandBody::Invoke(void* userData) {
    // The host calls through a C interface that no exception may cross; a command that throws has
    // already shown what it could, so the step ends like any other command.
    try {
        return static_cast<const MenuCommandBody*>(userData)->Run();
    } catch (const std::exception& e) {
        DBPrintf("Menu command failed: %s\n", e.what());
    } catch (...) {
        DBPrint("Menu command failed\n");
    }
    return NoError;
}

GSErrCode DispatchMenuItem(const API_MenuParams* menuParams) {
    if (menuParams == nullptr)
        return NoError;
    switch (menuParams->menuItemRef.itemIndex) {
    case LoadLibraryCommand:
        LoadTilingLibrary(false);
        break;
    case UserManualCommand:
        OpenUserManual();
        break;
    case AboutCommand:
        ShowAboutDialog();
        break;
    case TileCommand:
        TileSelectedItems();
        break;
    default:
        break;
    }
    return NoError;
}

void ShowAboutDialog() {
    GSResModule module = HostResourceModule();
    DGModalDialog(module, kAboutDialogResID, module, nullptr, 0);
}

namespace {

// The path as the 8-bit shell call takes it: each character narrowed on its own.
std::string NarrowPath(const GS::UniString& text) {
    std::string path;
    for (UIndex i = 0; i < text.GetLength(); ++i)
        path.push_back(text.GetNarrowChar(i));
    return path;
}

} // namespace

void OpenUserManual() {
    char manualName[kResourceCStringSize];
    GetResourceCString(manualName, kMessagesStrResID, kUserManualNameItem);
    IO::Name name(manualName);

    // The manual lies beside the add-on file.
    IO::Location location;
    HostOwnLocation(&location);
    location.DeleteLastLocalName();
    location.AppendToLocal(name);

    GS::UniString displayText;
    location.ToDisplayText(&displayText);
    std::string path = NarrowPath(displayText);
    ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOW);
}
