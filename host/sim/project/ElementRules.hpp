#ifndef SIM_ELEMENTRULES_HPP
#define SIM_ELEMENTRULES_HPP

// What an element must be for a real host to hold it: sizes within the model's range, walls with a length,
// slab contours that close around an area without crossing themselves, and slab arcs on contour edges.
// The scene reader checks every element it makes and every edit against these rules.

#include "sim/project/Project.hpp"

#include <string>

namespace sim {

// Coordinates, lengths, levels and offsets, in metres, lie within ± this.
constexpr double kMaxModelLength = 1e7;
// Points closer than this are the same point; a wall shorter than this has no length.
constexpr double kModelPointTolerance = 1e-9;
// A slab with more points than this is refused: its checks would take too long to be a scene.
constexpr std::size_t kMaxSlabPoints = 100000;

// Why the slab polygon (outline, holes, arcs by memo index) cannot be held; empty when it can.
std::string SlabPolygonProblem(const Polygon& polygon);

} // namespace sim

#endif
