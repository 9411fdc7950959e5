#ifndef LUMRA_CANDIDATESIDES_HPP
#define LUMRA_CANDIDATESIDES_HPP

// The two long sides of a wall, found in the wall's outline as the host gives it with its relation data:
// coordinates counted from 1, closed by a point that repeats the first, counter-clockwise from the right
// corner of the wall's begin end. A plain wall has four corners; where three or more walls meet, its end
// can take further corners.
//
// On each side of the wall the longest straight outline edge that runs along the reference line (within
// 0.002 rad either way, as AngleBetween2D measures it) is that side's candidate. The two sides are the two
// halves of the outline across its middle line parallel to the reference line, so that a reference line
// that lies on a face, as it often does, still has the face's edge on one side. Side 1 is the half that
// holds the outline's first corner, side 2 the other. Side 1 runs from its end nearer the first corner
// (compared along the reference line) to its other end, and side 2 runs the same way along the reference
// line. For a four-cornered outline this gives the edge from the first corner that runs along the
// reference line and the edge facing it, both leaving the first corner's end of the wall.
//
// An outline qualifies when both sides have such an edge. It does not when it cannot be read, when a
// side has only arcs (a curved wall), or when the reference line has no length to measure along.

#include "api/APITypes.hpp"

// The candidate sides of the outline in `relData` for the wall whose reference line runs from `wallBeg`
// to `wallEnd`: side 1 in sides[0], side 2 in sides[1]. Answers false, leaving `sides` alone, when the
// outline does not qualify.
bool CandidateSidesOfOutline(const API_WallRelation& relData, const API_Coord& wallBeg,
                             const API_Coord& wallEnd, API_Sector sides[2]);

// Rewrites candidateWallSides from the outline when it qualifies; answers whether it did. An outline that
// does not qualify leaves them as they were.
bool UpdateCandidateWallSides(const API_WallRelation& relData, const API_Coord& wallBeg,
                              const API_Coord& wallEnd);

#endif
