#include "TilePlacement.hpp"

#include "JunctionAngles.hpp"
#include "TileParameters.hpp"
#include "Vector2D.hpp"
#include "VectorHelpers.hpp"
#include "WallData.hpp"
#include "operation.hpp"

#include "api/HostFunctions.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Runs a tile's parameter script after its values are in place.
constexpr UInt32 kParamScriptMask = 0x10000000;
// The core thickness of an element that is not a wall.
constexpr double kNotAWallThickness = -7003.0;
// The flag of a composite skin that marks it as core.
constexpr Int32 kCoreSkinFlag = 2;

// Directions closer than this run the same way.
constexpr double kSameDirectionEps = 0.002;
// The frame in which wall faces are asked for: face x = 0 at the end on the viewer's left.
constexpr int kFrameMode = 1;

bool ReadRecord(const API_Guid& guid, API_Element* element) {
    *element = API_Element{};
    element->header.guid = guid;
    return HostGetElement(element, 0) == NoError;
}

// The slab's polygon, moved to its first vertex and turned so that its first edge runs along +x. A slab
// whose polygon cannot be read, or has no first edge, is left untiled.
void TileSlab(const API_Element& slab, const API_ObjectType& tileObject, API_AddParType** params) {
    API_ObjectType local = tileObject;
    API_ElementMemo memo{};
    GSErrCode err = HostGetMemo(slab.header.guid, &memo, APIMemoMask_Polygon);
    TilePolygon polygon;
    if (err == NoError)
        polygon.PolygonFromMemo(memo);
    if (polygon.ContourPointCount() < 2) {
        HostDisposeMemo(&memo);
        return;
    }
    local.pos = (*memo.coords)[1];
    local.level = slab.slab.level + slab.slab.offset;
    const API_Coord second = polygon.GetContourPoint(1);
    local.angle = std::atan2(second.y, second.x);
    polygon.RotatePolygon(-local.angle);
    HostDisposeMemo(&memo);
    PlaceTileObject(slab.header.guid, slab.header.floorInd, local, params, polygon, LinkSlabTile);
}

// What a wall tile's parameters and placement are made from: the picked side against the wall's own
// direction (the two atan2 values compared as they are).
struct WallSideFrame {
    double length = 0.0;
    double angle = 0.0;
    bool sameDirection = false; // lt_bSameDirection: the faces come from side 0 when set
    API_Coord origin{};
};

WallSideFrame FrameOfSide(const API_WallType& wall, const API_Sector& side) {
    WallSideFrame frame;
    frame.length = Distance2D(side.c1, side.c2);
    frame.angle = std::atan2(side.c2.y - side.c1.y, side.c2.x - side.c1.x);
    const double wallDirection = std::atan2(wall.endC.y - wall.begC.y, wall.endC.x - wall.begC.x);
    if (std::fabs(wallDirection - frame.angle) < kSameDirectionEps) {
        frame.sameDirection = wall.flipped;
        frame.origin = PerpendicularFoot(wall.begC, side);
    } else {
        frame.sameDirection = !wall.flipped;
        frame.origin = PerpendicularFoot(wall.endC, side);
    }
    return frame;
}

// One walk over the parameter list. `basic` writes the side's length only; the angles are written only
// when there are some, two to a row (an odd last one has no place).
void WriteWallParameters(API_AddParType** params, const WallSideFrame& frame, double height,
                         const GS::Array<double>& angles, bool basic) {
    const std::vector<double> values(angles.begin(), angles.end());
    const Int32 count = ParamRecordCount(params);
    for (Int32 i = 0; i < count; ++i) {
        API_AddParType& record = (*params)[i];
        if (IsParamNamed(record, "lt_wall_length"))
            WriteRealRecord(record, frame.length);
        else if (basic)
            continue;
        else if (IsParamNamed(record, "lt_wall_height"))
            WriteRealRecord(record, height);
        else if (IsParamNamed(record, "lt_refside"))
            WriteRealRecord(record, 0.0);
        else if (IsParamNamed(record, "lt_bSameDirection"))
            WriteRealRecord(record, frame.sameDirection ? 1.0 : 0.0);
        else if (IsParamNamed(record, "lt_angles") && !values.empty())
            WriteArrayRecord(record, static_cast<Int32>(values.size() / 2), 2, values.data());
    }
}

void TileWallSide(const API_Element& wall, const API_ObjectType& tileObject, API_AddParType** params,
                  const API_Sector& side, bool firstSide, bool basic) {
    const API_Guid& guid = wall.header.guid;
    API_ObjectType local = tileObject;
    const WallSideFrame frame = FrameOfSide(wall.wall, side);
    local.angle = frame.angle;
    GS::Array<double> angles;
    CollectConnectedWallAngles(guid, angles, side);
    GS::Array<TilePolygon> polygons;
    {
        WallData wallData(guid);
        polygons = FacesToTilePolygons(wallData.GetSideFaces(frame.sameDirection ? 0 : 1, kFrameMode, false));
    }
    WriteWallParameters(params, frame, wall.wall.height, angles, basic);
    const TileLinkKind kind = firstSide ? LinkTileFirstSide : LinkTileSecondSide;
    for (const TilePolygon& polygon : polygons) {
        local.pos = frame.origin;
        local.level = wall.wall.bottomOffset;
        local.lockedAngle = false;
        PlaceTileObject(guid, wall.header.floorInd, local, params, polygon, kind);
    }
}

void TileElementImpl(const API_Guid& elemGuid, const API_ObjectType& tileObject, API_AddParType** params,
                     const API_Sector& side, bool firstSide, bool basic) {
    const bool wasTiled = IsTiled(elemGuid);
    API_Element element;
    if (!ReadRecord(elemGuid, &element))
        return;
    switch (element.header.typeID) {
    case API_WallID:
        TileWallSide(element, tileObject, params, side, firstSide, basic);
        break;
    case API_SlabID:
        TileSlab(element, tileObject, params);
        break;
    case API_RoofID:
        break;
    default:
        ShowTilingMessage(UnsupportedElementMessage);
        return;
    }
    if (!wasTiled)
        HostAttachObserver(elemGuid, 0);
}

} // namespace

void TileElement(const API_Guid& elemGuid, const API_ObjectType& tileObject, API_AddParType** params,
                 const API_Sector& side, bool firstSide) {
    TileElementImpl(elemGuid, tileObject, params, side, firstSide, false);
}

void TileElementBasic(const API_Guid& elemGuid, const API_ObjectType& tileObject, API_AddParType** params,
                      const API_Sector& side, bool firstSide) {
    TileElementImpl(elemGuid, tileObject, params, side, firstSide, true);
}

void PlaceTileObject(const API_Guid& coveredGuid, Int16 storyIndex, const API_ObjectType& tileObject,
                     API_AddParType** params, const TilePolygon& polygon, TileLinkKind linkKind) {
    if (polygon.ContourPointCount() == 0)
        return;
    API_Element element{};
    API_ElementMemo memo{};
    element.object = tileObject;
    element.header.floorInd = storyIndex;
    memo.params = params;
    polygon.WriteLtCoords(&memo);
    if (HostCreateElement(&element, &memo) == NoError) {
        const API_Guid tileGuid = element.header.guid;
        HostLinkElements(coveredGuid, tileGuid, linkKind);
        HostLinkElements(tileGuid, coveredGuid, LinkTileOwner);
        HostUtilityCall(APIUtil_RunParamScript, &element.header, nullptr,
                        reinterpret_cast<void*>(static_cast<std::uintptr_t>(kParamScriptMask)), nullptr);
    }
    memo.params = nullptr;
    HostDisposeMemo(&memo);
}

namespace {

API_Coord CoordOf(const Geometry::Point2d& p) {
    return API_Coord{p.x, p.y};
}

// The points of one face up to and with the outline's closing point; answers the index of that point,
// or -1 when the face has none (its points all go to the outline).
long OutlineOfFace(const BodyFace& face, TilePolygon& polygon) {
    const std::size_t n = std::min(face.points.size(), face.status.size());
    for (std::size_t i = 0; i < face.points.size(); ++i) {
        polygon.AddContourPoint(CoordOf(face.points[i]));
        if (i < n && face.status[i] != 1)
            return static_cast<long>(i);
    }
    return -1;
}

// Each closing point after the outline's ends a hole, which keeps it; points after the last one are
// dropped.
void HolesOfFace(const BodyFace& face, std::size_t first, TilePolygon& polygon) {
    const std::size_t n = std::min(face.points.size(), face.status.size());
    GS::Array<API_Coord> hole;
    for (std::size_t i = first; i < n; ++i) {
        hole.Push(CoordOf(face.points[i]));
        if (face.status[i] != 1) {
            polygon.AddHole(hole);
            hole.Clear();
        }
    }
}

} // namespace

GS::Array<TilePolygon> FacesToTilePolygons(std::vector<BodyFace> faces) {
    GS::Array<TilePolygon> polygons;
    std::vector<long> outlineEnds;
    for (const BodyFace& face : faces) {
        TilePolygon polygon;
        outlineEnds.push_back(OutlineOfFace(face, polygon));
        polygons.Push(polygon);
    }
    for (TilePolygon& polygon : polygons)
        polygon.ScaledMinCorner(-1);
    for (std::size_t f = 0; f < faces.size(); ++f)
        if (outlineEnds[f] >= 0)
            HolesOfFace(faces[f], static_cast<std::size_t>(outlineEnds[f]) + 1,
                        polygons[static_cast<UIndex>(f)]);
    return polygons;
}

void FacesToSinglePolygon(TilePolygon& polygon, const std::vector<BodyFace>& faces) {
    constexpr std::size_t kRun = 5;
    std::vector<API_Coord> gathered;
    for (const BodyFace& face : faces) {
        for (const auto& p : face.points)
            gathered.push_back(CoordOf(p));
        for (std::size_t k = 0; k < std::min(kRun, gathered.size()); ++k)
            polygon.AddContourPoint(gathered[k]);
        GS::Array<API_Coord> hole;
        for (std::size_t i = gathered.size(); i > kRun; --i) {
            hole.Push(gathered[i - 1]);
            if (hole.GetSize() == kRun) {
                polygon.AddHole(hole);
                hole.Clear();
            }
        }
    }
}

double FaceMinX(const BodyFace& face) {
    if (face.points.empty())
        return 0.0;
    double minX = face.points.front().x;
    for (const auto& p : face.points)
        minX = std::min(minX, p.x);
    return minX;
}

API_Coord OffsetPointAlong(const API_Coord& point, const API_Coord& direction, double distance) {
    const Geometry::Vector2d unit = Normalize2D(Geometry::Vector2d(direction.x, direction.y));
    return API_Coord{point.x + unit.x * distance, point.y + unit.y * distance};
}

double GetWallCoreThickness(const API_Element& element) {
    if (element.header.typeID != API_WallID)
        return kNotAWallThickness;
    if (element.wall.modelElemStructureType != API_CompositeStructure)
        return element.wall.thickness;
    API_Attribute attribute{};
    attribute.header.typeID = API_CompWallID;
    attribute.header.index = element.wall.composite;
    if (HostGetAttribute(&attribute) != NoError)
        return 0.0;
    API_AttributeDef defs{};
    if (HostGetAttributeDefs(API_CompWallID, element.wall.composite, &defs) != NoError)
        return 0.0;
    Int32 skins = attribute.compWall.nComps;
    const Int32 available =
        BMGetHandleSize(defs.cwall_compItems) / static_cast<Int32>(sizeof(API_CWallComponent));
    skins = skins < available ? skins : available;
    double core = 0.0;
    for (Int32 i = 0; i < skins; ++i)
        if ((*defs.cwall_compItems)[i].flags == kCoreSkinFlag)
            core = (*defs.cwall_compItems)[i].fillThick;
    HostDisposeAttributeDefs(&defs);
    return core;
}
