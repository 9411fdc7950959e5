#ifndef LUMRA_TILINGCOMMANDS_HPP
#define LUMRA_TILINGCOMMANDS_HPP

#include "api/APITypes.hpp"
#include "api/HostTable.hpp"

// The "Tile selected items" command.
void TileSelectedItems();

// The element observer: keeps the tiles in step with the walls and slabs they cover.
GSErrCode HandleElementEvent(const API_NotifyElementType* elemType);

#endif
