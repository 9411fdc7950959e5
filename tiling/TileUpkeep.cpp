#include "TileUpkeep.hpp"

#include "CandidateSides.hpp"
#include "JunctionAngles.hpp"
#include "TileParameters.hpp"
#include "TilePlacement.hpp"
#include "VectorHelpers.hpp"
#include "WallData.hpp"
#include "operation.hpp"

#include "api/HostFunctions.hpp"

#include <cmath>
#include <vector>

namespace {

// The frame in which wall faces are asked for: face x = 0 at the end on the viewer's left.
constexpr int kFrameMode = 1;

// The wall's relation record, released however the road ends.
struct ScopedWallRelation {
    explicit ScopedWallRelation(const API_Guid& wall) { HostGetRelationData(wall, API_WallID, &relData, 0); }
    ~ScopedWallRelation() { HostDisposeRelationData(&relData); }
    ScopedWallRelation(const ScopedWallRelation&) = delete;
    ScopedWallRelation& operator=(const ScopedWallRelation&) = delete;
    API_WallRelation relData{};
};

// Where a tile lies on its wall side: the reference line moved onto the side's face (`wallSide`), the
// tile's origin on it and the tile's angle, so that the side's faces run along the tile's own x axis.
struct SidePlacement {
    API_Sector wallSide{};
    API_Coord origin{};
    double angle = 0.0;
};

SidePlacement PlaceOnSide(const API_WallType& wall, bool sameDirection) {
    // The distance from the reference line to the face of the tile's side.
    const double faceDistance = sameDirection ? wall.thickness - wall.offset : wall.offset;
    const API_Sector referenceLine{wall.begC, wall.endC};
    SidePlacement placement;
    if (wall.flipped == sameDirection) {
        placement.wallSide = OffsetSegment(referenceLine, faceDistance);
        const API_Coord direction = Difference2D(placement.wallSide.c1, placement.wallSide.c2);
        placement.angle = std::atan2(direction.y, direction.x);
        placement.origin = placement.wallSide.c1;
    } else {
        placement.wallSide = OffsetSegment(referenceLine, -faceDistance);
        const API_Coord direction = Difference2D(placement.wallSide.c2, placement.wallSide.c1);
        placement.angle = std::atan2(direction.y, direction.x);
        placement.origin = placement.wallSide.c2;
    }
    return placement;
}

GS::Array<TilePolygon> SideTilePolygons(const API_Guid& wall, bool sameDirection) {
    WallData theWall(wall);
    return FacesToTilePolygons(theWall.GetSideFaces(sameDirection ? 0 : 1, kFrameMode, false));
}

void WriteWallParameters(API_AddParType** params, double length, double height, bool sameDirection,
                         const GS::Array<double>& angles) {
    WriteRealParam(params, "lt_wall_length", length);
    WriteRealParam(params, "lt_wall_height", height);
    WriteRealParam(params, "lt_refside", 0.0);
    WriteRealParam(params, "lt_bSameDirection", sameDirection ? 1.0 : 0.0);
    if (angles.IsEmpty())
        return;
    const std::vector<double> values(angles.begin(), angles.end());
    // Two angles to a row; an odd last one has no place.
    WriteArrayParam(params, "lt_angles", static_cast<Int32>(values.size() / 2), 2, values);
}

void FollowWall(const API_Element& wall, bool sameDirection, TileChange& tile,
                GS::Array<TilePolygon>* polygons) {
    const SidePlacement placement = PlaceOnSide(wall.wall, sameDirection);
    tile.SetAngle(placement.angle);
    // The reference line's length, whatever the length of the side picked when the wall was tiled.
    const double length = Distance2D(placement.wallSide.c1, placement.wallSide.c2);
    *polygons = SideTilePolygons(wall.header.guid, sameDirection);
    GS::Array<double> angles;
    CollectConnectedWallAngles(wall.header.guid, angles, placement.wallSide);
    tile.SetPosition(placement.origin);
    WriteWallParameters(tile.Memo().params, length, wall.wall.height, sameDirection, angles);
}

} // namespace

bool ReadTileRecord(const API_Guid& guid, API_Element* tileRecord) {
    *tileRecord = API_Element{};
    tileRecord->header.guid = guid;
    return HostGetElement(tileRecord, 0) == NoError && tileRecord->header.typeID == API_ObjectID;
}

TileChange::TileChange(const API_Element& tileRecord) : csempeElem(tileRecord) {
    HostGetMemo(csempeElem.header.guid, &csempeMemo, APIMemoMask_AddPars);
    ACAPI_ELEMENT_MASK_CLEAR(mask);
}

TileChange::~TileChange() {
    HostDisposeMemo(&csempeMemo);
}

void TileChange::SetStory(Int16 story) {
    ACAPI_ELEMENT_MASK_SET(mask, header, floorInd);
    csempeElem.header.floorInd = story;
}

void TileChange::MarkPosition() {
    ACAPI_ELEMENT_MASK_SET(mask, object, pos);
}

void TileChange::SetPosition(const API_Coord& position) {
    csempeElem.object.pos = position;
}

void TileChange::SetAngle(double angle) {
    ACAPI_ELEMENT_MASK_SET(mask, object, angle);
    csempeElem.object.angle = angle;
}

void TileChange::SetLevel(double level) {
    ACAPI_ELEMENT_MASK_SET(mask, object, level);
    csempeElem.object.level = level;
}

void TileChange::Commit() {
    HostChangeElement(&csempeElem, &mask, &csempeMemo, APIMemoMask_AddPars, true);
}

bool ReadSameDirection(API_AddParType** params, bool* sameDirection) {
    const Int32 count = ParamRecordCount(params);
    for (Int32 i = 0; i < count; ++i) {
        if (IsParamNamed((*params)[i], "lt_bSameDirection") && HoldsSingleNumber((*params)[i])) {
            // Rounded to the nearest whole number, halves away from zero.
            *sameDirection = std::round((*params)[i].value.real) != 0.0;
            return true;
        }
    }
    return false;
}

bool PlaceTileOnWall(const API_Element& wall, TileChange& tile, GS::Array<TilePolygon>* polygons) {
    polygons->Clear();
    tile.MarkPosition();
    bool taken = false;
    {
        ScopedWallRelation relation(wall.header.guid);
        if (CandidateSidesByCornersOrParallelEdges(relation.relData, wall.wall.begC, wall.wall.endC,
                                                   candidateWallSides)) {
            bool sameDirection = false;
            // A tile that does not name its side cannot be told which faces are its own: it stays where
            // it is rather than jump to a side it may never have covered.
            if (ReadSameDirection(tile.Memo().params, &sameDirection)) {
                FollowWall(wall, sameDirection, tile, polygons);
                taken = true;
            }
        }
    }
    tile.SetLevel(wall.wall.bottomOffset);
    return taken;
}
