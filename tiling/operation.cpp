#include "TilingCommands.hpp"

// The tiling command comes with its own change; until then the menu item does nothing.
void TileSelectedItems() {}
