/*
 * Decides whether a slab polygon can be held, and answers the first problem it finds as a message,
 * or an empty string when there is none. SlabPolygonProblem first bounds the total point count. It
 * then runs each contour through ContourProblem, outline first: enough distinct points, no point
 * repeated next to itself, no self-crossing. Arcs are checked only once every contour passes.
 * Points match within kModelPointTolerance on each axis, and collinearity uses a threshold scaled
 * by the lengths involved.
 */
#include "sim/project/ElementRules.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace sim {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Orientation values this small against the lengths involved count as collinear.
constexpr double kCollinear = 1e-12;

bool Same(const API_Coord& a, const API_Coord& b) {
    return std::fabs(a.x - b.x) <= kModelPointTolerance && std::fabs(a.y - b.y) <= kModelPointTolerance;
}

double Cross(const API_Coord& o, const API_Coord& a, const API_Coord& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double Dot(const API_Coord& o, const API_Coord& a, const API_Coord& b) {
    return (a.x - o.x) * (b.x - o.x) + (a.y - o.y) * (b.y - o.y);
}

double Distance(const API_Coord& a, const API_Coord& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The side of the line o→a on which b lies: 1 left, -1 right, 0 on it.
int Side(const API_Coord& o, const API_Coord& a, const API_Coord& b) {
    // The cross product grows with both lengths, so the threshold scales with them. Example: o
    // (0,0), a (1,0), b (2,1e-13) gives a cross of 1e-13 against a threshold of about 2e-12, so b
    // counts as on the line.
    double c = Cross(o, a, b);
    if (std::fabs(c) <= kCollinear * Distance(o, a) * std::max(Distance(o, b), Distance(a, b)))
        return 0;
    return c > 0 ? 1 : -1;
}

// Sorting by x puts every point within tolerance in x of point i just before it, so the backward
// scan can stop at the first wider gap; point i counts only when no point it passed is the Same.
std::size_t DistinctPoints(std::vector<API_Coord> points) {
    std::sort(points.begin(), points.end(),
              [](const API_Coord& a, const API_Coord& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::size_t count = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        bool seen = false;
        // Points within the tolerance of this one lie just before it in the order.
        for (std::size_t k = i; k-- > 0 && points[i].x - points[k].x <= kModelPointTolerance;)
            seen = seen || Same(points[i], points[k]);
        count += seen ? 0 : 1;
    }
    return count;
}

struct Segment {
    API_Coord a, b;
    double xMin() const { return std::min(a.x, b.x); }
    double xMax() const { return std::max(a.x, b.x); }
    double yMin() const { return std::min(a.y, b.y); }
    double yMax() const { return std::max(a.y, b.y); }
};

// Segments that meet only at the vertex they share are fine; one that runs back along the other is not.
bool AdjacentOverlap(const API_Coord& shared, const API_Coord& a, const API_Coord& b) {
    // With shared (0,0): a (1,0), b (2,0) give dot 2 and overlap; a (1,0), b (-1,0) run straight
    // on, dot -1, and pass.
    return Side(shared, a, b) == 0 && Dot(shared, a, b) > 0;
}

bool BoxesOverlap(const Segment& s, const Segment& t) {
    const double tol = kModelPointTolerance;
    return s.xMin() <= t.xMax() + tol && t.xMin() <= s.xMax() + tol && s.yMin() <= t.yMax() + tol &&
           t.yMin() <= s.yMax() + tol;
}

bool Touch(const Segment& s, const Segment& t) {
    int d1 = Side(s.a, s.b, t.a), d2 = Side(s.a, s.b, t.b);
    int d3 = Side(t.a, t.b, s.a), d4 = Side(t.a, t.b, s.b);
    // When t lies on s's line, orientations cannot tell overlap from lying apart along it, so the
    // boxes decide; otherwise each segment must have the other's ends on opposite sides of its
    // line, or on it.
    if (d1 == 0 && d2 == 0)
        return BoxesOverlap(s, t); // on one line, they share a point where their boxes do
    return d1 * d2 <= 0 && d3 * d4 <= 0;
}

// Whether edges i and j of the closed contour meet anywhere but at a vertex they share.
bool EdgesConflict(const std::vector<API_Coord>& p, std::size_t i, std::size_t j) {
    const std::size_t n = p.size();
    const Segment s{p[i], p[(i + 1) % n]}, t{p[j], p[(j + 1) % n]};
    // Neighbouring edges share a vertex by design, so only a fold back along each other conflicts;
    // with i < j the second case is the wrap-around pair, edges n-1 and 0, sharing p[0].
    if ((i + 1) % n == j)
        return AdjacentOverlap(t.a, s.a, t.b);
    if ((j + 1) % n == i)
        return AdjacentOverlap(s.a, t.a, s.b);
    return Touch(s, t);
}

// Sweeps the edges in the order of their left ends, comparing each only with the edges still open there.
bool CrossesItself(const std::vector<API_Coord>& p) {
    const std::size_t n = p.size();
    std::vector<Segment> edges;
    for (std::size_t i = 0; i < n; ++i)
        edges.push_back(Segment{p[i], p[(i + 1) % n]});
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return edges[a].xMin() < edges[b].xMin(); });
    std::vector<std::size_t> open;
    for (std::size_t i : order) {
        const Segment& s = edges[i];
        // Edges come in order of xMin, so one that ends left of this edge's start also ends left
        // of every later edge and can leave the open list for good.
        open.erase(
            std::remove_if(open.begin(), open.end(),
                           [&](std::size_t k) { return edges[k].xMax() < s.xMin() - kModelPointTolerance; }),
            open.end());
        for (std::size_t k : open) {
            const Segment& t = edges[k];
            if (t.yMax() < s.yMin() - kModelPointTolerance || s.yMax() < t.yMin() - kModelPointTolerance)
                continue;
            if (EdgesConflict(p, std::min(i, k), std::max(i, k)))
                return true;
        }
        open.push_back(i);
    }
    return false;
}

std::string ContourProblem(const std::vector<API_Coord>& p, const std::string& name) {
    if (DistinctPoints(p) < 3)
        return name + " needs at least three distinct points";
    for (std::size_t i = 0; i < p.size(); ++i)
        if (Same(p[i], p[(i + 1) % p.size()]))
            return name + " lists the same point twice in a row (points " + std::to_string(i + 1) + " and " +
                   std::to_string((i + 1) % p.size() + 1) + ")";
    if (CrossesItself(p))
        return name + " crosses itself";
    return {};
}

// The memo index range [first, last] of each contour: 1-based, closing point included.
std::vector<std::pair<Int32, Int32>> ContourRanges(const Polygon& polygon) {
    std::vector<std::pair<Int32, Int32>> ranges;
    Int32 first = 1;
    // Each contour takes its points plus one closing index: an outline of 4 points gives [1, 5],
    // and a hole of 3 points then gives [6, 9].
    auto add = [&](std::size_t points) {
        const Int32 last = first + static_cast<Int32>(points);
        ranges.emplace_back(first, last);
        first = last + 1;
    };
    add(polygon.outline.size());
    for (const auto& hole : polygon.holes)
        add(hole.size());
    return ranges;
}

std::string ArcProblem(const Polygon& polygon) {
    const auto ranges = ContourRanges(polygon);
    std::set<Int32> arcStarts;
    for (std::size_t k = 0; k < polygon.arcs.size(); ++k) {
        const API_PolyArc& arc = polygon.arcs[k];
        const std::string name = "arcs[" + std::to_string(k) + "]";
        // Written as a negation, so a NaN angle, for which every comparison is false, is refused
        // too.
        if (!(std::fabs(arc.arcAngle) < kTwoPi))
            return name + ": an arc's angle must lie between -2pi and 2pi";
        const bool onEdge = std::any_of(ranges.begin(), ranges.end(), [&](const auto& r) {
            // Widened before adding, so begIndex + 1 cannot overflow; with ranges [1, 5] and [6,
            // 9], an arc from 5 to 6 fails because 6 passes the outline's closing index.
            return arc.begIndex >= r.first && Int64{arc.endIndex} == Int64{arc.begIndex} + 1 &&
                   arc.endIndex <= r.second;
        });
        if (!onEdge)
            return name + " joins points " + std::to_string(arc.begIndex) + " and " +
                   std::to_string(arc.endIndex) + ", which do not follow each other in one contour";
        if (!arcStarts.insert(arc.begIndex).second)
            return name + ": another arc is on the same edge";
    }
    return {};
}

} // namespace

std::string SlabPolygonProblem(const Polygon& polygon) {
    std::size_t points = polygon.outline.size();
    for (const auto& hole : polygon.holes)
        points += hole.size();
    if (points > kMaxSlabPoints)
        return "a slab may have at most " + std::to_string(kMaxSlabPoints) + " points";
    std::string problem = ContourProblem(polygon.outline, "the outline");
    for (std::size_t k = 0; k < polygon.holes.size() && problem.empty(); ++k)
        problem = ContourProblem(polygon.holes[k], "holes[" + std::to_string(k) + "]");
    return problem.empty() ? ArcProblem(polygon) : problem;
}

} // namespace sim
