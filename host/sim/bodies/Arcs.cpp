#include "sim/bodies/Arcs.hpp"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// An arc is followed in segments of at most this central angle.
constexpr double kArcStep = 3.14159265358979323846 / 18.0;

} // namespace

void ArcCentre(const API_Coord& beg, const API_Coord& end, double angle, API_Coord* centre, double* radius) {
    const double chord = std::hypot(beg.x - end.x, beg.y - end.y);
    const double half = angle / 2.0;
    *radius = chord / (2.0 * std::fabs(std::sin(half)));
    const API_Coord u = chord > 0.0
                            ? API_Coord{(end.x - beg.x) * (1.0 / chord), (end.y - beg.y) * (1.0 / chord)}
                            : API_Coord{0.0, 0.0};
    const double sign = angle > 0.0 ? 1.0 : -1.0;
    const double reach = sign * *radius * std::cos(half);
    // From the chord's middle, square to it: its direction turned a quarter to the left, (-u.y, u.x).
    *centre = {(beg.x + end.x) * 0.5 + -u.y * reach, (beg.y + end.y) * 0.5 + u.x * reach};
}

int ArcSegments(double angle) {
    return std::max(2, static_cast<int>(std::ceil(std::fabs(angle) / kArcStep)));
}

} // namespace sim
