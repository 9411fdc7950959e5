#ifndef SIM_WALLGEOMETRY_HPP
#define SIM_WALLGEOMETRY_HPP

// The plan geometry of walls as the host builds it: where a wall's two sides lie, how its footprint is
// cleaned up where it meets other walls, and which walls it is connected to. Everything is computed from
// a list of walls, so the same code answers for the project as it is and for the project as it was.

#include "Project.hpp"

#include <array>
#include <vector>

namespace sim {

// Positions closer than this count as one point, and a point this close to a wall's body touches it.
constexpr double kJoinTolerance = 1e-4;
// Directions whose unit cross product stays below this are parallel.
constexpr double kParallelTolerance = 1e-6;

// One wall of the project as the geometry needs it.
struct WallInput {
    API_Guid guid{};
    API_WallType wall{};
    bool cleanup = true;
};

// Every wall of the project, in creation order.
std::vector<WallInput> CollectWalls(const Project& project);

// The plan frame of a straight wall: t runs along the reference line from the begin point, s to its left.
struct WallFrame {
    API_Coord beg{};
    API_Coord end{};
    API_Coord u{}; // unit direction from begin to end; (0, 0) for a wall of zero length
    API_Coord n{}; // u turned a quarter to the left
    double length = 0.0;
    double lo = 0.0;         // s of the side line on the right
    double hi = 0.0;         // s of the side line on the left
    bool sideOneIsHi = true; // side 1 lies on the left unless the wall is flipped

    API_Coord At(double t, double s) const;
    double T(const API_Coord& p) const;
    double S(const API_Coord& p) const;
    // The side (0 or 1) whose line is at lo (false) or hi (true).
    int SideAt(bool atHi) const { return atHi == sideOneIsHi ? 1 : 0; }
};

WallFrame MakeFrame(const API_WallType& wall);

bool IsCurved(const API_WallType& wall);
bool IsSlanted(const API_WallType& wall);
// Straight, vertical and of some length: the walls that take part in junction clean-up.
bool IsPlainWall(const API_WallType& wall);

// Where the footprint's two ends cross the side lines, as t along the reference line.
struct Footprint {
    double begLo = 0.0;
    double begHi = 0.0;
    double endLo = 0.0;
    double endHi = 0.0;

    bool operator==(const Footprint& o) const {
        return begLo == o.begLo && begHi == o.begHi && endLo == o.endLo && endHi == o.endHi;
    }
};

// The footprint of walls[index] after clean-up with the other walls: mitred where exactly one other wall
// ends at the same point, cut back to the near face of a wall that its end touches. A wall that has the
// clean-up switched off, is slanted or curved, or whose junction would leave nothing of it, keeps the
// rectangle as drawn.
Footprint CleanedFootprint(const std::vector<WallInput>& walls, std::size_t index);
Footprint DrawnFootprint(const WallFrame& frame);

// The four corners of a straight wall's footprint, counter-clockwise, from the begin end's corner on the
// right side.
std::array<API_Coord, 4> FootprintCorners(const WallFrame& frame, const Footprint& footprint);

// The plan outline of any wall: closed point list (last = first) and the arcs on its edges, by 0-based
// point index (an arc runs from point k to point k + 1).
struct Outline {
    std::vector<API_Coord> points;
    std::vector<API_PolyArc> arcs;
};
Outline WallOutline(const std::vector<WallInput>& walls, std::size_t index);

// The points of a curved wall's side line at left offset s, from the begin end to the end end, in the
// straight segments that its 3D body follows.
std::vector<API_Coord> CurvedSideLine(const API_WallType& wall, double s);
// The centre and radius of the arc from `beg` to `end` with the signed central angle (positive:
// counter-clockwise, the centre on the left), and the number of straight segments that follow it.
void ArcCentre(const API_Coord& beg, const API_Coord& end, double angle, API_Coord* centre, double* radius);
int ArcSegments(double angle);

// The connections of a wall, in the host's order: joined at the begin point, at the end point, walls
// whose end touches its side 1 face, walls whose end touches its side 0 face, other contacts.
struct WallConnections {
    std::array<std::vector<API_Guid>, 5> lists;
};
WallConnections ConnectionsOf(const std::vector<WallInput>& walls, std::size_t index);

} // namespace sim

#endif
