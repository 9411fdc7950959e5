#ifndef SIM_EXACTCLIP_HPP
#define SIM_EXACTCLIP_HPP

// Polygon differences in a plane, computed by Clipper on a grid of kClipStep and put back onto the exact
// coordinates that made them: every corner of a difference of polygons whose edges meet only at their
// own corners or along lines x = const and y = const (rectangles cut out of a polygon) has either the
// exact position of an input corner, or an x of one input corner and a y of another. A body built from
// such results shares its vertices exactly where two faces meet.

#include <vector>

namespace sim {

// The grid of the polygon work: coordinates closer than this count as one.
constexpr double kClipStep = 1e-6;

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

using Ring2 = std::vector<Point2>;

// A polygon with holes: the outer ring first.
struct Region2 {
    std::vector<Ring2> rings;
};

// The parts of the union of `subject` that no ring of `cuts` covers (both filled by the non-zero rule),
// each outer contour with the holes inside it. False when a corner of the result has no exact
// coordinates to go back to, or a coordinate is too large for the grid.
bool Difference(const std::vector<Ring2>& subject, const std::vector<Ring2>& cuts, std::vector<Region2>* out);

} // namespace sim

#endif
