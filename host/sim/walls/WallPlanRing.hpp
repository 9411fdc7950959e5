#ifndef SIM_WALLPLANRING_HPP
#define SIM_WALLPLANRING_HPP

// A wall's cleaned footprint put together from its two cut ends, and the check that it is a simple
// polygon.

#include "sim/walls/WallPlanEnds.hpp"

#include <vector>

namespace sim::plan {

// The cleaned footprint with the progress (see WallShape) at which its side lines start and stop.
struct BuiltPlan {
    WallPlan plan;
    double loFrom = 0.0;
    double loTo = 0.0;
    double hiFrom = 0.0;
    double hiTo = 0.0;
};

BuiltPlan BuildPlan(const WallLookup& walls, const WallInput& me);
// The footprint of a valid wall from its two end cuts (CutEnd, both made): BuildPlan's second half.
BuiltPlan PlanFromCuts(const WallShape& w, const EndCut& beg, const EndCut& end);

// At least three points, none repeated, counter-clockwise, no edge that doubles back on the one before
// and no two edges that meet other than at their shared point.
bool IsSimpleRing(const std::vector<API_Coord>& ring);

} // namespace sim::plan

#endif
