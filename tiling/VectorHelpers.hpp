#ifndef LUMRA_VECTORHELPERS_HPP
#define LUMRA_VECTORHELPERS_HPP

// The plane geometry of the tiling code: free functions on plain host points (API_Coord), segments
// (API_Sector) and 3D points (API_Coord3D). All arguments are copies; nothing is changed or allocated.
// Angles are in radians.

#include "api/APITypes.hpp"

// Lengths below this count as zero when an angle is measured.
constexpr double kAngleLengthEps = 0.00001;
// A segment whose x (or y) extent stays below this runs along an axis.
constexpr double kAxisParallelEps = 0.0001;

double Distance2D(API_Coord a, API_Coord b);
double Distance2DCoords(double x1, double y1, double x2, double y2);
double Distance3D(API_Coord3D a, API_Coord3D b);
double Distance3DCoords(double x1, double y1, double z1, double x2, double y2, double z2);

double Dot2D(API_Coord a, API_Coord b);
double Dot3D(API_Coord3D a, API_Coord3D b);
double Length2D(API_Coord v);
double Length3D(API_Coord3D v);

// The unsigned angle between two vectors, in [0, pi]. The cosine is cut to six decimals first, so nearly
// parallel vectors read 0.0014142136802445852 (acos 0.999999) rather than a smaller angle; a vector
// shorter than kAngleLengthEps gives 0, and vectors too long to measure (their cosine is no number) pi/2.
double AngleBetween2D(API_Coord u, API_Coord v);
double AngleBetween3D(API_Coord3D u, API_Coord3D v);

// b - a: the vector from the first point to the second.
API_Coord Difference2D(API_Coord a, API_Coord b);
API_Coord3D Difference3D(API_Coord3D a, API_Coord3D b);

// Distance of (px, py) from the infinite line through (x1, y1) and (x2, y2); the two line points must
// differ.
double DistanceFromLine(double x1, double y1, double x2, double y2, double px, double py);
// The same, negative for points left of the direction from the first line point to the second.
double SignedDistanceFromLine(double x1, double y1, double x2, double y2, double px, double py);

// Positive when c lies left of the direction a -> b, zero when the three are collinear.
double Orientation2D(API_Coord a, API_Coord b, API_Coord c);

// Foot of the perpendicular from p onto the line of s. Segments that run (nearly) along an axis take
// the axis value from one of their points: x from the start, y from the end.
API_Coord PerpendicularFoot(API_Coord p, API_Sector s);

// The part of a that faces b: b's end points projected onto a's line, each kept only while it stays
// within a's length of a's opposite end.
API_Sector ProjectSegmentOnSegment(API_Sector a, API_Sector b);

API_Sector ReverseSegment(API_Sector s);

// s moved by d perpendicular to itself: left of its direction for a positive d, right for a negative one.
API_Sector OffsetSegment(API_Sector s, double d);

// Counter-clockwise rotation by alpha about a centre.
API_Coord RotateAroundPoint(API_Coord p, API_Coord c, double alpha);
API_Coord RotateAroundOrigin(API_Coord p, double alpha);

// Cut toward zero to four decimals, through a 32-bit integer: beyond about ±214748 it answers the nearer
// end of that range (±214748.3647), and NaN answers 0.
double TruncateTo4Decimals(double x);

// The unit direction of a wall's reference line turned a quarter turn clockwise (z = 0): the normal on
// the right of the wall. The wall's length must not be zero.
API_Coord3D WallNormal(const API_Element& wall);

#endif
