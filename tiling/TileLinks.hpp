#ifndef LUMRA_TILELINKS_HPP
#define LUMRA_TILELINKS_HPP

// The element links that tie tiles to what they cover and walls to the tiled walls next to them. The
// tiling keeps no data of its own: these links, stored by the host with the project, are its memory.
// A link's 32-bit flag is one of the kinds below.

#include "api/APITypes.hpp"

enum TileLinkKind : UInt32 {
    LinkNeighbour = 1,      // a wall next to a tiled wall -> the tiled wall
    LinkTileFirstSide = 2,  // a wall -> a tile on the side picked as the first candidate side
    LinkTileSecondSide = 3, // a wall -> a tile on its other side
    LinkSlabTile = 4,       // a slab -> its tile
    LinkTileOwner = 5,      // a tile -> the wall or slab it covers
};

// Whether the element holds any link with a non-zero kind (a tile, or a wall linked as a neighbour,
// counts as well as a tiled wall or slab).
bool IsTiled(const API_Guid& element);

// Links the element to the tiled wall as its neighbour unless that link exists; an element that held no
// link of any kind gets the element observer first, so that its changes reach the tiled wall.
void LinkToTiledWall(const API_Guid& element, const API_Guid& tiledWall);

#endif
