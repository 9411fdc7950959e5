#ifndef LUMRA_JUNCTIONANGLES_HPP
#define LUMRA_JUNCTIONANGLES_HPP

// The angles at which the walls connected to a tiled wall meet its tiled side, for the tile's
// `lt_angles`. On the way every connected wall is linked to the tiled wall as its neighbour, so that its
// changes reach the tiles.

#include "api/APITypes.hpp"

// The right angle that stands in for a missing junction at either end of the side. A ten-digit value, as
// the tile parts have always received it.
constexpr double kDefaultJunctionAngle = 1.5707963268;
// Half of it, added to and taken from the angle of a wall that meets the side away from its ends.
constexpr double kJunctionAngleOffset = 0.7853981634;

// Appends the junction angles of the walls connected to `tiledWall` to `angles`, measured against the
// tiled side (start to end). Nothing is appended when the wall or its relation data cannot be read.
void CollectConnectedWallAngles(const API_Guid& tiledWall, GS::Array<double>& angles,
                                const API_Sector& tiledSide);

#endif
