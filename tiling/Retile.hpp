#ifndef LUMRA_RETILE_HPP
#define LUMRA_RETILE_HPP

// Retiling a wall or slab that changed: every tile linked from it is moved, turned and reshaped in place
// to fit the element's current geometry. No tile is created or deleted here.

#include "api/APITypes.hpp"

// A wall's tiles follow its reference line and take the faces of their own side, the polygon of a tile
// chosen by its position among all of the wall's links. A slab's tiles follow its outline and rise or fall
// with it. A slanted or curved wall ends the retile with a message.
void RetileElement(API_Guid elemGuid);

#endif
