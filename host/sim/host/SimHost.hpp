#ifndef SIM_SIMHOST_HPP
#define SIM_SIMHOST_HPP

// The simulated host: it loads an add-on, exchanges the function tables, calls the entry points, and
// answers every host operation from its project, as the desktop application would. It is the engine of
// the runner and the fixture of the tests. Where it cannot do what the real host does it answers an
// error code; it never fakes a result.
//
// It owns the project (project/) and the model cache that watches it (cache/); the operations of its
// function table lie beside it in this folder, and scenes (scene/) are read and played on top of it.
//
// One simulated host is active at a time (the host functions have no place for a context pointer).

#include "sim/cache/ModelCache.hpp"
#include "sim/host/Answers.hpp"
#include "sim/project/Journal.hpp"
#include "sim/project/Project.hpp"

#include "api/HostTable.hpp"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim {

class SimHost;

// A host operation behind one of the four selector dispatchers.
using SelectorHandler =
    std::function<GSErrCode(SimHost& host, void* p1, void* p2, void* p3, void* p4, void* p5)>;

// The resource file that belongs to an add-on file: its path with ".rsrc" for the extension.
std::string ResourcePathFor(const std::string& apxPath);

struct AddOnInfo {
    std::string path;   // the .apx (or the path a linked add-on stands for)
    std::string folder; // its folder: the tiling library and the user guide lie there
    UInt32 interfaceVersion = 0;
    Int32 hostVersion = 0;
    Int32 checkEnvironmentResult = 0;
    std::string name; // from the environment record the add-on filled in
    std::string description;
    std::vector<std::string> menuRaw; // STRS texts as registered (title, submenu, commands)
    std::vector<std::string> menu;    // the same without the menu-control suffixes
    GSResModule resModule = InvalidResModule;
    bool keepInMemory = false;
};

class SimHost {
public:
    SimHost();
    ~SimHost();
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    static SimHost* Current();

    // ---- loading the add-on
    // Loads an add-on file with dlopen. The resources are read from the file beside it with the extension
    // ".rsrc". Answers false with a reason when the file or its exports cannot be loaded.
    bool LoadAddOn(const std::string& apxPath, std::string* error);
    // An add-on linked into this program (the tests do this): its two exports and the path it stands for.
    bool LoadLinkedAddOn(GetExportedFuncAddrsProc getExported, SetImportedFuncAddrsProc setImported,
                         const std::string& apxPath, std::string* error);
    // Only asks the add-on for its entry record, without handing it the table first.
    GSErrCode ExportOnly(GetExportedFuncAddrsProc getExported);

    struct StartResult {
        Int32 checkEnvironment = 0;
        GSErrCode registerInterface = NoError;
        GSErrCode initialize = NoError;
    };
    // CheckEnvironment, RegisterInterface and Initialize, in this order.
    StartResult Start();
    // FreeData; then the add-on's callbacks are forgotten.
    GSErrCode Stop();

    const AddOnInfo& Info() const { return info; }
    void SetKeepInMemory(bool keep) { info.keepInMemory = keep; }
    const API_ExportedFuncs& Entries() const { return entries; }
    API_Token Token() const { return token; }

    // ---- what the user does
    // Chooses a command of the add-on's menu by its position among the commands (from 1), or by its text
    // (the displayed text, in the loaded build's language). Answers the menu handler's answer.
    GSErrCode ChooseMenuItem(Int16 position);
    GSErrCode ChooseMenuItem(const std::string& text, bool* found);
    void Select(const std::vector<API_Guid>& guids);
    // Sends one element notification to the add-on's observer (or, for code 1, to its new-element
    // catcher). Answers APIERR_GENERAL when the add-on watches no such element.
    GSErrCode NotifyElement(const API_Guid& guid, Int32 code);
    GSErrCode NotifyProjectEvent(Int32 code, Int32 param);

    // Codes of the element notifications, by the loaded build's host version.
    Int32 NewElementCode() const { return 1; }
    Int32 ChangedElementCode() const { return info.hostVersion >= 25000 ? 3 : 2; }
    Int32 EditedElementCode() const { return 4; }
    Int32 DeletedElementCode() const { return 5; }

    Project& GetProject() { return project; }
    // What the host derives from the project's elements: wall plans, outlines, connections and 3D bodies.
    ModelCache& GetModel() { return model; }
    Journal& GetJournal() { return journal; }
    AnswerQueue& GetAnswers() { return answers; }

    // ---- for the host operations
    bool CheckToken(API_Token t) const { return t != 0 && t == token; }
    // Element changes are allowed inside an undoable command and inside a notification.
    bool InChangeScope() const { return undoDepth > 0 || notificationDepth > 0; }
    int UndoDepth() const { return undoDepth; }
    void EnterUndo() { ++undoDepth; }
    void LeaveUndo() { --undoDepth; }
    void EnterNotification() { ++notificationDepth; }
    void LeaveNotification() { --notificationDepth; }
    // The element the current notification is about, whose previous record HostGetPreviousElement gives.
    API_Guid notifiedElement = APINULLGuid;

    void CountCall(HostSlot slot) { ++callCounts[static_cast<std::size_t>(slot)]; }
    UInt64 CallCount(HostSlot slot) const { return callCounts[static_cast<std::size_t>(slot)]; }
    UInt64 TotalCalls() const;
    void ResetCallCounts() { callCounts.fill(0); }

    void SetSlot(HostSlot slot, void* fn) { table.slots[static_cast<std::size_t>(slot)] = fn; }
    void ClearSlot(HostSlot slot) { SetSlot(slot, nullptr); }
    // An empty handler removes the operation: the host then answers APIERR_NOTSUPPORTED for it.
    void SetEnvironmentSelector(UInt32 selector, SelectorHandler handler) {
        SetSelector(envSelectors, selector, std::move(handler));
    }
    void SetUtilitySelector(UInt32 selector, SelectorHandler handler) {
        SetSelector(utilSelectors, selector, std::move(handler));
    }
    void SetInterfaceSelector(UInt32 selector, SelectorHandler handler) {
        SetSelector(ioSelectors, selector, std::move(handler));
    }
    void SetAutomateSelector(UInt32 selector, SelectorHandler handler) {
        SetSelector(doSelectors, selector, std::move(handler));
    }
    GSErrCode Dispatch(int dispatcher, UInt32 selector, void* p1, void* p2, void* p3, void* p4, void* p5);

    // The add-on's callbacks as it installed them.
    APIMenuCommandProc menuHandler = nullptr;
    Int16 menuHandlerResID = 0;
    APIElementEventHandlerProc elementObserver = nullptr;
    APIElementEventHandlerProc newElementCatcher = nullptr;
    API_ToolBoxItem newElementTool{};
    APIProjectEventHandlerProc projectEventHandler = nullptr;
    UInt32 projectEventMask = 0;
    Int16 registeredMenuResID = 0;

    // The application's interface language code ('APPL'): "INT", "GER", "HUN", ...
    std::string applicationLanguage = "INT";

    // Where the runner captures what the add-on writes to the standard error stream (may be empty).
    std::vector<std::string> stderrLines;

    // Elements that change along with a changed, created or deleted element (junction clean-up);
    // installed by the wall operations, from the change tracking of the model. `before` is the element as it
    // was before an edit (its record and the data kept beside it, such as a wall's clean-up flag), null for a
    // creation or a deletion. Without it no neighbour changes.
    using ChangedWithFn = std::function<std::vector<API_Guid>(const API_Guid& guid, const Element* before)>;
    ChangedWithFn changedWith;

    // The state of the parameter access 'OPAR' / 'GPAR' / 'CPAR'.
    API_Guid openParamsOwner = APINULLGuid;
    bool paramsOpen = false;

    // Registers the add-on's built-in library from its resources.
    GSErrCode RegisterBuiltInLibrary(GSResModule module, Int32 fileResID, Int32 folderResID);
    void RegisterMenu(Int16 resID);

private:
    bool Exchange(GetExportedFuncAddrsProc getExported, SetImportedFuncAddrsProc setImported,
                  const std::string& apxPath, std::string* error);
    void InstallSlots();
    static void SetSelector(std::map<UInt32, SelectorHandler>& selectors, UInt32 selector,
                            SelectorHandler handler) {
        if (handler)
            selectors[selector] = std::move(handler);
        else
            selectors.erase(selector);
    }

    HostFunctionTable table{};
    API_ExportedFuncs entries{};
    AddOnInfo info;
    API_Token token = 0;
    void* dlHandle = nullptr;
    Project project;
    ModelCache model{project};
    Journal journal;
    AnswerQueue answers;
    int undoDepth = 0;
    int notificationDepth = 0;
    std::array<UInt64, static_cast<std::size_t>(HostSlot::Count)> callCounts{};
    std::map<UInt32, SelectorHandler> envSelectors, utilSelectors, ioSelectors, doSelectors;
    struct DialogHost;
    struct ShellHost;
    std::unique_ptr<DialogHost> dialogHost;
    std::unique_ptr<ShellHost> shellHost;
};

// Installers of the host operations, one per group (each in its own source file).
void InstallCoreOperations(SimHost& host);
void InstallElementOperations(SimHost& host);
void InstallLinkOperations(SimHost& host);
void InstallLibraryOperations(SimHost& host);
void InstallInterfaceOperations(SimHost& host);
void InstallEnvironmentOperations(SimHost& host);
void InstallAttributeOperations(SimHost& host);
void InstallWallOperations(SimHost& host);
void InstallViewOptionsOperations(SimHost& host);
void InstallBodyOperations(SimHost& host);
void InstallSolidOperations(SimHost& host);
void InstallObjectSettingsOperations(SimHost& host);

// Memo handles the host hands out and takes back.
void FreeMemo(API_ElementMemo* memo);
// Body data under construction that the host handed out and that is not yet disposed.
Int64 LiveBodyDataCount();

} // namespace sim

// The first lines of every host operation: the active host, the token check and the call count.
#define SIM_HOST_OR_FAIL(slot)                                                                               \
    sim::SimHost* host = sim::SimHost::Current();                                                            \
    if (host == nullptr)                                                                                     \
        return APIERR_GENERAL;                                                                               \
    host->CountCall(HostSlot::slot)
#define SIM_TOKEN_OR_FAIL(slot, tok)                                                                         \
    SIM_HOST_OR_FAIL(slot);                                                                                  \
    if (!host->CheckToken(tok))                                                                              \
    return APIERR_NOTINIT

#endif
