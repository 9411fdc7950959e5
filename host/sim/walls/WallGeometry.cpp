/*
 * Works out a wall's plan frame and kind (curved, slanted) and the box around its drawn footprint,
 * and answers neighbour queries over a plain list of walls by scanning it. DrawnBounds feeds
 * WallListLookup::Near, which decides which walls a footprint is cleaned with; BuildPlan does the
 * clean-up itself. Plans and outlines compare exactly, so answers made before and after a change
 * can be told apart to the last bit.
 */
#include "sim/walls/WallGeometry.hpp"
#include "sim/walls/WallPlanRing.hpp"

#include "sim/bodies/Arcs.hpp"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

using namespace plan;

constexpr double kHalfPi = kPi / 2.0;
// Below this an arc angle counts as straight, and a slant angle counts as a quarter turn, which
// means vertical.
constexpr double kAngleTolerance = 1e-9;

void Extend(PlanBox* box, const API_Coord& p) {
    box->lo = {std::min(box->lo.x, p.x), std::min(box->lo.y, p.y)};
    box->hi = {std::max(box->hi.x, p.x), std::max(box->hi.y, p.y)};
}

// The points where a curved wall's side arcs reach farthest along x or y, inside the arc's sweep.
void ExtendByArcExtremes(const API_WallType& wall, const WallFrame& f, PlanBox* box) {
    API_Coord centre{};
    double radius = 0.0;
    ArcCentre(wall.begC, wall.endC, wall.angle, &centre, &radius);
    const double start = std::atan2(wall.begC.y - centre.y, wall.begC.x - centre.x);
    const double turn = wall.angle > 0.0 ? 1.0 : -1.0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        // How far the arc turns from its start to reach this axis direction.
        double turned = turn * (quarter * kHalfPi - start);
        // Brings turned into [0, 2π). Example: start 0, angle −π/2 and quarter 3 give −3π/2, which
        // becomes π/2. That is inside the sweep, so the arc's lowest point is added.
        turned -= 2.0 * kPi * std::floor(turned / (2.0 * kPi));
        if (turned > std::fabs(wall.angle))
            continue;
        for (double s : {f.lo, 0.0, f.hi}) {
            // A left offset lies toward the centre on a counter-clockwise arc and away from it on
            // a clockwise one. The side line's radius therefore shrinks or grows by s.
            const double r = radius - turn * s;
            Extend(box,
                   {centre.x + r * std::cos(quarter * kHalfPi), centre.y + r * std::sin(quarter * kHalfPi)});
        }
    }
}

} // namespace

API_Coord WallFrame::At(double t, double s) const {
    return Add(beg, Add(Scale(u, t), Scale(n, s)));
}
double WallFrame::T(const API_Coord& p) const {
    return Dot(Sub(p, beg), u);
}
double WallFrame::S(const API_Coord& p) const {
    return Dot(Sub(p, beg), n);
}

std::vector<WallInput> CollectWalls(const Project& project) {
    std::vector<WallInput> walls;
    for (const API_Guid& guid : project.Order()) {
        const Element* e = project.Find(guid);
        if (e != nullptr && e->record.header.typeID == API_WallID)
            walls.push_back(WallInput{guid, e->record.wall, e->cleanup, walls.size()});
    }
    return walls;
}

WallFrame MakeFrame(const API_WallType& wall) {
    WallFrame f;
    f.beg = wall.begC;
    f.end = wall.endC;
    f.length = Distance(f.beg, f.end);
    if (f.length > 0.0)
        f.u = Scale(Sub(f.end, f.beg), 1.0 / f.length);
    f.n = {-f.u.y, f.u.x};
    // Side 0 lies thickness − offset to the right of the reference line and side 1 lies offset to
    // its left; flipping swaps them. Example: thickness 0.3 and offset 0.1 give lo −0.2 and hi
    // 0.1, or lo −0.1 and hi 0.2 when flipped.
    const double toSide0 = wall.thickness - wall.offset;
    const double toSide1 = wall.offset;
    f.sideOneIsHi = !wall.flipped;
    f.lo = wall.flipped ? -toSide1 : -toSide0;
    f.hi = wall.flipped ? toSide0 : toSide1;
    return f;
}

bool IsCurved(const API_WallType& wall) {
    return std::fabs(wall.angle) > kAngleTolerance;
}

bool IsSlanted(const API_WallType& wall) {
    return std::fabs(wall.slantAlpha - kHalfPi) > kAngleTolerance ||
           std::fabs(wall.slantBeta - kHalfPi) > kAngleTolerance;
}

bool IsPlainWall(const API_WallType& wall) {
    return !IsCurved(wall) && MakeFrame(wall).length > 0.0 && !IsSlanted(wall);
}

std::vector<API_Coord> CurvedSideLine(const API_WallType& wall, double s) {
    return WallShape(wall).SideChain(s);
}

bool PlanBox::Meets(const PlanBox& o, double tolerance) const {
    return lo.x <= o.hi.x + tolerance && o.lo.x <= hi.x + tolerance && lo.y <= o.hi.y + tolerance &&
           o.lo.y <= hi.y + tolerance;
}

PlanBox DrawnBounds(const API_WallType& wall) {
    const WallFrame f = MakeFrame(wall);
    std::vector<API_Coord> points;
    if (IsCurved(wall)) {
        points = CurvedSideLine(wall, f.lo);
        const std::vector<API_Coord> hi = CurvedSideLine(wall, f.hi);
        points.insert(points.end(), hi.begin(), hi.end());
    } else {
        points = {f.At(0.0, f.lo), f.At(f.length, f.lo), f.At(f.length, f.hi), f.At(0.0, f.hi)};
    }
    // The reference line's ends, where other walls join it, even when it runs outside the wall.
    points.push_back(wall.begC);
    points.push_back(wall.endC);
    PlanBox box{points.front(), points.front()};
    for (const API_Coord& p : points)
        Extend(&box, p);
    // The side chains hold only segment breaks, and an arc can bulge past them where it faces
    // straight along an axis. Those farthest points are added so the box covers the whole arc.
    if (IsCurved(wall))
        ExtendByArcExtremes(wall, f, &box);
    return box;
}

WallListLookup::WallListLookup(std::vector<WallInput> list) : walls(std::move(list)) {}

const WallInput* WallListLookup::Find(const API_Guid& guid) const {
    for (const WallInput& w : walls)
        if (w.guid == guid)
            return &w;
    return nullptr;
}

std::vector<const WallInput*> WallListLookup::Near(Int16 story, const PlanBox& box) const {
    std::vector<const WallInput*> out;
    // Drawn bounds are recomputed for every wall on each call. The answer keeps list order, which
    // is creation order for a list made by CollectWalls.
    for (const WallInput& w : walls)
        if (w.wall.head.floorInd == story && DrawnBounds(w.wall).Meets(box, kJoinTolerance))
            out.push_back(&w);
    return out;
}

bool EqualCoords(const std::vector<API_Coord>& a, const std::vector<API_Coord>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), EqualCoord);
}

bool WallPlan::operator==(const WallPlan& o) const {
    // Rings compare bit for bit through EqualCoords, and Outline compares arc angles with == as
    // well, with no tolerance anywhere.
    return status == o.status && edges == o.edges && EqualCoords(ring, o.ring);
}

bool Outline::operator==(const Outline& o) const {
    if (!EqualCoords(points, o.points) || arcs.size() != o.arcs.size())
        return false;
    for (std::size_t i = 0; i < arcs.size(); ++i)
        if (arcs[i].begIndex != o.arcs[i].begIndex || arcs[i].endIndex != o.arcs[i].endIndex ||
            arcs[i].arcAngle != o.arcs[i].arcAngle)
            return false;
    return true;
}

WallPlan CleanedPlan(const WallLookup& walls, const WallInput& me) {
    // Only the plan is kept from BuildPlan's result.
    return BuildPlan(walls, me).plan;
}

} // namespace sim
