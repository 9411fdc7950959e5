#include "Retile.hpp"

#include "TileLinkQueries.hpp"
#include "TileUpkeep.hpp"
#include "VectorHelpers.hpp"
#include "operation.hpp"

#include "api/HostFunctions.hpp"

#include <cmath>

namespace {

constexpr double kHalfPi = 1.5707963267948966;
// Arc angles up to this count as a straight wall.
constexpr double kStraightArcEps = 0.00001;
// What the element's memo is read with; it includes the polygon.
constexpr UInt64 kElementMemoMask = 0xC0001;

// The element's memo, released however the retile ends.
struct ScopedMemo {
    ScopedMemo(const API_Guid& guid, UInt64 mask) { HostGetMemo(guid, &memo, mask); }
    ~ScopedMemo() { HostDisposeMemo(&memo); }
    ScopedMemo(const ScopedMemo&) = delete;
    ScopedMemo& operator=(const ScopedMemo&) = delete;
    API_ElementMemo memo{};
};

bool ReadElementRecord(const API_Guid& guid, API_Element* element) {
    *element = API_Element{};
    element->header.guid = guid;
    return HostGetElement(element, 0) == NoError;
}

// The element as it was before the change. Without a previous state to compare with, the element counts
// as unchanged, so that a retile of a slab that did not move leaves its tiles' level alone.
API_Element ReadPreviousState(const API_Element& newElem) {
    API_Element oldElem{};
    oldElem.header.guid = newElem.header.guid;
    if (HostGetPreviousElement(&oldElem) != NoError)
        oldElem = newElem;
    return oldElem;
}

bool IsSlanted(const API_WallType& wall) {
    const double upright = TruncateTo4Decimals(kHalfPi);
    return TruncateTo4Decimals(wall.slantAlpha) != upright || TruncateTo4Decimals(wall.slantBeta) != upright;
}

// Answers false when the wall cannot be tiled, after its message: the retile ends there.
bool RetileOnWall(const API_Element& wall, TileChange& tile, UIndex linkIndex) {
    if (IsSlanted(wall.wall)) {
        ShowTilingMessage(SlantedWallMessage);
        return false;
    }
    if (std::fabs(wall.wall.angle) > kStraightArcEps) {
        ShowTilingMessage(CurvedWallMessage);
        return false;
    }
    GS::Array<TilePolygon> polygons;
    // A side without faces has no polygon to give; the tile keeps its `lt_coords`.
    if (PlaceTileOnWall(wall, tile, &polygons) && !polygons.IsEmpty())
        polygons[linkIndex % polygons.GetSize()].WriteLtCoords(&tile.Memo());
    return true;
}

double SlabHeight(const API_Element& slab) {
    return slab.slab.level + slab.slab.offset;
}

void RetileOnSlab(const API_Element& newElem, const API_Element& oldElem, const API_ElementMemo& newMemo,
                  TileChange& tile) {
    TilePolygon slabPoly;
    slabPoly.PolygonFromMemo(newMemo);
    // A polygon the host did not give has no first vertex to place the tile at, nor a first edge.
    if (slabPoly.ContourPointCount() < 2)
        return;
    tile.MarkPosition();
    tile.SetPosition((*newMemo.coords)[1]);
    tile.SetLevel(tile.Record().object.level + (SlabHeight(newElem) - SlabHeight(oldElem)));
    const API_Coord second = slabPoly.GetContourPoint(1);
    const double angle = std::atan2(second.y, second.x);
    tile.SetAngle(angle);
    slabPoly.RotatePolygon(-angle);
    slabPoly.WriteLtCoords(&tile.Memo());
}

} // namespace

void RetileElement(API_Guid elemGuid) {
    const GS::Array<API_Guid> linkedGuids = GetLinkedGuids(elemGuid);
    if (linkedGuids.IsEmpty())
        return;
    API_Element newElem;
    if (!ReadElementRecord(elemGuid, &newElem))
        return;
    const API_Element oldElem = ReadPreviousState(newElem);
    const ScopedMemo newMemo(elemGuid, kElementMemoMask);
    // Every link counts in the position, whatever its kind or target.
    for (UIndex i = 0; i < linkedGuids.GetSize(); ++i) {
        API_Element tileRecord;
        if (!ReadTileRecord(linkedGuids[i], &tileRecord))
            continue;
        TileChange tile(tileRecord);
        tile.SetStory(newElem.header.floorInd);
        if (newElem.header.typeID == API_WallID && !RetileOnWall(newElem, tile, i))
            return;
        if (newElem.header.typeID == API_SlabID)
            RetileOnSlab(newElem, oldElem, newMemo.memo, tile);
        tile.Commit();
    }
}
