#ifndef TESTS_WALLS_WALLPLANTESTSUPPORT_HPP
#define TESTS_WALLS_WALLPLANTESTSUPPORT_HPP

// Helpers of the plan tests: walls given straight to the simulated host's plan geometry, and measures of
// the cleaned footprints (simplicity, areas, overlap and gaps by polygon clipping).

#include "sim/project/Project.hpp"
#include "sim/walls/WallGeometry.hpp"

#include "api/APIErrors.hpp"

#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace plantest {

constexpr double Pi = 3.14159265358979323846;
// Model units to the clipping library's integer units.
constexpr double ClipScale = 1e9;
// Areas that differ by less than this are equal (in square model units).
constexpr double AreaTolerance = 1e-6;
// Coordinates computed two ways agree within this.
constexpr double CoordTolerance = 1e-9;

struct WallSpec {
    API_Coord begin;
    API_Coord end;
    double thickness = 0.3;
    double offset = 0.15; // centred unless said otherwise
    bool flipped = false;
    double arc = 0.0;
    bool cleanup = true;
    double slant = Pi / 2.0; // of side 1
};

inline std::vector<sim::WallInput> MakeWalls(const std::vector<WallSpec>& specs) {
    std::vector<sim::WallInput> walls;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const WallSpec& s = specs[i];
        sim::WallInput w;
        w.guid = sim::Project::GuidForId("w" + std::to_string(i));
        w.wall.head.typeID = API_WallID;
        w.wall.head.guid = w.guid;
        w.wall.begC = s.begin;
        w.wall.endC = s.end;
        w.wall.thickness = s.thickness;
        w.wall.offset = s.offset;
        w.wall.flipped = s.flipped;
        w.wall.height = 3.0;
        w.wall.slantAlpha = s.slant;
        w.wall.slantBeta = Pi / 2.0;
        w.wall.angle = s.arc;
        w.cleanup = s.cleanup;
        w.order = i;
        walls.push_back(w);
    }
    return walls;
}

// Every wall's cleaned plan.
inline std::vector<sim::WallPlan> PlansOf(const std::vector<WallSpec>& specs) {
    const sim::WallListLookup lookup(MakeWalls(specs));
    std::vector<sim::WallPlan> plans;
    for (const sim::WallInput& w : lookup.Walls())
        plans.push_back(sim::CleanedPlan(lookup, w));
    return plans;
}

inline double Cross(const API_Coord& a, const API_Coord& b) {
    return a.x * b.y - a.y * b.x;
}
inline API_Coord Sub(const API_Coord& a, const API_Coord& b) {
    return {a.x - b.x, a.y - b.y};
}
inline double Dist(const API_Coord& a, const API_Coord& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

inline double SignedArea(const std::vector<API_Coord>& ring) {
    double a = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i)
        a += Cross(ring[i], ring[(i + 1) % ring.size()]);
    return a / 2.0;
}

// Whether segments a-b and c-d share a point (exact orientation tests on the doubles).
inline bool SegmentsTouch(const API_Coord& a, const API_Coord& b, const API_Coord& c, const API_Coord& d) {
    auto side = [](const API_Coord& p, const API_Coord& q, const API_Coord& r) {
        const double o = Cross(Sub(q, p), Sub(r, p));
        return o > 0.0 ? 1 : (o < 0.0 ? -1 : 0);
    };
    auto within = [](const API_Coord& p, const API_Coord& q, const API_Coord& r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    const int o1 = side(a, b, c), o2 = side(a, b, d), o3 = side(c, d, a), o4 = side(c, d, b);
    if (o1 * o2 < 0 && o3 * o4 < 0)
        return true;
    return (o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) || (o3 == 0 && within(c, d, a)) ||
           (o4 == 0 && within(c, d, b));
}

// A simple polygon: at least three points, none repeated, counter-clockwise, no edge folding back onto
// the one before it, no two edges meeting other than neighbours at their shared point.
inline ::testing::AssertionResult IsSimpleCcw(const std::vector<API_Coord>& ring) {
    const std::size_t n = ring.size();
    if (n < 3)
        return ::testing::AssertionFailure() << n << " points";
    if (!(SignedArea(ring) > 0.0))
        return ::testing::AssertionFailure() << "not counter-clockwise";
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j)
            if (Dist(ring[i], ring[j]) < 1e-9)
                return ::testing::AssertionFailure() << "points " << i << " and " << j << " repeat";
        const API_Coord a = Sub(ring[i], ring[(i + n - 1) % n]);
        const API_Coord b = Sub(ring[(i + 1) % n], ring[i]);
        if (std::fabs(Cross(a, b)) <= 1e-12 * std::hypot(a.x, a.y) * std::hypot(b.x, b.y) &&
            a.x * b.x + a.y * b.y < 0.0)
            return ::testing::AssertionFailure() << "folds back at point " << i;
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            if (SegmentsTouch(ring[i], ring[i + 1], ring[j], ring[(j + 1) % n]))
                return ::testing::AssertionFailure() << "edges " << i << " and " << j << " meet";
        }
    return ::testing::AssertionSuccess();
}

// ---- areas by polygon clipping

inline ClipperLib::Path ToPath(const std::vector<API_Coord>& ring) {
    ClipperLib::Path path;
    for (const API_Coord& p : ring)
        path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p.x * ClipScale)),
                          static_cast<ClipperLib::cInt>(std::llround(p.y * ClipScale)));
    return path;
}

inline double AreaOf(const ClipperLib::Paths& paths) {
    double a = 0.0;
    for (const ClipperLib::Path& p : paths)
        a += ClipperLib::Area(p);
    return a / (ClipScale * ClipScale);
}

inline ClipperLib::Paths Union(const std::vector<std::vector<API_Coord>>& rings) {
    ClipperLib::Clipper c;
    for (const auto& r : rings)
        c.AddPath(ToPath(r), ClipperLib::ptSubject, true);
    ClipperLib::Paths out;
    c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

// The area covered by more than one of the rings: the sum of their areas less the area of their union.
inline double OverlapArea(const std::vector<std::vector<API_Coord>>& rings) {
    double sum = 0.0;
    for (const auto& r : rings)
        sum += std::fabs(SignedArea(r));
    return sum - AreaOf(Union(rings));
}

// The area of the square of half-size h about the point that none of the rings covers.
inline double UncoveredAround(const std::vector<std::vector<API_Coord>>& rings, const API_Coord& c,
                              double h) {
    ClipperLib::Clipper clip;
    clip.AddPath(ToPath({{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}}),
                 ClipperLib::ptSubject, true);
    clip.AddPaths(Union(rings), ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clip.Execute(ClipperLib::ctDifference, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return AreaOf(out);
}

inline std::vector<std::vector<API_Coord>> RingsOf(const std::vector<sim::WallPlan>& plans) {
    std::vector<std::vector<API_Coord>> rings;
    for (const sim::WallPlan& p : plans)
        rings.push_back(p.ring);
    return rings;
}

inline API_Coord Polar(const API_Coord& c, double r, double degrees) {
    const double a = degrees * Pi / 180.0;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// The footprint's side edges of one kind joined end to end: their total length.
inline double EdgeLength(const sim::WallPlan& plan, sim::PlanEdge kind) {
    double l = 0.0;
    for (std::size_t i = 0; i < plan.ring.size(); ++i)
        if (plan.edges[i] == kind)
            l += Dist(plan.ring[i], plan.ring[(i + 1) % plan.ring.size()]);
    return l;
}

inline std::string Describe(const sim::WallPlan& plan) {
    std::string s = "status " + std::to_string(plan.status) + ":";
    for (std::size_t i = 0; i < plan.ring.size(); ++i)
        s += " (" + std::to_string(plan.ring[i].x) + ", " + std::to_string(plan.ring[i].y) + ")" +
             "LEHB"[static_cast<int>(plan.edges[i])];
    return s;
}

} // namespace plantest

#endif
