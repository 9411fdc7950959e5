#include "UpdateWallTiles.hpp"

#include "TileLinkQueries.hpp"
#include "TilePlacement.hpp"
#include "TileUpkeep.hpp"

#include "api/HostFunctions.hpp"

namespace {

// The tile counts of the two sides: side 0 holds the tiles linked with LinkTileFirstSide, side 1 those
// linked with LinkTileSecondSide.
struct SideCounts {
    Int32 nGuidsArr[2] = {0, 0};  // the side's links when the update starts
    Int32 nObjArr[2] = {0, 0};    // the side's tiles met so far: the ordinal of the last one
    Int32 nBodiesArr[2] = {0, 0}; // the side's new face count once it is known to be short of tiles
};

int SideOfKind(UInt32 kind) {
    return kind == LinkTileFirstSide ? 0 : 1;
}

TileLinkKind KindOfSide(int side) {
    return side == 0 ? LinkTileFirstSide : LinkTileSecondSide;
}

SideCounts CountSideLinks(const API_Guid& wall, const GS::Array<API_Guid>& linkedGuids) {
    SideCounts counts;
    for (const API_Guid& target : linkedGuids) {
        const UInt32 kind = GetLinkKind(wall, target);
        if (kind == LinkTileFirstSide || kind == LinkTileSecondSide)
            ++counts.nGuidsArr[SideOfKind(kind)];
    }
    return counts;
}

// The tile a side gains: the last face of the side and the parameters its last tile held before this
// update. The parameter list is released when it goes.
struct AddedTile {
    AddedTile() = default;
    AddedTile(const AddedTile&) = delete;
    AddedTile& operator=(const AddedTile&) = delete;
    ~AddedTile() {
        if (getParams.params != nullptr)
            HostDisposeAddParHandle(&getParams.params);
    }
    bool wanted = false;
    TilePolygon addBodyFace;
    API_GetParamsType getParams{};
};

void ReadParamsOf(const API_Guid& tile, API_GetParamsType* getParams) {
    API_ParamOwnerType paramOwner{};
    paramOwner.guid = tile;
    paramOwner.libInd = 0;
    paramOwner.typeID = API_ObjectID;
    HostUtilityCall(APIUtil_OpenParams, &paramOwner, nullptr, nullptr, nullptr);
    HostUtilityCall(APIUtil_GetParams, getParams, nullptr, nullptr, nullptr);
    HostUtilityCall(APIUtil_CloseParams, nullptr, nullptr, nullptr, nullptr);
}

// Where one tile stands among the tiles of its side.
struct TileOrdinal {
    int side = 0;
    Int32 ordinal = 0; // from 1
    Int32 count = 0;   // the side's links
};

// Gives the tile its face, notes the side's new face count at its first tile, and keeps the last face
// for a new tile when this is the last tile of a side that gained faces.
void FitTileToFaces(const GS::Array<TilePolygon>& polygons, const TileOrdinal& at, SideCounts& counts,
                    TileChange& tile, AddedTile& added) {
    const Int32 n = static_cast<Int32>(polygons.GetSize());
    if (at.ordinal == 1 && n < at.count)
        counts.nBodiesArr[at.side] = n;
    if (at.ordinal <= n)
        polygons[static_cast<UIndex>(at.ordinal - 1)].WriteLtCoords(&tile.Memo());
    if (at.ordinal == at.count && at.count < n) {
        added.wanted = true;
        added.addBodyFace = polygons[static_cast<UIndex>(n - 1)];
        // The values the tile holds before this change, not those just written.
        ReadParamsOf(tile.Record().header.guid, &added.getParams);
    }
}

// The new tile stands where its model tile now stands, on the same side.
void PlaceAddedTile(const API_Element& wall, const API_Element& modelTile, int side, AddedTile& added) {
    API_ObjectType newObject = modelTile.object;
    newObject.head.guid = APINULLGuid;
    PlaceTileObject(wall.header.guid, wall.header.floorInd, newObject, added.getParams.params,
                    added.addBodyFace, KindOfSide(side));
}

void UpdateTile(const API_Element& wall, const API_Element& tileRecord, const TileOrdinal& at,
                SideCounts& counts) {
    TileChange tile(tileRecord);
    tile.SetStory(wall.header.floorInd);
    AddedTile added;
    GS::Array<TilePolygon> polygons;
    if (PlaceTileOnWall(wall, tile, &polygons))
        FitTileToFaces(polygons, at, counts, tile, added);
    tile.Commit();
    if (added.wanted)
        PlaceAddedTile(wall, tile.Record(), at.side, added);
}

bool IsSurplus(const SideCounts& counts, const TileOrdinal& at) {
    const Int32 faces = counts.nBodiesArr[at.side];
    return faces > 0 && faces < at.count && at.ordinal > faces;
}

} // namespace

void UpdateWallTiles(API_Guid wallGuid) {
    const GS::Array<API_Guid> linkedGuids = GetLinkedGuids(wallGuid);
    SideCounts counts = CountSideLinks(wallGuid, linkedGuids);
    if (linkedGuids.IsEmpty())
        return;
    API_Element newElem{};
    newElem.header.guid = wallGuid;
    if (HostGetElement(&newElem, 0) != NoError || newElem.header.typeID != API_WallID)
        return;
    GS::Array<API_Guid> tileGuidsToDel;
    for (const API_Guid& target : linkedGuids) {
        API_Element csempeElem;
        if (!ReadTileRecord(target, &csempeElem))
            continue;
        const UInt32 kind = GetLinkKind(wallGuid, target);
        if (kind != LinkTileFirstSide && kind != LinkTileSecondSide)
            continue;
        TileOrdinal at;
        at.side = SideOfKind(kind);
        at.ordinal = ++counts.nObjArr[at.side];
        at.count = counts.nGuidsArr[at.side];
        if (IsSurplus(counts, at)) {
            tileGuidsToDel.Push(target);
            continue;
        }
        UpdateTile(newElem, csempeElem, at, counts);
    }
    if (!tileGuidsToDel.IsEmpty())
        HostDeleteElements(tileGuidsToDel);
}
