// Registration, callbacks, the undo scope, reports, the add-on's location and the four dispatchers.

#include "sim/host/SimHost.hpp"

#include "api/APIErrors.hpp"
#include "io/Location.hpp"

namespace sim {

namespace {

// The prompt, position and flags are ignored. Only the menu resource id goes to the host. Success
// is judged afterwards: if the host's info still has an empty menu, the call answers APIERR_BADID.
GSErrCode RegisterMenu(Int16 menuStrResID, Int16 /*promptStrResID*/, Int32 /*menuPosCode*/, Int32 /*flags*/) {
    SIM_HOST_OR_FAIL(RegisterMenu);
    host->RegisterMenu(menuStrResID);
    return host->Info().menu.empty() ? APIERR_BADID : NoError;
}

GSErrCode RegisterBuiltInLibrary(GSResModule module, Int32 fileResID, Int32 folderResID) {
    SIM_HOST_OR_FAIL(RegisterBuiltInLibrary);
    return host->RegisterBuiltInLibrary(module, fileResID, folderResID);
}

// Returns a module, not an error code. With no current host it answers InvalidResModule. Otherwise
// it counts the call under its own slot and hands back the module kept in the host's info. It
// takes no token.
GSResModule OwnResModule() {
    sim::SimHost* host = sim::SimHost::Current();
    if (host == nullptr)
        return InvalidResModule;
    host->CountCall(HostSlot::OwnResModule);
    return host->Info().resModule;
}

GSErrCode KeepInMemory(API_Token token, bool keep) {
    SIM_TOKEN_OR_FAIL(KeepInMemory, token);
    host->SetKeepInMemory(keep);
    return NoError;
}

GSErrCode InstallMenuHandler(API_Token token, Int16 menuResID, APIMenuCommandProc handler) {
    SIM_TOKEN_OR_FAIL(InstallMenuHandler, token);
    // A handler is accepted only for the menu id registered before, so RegisterMenu must come
    // first.
    if (menuResID != host->registeredMenuResID)
        return APIERR_BADID;
    host->menuHandler = handler;
    host->menuHandlerResID = menuResID;
    return NoError;
}

// A later call replaces the earlier handler; only one observer is kept.
GSErrCode InstallElementObserver(API_Token token, APIElementEventHandlerProc handler) {
    SIM_TOKEN_OR_FAIL(InstallElementObserver, token);
    host->elementObserver = handler;
    return NoError;
}

// The mask is stored as given. A later call replaces both the mask and the handler.
GSErrCode CatchProjectEvents(API_Token token, UInt32 mask, APIProjectEventHandlerProc handler) {
    SIM_TOKEN_OR_FAIL(CatchProjectEvents, token);
    host->projectEventMask = mask;
    host->projectEventHandler = handler;
    return NoError;
}

GSErrCode CatchNewElements(API_Token token, const API_ToolBoxItem* item, APIElementEventHandlerProc handler) {
    SIM_TOKEN_OR_FAIL(CatchNewElements, token);
    if (item == nullptr)
        return APIERR_BADPARS;
    // The toolbox item is copied, so the caller's item need not outlive the call.
    host->newElementTool = *item;
    host->newElementCatcher = handler;
    return NoError;
}

// The flags are ignored. Each attach sets the element's observed flag and adds one to its count,
// so attaching twice counts 2.
GSErrCode AttachObserver(API_Token token, const API_Guid* guid, UInt32 /*flags*/) {
    SIM_TOKEN_OR_FAIL(AttachObserver, token);
    Element* element = guid != nullptr ? host->GetProject().Find(*guid) : nullptr;
    if (element == nullptr)
        return APIERR_BADID;
    element->observed = true;
    ++element->observerAttaches;
    return NoError;
}

GSErrCode UndoableCommand(API_Token token, const GS::UniString* undoName, APICommandProc body,
                          void* userData) {
    SIM_TOKEN_OR_FAIL(UndoableCommand, token);
    if (body == nullptr || undoName == nullptr)
        return APIERR_BADPARS;
    // One undo step at a time: a command started inside another is refused.
    if (host->UndoDepth() > 0)
        return APIERR_NESTING;
    // The undo entry is journalled before the body runs, so anything the body journals comes after
    // it. A refused nested command journals nothing.
    JournalEntry& e = host->GetJournal().Add("undo");
    e.fields["name"] = JsonText(undoName->ToUtf8());
    host->EnterUndo();
    // The host is inside the undo scope only while the body runs. This is the scope that the
    // element-changing calls check for. The body's own error is what the caller gets back.
    GSErrCode err = body(userData);
    host->LeaveUndo();
    return err;
}

GSErrCode Report(API_Token token, const GS::UniString* text, bool withDialog) {
    SIM_TOKEN_OR_FAIL(Report, token);
    if (text == nullptr)
        return APIERR_BADPARS;
    // Nothing is shown: the text and the dialog flag are only journalled.
    JournalEntry& e = host->GetJournal().Add("report");
    e.fields["text"] = JsonText(text->ToUtf8());
    e.fields["dialog"] = picojson::value(withDialog);
    return NoError;
}

GSErrCode OwnLocation(API_Token token, IO::Location* location) {
    SIM_TOKEN_OR_FAIL(OwnLocation, token);
    if (location == nullptr)
        return APIERR_BADPARS;
    *location = IO::Location(GS::UniString(host->Info().path.c_str()));
    return NoError;
}

// The four dispatchers share one host dispatch and differ only in the number they pass first: 0
// here, then 1, 2 and 3 below. Parameter places a dispatcher does not have are passed as null.
GSErrCode EnvironmentCall(API_Token token, UInt32 selector, void* p1, void* p2, void* p3) {
    SIM_TOKEN_OR_FAIL(EnvironmentCall, token);
    return host->Dispatch(0, selector, p1, p2, p3, nullptr, nullptr);
}

GSErrCode UtilityCall(API_Token token, UInt32 selector, void* p1, void* p2, void* p3, void* p4) {
    SIM_TOKEN_OR_FAIL(UtilityCall, token);
    return host->Dispatch(1, selector, p1, p2, p3, p4, nullptr);
}

GSErrCode InterfaceCall(API_Token token, UInt32 selector, void* p1, void* p2, void* p3, void* p4, void* p5) {
    SIM_TOKEN_OR_FAIL(InterfaceCall, token);
    return host->Dispatch(2, selector, p1, p2, p3, p4, p5);
}

GSErrCode AutomateCall(API_Token token, UInt32 selector, void* p1, void* p2, void* p3) {
    SIM_TOKEN_OR_FAIL(AutomateCall, token);
    return host->Dispatch(3, selector, p1, p2, p3, nullptr, nullptr);
}

} // namespace

// Puts each core function into its host slot.
void InstallCoreOperations(SimHost& host) {
    host.SetSlot(HostSlot::RegisterMenu, reinterpret_cast<void*>(&RegisterMenu));
    host.SetSlot(HostSlot::RegisterBuiltInLibrary, reinterpret_cast<void*>(&RegisterBuiltInLibrary));
    host.SetSlot(HostSlot::OwnResModule, reinterpret_cast<void*>(&OwnResModule));
    host.SetSlot(HostSlot::KeepInMemory, reinterpret_cast<void*>(&KeepInMemory));
    host.SetSlot(HostSlot::InstallMenuHandler, reinterpret_cast<void*>(&InstallMenuHandler));
    host.SetSlot(HostSlot::InstallElementObserver, reinterpret_cast<void*>(&InstallElementObserver));
    host.SetSlot(HostSlot::CatchProjectEvents, reinterpret_cast<void*>(&CatchProjectEvents));
    host.SetSlot(HostSlot::CatchNewElements, reinterpret_cast<void*>(&CatchNewElements));
    host.SetSlot(HostSlot::AttachObserver, reinterpret_cast<void*>(&AttachObserver));
    host.SetSlot(HostSlot::UndoableCommand, reinterpret_cast<void*>(&UndoableCommand));
    host.SetSlot(HostSlot::Report, reinterpret_cast<void*>(&Report));
    host.SetSlot(HostSlot::OwnLocation, reinterpret_cast<void*>(&OwnLocation));
    host.SetSlot(HostSlot::EnvironmentCall, reinterpret_cast<void*>(&EnvironmentCall));
    host.SetSlot(HostSlot::UtilityCall, reinterpret_cast<void*>(&UtilityCall));
    host.SetSlot(HostSlot::InterfaceCall, reinterpret_cast<void*>(&InterfaceCall));
    host.SetSlot(HostSlot::AutomateCall, reinterpret_cast<void*>(&AutomateCall));
}

} // namespace sim
