#ifndef SIM_WALLPLANENDS_HPP
#define SIM_WALLPLANENDS_HPP

// How each end of a wall's footprint is cut where the wall meets other walls: joints of walls ending at
// one point, T junctions, and free ends.

#include "sim/walls/WallPlanShape.hpp"

#include <array>
#include <vector>

namespace sim::plan {

// One end of a footprint: where its two side lines stop (as progress along the wall, see WallShape), and
// the points between them across the end, listed from the lo side to the hi side (the joint point of
// three or more walls, or the breaks of a curved face that the wall butts into).
struct EndCut {
    double qLo = 0.0;
    double qHi = 0.0;
    std::vector<API_Coord> middle;

    bool operator==(const EndCut& o) const {
        return qLo == o.qLo && qHi == o.qHi && EqualCoords(middle, o.middle);
    }
};

// Whether another wall takes part in cutting a wall's end at p: it is valid, and its reference line ends
// at p or its footprint touches p away from its ends.
bool TakesPartAt(const WallShape& other, const API_Coord& p);

// At which of a wall's ends (begin, end) another wall takes part in cutting it, as CutEnd finds the other
// wall there: the wall is cleaned up and valid, the other wall is answered at the end point (a lookup
// answers a wall drawn within `bounds` on `story` wherever those bounds meet the point) and takes part at
// it. A footprint is made from the walls taking part at its ends alone: a wall that changes leaves it as it
// is where, as it was and as it is, it takes part at neither end.
std::array<bool, 2> TakesPartAtEnds(const WallShape& other, Int16 story, const PlanBox& bounds,
                                    const WallInput& wall);

// The cut of the wall's begin end (atEnd false) or end end, read from walls.Near at the end point (and
// from the walls there that take part alone: the others can be left out of the answer and the cut stays
// the same). A free end stays as drawn. False when the wall's sides do not meet the cut lines of its joint.
bool CutEnd(const WallLookup& walls, const WallInput& me, const WallShape& shape, bool atEnd, EndCut* cut);

} // namespace sim::plan

#endif
