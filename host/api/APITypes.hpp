#ifndef API_TYPES_HPP
#define API_TYPES_HPP

// The host's API records. They are plain standard-layout structs, as a C interface has them: the caller
// zeroes one and the host fills it. Handles are memory handles of the class library, sized in bytes.

#include "gs/GSRoot.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>

// Value-initialising a union ("API_Element e{}") zeroes only its first member, so each union below begins
// with a byte array as large as its largest member: then "{}" zeroes every byte, as the host expects of a
// record the caller zeroed.
template <typename... Members> constexpr std::size_t LargestOf() { return std::max({sizeof(Members)...}); }

// ---------------------------------------------------------------------------------------------------------
// Basic values

struct API_Guid {
    UInt32 time_low;
    UInt16 time_mid;
    UInt16 time_hi_and_version;
    UInt8 clock_seq_hi_and_reserved;
    UInt8 clock_seq_low;
    UInt8 node[6];
};

inline bool operator==(const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool operator!=(const API_Guid& a, const API_Guid& b) { return !(a == b); }
inline bool operator<(const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof a) < 0; }

constexpr API_Guid APINULLGuid = {0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}};

// The two GUID types hold the same 16 bytes in the same order.
inline GS::Guid APIGuid2GSGuid(const API_Guid& g) {
    std::array<UInt8, 16> raw{};
    raw[0] = static_cast<UInt8>(g.time_low >> 24);
    raw[1] = static_cast<UInt8>(g.time_low >> 16);
    raw[2] = static_cast<UInt8>(g.time_low >> 8);
    raw[3] = static_cast<UInt8>(g.time_low);
    raw[4] = static_cast<UInt8>(g.time_mid >> 8);
    raw[5] = static_cast<UInt8>(g.time_mid);
    raw[6] = static_cast<UInt8>(g.time_hi_and_version >> 8);
    raw[7] = static_cast<UInt8>(g.time_hi_and_version);
    raw[8] = g.clock_seq_hi_and_reserved;
    raw[9] = g.clock_seq_low;
    for (int i = 0; i < 6; ++i)
        raw[10 + i] = g.node[i];
    return GS::Guid(raw);
}

inline API_Guid GSGuid2APIGuid(const GS::Guid& gs) {
    const auto& raw = gs.GetBytes();
    API_Guid g{};
    g.time_low = (UInt32(raw[0]) << 24) | (UInt32(raw[1]) << 16) | (UInt32(raw[2]) << 8) | raw[3];
    g.time_mid = static_cast<UInt16>((raw[4] << 8) | raw[5]);
    g.time_hi_and_version = static_cast<UInt16>((raw[6] << 8) | raw[7]);
    g.clock_seq_hi_and_reserved = raw[8];
    g.clock_seq_low = raw[9];
    for (int i = 0; i < 6; ++i)
        g.node[i] = raw[10 + i];
    return g;
}

inline std::string APIGuidToString(const API_Guid& g) { return APIGuid2GSGuid(g).ToString(); }
inline API_Guid APIGuidFromString(const char* text) { return GSGuid2APIGuid(GS::Guid(text)); }

struct API_Coord {
    double x;
    double y;
};

struct API_Coord3D {
    double x;
    double y;
    double z;
};

// A 2D segment: start point c1, end point c2.
struct API_Sector {
    API_Coord c1;
    API_Coord c2;
};

struct API_Box {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

// An arc of a polygon: from vertex begIndex to vertex endIndex, signed central angle in radians.
struct API_PolyArc {
    Int32 begIndex;
    Int32 endIndex;
    double arcAngle;
};

// ---------------------------------------------------------------------------------------------------------
// Element types

using API_ElemTypeID = Int32;
constexpr API_ElemTypeID API_ZombieElemID = 0;
constexpr API_ElemTypeID API_WallID = 1;
constexpr API_ElemTypeID API_ColumnID = 2;
constexpr API_ElemTypeID API_BeamID = 3;
constexpr API_ElemTypeID API_WindowID = 4;
constexpr API_ElemTypeID API_DoorID = 5;
constexpr API_ElemTypeID API_ObjectID = 6;
constexpr API_ElemTypeID API_LampID = 7;
constexpr API_ElemTypeID API_SlabID = 8;
constexpr API_ElemTypeID API_RoofID = 9;
constexpr API_ElemTypeID API_MeshID = 10;
constexpr API_ElemTypeID API_MorphID = 45;
constexpr API_ElemTypeID API_LastElemType = 60;

using API_ElemVariationID = UInt32;
constexpr API_ElemVariationID APIVarId_Generic = 0;
constexpr API_ElemVariationID APIVarId_Symb = 0x53594D42; // 'SYMB'

struct API_ToolBoxItem {
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
    Int32 reserved[2];
};

// Neig types name what a selection or a click hit; 'NTOE' turns one into an element type.
using API_NeigID = Int32;
constexpr API_NeigID APINeig_None = 0;
constexpr API_NeigID APINeig_Wall = 1;
constexpr API_NeigID APINeig_Colu = 2;
constexpr API_NeigID APINeig_Beam = 3;
constexpr API_NeigID APINeig_Wind = 4;
constexpr API_NeigID APINeig_Door = 5;
constexpr API_NeigID APINeig_Symb = 6;
constexpr API_NeigID APINeig_Light = 7;
constexpr API_NeigID APINeig_Slab = 8;
constexpr API_NeigID APINeig_Roof = 9;
constexpr API_NeigID APINeig_Mesh = 10;
constexpr API_NeigID APINeig_WallOn = 101;  // a wall hit on its side
constexpr API_NeigID APINeig_SlabOn = 108;  // a slab hit on its edge
constexpr API_NeigID APINeig_Morph = 145;

struct API_Neig {
    API_NeigID neigID;
    API_Guid guid;
    Int32 inIndex;
    Int32 reserved;
};

// ---------------------------------------------------------------------------------------------------------
// Element records

struct API_Elem_Head {
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
    API_Guid guid;
    Int16 floorInd; // story
    Int16 reserved1;
    Int32 layer;
    UInt32 modiStamp;
    Int32 reserved2;
};

// Structure of a wall or slab: basic (one fill), composite (skins of a composite attribute), profile.
constexpr Int32 API_BasicStructure = 0;
constexpr Int32 API_CompositeStructure = 1;
constexpr Int32 API_ProfileStructure = 2;

struct API_WallType {
    API_Elem_Head head;
    API_Coord begC;        // reference line begin
    API_Coord endC;        // reference line end
    double thickness;
    double offset;         // distance from the reference line to side 1
    bool flipped;
    bool reserved0[7];
    double height;
    double bottomOffset;   // the wall's bottom above its story's level
    double slantAlpha;     // slant angle of side 1 (pi/2: vertical)
    double slantBeta;      // slant angle of side 0
    double angle;          // arc angle; 0 for a straight wall
    Int16 composite;       // composite attribute index
    Int16 reserved1;
    Int32 modelElemStructureType;
    Int32 reserved2[4];
};

struct API_SlabType {
    API_Elem_Head head;
    double level;          // the slab's top above its story's level
    double offset;
    double thickness;
    Int16 composite;
    Int16 reserved1;
    Int32 modelElemStructureType;
    Int32 nCoords;         // polygon size as the memo holds it
    Int32 nSubPolys;
    Int32 nArcs;
    Int32 reserved2[3];
};

struct API_ObjectType {
    API_Elem_Head head;
    Int32 libInd;          // library part index
    Int32 reserved0;
    API_Coord pos;
    double level;          // above the story's level
    bool reflected;
    bool reserved1[6];
    bool lockedAngle;      // the flag byte stored right before the angle
    double angle;
    double a;              // size along x
    double b;              // size along y
    Int32 reserved2[4];
};

// Windows and doors sit in a wall: objLoc is the distance of their left edge from the wall's begin point
// along the reference line.
struct API_OpeningType {
    API_Elem_Head head;
    API_Guid owner;
    double objLoc;
    double width;
    double height;
    double lower;          // sill height above the wall's bottom
    Int32 libInd;
    Int32 reserved[3];
};

struct API_ColumnType {
    API_Elem_Head head;
    API_Coord origoPos;
    double height;
    double bottomOffset;
    double width;
    Int32 reserved[4];
};

struct API_RoofType {
    API_Elem_Head head;
    double level;
    double thickness;
    Int32 reserved[4];
};

struct API_MorphType {
    API_Elem_Head head;
    double tranmat[12];    // placement of the morph's body: three rows of four
    double level;
    Int32 reserved[4];
};

union API_Element {
    unsigned char zeroed[LargestOf<API_Elem_Head, API_WallType, API_ColumnType, API_OpeningType, API_ObjectType,
                                   API_SlabType, API_RoofType, API_MorphType>()];
    API_Elem_Head header;
    API_WallType wall;
    API_ColumnType column;
    API_OpeningType window;
    API_OpeningType door;
    API_ObjectType object;
    API_SlabType slab;
    API_RoofType roof;
    API_MorphType morph;
};
static_assert(std::is_standard_layout<API_Element>::value, "element records are plain records");
static_assert(std::is_trivially_copyable<API_Element>::value, "element records are plain records");

// A change mask has the element record's layout; a field is marked by 0xFF in its first byte.
#define ACAPI_ELEMENT_MASK_CLEAR(mask) std::memset(&(mask), 0, sizeof(mask))
#define ACAPI_ELEMENT_MASK_SET(mask, part, field)                                                             \
    (reinterpret_cast<unsigned char*>(&(mask).part.field)[0] = 0xFF)
#define ACAPI_ELEMENT_MASK_CHECK(mask, part, field)                                                           \
    (reinterpret_cast<const unsigned char*>(&(mask).part.field)[0] == 0xFF)

// ---------------------------------------------------------------------------------------------------------
// Parameters of library parts and objects

using API_AddParID = Int32;
constexpr API_AddParID APIParT_Integer = 1;
constexpr API_AddParID APIParT_Length = 2;
constexpr API_AddParID APIParT_Angle = 3;
constexpr API_AddParID APIParT_RealNum = 4;
constexpr API_AddParID APIParT_Boolean = 5;
constexpr API_AddParID APIParT_CString = 6;

constexpr Int32 API_ParSimple = 0;
constexpr Int32 API_ParArray = 2;

// One parameter of a parameter list. An array parameter's values are a handle of dim1 x dim2 doubles,
// row after row; a simple parameter holds its value in `real`.
struct API_AddParType {
    API_AddParID typeID;
    Int32 typeMod;         // API_ParSimple or API_ParArray
    char name[32];
    Int32 dim1;            // rows
    Int32 dim2;            // columns
    union {
        unsigned char zeroed[256 * sizeof(GS::UniChar)];
        double real;
        GSHandle array;
        GS::UniChar uStr[256];
    } value;
};
static_assert(std::is_standard_layout<API_AddParType>::value, "parameter records are plain records");

// ---------------------------------------------------------------------------------------------------------
// Element memo: the variable-size data of an element

struct API_ElementMemo {
    API_Coord** coords;          // polygon vertices; index 0 is unused, vertices start at 1
    Int32** pends;               // subpolygon ends: entry 0 is 0, entry k the last vertex of subpolygon k
    API_PolyArc** parcs;         // arcs of the polygon
    API_AddParType** params;     // parameter list of an object
    GSHandle morphBody;          // body of a morph (see the body-building calls)
    GSHandle morphMaterialMapTable; // materials of the morph body's polygons (see the body-building calls)
    Int32 reserved[8];
};

// The material of a polygon of a body under construction: an attribute index and whether it overrides
// the element's own material.
struct API_OverriddenAttribute {
    Int32 attributeIndex;
    bool overridden;
};

constexpr UInt64 APIMemoMask_Polygon = 0x00000001;
constexpr UInt64 APIMemoMask_AddPars = 0x00000004;
constexpr UInt64 APIMemoMask_All = 0xFFFFFFFFFFFFFFFFull;

// ---------------------------------------------------------------------------------------------------------
// Wall relations

struct API_ConnectionGuidItem {
    API_Guid guid;               // the connected element
    Int32 reserved[2];
};

// The walls connected to a wall, in five lists in this order: joined at the wall's begin point, joined at
// its end point, touching its side 1 (reference side) face with their end, touching its side 0 face with
// their end, and other contacts. Also the wall's footprint outline: coordinates counted from 1, closed
// (a four-corner outline has five points), with subpolygon ends and arcs.
struct API_WallRelation {
    Int32 nConBeg;
    Int32 nConEnd;
    Int32 nConRef;
    Int32 nConOpp;
    Int32 nConOther;
    Int32 reserved0;
    API_ConnectionGuidItem** conBeg;
    API_ConnectionGuidItem** conEnd;
    API_ConnectionGuidItem** conRef;
    API_ConnectionGuidItem** conOpp;
    API_ConnectionGuidItem** conOther;
    Int32 nCoords;
    Int32 nSubPolys;
    Int32 nArcs;
    Int32 reserved1;
    API_Coord** coords;
    Int32** pends;
    API_PolyArc** parcs;
};

// ---------------------------------------------------------------------------------------------------------
// 3D model components

struct API_ElemInfo3D {
    Int32 fbody;                 // first body index
    Int32 lbody;                 // last body index
    Int32 reserved[6];
};

using API_3DTypeID = Int32;
constexpr API_3DTypeID API_3DUndefinedID = 0;
constexpr API_3DTypeID API_BodyID = 1;
constexpr API_3DTypeID API_PgonID = 2;
constexpr API_3DTypeID API_PedgID = 3;
constexpr API_3DTypeID API_EdgeID = 4;
constexpr API_3DTypeID API_VertID = 5;
constexpr API_3DTypeID API_VectID = 6;

struct API_3DCompHead {
    API_3DTypeID typeID;
    Int32 index;
};

struct API_BodyType {
    API_3DCompHead head;
    Int32 nPgon;
    Int32 nPedg;
    Int32 nEdge;
    Int32 nVert;
    Int32 nVect;
    Int32 reserved;
    double tranmat[12];          // body to model: three rows of four
};

struct API_VertType {
    API_3DCompHead head;
    double x, y, z;
};

struct API_EdgeType {
    API_3DCompHead head;
    Int32 vert1;
    Int32 vert2;
    Int32 pgon1;
    Int32 pgon2;
};

struct API_VectType {
    API_3DCompHead head;
    double x, y, z;
};

struct API_PedgType {
    API_3DCompHead head;
    Int32 pedg;                  // signed edge reference; 0 separates contours
    Int32 reserved;
};

struct API_PgonType {
    API_3DCompHead head;
    Int32 iVect;                 // signed normal index: negative when the polygon faces against it
    Int32 fpedg;                 // first polygon-edge reference
    Int32 lpedg;                 // last polygon-edge reference
    Int32 reserved;
};

union API_Component3D {
    unsigned char zeroed[LargestOf<API_3DCompHead, API_BodyType, API_VertType, API_EdgeType, API_VectType, API_PedgType,
                                   API_PgonType>()];
    API_3DCompHead header;
    API_BodyType body;
    API_VertType vert;
    API_EdgeType edge;
    API_VectType vect;
    API_PedgType pedg;
    API_PgonType pgon;
};

// ---------------------------------------------------------------------------------------------------------
// Selection

struct API_Marquee {
    API_Coord** coords;
    Int32 nCoords;
    Int32 reserved;
};

constexpr Int32 API_SelEmpty = 0;
constexpr Int32 API_SelElems = 1;

struct API_SelectionInfo {
    Int32 typeID;
    Int32 sel_nElem;
    API_Marquee marquee;
    Int32 reserved[4];
};

// ---------------------------------------------------------------------------------------------------------
// Library parts

namespace IO {
class Location;
}

struct API_LibPart {
    Int32 index;                 // out: library index
    API_ElemTypeID typeID;       // out: element type the part places
    char ownUnID[128];           // in: unique ID text "{main GUID}-{revision GUID}"
    GS::UniChar docu_UName[128]; // out: the part's name
    IO::Location* location;      // out: the part's file; the caller deletes it
    Int32 reserved[4];
};

// ---------------------------------------------------------------------------------------------------------
// Dialogs and input

struct API_GetPointType {
    char prompt[256];            // UTF-8
    bool changeFilter;           // the option byte after the prompt
    bool changePlane;
    bool reserved0[2];
    Int32 cursorSet[8];          // cursor forms of the eight input states
    API_Coord3D pos;             // out: the clicked point
    API_Neig neig;
    Int32 reserved1[4];
};

// Called by the host while the user moves the cursor during a point input.
using APIRubberLineInfoProc = void (*)(const API_Coord3D* cursorPos);

struct API_RubberLineType {
    API_Coord3D c1;
    API_Coord3D c2;
    Int32 drawMode;
    Int32 reserved[3];
};

// The object settings dialog ('OBJS'): the caller sets the element record's header type and the unique-ID
// text of the library part to offer; on success the dialog fills the element record and hands over the
// object's parameter list, which the caller disposes.
struct API_ObjectSettingsPars {
    API_Element elemDef;
    API_AddParType** addPars;
    char partUnID[128];
    Int32 reserved[4];
};

// ---------------------------------------------------------------------------------------------------------
// Stories

struct API_StoryType {
    Int16 index;
    Int16 reserved0[3];
    double level;
    Int32 reserved1[4];
};

struct API_StoryInfo {
    Int16 firstStory;
    Int16 lastStory;
    Int8 skipNullFloor;          // the flag byte: entries start one lower when set
    Int8 reserved0[3];
    Int32 actStory;
    API_StoryType** data;        // one entry per story, firstStory first
    Int32 reserved1[4];
};

// ---------------------------------------------------------------------------------------------------------
// Application info

struct API_ServerApplicationInfo {
    Int32 mainVersion;
    Int32 releaseVersion;
    GS::UniString language;      // "INT", "HUN", "GER", ...
};

// ---------------------------------------------------------------------------------------------------------
// Model view options: the library global objects with their parameters

struct API_LibraryGlobalEntry {
    GS::Guid guid;               // the library global object
    API_AddParType** params;
};

struct API_ModelViewOptions {
    Int32 reserved0[4];
    API_LibraryGlobalEntry** libraryGlobals; // one entry per library global object
    Int32 reserved1[4];
};

// ---------------------------------------------------------------------------------------------------------
// Attributes

using API_AttrTypeID = Int32;
constexpr API_AttrTypeID API_CompWallID = 5;

struct API_Attr_Head {
    API_AttrTypeID typeID;
    Int32 index;
    char name[128];
};

struct API_CompWallType {
    API_Attr_Head head;
    Int16 nComps;                // skin count
    Int16 reserved[7];
};

union API_Attribute {
    unsigned char zeroed[LargestOf<API_Attr_Head, API_CompWallType>()];
    API_Attr_Head header;
    API_CompWallType compWall;
};

// A skin of a composite: its flags (2 marks a core skin) and thickness.
struct API_CWallComponent {
    Int32 flags;
    Int32 reserved;
    double fillThick;
};

struct API_AttributeDef {
    API_CWallComponent** cwall_compItems;
    Int32 reserved[4];
};

struct API_AttributeDefExt {
    API_CWallComponent** cwall_compItems;
    Int32 reserved[8];
};

#endif
