// The host binding linked into the add-on: it keeps the host's function table and the add-on token,
// guards the four entry points, and forwards every host operation to its slot.

#include "HostFunctions.hpp"
#include "rs/RS.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#ifndef LUMRA_HOST_AC
#error "LUMRA_HOST_AC (24 or 25) must be defined"
#endif

#define LUMRA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A copy of the host's table. Slots past the host's slotCount stay null, and LUMRA_CALL answers
// APIERR_NOTSUPPORTED for them instead of jumping through nothing.
HostFunctionTable gTable{};
// Set only by a successful SetImportedFuncAddrs and never cleared. The four entry points refuse to
// run the add-on until it is set.
bool gTableImported = false;
// Handed in by the host at initialize and passed as the first argument to every slot that takes a
// token. It is 0 before InitializeEntry and again after FreeDataEntry.
API_Token gToken = 0;

// Reads the stored pointer by slot index. It is null for any slot the host left empty or that lay
// beyond the imported count.
template <HostSlot slot> void* SlotFunction() { return gTable.slots[static_cast<UInt32>(slot)]; }

// The cast checks nothing, so the function type named in HostSlotTypes must match what the host
// put into that slot.
#define LUMRA_SLOT(name) reinterpret_cast<HostSlotTypes::name>(SlotFunction<HostSlot::name>())

// Forwards to a slot that answers an error code; an empty slot answers APIERR_NOTSUPPORTED.
#define LUMRA_CALL(name, ...)                                                                                \
    do {                                                                                                     \
        auto fn = LUMRA_SLOT(name);                                                                          \
        if (fn == nullptr)                                                                                   \
            return APIERR_NOTSUPPORTED;                                                                      \
        return fn(__VA_ARGS__);                                                                              \
    } while (false)

// Without the table this answers 0 and never calls the add-on, whose code would otherwise make
// host calls through an empty table.
Int32 CheckEnvironmentEntry(API_EnvirParams* envir) {
    if (!gTableImported)
        return 0;
    return AddOnCheckEnvironment(envir);
}

// Registration is refused with APIERR_GENERAL until the table is imported, so no menu or library
// registration can reach empty slots.
GSErrCode RegisterInterfaceEntry() {
    if (!gTableImported)
        return APIERR_GENERAL;
    return AddOnRegisterInterface();
}

// The token is stored before AddOnInitialize runs, so host calls made during initialization
// already carry it.
GSErrCode InitializeEntry(API_Token token) {
    if (!gTableImported)
        return APIERR_GENERAL;
    gToken = token;
    return AddOnInitialize();
}

// The add-on frees its data while the token is still valid. The token is cleared only afterwards,
// so later calls carry 0.
GSErrCode FreeDataEntry() {
    if (!gTableImported)
        return APIERR_GENERAL;
    GSErrCode err = AddOnFreeData();
    gToken = 0;
    return err;
}

// Declared here and specialised further down: char receives UTF-8, GS::UniChar receives the
// string's characters one by one.
template <typename Char> GSErrCode CopyResourceString(Char* buffer, const GS::UniString& text);

} // namespace

// Works before the table is imported. It reports the interface and host version chosen by
// LUMRA_HOST_AC and hands the host the four guarded entry points. A null entry answers
// APIERR_BADPARS.
LUMRA_EXPORT GSErrCode GetExportedFuncAddrs(API_ExportedFuncs* entry) {
    if (entry == nullptr)
        return APIERR_BADPARS;
#if LUMRA_HOST_AC == 25
    entry->interfaceVersion = APIInterfaceVersion_AC25;
    entry->hostVersion = 25000;
#else
    entry->interfaceVersion = APIInterfaceVersion_AC24;
    entry->hostVersion = 24000;
#endif
    entry->checkEnvironment = CheckEnvironmentEntry;
    entry->registerInterface = RegisterInterfaceEntry;
    entry->initialize = InitializeEntry;
    entry->freeData = FreeDataEntry;
    return NoError;
}

LUMRA_EXPORT GSErrCode SetImportedFuncAddrs(const HostFunctionTable* table) {
    if (table == nullptr)
        return APIERR_BADPARS;
    // The table is reset first, so a second import keeps no slot of an earlier table that the new
    // one does not fill.
    gTable = HostFunctionTable{};
    // The count is clamped to HostSlot::Count. For example, a host table of 10 slots fills slots 0
    // to 9 and leaves the rest null. A host table larger than Count loses its extra slots.
    gTable.slotCount = std::min<UInt32>(table->slotCount, static_cast<UInt32>(HostSlot::Count));
    for (UInt32 i = 0; i < gTable.slotCount; ++i)
        gTable.slots[i] = table->slots[i];
    gTableImported = true;
    return NoError;
}

// The token currently held: 0 outside initialize and free-data, otherwise the host's.
API_Token HostBindingToken() { return gToken; }

// ---- registration and resources

GSResModule HostResourceModule() {
    // A missing OwnResModule slot gives InvalidResModule rather than an error, because this
    // function returns a module, not a code.
    auto fn = LUMRA_SLOT(OwnResModule);
    return fn == nullptr ? InvalidResModule : fn();
}

GSErrCode HostRegisterMenu(Int16 menuStrResID, Int16 promptStrResID, Int32 menuPosCode, Int32 flags) {
    LUMRA_CALL(RegisterMenu, menuStrResID, promptStrResID, menuPosCode, flags);
}

GSErrCode HostRegisterBuiltInLibrary(Int32 fileResID, Int32 folderResID) {
    // The library is registered from the add-on's own resource module, looked up on each call.
    LUMRA_CALL(RegisterBuiltInLibrary, HostResourceModule(), fileResID, folderResID);
}

namespace {
// Callers' buffers are taken to hold this many characters. At most 255 are copied, followed by a
// terminator.
constexpr std::size_t kResourceBufferSize = 256;

template <> GSErrCode CopyResourceString<char>(char* buffer, const GS::UniString& text) {
    std::string utf8 = text.ToUtf8();
    // The cut backs off over continuation bytes. For example, 254 ASCII bytes followed by one
    // 3-byte character give 257 bytes: n starts at 255, byte 255 is a continuation byte, so n
    // drops to 254, where the lead byte stops the loop, and 254 bytes are copied. A string that
    // fits whole is never trimmed.
    std::size_t n = std::min(utf8.size(), kResourceBufferSize - 1);
    // Never cut a UTF-8 sequence in half.
    while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, utf8.data(), n);
    buffer[n] = '\0';
    return NoError;
}

template <> GSErrCode CopyResourceString<GS::UniChar>(GS::UniChar* buffer, const GS::UniString& text) {
    // Counts the string's UniChar units rather than bytes, with the same 255-unit limit plus a
    // terminator.
    std::size_t n = std::min<std::size_t>(text.GetLength(), kResourceBufferSize - 1);
    for (std::size_t i = 0; i < n; ++i)
        buffer[i] = text[static_cast<UIndex>(i)];
    buffer[n] = 0;
    return NoError;
}

template <typename Char> GSErrCode GetResourceStringInto(Char* buffer, Int32 resID, Int32 index, GSResModule module) {
    if (buffer == nullptr)
        return APIERR_BADPARS;
    // The buffer is emptied before the lookup, so a failed lookup leaves an empty string rather
    // than earlier text.
    buffer[0] = 0;
    GS::UniString text;
    // A resource ID or index the module does not hold answers APIERR_BADINDEX.
    if (!RSGetIndString_ParamAdapter(&text, resID, index, module))
        return APIERR_BADINDEX;
    return CopyResourceString(buffer, text);
}
} // namespace

GSErrCode HostGetResourceString(char* buffer, Int32 resID, Int32 index, GSResModule module) {
    return GetResourceStringInto(buffer, resID, index, module);
}

GSErrCode HostGetResourceString(GS::UniChar* buffer, Int32 resID, Int32 index, GSResModule module) {
    return GetResourceStringInto(buffer, resID, index, module);
}

// ---- releasing

GSErrCode HostDisposeMemo(API_ElementMemo* memo) { LUMRA_CALL(DisposeMemo, memo); }
GSErrCode HostDisposeRelationData(API_WallRelation* relData) { LUMRA_CALL(DisposeRelationData, relData); }
GSErrCode HostDisposeAddParHandle(API_AddParType*** addPars) { LUMRA_CALL(DisposeAddParHandle, addPars); }
GSErrCode HostDisposeAttributeDefs(API_AttributeDef* defs) { LUMRA_CALL(DisposeAttributeDefs, defs); }
GSErrCode HostDisposeBasicAttributeDefs(API_AttributeDefExt* defs) { LUMRA_CALL(DisposeBasicAttributeDefs, defs); }

// ---- body building

GSErrCode HostBodyCreate(const API_BodyData* source, const void* reserved, API_BodyData** body) {
    LUMRA_CALL(BodyCreate, source, reserved, body);
}
GSErrCode HostBodyAddVertex(API_BodyData* body, const API_Coord3D& coord, Int32* index) {
    // References are passed to the slot as pointers, here and in the other forwards that take
    // const references.
    LUMRA_CALL(BodyAddVertex, body, &coord, index);
}
GSErrCode HostBodyAddEdge(API_BodyData* body, Int32 vert1, Int32 vert2, Int32* index) {
    LUMRA_CALL(BodyAddEdge, body, vert1, vert2, index);
}
GSErrCode HostBodyAddPolyNormal(API_BodyData* body, const API_Coord3D& normal, Int32* index) {
    LUMRA_CALL(BodyAddPolyNormal, body, &normal, index);
}
GSErrCode HostBodyAddPolygon(API_BodyData* body, const GS::Array<Int32>& edges, Int32 normalIndex,
                             API_OverriddenAttribute material, Int32* index) {
    // The edge indices are copied into a std::vector so the slot receives a plain pointer and
    // count. An empty array passes a count of 0.
    std::vector<Int32> list(edges.begin(), edges.end());
    LUMRA_CALL(BodyAddPolygon, body, list.data(), static_cast<Int32>(list.size()), normalIndex, material, index);
}
GSErrCode HostBodyFinish(API_BodyData* body, GSHandle* memoBody, GSHandle* memoMaterialMap) {
    LUMRA_CALL(BodyFinish, body, memoBody, memoMaterialMap);
}
GSErrCode HostBodyDispose(API_BodyData** body) { LUMRA_CALL(BodyDispose, body); }

// ---- with the token

GSErrCode HostKeepInMemory(bool keep) { LUMRA_CALL(KeepInMemory, gToken, keep); }
GSErrCode HostInstallMenuHandler(Int16 menuResID, APIMenuCommandProc handler) {
    LUMRA_CALL(InstallMenuHandler, gToken, menuResID, handler);
}
GSErrCode HostInstallElementObserver(APIElementEventHandlerProc handler) {
    LUMRA_CALL(InstallElementObserver, gToken, handler);
}
GSErrCode HostCatchProjectEvents(UInt32 mask, APIProjectEventHandlerProc handler) {
    LUMRA_CALL(CatchProjectEvents, gToken, mask, handler);
}
GSErrCode HostCatchNewElements(const API_ToolBoxItem* item, APIElementEventHandlerProc handler) {
    LUMRA_CALL(CatchNewElements, gToken, item, handler);
}
GSErrCode HostAttachObserver(const API_Guid& guid, UInt32 flags) { LUMRA_CALL(AttachObserver, gToken, &guid, flags); }
GSErrCode HostUndoableCommand(const GS::UniString& undoName, APICommandProc body, void* userData) {
    LUMRA_CALL(UndoableCommand, gToken, &undoName, body, userData);
}
GSErrCode HostReport(const GS::UniString& text, bool withDialog) { LUMRA_CALL(Report, gToken, &text, withDialog); }
GSErrCode HostOwnLocation(IO::Location* location) { LUMRA_CALL(OwnLocation, gToken, location); }
// Goes through the environment call. Any failure, including an empty slot answering
// APIERR_NOTSUPPORTED, gives null rather than an error.
void* HostMainWindow() {
    void* window = nullptr;
    if (HostEnvironmentCall(APIEnv_MainWindow, &window, nullptr, nullptr) != NoError)
        return nullptr;
    return window;
}

GSErrCode HostGetElement(API_Element* element, UInt32 mask) { LUMRA_CALL(GetElement, gToken, element, mask); }
GSErrCode HostGetElementHeader(API_Elem_Head* head, UInt32 mask) { LUMRA_CALL(GetElementHeader, gToken, head, mask); }
GSErrCode HostGetPreviousElement(API_Element* element) { LUMRA_CALL(GetPreviousElement, gToken, element); }
GSErrCode HostGetMemo(const API_Guid& guid, API_ElementMemo* memo, UInt64 mask) {
    LUMRA_CALL(GetMemo, gToken, &guid, memo, mask);
}
GSErrCode HostCreateElement(API_Element* element, API_ElementMemo* memo) {
    LUMRA_CALL(CreateElement, gToken, element, memo);
}
GSErrCode HostChangeElement(API_Element* element, const API_Element* mask, API_ElementMemo* memo, UInt64 memoMask,
                            bool withDel) {
    LUMRA_CALL(ChangeElement, gToken, element, mask, memo, memoMask, withDel);
}
GSErrCode HostDeleteElements(const GS::Array<API_Guid>& guids) {
    std::vector<API_Guid> list(guids.begin(), guids.end());
    // The GUIDs are copied into a contiguous list for the slot's pointer and count. An empty array
    // passes a count of 0.
    LUMRA_CALL(DeleteElements, gToken, list.data(), static_cast<Int32>(list.size()));
}
// Defined here under this name, it forwards to the GetDefaults slot with the token like the
// others.
GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo) {
    LUMRA_CALL(GetDefaults, gToken, element, memo);
}
GSErrCode HostChangeDefaults(API_Element* element, API_ElementMemo* memo, const API_Element* mask) {
    LUMRA_CALL(ChangeDefaults, gToken, element, memo, mask);
}

GSErrCode HostGetRelationData(const API_Guid& guid, API_ElemTypeID otherType, API_WallRelation* relData, Int32 flags) {
    LUMRA_CALL(GetRelationData, gToken, &guid, otherType, relData, flags);
}
GSErrCode HostGetConnectedElements(const API_Guid& guid, API_ElemTypeID type, GS::Array<API_Guid>* result,
                                   Int32 flags, Int32 filter, const API_Guid& parent) {
    // The parent GUID is passed by address even when the caller has no parent to give.
    LUMRA_CALL(GetConnectedElements, gToken, &guid, type, result, flags, filter, &parent);
}

GSErrCode HostGet3DInfo(const API_Elem_Head& head, API_ElemInfo3D* info) { LUMRA_CALL(Get3DInfo, gToken, &head, info); }
GSErrCode HostGet3DComponent(API_Component3D* component) { LUMRA_CALL(Get3DComponent, gToken, component); }

GSErrCode HostGetSelection(API_SelectionInfo* info, GS::Array<API_Neig>* selNeigs, bool onlyEditable,
                           bool ignorePartialSelection, Int32 reserved) {
    LUMRA_CALL(GetSelection, gToken, info, selNeigs, onlyEditable, ignorePartialSelection, reserved);
}
GSErrCode HostDeselectAll() { LUMRA_CALL(DeselectAll, gToken); }

GSErrCode HostLinkElements(const API_Guid& from, const API_Guid& to, UInt32 flags) {
    LUMRA_CALL(LinkElements, gToken, &from, &to, flags);
}
GSErrCode HostUnlinkElements(const API_Guid& from, const API_Guid& to) { LUMRA_CALL(UnlinkElements, gToken, &from, &to); }
GSErrCode HostGetLinks(const API_Guid& guid, GS::Array<API_Guid>* links) { LUMRA_CALL(GetLinks, gToken, &guid, links); }
GSErrCode HostGetLinkFlags(const API_Guid& from, const API_Guid& to, UInt32* flags) {
    LUMRA_CALL(GetLinkFlags, gToken, &from, &to, flags);
}

GSErrCode HostSearchLibPart(API_LibPart* libPart, bool wantPlaceable, bool wantDesign) {
    LUMRA_CALL(SearchLibPart, gToken, libPart, wantPlaceable, wantDesign);
}
GSErrCode HostGetLibPartParams(Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars) {
    LUMRA_CALL(GetLibPartParams, gToken, libInd, a, b, addParNum, addPars);
}

GSErrCode HostGetAttribute(API_Attribute* attribute) { LUMRA_CALL(GetAttribute, gToken, attribute); }
GSErrCode HostGetAttributeDefs(API_AttrTypeID typeID, Int32 index, API_AttributeDef* defs) {
    LUMRA_CALL(GetAttributeDefs, gToken, typeID, index, defs);
}
GSErrCode HostGetBasicAttributeDefs(API_AttrTypeID typeID, Int32 index, API_AttributeDefExt* defs) {
    LUMRA_CALL(GetBasicAttributeDefs, gToken, typeID, index, defs);
}

GSErrCode HostSolidOperation(const API_Guid& target, const API_Guid& operatorElem, UInt32 selector,
                             GS::Array<API_Guid>* results) {
    LUMRA_CALL(SolidOperation, gToken, &target, &operatorElem, selector, results);
}

// Selector calls forward the selector and the untyped pointers unchanged. Their meaning is left
// entirely to the host. This one also serves HostMainWindow.
GSErrCode HostEnvironmentCall(UInt32 selector, void* p1, void* p2, void* p3) {
    LUMRA_CALL(EnvironmentCall, gToken, selector, p1, p2, p3);
}
GSErrCode HostUtilityCall(UInt32 selector, void* p1, void* p2, void* p3, void* p4) {
    LUMRA_CALL(UtilityCall, gToken, selector, p1, p2, p3, p4);
}
GSErrCode HostInterfaceCall(UInt32 selector, void* p1, void* p2, void* p3, void* p4, void* p5) {
    LUMRA_CALL(InterfaceCall, gToken, selector, p1, p2, p3, p4, p5);
}
GSErrCode HostAutomateCall(UInt32 selector, void* p1, void* p2, void* p3) {
    LUMRA_CALL(AutomateCall, gToken, selector, p1, p2, p3);
}
