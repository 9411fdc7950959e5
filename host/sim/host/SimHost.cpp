/*
 * Runs the simulated host's lifecycle and the actions a user would take. Construction makes the
 * instance the one Current() returns, fills the function table through the group installers, and
 * hooks the dialog and shell libraries to nested hosts; these journal each call and take their
 * answers from the answer queue. Loading goes through dlopen or linked exports into Exchange,
 * which reads the .rsrc resources, hands over the table and collects the entry record. Start then
 * calls CheckEnvironment, RegisterInterface and Initialize, and Stop calls FreeData and drops the
 * callbacks. Menu choices, selections and notifications reach the add-on through the callbacks it
 * installed, and Dispatch routes selector calls to four handler maps.
 */
#include "sim/host/SimHost.hpp"

#include "api/APIErrors.hpp"
#include "dg/DG.hpp"
#include "rs/RS.hpp"
#include "shell/Shell.hpp"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unordered_set>

namespace sim {

namespace {

// The most recently constructed host wins. A destructor clears this only if it still points at
// that host.
SimHost* gCurrent = nullptr;
// Shared by every host in the process. Each Start that reaches Initialize takes the next value, so
// a token from one run never matches a later host's CheckToken.
API_Token gNextToken = 0x4C540001;

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    // A path with no slash lies in "."; "/x.apx" gives the empty string, because the slash sits at
    // position 0.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The loader's message names the file first ("PATH: cannot open shared object file: ..."); the caller
// names it already.
std::string WithoutLeadingPath(const char* message, const std::string& path) {
    const std::string text = message != nullptr ? message : "unknown error";
    const std::string prefix = path + ": ";
    // If the message does not start with the prefix, it is kept whole; a null message becomes
    // "unknown error".
    return text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : text;
}


// The menu-control suffix of a menu text ("^ES^EE..."): everything from its first '^'.
std::string WithoutMenuControls(const std::string& text) {
    // A caret at position 0 leaves an empty text; a text without a caret is kept whole.
    std::size_t caret = text.find('^');
    return caret == std::string::npos ? text : text.substr(0, caret);
}

picojson::value TextArray(const std::vector<std::string>& texts) {
    picojson::array a;
    for (const auto& t : texts)
        a.emplace_back(t);
    return picojson::value(a);
}

bool IsOpenableUrl(const std::string& file) {
    // Only these two lowercase prefixes count as openable without a file. Anything else, including
    // other schemes, must pass stat.
    return file.rfind("http://", 0) == 0 || file.rfind("https://", 0) == 0;
}

} // namespace

std::string ResourcePathFor(const std::string& apxPath) {
    std::size_t dot = apxPath.find_last_of('.');
    std::size_t slash = apxPath.find_last_of('/');
    // A dot counts as an extension only after the last slash: "dir.v2/addon" gives
    // "dir.v2/addon.rsrc", while "dir/addon.apx" gives "dir/addon.rsrc".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return apxPath + ".rsrc";
    return apxPath.substr(0, dot) + ".rsrc";
}

// ---- the dialog library's answers: from the answer queue, written to the journal
struct SimHost::DialogHost : DG::Host {
    explicit DialogHost(SimHost& h) : host(h) {}
    short Alert(Int32 alertType, const GS::UniString& title, const GS::UniString& mainText,
                const GS::UniString& secondaryText, const GS::UniString& button1,
                const GS::UniString& button2, const GS::UniString& button3) override {
        JournalEntry& e = host.journal.Add("alert");
        e.fields["type"] = JsonNumber(alertType);
        e.fields["title"] = JsonText(title.ToUtf8());
        e.fields["text"] = JsonText(mainText.ToUtf8());
        e.fields["text2"] = JsonText(secondaryText.ToUtf8());
        e.fields["buttons"] = TextArray({button1.ToUtf8(), button2.ToUtf8(), button3.ToUtf8()});
        // The answer's button becomes the result. Without a queued "alert" answer, button 0 is
        // returned and the entry is marked cancelled.
        auto answer = host.answers.Take("alert");
        short button = answer ? static_cast<short>(answer->button) : 0;
        if (!answer)
            e.fields["cancelled"] = picojson::value(true);
        e.fields["button"] = JsonNumber(button);
        return button;
    }
    short ModalDialog(GSResModule module, short resID) override {
        JournalEntry& e = host.journal.Add("dialog");
        e.fields["resource"] = JsonNumber(resID);
        RS::Dialog dialog;
        if (RS::GetDialog(module, resID, &dialog)) {
            e.fields["title"] = JsonText(dialog.title.ToUtf8());
            std::vector<std::string> texts;
            for (const auto& item : dialog.items)
                if (!item.text.IsEmpty() && item.kind != "Icon")
                    texts.push_back(item.text.ToUtf8());
            e.fields["texts"] = TextArray(texts);
        } else {
            e.fields["missing"] = picojson::value(true);
            return DG_CANCEL;
        }
        // Every found modal dialog, whatever its resource, takes an answer queued under "about".
        // Only the answer's presence matters: it gives DG_OK.
        auto answer = host.answers.Take("about");
        if (!answer) {
            e.fields["cancelled"] = picojson::value(true);
            return DG_CANCEL;
        }
        return DG_OK;
    }
    void ResetDialogRectangles() override { ++resets; }
    SimHost& host;
    int resets = 0;
};

// ---- the shell's answers: the opening is recorded, not performed
struct SimHost::ShellHost : Shell::Host {
    explicit ShellHost(SimHost& h) : host(h) {}
    HINSTANCE Open(HWND owner, const std::string& verb, const std::string& file, Int32 showCommand,
                   bool wide) override {
        JournalEntry& e = host.journal.Add("shellOpen");
        e.fields["verb"] = JsonText(verb);
        e.fields["file"] = JsonText(file);
        e.fields["show"] = JsonNumber(showCommand);
        e.fields["wide"] = picojson::value(wide);
        e.fields["owner"] = picojson::value(owner != nullptr);
        struct stat st {};
        // stat succeeds for any existing path, folders included, so found does not require a
        // regular file.
        bool found = IsOpenableUrl(file) || stat(file.c_str(), &st) == 0;
        e.fields["found"] = picojson::value(found);
        return found ? 42 : 2; // above 32 is success
    }
    SimHost& host;
};

// gCurrent is set before InstallSlots, so the host operations can reach this instance from the
// start. The DG and Shell libraries are pointed at the nested hosts, which this host owns until
// the destructor unhooks them.
SimHost::SimHost() : dialogHost(new DialogHost(*this)), shellHost(new ShellHost(*this)) {
    gCurrent = this;
    table.slotCount = static_cast<UInt32>(HostSlot::Count);
    InstallSlots();
    DG::SetHost(dialogHost.get());
    Shell::SetHost(shellHost.get());
}

// Stop runs while the add-on is still loaded, because freeData is the add-on's own code; dlclose
// comes after it and after the resource module is unloaded. Morph bodies are handles, so they are
// killed here rather than left to the project.
SimHost::~SimHost() {
    if (token != 0)
        Stop();
    for (Element* e : project.All())
        if (e->morphBody != nullptr)
            BMKillHandle(&e->morphBody);
    if (info.resModule != InvalidResModule)
        RS::UnloadModule(info.resModule);
    if (dlHandle != nullptr)
        dlclose(dlHandle);
    DG::SetHost(nullptr);
    Shell::SetHost(nullptr);
    if (gCurrent == this)
        gCurrent = nullptr;
}

SimHost* SimHost::Current() {
    return gCurrent;
}

// Where two groups set the same slot or selector, the later installer wins.
void SimHost::InstallSlots() {
    InstallCoreOperations(*this);
    InstallElementOperations(*this);
    InstallLinkOperations(*this);
    InstallLibraryOperations(*this);
    InstallInterfaceOperations(*this);
    InstallEnvironmentOperations(*this);
    InstallAttributeOperations(*this);
    InstallWallOperations(*this);
    InstallViewOptionsOperations(*this);
    InstallBodyOperations(*this);
    InstallSolidOperations(*this);
    InstallObjectSettingsOperations(*this);
}

UInt64 SimHost::TotalCalls() const {
    UInt64 total = 0;
    for (auto c : callCounts)
        total += c;
    return total;
}

bool SimHost::Exchange(GetExportedFuncAddrsProc getExported, SetImportedFuncAddrsProc setImported,
                       const std::string& apxPath, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = why;
        return false;
    };
    if (getExported == nullptr || setImported == nullptr)
        return fail(apxPath + ": the add-on does not export GetExportedFuncAddrs and SetImportedFuncAddrs");
    info.path = apxPath;
    info.folder = FolderOf(apxPath);
    std::string rsError;
    info.resModule = RS::LoadModule(ResourcePathFor(apxPath), &rsError);
    if (info.resModule == InvalidResModule)
        return fail(apxPath + ": its resources cannot be read: " + rsError);
    if (setImported(&table) != NoError)
        return fail(apxPath + ": SetImportedFuncAddrs failed");
    // Zeroed so that entry points the add-on does not set stay null, which Start and Stop test.
    entries = API_ExportedFuncs{};
    if (getExported(&entries) != NoError)
        return fail(apxPath + ": GetExportedFuncAddrs failed");
    info.interfaceVersion = entries.interfaceVersion;
    info.hostVersion = entries.hostVersion;
    return true;
}

bool SimHost::LoadAddOn(const std::string& apxPath, std::string* error) {
    // A name without a folder is a file in the current folder, as everywhere else; the loader itself
    // would look for it among the system's libraries.
    const std::string loadPath = apxPath.find('/') == std::string::npos ? "./" + apxPath : apxPath;
    // RTLD_NOW resolves every symbol at load, so a missing import fails here instead of at its
    // first call. RTLD_LOCAL keeps the add-on's symbols out of the global namespace.
    dlHandle = dlopen(loadPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (dlHandle == nullptr) {
        if (error != nullptr)
            *error = "cannot load " + apxPath + ": " + WithoutLeadingPath(dlerror(), loadPath);
        return false;
    }
    // A missing export comes back as null, which Exchange reports as a failure.
    auto getExported = reinterpret_cast<GetExportedFuncAddrsProc>(dlsym(dlHandle, "GetExportedFuncAddrs"));
    auto setImported = reinterpret_cast<SetImportedFuncAddrsProc>(dlsym(dlHandle, "SetImportedFuncAddrs"));
    return Exchange(getExported, setImported, apxPath, error);
}

bool SimHost::LoadLinkedAddOn(GetExportedFuncAddrsProc getExported, SetImportedFuncAddrsProc setImported,
                              const std::string& apxPath, std::string* error) {
    return Exchange(getExported, setImported, apxPath, error);
}

// Touches neither info, resources nor table, and hands the add-on nothing. getExported must not be
// null.
GSErrCode SimHost::ExportOnly(GetExportedFuncAddrsProc getExported) {
    entries = API_ExportedFuncs{};
    return getExported(&entries);
}

// Without a CheckEnvironment entry the default result comes back and nothing is called.
// APIAddon_DontRegister stops after name and description are recorded, so no token is assigned.
// Otherwise RegisterInterface and Initialize are called without a null test, so both must be
// exported. The token is assigned before Initialize, so host calls made inside Initialize pass the
// token check.
SimHost::StartResult SimHost::Start() {
    StartResult result;
    if (entries.checkEnvironment == nullptr)
        return result;
    API_EnvirParams envir;
    envir.hostVersion = info.hostVersion;
    result.checkEnvironment = entries.checkEnvironment(&envir);
    info.checkEnvironmentResult = result.checkEnvironment;
    info.name = envir.addOnName.ToUtf8();
    info.description = envir.addOnDescription.ToUtf8();
    if (result.checkEnvironment == APIAddon_DontRegister)
        return result;
    result.registerInterface = entries.registerInterface();
    token = gNextToken++;
    result.initialize = entries.initialize(token);
    return result;
}

// Without freeData nothing is reset, and the token stays valid. Otherwise the token and every
// callback are cleared whatever freeData answers, and its error is passed back.
GSErrCode SimHost::Stop() {
    if (entries.freeData == nullptr)
        return APIERR_GENERAL;
    GSErrCode err = entries.freeData();
    token = 0;
    menuHandler = nullptr;
    elementObserver = nullptr;
    newElementCatcher = nullptr;
    projectEventHandler = nullptr;
    return err;
}

// Resource strings are numbered from 1. menuRaw and menu stay equal in length and index-aligned,
// which ChooseMenuItem by text relies on.
void SimHost::RegisterMenu(Int16 resID) {
    registeredMenuResID = resID;
    info.menuRaw.clear();
    info.menu.clear();
    Int32 count = RS::GetStringCount(info.resModule, resID);
    for (Int32 i = 1; i <= count; ++i) {
        GS::UniString text;
        RS::GetString(info.resModule, resID, i, &text);
        info.menuRaw.push_back(text.ToUtf8());
        info.menu.push_back(WithoutMenuControls(text.ToUtf8()));
    }
}

// Each file of the folder resource is parsed and appended, with 1-based indexes continuing after
// the existing parts. A parse failure returns APIERR_BADPARS, and the parts already appended from
// this folder stay. If fileResID matches no file, every part is still added but APIERR_BADID is
// returned.
GSErrCode SimHost::RegisterBuiltInLibrary(GSResModule module, Int32 fileResID, Int32 folderResID) {
    std::vector<RS::LibraryFile> files;
    if (!RS::GetLibraryFolder(module, folderResID, &files))
        return APIERR_BADID;
    bool sawFile = false;
    for (const auto& file : files) {
        sawFile = sawFile || file.fileResID == fileResID;
        LibraryPart part;
        std::string problem;
        if (!ParseLibraryPart(file.contents, &part, &problem))
            return APIERR_BADPARS;
        part.file = "<built-in>/" + file.name;
        part.index = static_cast<Int32>(project.libraryParts.size()) + 1;
        if (part.kind == "libglobal") {
            LibraryGlobal global;
            global.uniqueId = part.uniqueId;
            // Only the first 38 characters of uniqueId form the guid; anything after them stays
            // only in uniqueId.
            global.guid = GS::Guid(part.uniqueId.substr(0, 38).c_str());
            global.params = part.params;
            project.libraryGlobals.push_back(global);
        }
        project.libraryParts.push_back(std::move(part));
    }
    return sawFile ? NoError : APIERR_BADID;
}

GSErrCode SimHost::ChooseMenuItem(Int16 position) {
    if (menuHandler == nullptr)
        return APIERR_GENERAL;
    API_MenuParams params{};
    // Uses the resource the handler was installed for, menuHandlerResID, not registeredMenuResID.
    params.menuItemRef.menuResID = menuHandlerResID;
    params.menuItemRef.itemIndex = position;
    return menuHandler(&params);
}

GSErrCode SimHost::ChooseMenuItem(const std::string& text, bool* found) {
    // Commands follow the title and the submenu in the menu resource.
    for (std::size_t i = 2; i < info.menu.size(); ++i) {
        if (info.menu[i] == text) {
            if (found != nullptr)
                *found = true;
            return ChooseMenuItem(static_cast<Int16>(i - 1));
        }
    }
    if (found != nullptr)
        *found = false;
    return APIERR_BADNAME;
}

void SimHost::Select(const std::vector<API_Guid>& guids) {
    project.selection.clear();
    // A selection holds an element once, however often the user clicked it; a set of those taken keeps
    // selecting a whole building linear in its size.
    std::unordered_set<API_Guid, GuidHash> taken;
    // Guids the project does not know are dropped silently. Each element keeps the place of its
    // first occurrence.
    for (const auto& g : guids)
        if (project.Find(g) != nullptr && taken.insert(g).second)
            project.selection.push_back(g);
}

GSErrCode SimHost::NotifyElement(const API_Guid& guid, Int32 code) {
    Element* element = project.Find(guid);
    API_NotifyElementType notification{};
    notification.notifID = code;
    // For an unknown guid the header carries only the guid, but neither branch below picks a
    // handler for it. The call then ends in APIERR_GENERAL, and nothing is journaled.
    if (element != nullptr)
        notification.elemHead = element->record.header;
    else
        notification.elemHead.guid = guid;
    APIElementEventHandlerProc handler = nullptr;
    // Code 1 goes to the catcher only for an element of the type in newElementTool. Other codes go
    // to the observer only for elements flagged observed.
    if (code == NewElementCode()) {
        if (element != nullptr && newElementCatcher != nullptr &&
            element->record.header.typeID == newElementTool.typeID)
            handler = newElementCatcher;
    } else if (element != nullptr && element->observed) {
        handler = elementObserver;
    }
    if (handler == nullptr)
        return APIERR_GENERAL;
    JournalEntry& e = journal.Add("notify");
    e.fields["id"] = JsonText(element != nullptr ? element->id : APIGuidToString(guid));
    e.fields["code"] = JsonNumber(code);
    // Saved and restored, so a notification sent from inside another handler gives the outer
    // element back afterwards. The depth counter puts the handler in the change scope.
    API_Guid previousNotified = notifiedElement;
    notifiedElement = guid;
    EnterNotification();
    GSErrCode err = handler(&notification);
    LeaveNotification();
    notifiedElement = previousNotified;
    return err;
}

GSErrCode SimHost::NotifyProjectEvent(Int32 code, Int32 param) {
    JournalEntry& e = journal.Add("projectEvent");
    e.fields["code"] = JsonNumber(code);
    // The event is journaled even when it is not delivered. Codes act as bit flags against the
    // mask: a mask of 0x3 passes code 2 but not code 4.
    if (projectEventHandler == nullptr || (projectEventMask & static_cast<UInt32>(code)) == 0)
        return APIERR_GENERAL;
    EnterNotification();
    GSErrCode err = projectEventHandler(code, param);
    LeaveNotification();
    return err;
}

GSErrCode SimHost::Dispatch(int dispatcher, UInt32 selector, void* p1, void* p2, void* p3, void* p4,
                            void* p5) {
    std::map<UInt32, SelectorHandler>* selectors = nullptr;
    // Any dispatcher other than 0, 1 or 2, negatives included, falls to the automate map.
    switch (dispatcher) {
    case 0:
        selectors = &envSelectors;
        break;
    case 1:
        selectors = &utilSelectors;
        break;
    case 2:
        selectors = &ioSelectors;
        break;
    default:
        selectors = &doSelectors;
        break;
    }
    auto it = selectors->find(selector);
    // This is also how a selector removed with an empty handler answers.
    if (it == selectors->end())
        return APIERR_NOTSUPPORTED;
    return it->second(*this, p1, p2, p3, p4, p5);
}

} // namespace sim
