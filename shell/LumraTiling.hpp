#ifndef LUMRA_LUMRATILING_HPP
#define LUMRA_LUMRATILING_HPP

// The add-on's face towards the host: the menu and the commands that stay in the shell. The four entry
// points themselves are declared with the host operations.

#include "api/HostFunctions.hpp"

// Resources of the add-on's own module.
constexpr Int32 kNamesStrResID = 32000;    // 1 the add-on's name, 2 its description
constexpr Int32 kMessagesStrResID = 32600; // messages and file names
constexpr Int16 kMenuStrResID = 32700;     // the menu: title, submenu, then the commands
constexpr short kAboutDialogResID = 32501;
constexpr Int32 kBuiltInLibraryFileResID = 32500;
constexpr Int32 kBuiltInLibraryFolderResID = 128;
constexpr Int32 kUserManualNameItem = 5;

// Positions of the commands among the menu's command items.
enum MenuCommand : Int16 { LoadLibraryCommand = 1, UserManualCommand = 2, AboutCommand = 3, TileCommand = 4 };

// The name of the undo step that every menu command runs in, the same in every language.
constexpr const char* kUndoStepName = "Tiling API Function";

// The menu handler the host calls; answers what the undoable command answered.
GSErrCode HandleMenuCommand(const API_MenuParams* menuParams);

// The command object that carries the chosen menu item into the undoable command.
class MenuCommandBody {
public:
    explicit MenuCommandBody(const API_MenuParams* menuParams) : menuParams(menuParams) {}
    GSErrCode Run() const;
    // The undoable command's callback; `userData` is the MenuCommandBody.
    static GSErrCode Invoke(void* userData);

private:
    const API_MenuParams* menuParams;
};

// Runs the command at the chosen position; answers 0 whatever the command did.
GSErrCode DispatchMenuItem(const API_MenuParams* menuParams);

void ShowAboutDialog();
void OpenUserManual();

#endif
