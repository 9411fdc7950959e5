#ifndef LUMRA_TILEUPKEEP_HPP
#define LUMRA_TILEUPKEEP_HPP

// What retiling a changed wall and updating the tiles of a tiled wall share: the change of one existing
// tile, and the steps that bring a wall tile in line with its wall's current geometry. The tiles are
// changed in place; which polygon a tile receives, and whether tiles are added or deleted, is for the
// caller to decide.

#include "TilePolygon.hpp"

#include "api/APITypes.hpp"

// Reads the record of a linked element; answers false when it cannot be read or is not an object, which
// is all the tile upkeep asks of a tile.
bool ReadTileRecord(const API_Guid& guid, API_Element* tileRecord);

// One tile being changed: its record (`csempeElem`), its parameters (`csempeMemo`) and the change mask
// (`mask`), in which the first byte of each field to be changed is 0xFF. The parameters are released
// when it goes, however the change ends.
class TileChange {
public:
    // Takes the tile's record and reads its parameters; nothing is marked yet.
    explicit TileChange(const API_Element& tileRecord);
    ~TileChange();
    TileChange(const TileChange&) = delete;
    TileChange& operator=(const TileChange&) = delete;

    void SetStory(Int16 story);
    void MarkPosition();
    void SetPosition(const API_Coord& position);
    void SetAngle(double angle);
    void SetLevel(double level);

    // Changes the tile in the host: the marked fields and its parameters. The host's answer is not looked
    // at; the record keeps the values set here either way.
    void Commit();

    const API_Element& Record() const { return csempeElem; }
    API_ElementMemo& Memo() { return csempeMemo; }

private:
    API_Element csempeElem;
    API_ElementMemo csempeMemo{};
    API_Element mask;
};

// The wall side a tile lies on, from its own `lt_bSameDirection`: side 0 when set, side 1 when clear.
// Answers false for a tile whose parameters hold no such single number.
bool ReadSameDirection(API_AddParType** params, bool* sameDirection);

// Places a tile of the wall on the wall as it is now: its position, angle and level, its wall parameters
// and, when the wall's outline qualifies (CandidateSides.hpp), the candidate sides of the next side
// pick. `polygons` receives the tile polygons of the tile's side, one per face in face order, and the
// answer tells whether they were taken: not when the outline does not qualify or the tile does not name
// its side, in which case the tile keeps its parameters, position and angle and takes only the wall's base
// offset. The tile's `lt_coords` are left to the caller.
bool PlaceTileOnWall(const API_Element& wall, TileChange& tile, GS::Array<TilePolygon>* polygons);

#endif
