#ifndef LUMRA_UPDATEWALLTILES_HPP
#define LUMRA_UPDATEWALLTILES_HPP

// Updating the tiles of a tiled wall after a wall next to it was created, changed, moved away or deleted:
// the faces of a side depend on the walls that meet it, so a side can gain or lose faces.

#include "api/APITypes.hpp"

// Brings the tiles of both sides of the wall in line with its faces. Each side is judged by its own
// tiles (counted in link order) and faces: its tiles take faces 1, 2, ... in order; a side that lost
// faces loses the tiles after its last face; a side that gained faces gets one new tile, with the last
// face, made like its last tile. A side whose faces all vanished keeps its tiles as they are. An element
// that is not a wall is left alone: only a wall's faces depend on its neighbours.
void UpdateWallTiles(API_Guid wallGuid);

#endif
