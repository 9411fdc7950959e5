#ifndef LUMRA_TILELINKQUERIES_HPP
#define LUMRA_TILELINKQUERIES_HPP

// Reading the links that tie tiles to what they cover, as the upkeep of tiles after a change needs them.
// Every answer comes straight from the host: the tiling keeps no copy of its links.

#include "TileLinks.hpp"

#include "api/APITypes.hpp"

// The elements linked from the element, in the host's order; an element the host cannot answer for has
// none.
GS::Array<API_Guid> GetLinkedGuids(const API_Guid& element);

// The kind of the link from one element to another. The query starts from 0, so a link whose kind the
// host does not deliver counts as kind 0.
UInt32 GetLinkKind(const API_Guid& from, const API_Guid& to);

// A link from a wall or a slab to one of its tiles: LinkTileFirstSide, LinkTileSecondSide or LinkSlabTile.
bool IsTileLinkKind(UInt32 kind);

// Whether the element carries tiles: it holds at least one link of a tile kind.
bool HoldsTileLink(const API_Guid& element);

#endif
