#ifndef SIM_ARCS_HPP
#define SIM_ARCS_HPP

// Arcs in plan as the host follows them: a curved wall's sides and a slab's curved edges alike, in
// straight segments of at most 10°.

#include "api/APITypes.hpp"

namespace sim {

// An arc of a full turn or more has no shape to follow.
constexpr double kFullTurn = 2.0 * 3.14159265358979323846;

// The centre and radius of the arc from `beg` to `end` with the signed central angle (positive:
// counter-clockwise, the centre on the left), and the number of straight segments that follow it.
void ArcCentre(const API_Coord& beg, const API_Coord& end, double angle, API_Coord* centre, double* radius);
int ArcSegments(double angle);

} // namespace sim

#endif
