/*
 * Clips polygons in Clipper's integer grid while keeping the exact doubles behind every grid
 * value. ExactValues converts subject and cut rings together, remembering each grid corner and
 * each grid x and y. Clipper's difference then runs into a PolyTree, and the tree is walked to map
 * every integer corner back through that same record. The result is false when a coordinate is not
 * finite or too large, Clipper fails, or a result corner matches no recorded value.
 */
#include "sim/bodies/ExactClip.hpp"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <map>
#include <utility>

namespace sim {

namespace {

// Beyond this a coordinate leaves the range in which Clipper's arithmetic stays exact.
constexpr double kLargest = 1e9;

// Rounds to the nearest multiple of kClipStep: 0.0000014 becomes grid 1 and 0.0000016 becomes grid
// 2. NaN and infinities are turned away before llround sees them.
bool ToGrid(double v, ClipperLib::cInt* out) {
    if (!std::isfinite(v) || std::fabs(v) > kLargest)
        return false;
    *out = static_cast<ClipperLib::cInt>(std::llround(v / kClipStep));
    return true;
}

// The exact values behind the grid: whole corners first, single coordinates where no corner fits.
class ExactValues {
public:
    bool Add(const std::vector<Ring2>& rings, ClipperLib::Paths* paths) {
        for (const Ring2& ring : rings) {
            ClipperLib::Path path;
            for (const Point2& p : ring) {
                ClipperLib::IntPoint g;
                if (!ToGrid(p.x, &g.X) || !ToGrid(p.y, &g.Y))
                    return false;
                // emplace keeps the first exact value. When two input points round to one grid
                // point, the later one goes back to the earlier one's coordinates.
                corners.emplace(std::make_pair(g.X, g.Y), p);
                xs.emplace(g.X, p.x);
                ys.emplace(g.Y, p.y);
                path.push_back(g);
            }
            paths->push_back(std::move(path));
        }
        return true;
    }

    // A whole recorded corner wins, so it keeps both of its own coordinates. Otherwise x and y
    // come from separate points: with corners (0,0) and (5,3) recorded, grid corner (5,0) takes x
    // = 5 from the second and y = 0 from the first.
    bool Back(const ClipperLib::IntPoint& g, Point2* p) const {
        auto corner = corners.find(std::make_pair(g.X, g.Y));
        if (corner != corners.end()) {
            *p = corner->second;
            return true;
        }
        auto x = xs.find(g.X);
        auto y = ys.find(g.Y);
        if (x == xs.end() || y == ys.end())
            return false;
        *p = {x->second, y->second};
        return true;
    }

private:
    std::map<std::pair<ClipperLib::cInt, ClipperLib::cInt>, Point2> corners;
    std::map<ClipperLib::cInt, double> xs;
    std::map<ClipperLib::cInt, double> ys;
};

bool RingBack(const ExactValues& values, const ClipperLib::Path& path, Ring2* ring) {
    for (const ClipperLib::IntPoint& g : path) {
        Point2 p;
        if (!values.Back(g, &p))
            return false;
        ring->push_back(p);
    }
    return true;
}

// An outer contour with its holes; the outer contours inside the holes follow as regions of their own.
bool CollectOuter(const ExactValues& values, const ClipperLib::PolyNode& outer, std::vector<Region2>* out) {
    Region2 region;
    region.rings.emplace_back();
    if (!RingBack(values, outer.Contour, &region.rings.back()))
        return false;
    for (const ClipperLib::PolyNode* hole : outer.Childs) {
        region.rings.emplace_back();
        if (!RingBack(values, hole->Contour, &region.rings.back()))
            return false;
    }
    out->push_back(std::move(region));
    // Islands inside this region's holes are appended after it, recursively. Each region therefore
    // holds only its outer ring and its direct holes.
    for (const ClipperLib::PolyNode* hole : outer.Childs)
        for (const ClipperLib::PolyNode* inner : hole->Childs)
            if (!CollectOuter(values, *inner, out))
                return false;
    return true;
}

} // namespace

// Appends to `out` without clearing it. On a false result, regions collected before the failure
// stay there.
bool Difference(const std::vector<Ring2>& subject, const std::vector<Ring2>& cuts,
                std::vector<Region2>* out) {
    ExactValues values;
    ClipperLib::Paths subjectPaths, cutPaths;
    // One ExactValues serves both sides, so a result corner may take its exact value from a cut as
    // well as from the subject.
    if (!values.Add(subject, &subjectPaths) || !values.Add(cuts, &cutPaths))
        return false;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subjectPaths, ClipperLib::ptSubject, true);
    clipper.AddPaths(cutPaths, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    if (!clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
        return false;
    // The tree's top-level nodes are outer contours; holes and nested islands are reached through
    // CollectOuter.
    for (const ClipperLib::PolyNode* outer : tree.Childs)
        if (!CollectOuter(values, *outer, out))
            return false;
    return true;
}

} // namespace sim
