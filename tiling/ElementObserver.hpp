#ifndef LUMRA_ELEMENTOBSERVER_HPP
#define LUMRA_ELEMENTOBSERVER_HPP

// The element observer: the host tells it of every wall created while the add-on is loaded and of every
// change or deletion of a watched element (a tiled wall or slab, or a wall linked to a tiled wall as its
// neighbour). It follows the element's links to decide which tiles to recompute, which links to add or
// remove and which tiles to delete. Its entry point, HandleElementEvent, is declared with the commands.

#include "api/APITypes.hpp"

// What the observer makes of a notification code. The codes are the host's and differ between host
// versions.
enum class ElementEventRole { Ignored, NewElement, Changed, Deleted, Retile };

// The role of a notification code for a build made for the host version (25000 or 24000).
ElementEventRole RoleOfElementEvent(Int32 code, Int32 hostVersion);

// Sets `isTiledElement` to whether the element carries tiles, and answers its tiled neighbours: the walls
// of its wall relation record (list after list, each in item order; a wall in two lists comes twice) that
// carry tiles. An element that is not a wall, or cannot be read, has none.
GS::Array<API_Guid> CollectTiledNeighbours(const API_Guid& elemGuid, bool& isTiledElement);

// Removes the element's neighbour links to walls that are no longer among its tiled neighbours, updating
// the tiles of those that still carry tiles first.
void RefreshConnectedWalls(const API_Guid& elemGuid, GS::Array<API_Guid> tiledNeighbours);

// Deletes all tiles of the element, in one host call.
void DeleteLinkedTiles(const API_Guid& elemGuid);

// The follow-up on a wall whose link to a deleted tile was just removed.
void UnlinkUntiledWall(const API_Guid& wallGuid);

#endif
