#ifndef SIM_WALLBODY_HPP
#define SIM_WALLBODY_HPP

// The 3D body of one wall: a prism over its cleaned-up footprint, from its base up by its height, with
// its windows and doors cut through it.
//
// The side faces are the wall's faces minus the union of its openings' rectangles; the openings may
// touch, overlap, stand on one another, reach the base, the top or an end of the wall (an opening partly
// beyond an end is cut there; one wholly beyond the wall cuts nothing). Reveal faces follow the boundary
// of that union, and the end faces and caps lose what it takes from them. Where two openings touch only
// at a corner, the wall's two wedges meet along a line across the wall that has two edges, one per wedge.
// Curved walls follow their arcs in segments that break at the openings' edges. Slanted walls keep the
// footprint's end cuts vertical and lean their side faces.
//
// What it refuses with APIERR_NOTSUPPORTED: a footprint that is not a simple ring of side and end edges
// that every cut across the wall meets in one piece; a slanted wall whose sides meet below its top, whose
// footprint changes shape as the sides lean, or whose openings reach into its ends' part of the wall (a
// curved wall likewise where its end cuts are not straight across it); a wall both curved and slanted;
// an opening without width or height, or with a size or place that is no number. Whatever else would not
// close into a solid with every edge between two faces is refused too.

#include "sim/bodies/Mesh3D.hpp"
#include "sim/walls/WallGeometry.hpp"

#include <vector>

namespace sim {

// A window's or door's cut through its wall: from `at` along the reference line (or arc) from the begin
// point, `width` long; from `sill` above the wall's base, `height` high.
struct OpeningCut {
    double at = 0.0;
    double width = 0.0;
    double sill = 0.0;
    double height = 0.0;
};

// Makes the wall's body in `mesh` from its footprint at the base (`plan`) and its openings. `base` is the
// height of the wall's base (story level plus base offset). APIERR_NO3D when nothing is left to show;
// APIERR_NOTSUPPORTED for what is described above, and the plan's own error when it has one. The mesh
// is left as it was on any error.
GSErrCode BuildWallBody(const API_WallType& wall, const WallPlan& plan, double base,
                        const std::vector<OpeningCut>& openings, Mesh3D* mesh);

} // namespace sim

#endif
