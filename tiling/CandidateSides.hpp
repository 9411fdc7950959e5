#ifndef LUMRA_CANDIDATESIDES_HPP
#define LUMRA_CANDIDATESIDES_HPP

// The two long sides of a wall, found in the wall's outline as the host gives it with its relation data:
// coordinates counted from 1, closed by a point that repeats the first, counter-clockwise from the right
// corner of the wall's begin end. A plain wall has four corners; where three or more walls meet, its end
// can take further corners.
//
// One rule finds them, by the number of corners: the four-corner rule for an outline of four corners, the
// rule of parallel edges for one of five or more. The side pick, the retile and the update all take it, so
// the sides a wall is offered do not depend on which of them read its outline last.
//
// The four-corner rule, for an outline whose first subpolygon ends at point 5: when the edge from corner 1
// to corner 2 runs along the reference line (AngleBetween2D within 0.002 rad either way), side 1 is that
// edge and side 2 runs from corner 4 to corner 3; otherwise side 1 runs from corner 1 to corner 4 and side 2
// from corner 2 to corner 3. Every outline of four corners qualifies. The rule looks at the corners only, so
// the outline of a curved wall, whose long edges are arcs, gives the chords: the side pick and the retile
// refuse a curved wall before they read its outline, but a neighbour's update refits the tiles of a wall
// that became curved along its chord.
//
// The rule of parallel edges, for an outline whose first subpolygon has five corners or more (where three
// or more walls meet, a wall's end can take further corners): on each side of the wall the longest
// straight outline edge that runs along the reference line (within 0.002 rad either way) is that side's
// candidate. The two sides are the two halves of the outline across its middle line parallel to the
// reference line, so that a reference line that lies on a face, as it often does, still has the face's
// edge on one side. Side 1 is the half that holds the outline's first corner, side 2 the other. Side 1 runs
// from its end nearer the first corner (compared along the reference line) to its other end, and side 2
// runs the same way along the reference line. For a straight wall, square or mitred, whose end takes a
// further corner this gives what the four-corner rule gives its outline without that corner. An outline
// qualifies when both sides have such an edge; it does not when a side has only arcs (a curved wall) or when
// the reference line has no length to measure along.
//
// An outline that cannot be read, or that has fewer than four corners, does not qualify either.

#include "api/APITypes.hpp"

// The candidate sides of the outline in `relData` for the wall whose reference line runs from `wallBeg` to
// `wallEnd`, by the four-corner rule or the rule of parallel edges as its corners count: side 1 in
// sides[0], side 2 in sides[1]. Answers false, leaving `sides` alone, when the outline does not qualify:
// written into candidateWallSides, a wall whose outline does not qualify is offered the sides before.
bool CandidateSidesByCornersOrParallelEdges(const API_WallRelation& relData, const API_Coord& wallBeg,
                                            const API_Coord& wallEnd, API_Sector sides[2]);

#endif
