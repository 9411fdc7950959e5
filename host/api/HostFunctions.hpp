#ifndef API_HOSTFUNCTIONS_HPP
#define API_HOSTFUNCTIONS_HPP

// The host operations as the add-on calls them. Each goes through one slot of the host function table
// and passes the add-on token where the host expects it; an empty slot answers APIERR_NOTSUPPORTED.

#include "APIErrors.hpp"
#include "HostTable.hpp"
#include "io/Location.hpp"

// ---- selectors of the four dispatchers
constexpr UInt32 APIEnv_AddLibrary = FourCC("ALIB");      // (IO::Location*, null, null)
constexpr UInt32 APIEnv_GetStorySettings = FourCC("GSTO"); // (API_StoryInfo*, null, null)
constexpr UInt32 APIEnv_GetViewOptions = FourCC("GDOP");   // (API_ModelViewOptions*, null, null)
constexpr UInt32 APIEnv_ChangeViewOptions = FourCC("CDOP");// (API_ModelViewOptions*, null, null)
constexpr UInt32 APIEnv_MainWindow = FourCC("hWND");       // (void** window, null, null)
constexpr UInt32 APIEnv_Application = FourCC("APPL");      // (API_ServerApplicationInfo*, null, null)
constexpr UInt32 APIEnv_Toolbox = FourCC("STBX");          // (API_ToolBoxItem*, null, null)

constexpr UInt32 APIUtil_NeigToElemType = FourCC("NTOE");  // (API_NeigID*, API_ElemTypeID*, null, null)
constexpr UInt32 APIUtil_ElemTypeName = FourCC("GETN");    // ((void*)type, GS::UniString*, null, null)
constexpr UInt32 APIUtil_RunParamScript = FourCC("RPAS");  // (API_Elem_Head*, null, (void*)mask, null)
constexpr UInt32 APIUtil_OpenParams = FourCC("OPAR");      // (API_ParamOwnerType*, null, null, null)
constexpr UInt32 APIUtil_GetParams = FourCC("GPAR");       // (API_GetParamsType*, null, null, null)
constexpr UInt32 APIUtil_CloseParams = FourCC("CPAR");     // (null, null, null, null)

constexpr UInt32 APIIo_SettingsDialog = FourCC("SETD");    // (API_ToolBoxItem*, null, null, null, null)
constexpr UInt32 APIIo_GetPoint = FourCC("IPOI");          // (API_GetPointType*, APIRubberLineInfoProc, ...)
constexpr UInt32 APIIo_DrawRubberLine = FourCC("DRLI");    // (API_RubberLineType*, null, null, null, null)
constexpr UInt32 APIIo_ObjectSettings = FourCC("OBJS");    // (API_ObjectSettingsPars*, null, null, null, null)

constexpr UInt32 APIDo_Zoom = FourCC("ZOOM");              // (API_Box*, null, null)

// Solid operations (HostSolidOperation): the target's body minus the operator's.
constexpr UInt32 APISolid_Substract = FourCC("SSUB");

// The element whose parameters 'OPAR' opens, and what 'GPAR' hands out (the caller disposes `params`).
struct API_ParamOwnerType {
    API_Guid guid;
    Int32 libInd;
    API_ElemTypeID typeID;
};

struct API_GetParamsType {
    double a;
    double b;
    API_AddParType** params;
};

// ---- registration, resources and entry (no token)
GSResModule HostResourceModule();
GSErrCode HostRegisterMenu(Int16 menuStrResID, Int16 promptStrResID, Int32 menuPosCode, Int32 flags);
GSErrCode HostRegisterBuiltInLibrary(Int32 fileResID, Int32 folderResID);

// Reads item `index` of the add-on's STRS `resID` into a 256-character buffer; an unreadable string
// leaves an empty text. Answers NoError or APIERR_BADINDEX.
GSErrCode HostGetResourceString(char* buffer, Int32 resID, Int32 index, GSResModule module);
GSErrCode HostGetResourceString(GS::UniChar* buffer, Int32 resID, Int32 index, GSResModule module);

// ---- releasing
GSErrCode HostDisposeMemo(API_ElementMemo* memo);
GSErrCode HostDisposeRelationData(API_WallRelation* relData);
GSErrCode HostDisposeAddParHandle(API_AddParType*** addPars);
GSErrCode HostDisposeAttributeDefs(API_AttributeDef* defs);
GSErrCode HostDisposeBasicAttributeDefs(API_AttributeDefExt* defs);

// ---- body building
// A new body under construction, empty or a copy of `source`; `reserved` must be null. The caller releases
// it with HostBodyDispose.
GSErrCode HostBodyCreate(const API_BodyData* source, const void* reserved, API_BodyData** body);
// Vertices are numbered from 0, edges from 1 and normal vectors from 1, each in the order of adding.
GSErrCode HostBodyAddVertex(API_BodyData* body, const API_Coord3D& coord, Int32* index);
GSErrCode HostBodyAddEdge(API_BodyData* body, Int32 vert1, Int32 vert2, Int32* index);
GSErrCode HostBodyAddPolyNormal(API_BodyData* body, const API_Coord3D& normal, Int32* index);
// `edges` names the polygon's edges in order, each negated when the polygon runs along it backwards; a 0
// entry separates two contours. A normal index of 0 lets the host take the normal from the first contour;
// a negative one faces the polygon against that normal vector.
GSErrCode HostBodyAddPolygon(API_BodyData* body, const GS::Array<Int32>& edges, Int32 normalIndex,
                             API_OverriddenAttribute material, Int32* index);
// Hands out the finished body and its polygons' materials as two new handles for an element memo's morph
// fields (released with the memo).
GSErrCode HostBodyFinish(API_BodyData* body, GSHandle* memoBody, GSHandle* memoMaterialMap);
GSErrCode HostBodyDispose(API_BodyData** body);

// ---- with the token
GSErrCode HostKeepInMemory(bool keep);
GSErrCode HostInstallMenuHandler(Int16 menuResID, APIMenuCommandProc handler);
GSErrCode HostInstallElementObserver(APIElementEventHandlerProc handler);
GSErrCode HostCatchProjectEvents(UInt32 mask, APIProjectEventHandlerProc handler);
GSErrCode HostCatchNewElements(const API_ToolBoxItem* item, APIElementEventHandlerProc handler);
GSErrCode HostAttachObserver(const API_Guid& guid, UInt32 flags);
GSErrCode HostUndoableCommand(const GS::UniString& undoName, APICommandProc body, void* userData);
GSErrCode HostReport(const GS::UniString& text, bool withDialog);
GSErrCode HostOwnLocation(IO::Location* location);
void* HostMainWindow();

GSErrCode HostGetElement(API_Element* element, UInt32 mask);
GSErrCode HostGetElementHeader(API_Elem_Head* head, UInt32 mask);
GSErrCode HostGetPreviousElement(API_Element* element);
GSErrCode HostGetMemo(const API_Guid& guid, API_ElementMemo* memo, UInt64 mask);
GSErrCode HostCreateElement(API_Element* element, API_ElementMemo* memo);
GSErrCode HostChangeElement(API_Element* element, const API_Element* mask, API_ElementMemo* memo,
                            UInt64 memoMask, bool withDel);
GSErrCode HostDeleteElements(const GS::Array<API_Guid>& guids);
GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo);
GSErrCode HostChangeDefaults(API_Element* element, API_ElementMemo* memo, const API_Element* mask);

GSErrCode HostGetRelationData(const API_Guid& guid, API_ElemTypeID otherType, API_WallRelation* relData,
                              Int32 flags);
GSErrCode HostGetConnectedElements(const API_Guid& guid, API_ElemTypeID type, GS::Array<API_Guid>* result,
                                   Int32 flags, Int32 filter, const API_Guid& parent);

GSErrCode HostGet3DInfo(const API_Elem_Head& head, API_ElemInfo3D* info);
GSErrCode HostGet3DComponent(API_Component3D* component);

GSErrCode HostGetSelection(API_SelectionInfo* info, GS::Array<API_Neig>* selNeigs, bool onlyEditable,
                           bool ignorePartialSelection, Int32 reserved);
GSErrCode HostDeselectAll();

GSErrCode HostLinkElements(const API_Guid& from, const API_Guid& to, UInt32 flags);
GSErrCode HostUnlinkElements(const API_Guid& from, const API_Guid& to);
GSErrCode HostGetLinks(const API_Guid& guid, GS::Array<API_Guid>* links);
GSErrCode HostGetLinkFlags(const API_Guid& from, const API_Guid& to, UInt32* flags);

GSErrCode HostSearchLibPart(API_LibPart* libPart, bool wantPlaceable, bool wantDesign);
GSErrCode HostGetLibPartParams(Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars);

GSErrCode HostGetAttribute(API_Attribute* attribute);
GSErrCode HostGetAttributeDefs(API_AttrTypeID typeID, Int32 index, API_AttributeDef* defs);
GSErrCode HostGetBasicAttributeDefs(API_AttrTypeID typeID, Int32 index, API_AttributeDefExt* defs);

// Runs a solid operation ('SSUB') of the operator element on the target element inside an undoable
// command; on success `results` lists the new elements whose 3D models carry the result.
GSErrCode HostSolidOperation(const API_Guid& target, const API_Guid& operatorElem, UInt32 selector,
                             GS::Array<API_Guid>* results);

GSErrCode HostEnvironmentCall(UInt32 selector, void* p1, void* p2, void* p3);
GSErrCode HostUtilityCall(UInt32 selector, void* p1, void* p2, void* p3, void* p4);
GSErrCode HostInterfaceCall(UInt32 selector, void* p1, void* p2, void* p3, void* p4, void* p5);
GSErrCode HostAutomateCall(UInt32 selector, void* p1, void* p2, void* p3);

// ---- the add-on's entry points, called by the binding once the tables are exchanged
Int32 AddOnCheckEnvironment(API_EnvirParams* envir);
GSErrCode AddOnRegisterInterface();
GSErrCode AddOnInitialize();
GSErrCode AddOnFreeData();

// The token the binding holds (0 before Initialize and after FreeData).
API_Token HostBindingToken();

#endif
