#ifndef LUMRA_CANDIDATESIDES_HPP
#define LUMRA_CANDIDATESIDES_HPP

// The two long sides of a wall, found in the wall's outline as the host gives it with its relation data:
// coordinates counted from 1, closed by a point that repeats the first, counter-clockwise from the right
// corner of the wall's begin end. A plain wall has four corners; where three or more walls meet, its end
// can take further corners.
//
// Two rules find them.
//
// The four-corner rule, for an outline whose first subpolygon ends at point 5: when the edge from corner 1
// to corner 2 runs along the reference line (AngleBetween2D within 0.002 rad either way), side 1 is that
// edge and side 2 runs from corner 4 to corner 3; otherwise side 1 runs from corner 1 to corner 4 and side 2
// from corner 2 to corner 3. It looks at the corners only, so the outline of a curved wall, whose long
// edges are arcs, gives the chords.
//
// The rule of parallel edges: on each side of the wall the longest straight outline edge that runs along
// the reference line (within 0.002 rad either way) is that side's candidate. The two sides are the two
// halves of the outline across its middle line parallel to the reference line, so that a reference line
// that lies on a face, as it often does, still has the face's edge on one side. Side 1 is the half that
// holds the outline's first corner, side 2 the other. Side 1 runs from its end nearer the first corner
// (compared along the reference line) to its other end, and side 2 runs the same way along the reference
// line. For the four-cornered outline of a straight wall, square or mitred at its ends, this gives what the
// four-corner rule gives. An outline qualifies when both sides have such an edge; it does not when it
// cannot be read, when a side has only arcs (a curved wall), or when the reference line has no length to
// measure along.
//
// The side pick finds the sides by the rule of parallel edges for every outline; it never sees a curved
// wall. The upkeep of a tiled wall (the retile and the update) takes the four-corner rule for four-cornered
// outlines, curved or straight, so that a wall that became curved is still refitted, and the rule of
// parallel edges for outlines of five or more corners.

#include "api/APITypes.hpp"

// The candidate sides by the rule of parallel edges of the outline in `relData` for the wall whose
// reference line runs from `wallBeg` to `wallEnd`: side 1 in sides[0], side 2 in sides[1]. Answers false,
// leaving `sides` alone, when the outline does not qualify.
bool CandidateSidesOfOutline(const API_WallRelation& relData, const API_Coord& wallBeg,
                             const API_Coord& wallEnd, API_Sector sides[2]);

// The candidate sides of a tiled wall's outline, for its upkeep: by the four-corner rule for four corners,
// by the rule of parallel edges for five or more. Answers false, leaving `sides` alone, for any other
// outline and one that the rule of parallel edges does not qualify.
bool CandidateSidesOfTiledWall(const API_WallRelation& relData, const API_Coord& wallBeg,
                               const API_Coord& wallEnd, API_Sector sides[2]);

// For the side pick: rewrites candidateWallSides from the outline when it qualifies by the rule of
// parallel edges; answers whether it did. An outline that does not qualify leaves them as they were.
bool UpdateCandidateWallSides(const API_WallRelation& relData, const API_Coord& wallBeg,
                              const API_Coord& wallEnd);

// For the upkeep of a tiled wall: the same with CandidateSidesOfTiledWall.
bool UpdateCandidateSidesOfTiledWall(const API_WallRelation& relData, const API_Coord& wallBeg,
                                     const API_Coord& wallEnd);

#endif
