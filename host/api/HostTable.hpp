/*
 * Declares the binary contract between host and add-on: the entry record the add-on fills, the
 * callback types it hands over, and the table of host operations it calls. The slot list is
 * written once as an X-macro and expanded twice, into the HostSlot indices and into the
 * HostSlotTypes pointer types, so a slot's position and its signature come from the same line. The
 * first fifteen slots, RegisterMenu through BodyDispose, take no token; every slot from
 * KeepInMemory on takes an API_Token first, the same type the initialize entry receives. FourCC
 * builds the UInt32 selectors that the four dispatcher slots take.
 */
#ifndef API_HOSTTABLE_HPP
#define API_HOSTTABLE_HPP

// The host function table: every host operation is one slot of it. The host hands the table to the add-on
// at load (SetImportedFuncAddrs); the add-on calls the operations through the Host... functions of
// HostFunctions.hpp, which pass the add-on token where the host expects it.

#include "APITypes.hpp"

// A four-character selector: the first letter is the most significant byte ('ALIB' is 0x414C4942).
constexpr UInt32 FourCC(const char (&s)[5]) {
    // Each character goes through unsigned char before widening, so a character with the high bit
    // set cannot sign-extend and spill ones into the higher bytes.
    return (UInt32(static_cast<unsigned char>(s[0])) << 24) | (UInt32(static_cast<unsigned char>(s[1])) << 16) |
           (UInt32(static_cast<unsigned char>(s[2])) << 8) | UInt32(static_cast<unsigned char>(s[3]));
}
// Fails the build if the shifts are ever reordered, since selectors built here must match the
// values the host compares against.
static_assert(FourCC("ALIB") == 0x414C4942, "selector byte order");

using API_Token = Int32;

// ---------------------------------------------------------------------------------------------------------
// Records of the entry points and callbacks

struct API_EnvirParams {
    GS::UniString addOnName;
    GS::UniString addOnDescription;
    Int32 hostVersion;
};

// Three distinct Int32 codes, 0 to 2, of the same type that APICheckEnvironmentProc answers.
constexpr Int32 APIAddon_DontRegister = 0;
constexpr Int32 APIAddon_Preload = 1;
constexpr Int32 APIAddon_Normal = 2;

// Names a menu item by the menu's resource ID and the item's position in it; it reaches the
// handler installed with InstallMenuHandler inside API_MenuParams.
struct API_MenuItemRef {
    Int16 menuResID;
    Int16 itemIndex; // position of the chosen item among the command items, from 1
};

// The record an APIMenuCommandProc receives; only menuItemRef carries information here, and
// reserved is left for the sender to fill.
struct API_MenuParams {
    API_MenuItemRef menuItemRef;
    Int32 reserved[4];
};

// The record an APIElementEventHandlerProc receives, the handler type that InstallElementObserver
// and CatchNewElements take.
struct API_NotifyElementType {
    Int32 notifID; // the event code
    Int32 reserved;
    // The header of the element the notification refers to, held by value in the record.
    API_Elem_Head elemHead;
};

using APIMenuCommandProc = GSErrCode (*)(const API_MenuParams* menuParams);
using APIElementEventHandlerProc = GSErrCode (*)(const API_NotifyElementType* elemType);
using APIProjectEventHandlerProc = GSErrCode (*)(Int32 notifID, Int32 param);
using APICommandProc = GSErrCode (*)(void* userData);

// The entry record that GetExportedFuncAddrs fills in.
using APICheckEnvironmentProc = Int32 (*)(API_EnvirParams* envir);
using APIRegisterInterfaceProc = GSErrCode (*)();
using APIInitializeProc = GSErrCode (*)(API_Token token);
using APIFreeDataProc = GSErrCode (*)();

// Its four callbacks have the shapes of the AddOn... entry points in HostFunctions.hpp, except
// that initialize takes the token while AddOnInitialize takes none; the binding keeps that token,
// and HostBindingToken answers 0 before Initialize and after FreeData.
struct API_ExportedFuncs {
    // A UInt32 word of the same type as the APIInterfaceVersion_ constants below.
    UInt32 interfaceVersion;
    Int32 reserved0;
    APICheckEnvironmentProc checkEnvironment;
    APIRegisterInterfaceProc registerInterface;
    APIInitializeProc initialize;
    APIFreeDataProc freeData;
    // Separate from API_EnvirParams::hostVersion, which checkEnvironment sees through its own
    // record.
    Int32 hostVersion;
    Int32 reserved1;
};

// A body under construction (see the body-building operations).
struct API_BodyData;

// ---------------------------------------------------------------------------------------------------------
// The slots: name, result, parameters as the host function receives them.

#define LUMRA_HOST_SLOTS(X)                                                                                    \
    /* registration and resources (before the token exists) */                                               \
    X(RegisterMenu, GSErrCode, (Int16 menuStrResID, Int16 promptStrResID, Int32 menuPosCode, Int32 flags))     \
    X(RegisterBuiltInLibrary, GSErrCode, (GSResModule module, Int32 fileResID, Int32 folderResID))             \
    X(OwnResModule, GSResModule, ())                                                                          \
    /* releasing what the host handed out */                                                                  \
    X(DisposeMemo, GSErrCode, (API_ElementMemo * memo))                                                       \
    X(DisposeRelationData, GSErrCode, (API_WallRelation * relData))                                           \
    X(DisposeAddParHandle, GSErrCode, (API_AddParType*** addPars))                                            \
    X(DisposeAttributeDefs, GSErrCode, (API_AttributeDef * defs))                                             \
    X(DisposeBasicAttributeDefs, GSErrCode, (API_AttributeDefExt * defs))                                     \
    /* body building */                                                                                        \
    X(BodyCreate, GSErrCode, (const API_BodyData* source, const void* reserved, API_BodyData** body))         \
    X(BodyAddVertex, GSErrCode, (API_BodyData * body, const API_Coord3D* coord, Int32* index))                \
    X(BodyAddEdge, GSErrCode, (API_BodyData * body, Int32 vert1, Int32 vert2, Int32* index))                  \
    X(BodyAddPolyNormal, GSErrCode, (API_BodyData * body, const API_Coord3D* normal, Int32* index))           \
    X(BodyAddPolygon, GSErrCode,                                                                               \
      (API_BodyData * body, const Int32* edges, Int32 edgeCount, Int32 normalIndex,                           \
       API_OverriddenAttribute material, Int32* index))                                                       \
    X(BodyFinish, GSErrCode, (API_BodyData * body, GSHandle * memoBody, GSHandle * memoMaterialMap))          \
    X(BodyDispose, GSErrCode, (API_BodyData * *body))                                                         \
    /* everything below passes the token first */                                                             \
    X(KeepInMemory, GSErrCode, (API_Token token, bool keep))                                                  \
    X(InstallMenuHandler, GSErrCode, (API_Token token, Int16 menuResID, APIMenuCommandProc handler))          \
    X(InstallElementObserver, GSErrCode, (API_Token token, APIElementEventHandlerProc handler))               \
    X(CatchProjectEvents, GSErrCode, (API_Token token, UInt32 mask, APIProjectEventHandlerProc handler))      \
    X(CatchNewElements, GSErrCode,                                                                             \
      (API_Token token, const API_ToolBoxItem* item, APIElementEventHandlerProc handler))                     \
    X(AttachObserver, GSErrCode, (API_Token token, const API_Guid* guid, UInt32 flags))                      \
    X(UndoableCommand, GSErrCode,                                                                              \
      (API_Token token, const GS::UniString* undoName, APICommandProc body, void* userData))                  \
    X(Report, GSErrCode, (API_Token token, const GS::UniString* text, bool withDialog))                       \
    X(OwnLocation, GSErrCode, (API_Token token, IO::Location * location))                                     \
    X(GetElement, GSErrCode, (API_Token token, API_Element * element, UInt32 mask))                          \
    X(GetElementHeader, GSErrCode, (API_Token token, API_Elem_Head * head, UInt32 mask))                     \
    X(GetPreviousElement, GSErrCode, (API_Token token, API_Element * element))                               \
    X(GetMemo, GSErrCode, (API_Token token, const API_Guid* guid, API_ElementMemo* memo, UInt64 mask))       \
    X(CreateElement, GSErrCode, (API_Token token, API_Element * element, API_ElementMemo * memo))            \
    X(ChangeElement, GSErrCode,                                                                                \
      (API_Token token, API_Element * element, const API_Element* mask, API_ElementMemo* memo,               \
       UInt64 memoMask, bool withDel))                                                                         \
    X(DeleteElements, GSErrCode, (API_Token token, const API_Guid* guids, Int32 count))                      \
    X(GetDefaults, GSErrCode, (API_Token token, API_Element * element, API_ElementMemo * memo))              \
    X(ChangeDefaults, GSErrCode,                                                                               \
      (API_Token token, API_Element * element, API_ElementMemo * memo, const API_Element* mask))              \
    X(GetRelationData, GSErrCode,                                                                              \
      (API_Token token, const API_Guid* guid, API_ElemTypeID otherType, API_WallRelation* relData,           \
       Int32 flags))                                                                                           \
    X(GetConnectedElements, GSErrCode,                                                                         \
      (API_Token token, const API_Guid* guid, API_ElemTypeID type, GS::Array<API_Guid>* result, Int32 flags, \
       Int32 filter, const API_Guid* parent))                                                                 \
    X(Get3DInfo, GSErrCode, (API_Token token, const API_Elem_Head* head, API_ElemInfo3D* info))              \
    X(Get3DComponent, GSErrCode, (API_Token token, API_Component3D * component))                             \
    X(GetSelection, GSErrCode,                                                                                 \
      (API_Token token, API_SelectionInfo * info, GS::Array<API_Neig>* selNeigs, bool onlyEditable,          \
       bool ignorePartialSelection, Int32 reserved))                                                          \
    X(DeselectAll, GSErrCode, (API_Token token))                                                              \
    X(LinkElements, GSErrCode, (API_Token token, const API_Guid* from, const API_Guid* to, UInt32 flags))    \
    X(UnlinkElements, GSErrCode, (API_Token token, const API_Guid* from, const API_Guid* to))                \
    X(GetLinks, GSErrCode, (API_Token token, const API_Guid* guid, GS::Array<API_Guid>* links))              \
    X(GetLinkFlags, GSErrCode, (API_Token token, const API_Guid* from, const API_Guid* to, UInt32* flags))   \
    X(SearchLibPart, GSErrCode, (API_Token token, API_LibPart * libPart, bool wantPlaceable, bool wantDesign)) \
    X(GetLibPartParams, GSErrCode,                                                                             \
      (API_Token token, Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars))     \
    X(GetAttribute, GSErrCode, (API_Token token, API_Attribute * attribute))                                 \
    X(GetAttributeDefs, GSErrCode,                                                                             \
      (API_Token token, API_AttrTypeID typeID, Int32 index, API_AttributeDef* defs))                         \
    X(GetBasicAttributeDefs, GSErrCode,                                                                        \
      (API_Token token, API_AttrTypeID typeID, Int32 index, API_AttributeDefExt* defs))                      \
    X(SolidOperation, GSErrCode,                                                                               \
      (API_Token token, const API_Guid* target, const API_Guid* operatorElem, UInt32 selector,               \
       GS::Array<API_Guid>* results))                                                                          \
    X(EnvironmentCall, GSErrCode, (API_Token token, UInt32 selector, void* p1, void* p2, void* p3))          \
    X(UtilityCall, GSErrCode, (API_Token token, UInt32 selector, void* p1, void* p2, void* p3, void* p4))    \
    X(InterfaceCall, GSErrCode,                                                                                \
      (API_Token token, UInt32 selector, void* p1, void* p2, void* p3, void* p4, void* p5))                  \
    X(AutomateCall, GSErrCode, (API_Token token, UInt32 selector, void* p1, void* p2, void* p3))

// Each X in the slot list becomes one enumerator in list order, so RegisterMenu is 0,
// RegisterBuiltInLibrary 1, DisposeMemo 3, KeepInMemory 15 and AutomateCall 52, and Count ends as
// 53. Inserting or moving a slot shifts every later index, which changes which host function each
// later slot reaches; new slots belong at the end.
enum class HostSlot : UInt32 {
// Uses only the name; the result and parameter list are dropped in this expansion.
#define LUMRA_SLOT_ENUM(name, ret, params) name,
    LUMRA_HOST_SLOTS(LUMRA_SLOT_ENUM)
#undef LUMRA_SLOT_ENUM
        Count
};

namespace HostSlotTypes {
// Because params carries its own parentheses, KeepInMemory becomes GSErrCode(*)(API_Token token,
// bool keep), the type a void* slot is cast to before calling it. These are the host-side forms:
// where HostFunctions.hpp takes a reference or a GS::Array, the slot takes a pointer, and
// DeleteElements and BodyAddPolygon take a pointer and a count.
#define LUMRA_SLOT_TYPE(name, ret, params) using name = ret(*) params;
LUMRA_HOST_SLOTS(LUMRA_SLOT_TYPE)
#undef LUMRA_SLOT_TYPE
} // namespace HostSlotTypes

// The table itself. An empty slot is an operation the host does not provide: calling it answers
// APIERR_NOTSUPPORTED and does nothing.
struct HostFunctionTable {
    // A count kept beside the array, which itself always has HostSlot::Count entries whatever this
    // field holds.
    UInt32 slotCount;
    UInt32 reserved;
    // Indexed by static_cast<UInt32>(HostSlot::name); with 8-byte pointers the array is 53 × 8 =
    // 424 bytes and the whole table 432, after the two 4-byte words.
    void* slots[static_cast<UInt32>(HostSlot::Count)];
};

// The host's interface version words and version numbers.
constexpr UInt32 APIInterfaceVersion_AC25 = 0x190001;
constexpr UInt32 APIInterfaceVersion_AC24 = 0x180002;

// Exported by every add-on: the host calls them to exchange the tables.
extern "C" {
using GetExportedFuncAddrsProc = GSErrCode (*)(API_ExportedFuncs* entry);
using SetImportedFuncAddrsProc = GSErrCode (*)(const HostFunctionTable* table);
}

#endif
