#include "sim/walls/WallIndex.hpp"

// Boost 1.74's R-tree itself includes boost/detail/no_exceptions_support.hpp, a forwarder to the header in
// boost/core/ that announces its deprecation on every compile. There is no narrower R-tree header to take
// instead, so Boost's own switch silences the note; it reaches only this file, which uses Boost for the
// R-tree alone.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace sim {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using BoxPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<BoxPoint>;
using Value = std::pair<Box, API_Guid>;
using Tree = bgi::rtree<Value, bgi::quadratic<16>>;

Box ToBox(const PlanBox& b) {
    return Box(BoxPoint(b.lo.x, b.lo.y), BoxPoint(b.hi.x, b.hi.y));
}

bool IsFinite(const PlanBox& b) {
    return std::isfinite(b.lo.x) && std::isfinite(b.lo.y) && std::isfinite(b.hi.x) && std::isfinite(b.hi.y);
}

} // namespace

struct WallIndex::Trees {
    std::map<Int16, Tree> byStory;
};

WallIndex::WallIndex() : trees(std::make_unique<Trees>()) {}

WallIndex::~WallIndex() = default;

const WallInput* WallIndex::Find(const API_Guid& guid) const {
    auto it = walls.find(guid);
    return it == walls.end() ? nullptr : &it->second.input;
}

std::vector<const WallInput*> WallIndex::Near(Int16 story, const PlanBox& box) const {
    std::vector<const WallInput*> out;
    auto tree = trees->byStory.find(story);
    if (tree == trees->byStory.end() || !IsFinite(box))
        return out;
    // The tree finds the bounds that come near the box; the answer is those that meet it as every lookup
    // reads "meet" (PlanBox::Meets), to the last bit, so that a wall's neighbours come out the same from
    // the index as from a list of walls taken from it. The tree's box is grown by more than the tolerance
    // so that rounding in growing it loses none of them.
    const double reach = 4.0 * kJoinTolerance;
    const PlanBox grown{{box.lo.x - reach, box.lo.y - reach}, {box.hi.x + reach, box.hi.y + reach}};
    std::vector<Value> found;
    tree->second.query(bgi::intersects(ToBox(grown)), std::back_inserter(found));
    for (const Value& v : found) {
        auto it = walls.find(v.second);
        if (it != walls.end() && it->second.bounds.Meets(box, kJoinTolerance))
            out.push_back(&it->second.input);
    }
    std::sort(out.begin(), out.end(),
              [](const WallInput* a, const WallInput* b) { return a->order < b->order; });
    return out;
}

void WallIndex::Unplace(const API_Guid& guid, const Indexed& wall) {
    if (!wall.placed)
        return;
    auto tree = trees->byStory.find(wall.input.wall.head.floorInd);
    if (tree == trees->byStory.end())
        return;
    tree->second.remove(Value(ToBox(wall.bounds), guid));
    if (tree->second.empty())
        trees->byStory.erase(tree);
}

void WallIndex::Put(const WallInput& wall) {
    auto it = walls.find(wall.guid);
    if (it != walls.end())
        Unplace(wall.guid, it->second);
    Indexed indexed{wall, DrawnBounds(wall.wall), false};
    indexed.placed = IsFinite(indexed.bounds);
    if (indexed.placed)
        trees->byStory[wall.wall.head.floorInd].insert(Value(ToBox(indexed.bounds), wall.guid));
    walls[wall.guid] = indexed;
}

bool WallIndex::Erase(const API_Guid& guid) {
    auto it = walls.find(guid);
    if (it == walls.end())
        return false;
    Unplace(guid, it->second);
    walls.erase(it);
    return true;
}

bool WallIndex::BoundsOf(const API_Guid& guid, Int16* story, PlanBox* box) const {
    auto it = walls.find(guid);
    if (it == walls.end() || !it->second.placed)
        return false;
    *story = it->second.input.wall.head.floorInd;
    *box = it->second.bounds;
    return true;
}

} // namespace sim
