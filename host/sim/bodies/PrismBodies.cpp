/*
 * Turns slabs and columns into one Mesh3D each by extruding a plan outline between two heights.
 * For a slab, SegmentedRing first adds points along each contour's arcs. BuildPrism then removes
 * repeated points and fixes each ring's winding. It emits one four-sided side face per ring edge,
 * plus one bottom face and one top face that hold all the rings. Columns skip the arc step and
 * pass a square centred on their origin. Heights come from the level of the element's story plus
 * the element's own offset.
 */
#include "sim/bodies/PrismBodies.hpp"

#include "sim/bodies/Arcs.hpp"

#include "api/APIErrors.hpp"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Points of a slab's or column's outline closer than this are one point.
constexpr double kSamePoint = 1e-6;
// However an arc is followed, it never takes more segments than this (below a full turn).
constexpr int kMostArcSegments = 64;

API_Coord3D Up(double sign) {
    return {0.0, 0.0, sign};
}
// Used for side normals: the plan direction lifted into 3D with no vertical part.
API_Coord3D Flat(const API_Coord& v, double sign) {
    return {v.x * sign, v.y * sign, 0.0};
}

// ---- prisms over plan polygons

double SignedArea(const std::vector<API_Coord>& ring) {
    // Shoelace formula: positive for a counter-clockwise ring, negative for a clockwise one.
    // Example: (0,0), (1,0), (1,1), (0,1) sums to 2, giving area 1.
    double area = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const API_Coord& a = ring[i];
        const API_Coord& b = ring[(i + 1) % ring.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2.0;
}

// Drops each point within kSamePoint of the point kept before it. Then it drops trailing points
// that repeat the first, so a ring given closed (last equal to first) comes out open.
std::vector<API_Coord> WithoutRepeats(const std::vector<API_Coord>& ring) {
    std::vector<API_Coord> out;
    for (const API_Coord& p : ring)
        if (out.empty() || std::hypot(p.x - out.back().x, p.y - out.back().y) > kSamePoint)
            out.push_back(p);
    while (out.size() > 1 &&
           std::hypot(out.front().x - out.back().x, out.front().y - out.back().y) <= kSamePoint)
        out.pop_back();
    return out;
}

// The outer ring first, then the holes; any orientation. The outer ring must have an area.
GSErrCode BuildPrism(std::vector<std::vector<API_Coord>> rings, double zBottom, double zTop, Mesh3D* mesh) {
    // rings is taken by value, so these rewrites leave the caller's rings alone.
    for (std::size_t k = 0; k < rings.size(); ++k) {
        rings[k] = WithoutRepeats(rings[k]);
        // Material lies on the left of every ring: the outline counter-clockwise, the holes clockwise.
        if ((SignedArea(rings[k]) < 0.0) == (k == 0))
            std::reverse(rings[k].begin(), rings[k].end());
    }
    // Only a degenerate outline stops the body; holes with fewer than three points are dropped
    // below instead. Both callers pass at least one ring, which front() and begin() + 1 need.
    if (rings.front().size() < 3 || std::fabs(SignedArea(rings.front())) < kSamePoint)
        return APIERR_NO3D;
    rings.erase(std::remove_if(rings.begin() + 1, rings.end(),
                               [](const std::vector<API_Coord>& r) { return r.size() < 3; }),
                rings.end());
    std::vector<std::vector<Int32>> bottom, top;
    for (const auto& ring : rings) {
        std::vector<Int32> b, t;
        for (const API_Coord& p : ring) {
            // Bottom and top copies of each point are added in turn, so b[i] and t[i] keep the
            // indices the mesh returns rather than positions worked out from i.
            b.push_back(mesh->AddVertex({p.x, p.y, zBottom}));
            t.push_back(mesh->AddVertex({p.x, p.y, zTop}));
        }
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const std::size_t j = (i + 1) % ring.size();
            // The edge vector (dx, dy) becomes (dy, -dx), which points to the right of the edge,
            // away from the material on its left. So each side face's normal points outward.
            // Example: the edge from (0,0) to (1,0) gives (0,-1).
            const API_Coord right{ring[j].y - ring[i].y, ring[i].x - ring[j].x};
            mesh->AddPolygon({{b[i], b[j], t[j], t[i]}}, Flat(right, 1.0));
        }
        bottom.push_back(b);
        top.push_back(t);
    }
    // One bottom and one top polygon each hold the outline and all holes as separate rings, facing
    // down and up.
    mesh->AddPolygon(bottom, Up(-1.0));
    mesh->AddPolygon(top, Up(1.0));
    return NoError;
}

// ---- slabs and columns

// A slab contour as its memo numbers it: `first` is the memo index of its first point.
GSErrCode SegmentedRing(const std::vector<API_Coord>& points, Int32 first,
                        const std::vector<API_PolyArc>& arcs, std::vector<API_Coord>* ring) {
    // Walks the contour's edges from each point to the next, wrapping the last point back to the
    // first. When an arc with a nonzero angle starts at memo index first + i, it adds segments - 1
    // points on the circle. The arc's end point is the next contour point itself.
    const Int32 n = static_cast<Int32>(points.size());
    for (Int32 i = 0; i < n; ++i) {
        const API_Coord& p = points[static_cast<std::size_t>(i)];
        const API_Coord& q = points[static_cast<std::size_t>((i + 1) % n)];
        ring->push_back(p);
        for (const API_PolyArc& arc : arcs) {
            if (arc.begIndex != first + i || arc.arcAngle == 0.0)
                continue;
            if (arc.endIndex != first + i + 1)
                return APIERR_NOTSUPPORTED; // an arc that skips points
            if (!std::isfinite(arc.arcAngle) || !(std::fabs(arc.arcAngle) < kFullTurn))
                return APIERR_NOTSUPPORTED; // a full turn or more has no shape
            API_Coord centre{};
            double radius = 0.0;
            ArcCentre(p, q, arc.arcAngle, &centre, &radius);
            // The count from ArcSegments is capped, so no arc adds more than 63 inner points.
            const int segments = std::min(ArcSegments(arc.arcAngle), kMostArcSegments);
            // Each step advances from p's angle about the centre by arcAngle / segments, so the
            // sign of arcAngle sets the direction of turn.
            const double start = std::atan2(p.y - centre.y, p.x - centre.x);
            for (int k = 1; k < segments; ++k) {
                const double phi = start + arc.arcAngle * k / segments;
                ring->push_back({centre.x + radius * std::cos(phi), centre.y + radius * std::sin(phi)});
            }
        }
    }
    return NoError;
}

} // namespace

GSErrCode SlabBodies(const Project& project, const Element& element, std::vector<Mesh3D>* bodies) {
    const API_SlabType& s = element.record.slab;
    if (!(s.thickness > 0.0))
        return APIERR_NO3D;
    const Polygon& polygon = element.polygon;
    std::vector<std::vector<API_Coord>> rings;
    // Memo indices start at 1 for the outline's first point.
    Int32 first = 1;
    for (std::size_t k = 0; k <= polygon.holes.size(); ++k) {
        const std::vector<API_Coord>& points = k == 0 ? polygon.outline : polygon.holes[k - 1];
        std::vector<API_Coord> ring;
        if (GSErrCode err = SegmentedRing(points, first, polygon.arcs, &ring); err != NoError)
            return err;
        rings.push_back(ring);
        // Example: an outline of 4 points takes memo indices 1 to 5 (with its repeat), so the
        // first hole starts at 6.
        first += static_cast<Int32>(points.size()) + 1; // the memo repeats each contour's first point
    }
    // The slab hangs down from its top: the top is the story level plus the slab's level, and the
    // bottom lies thickness below it.
    const double top = project.StoryLevel(s.head.floorInd) + s.level;
    Mesh3D mesh;
    if (GSErrCode err = BuildPrism(rings, top - s.thickness, top, &mesh); err != NoError)
        return err;
    bodies->push_back(std::move(mesh));
    return NoError;
}

GSErrCode ColumnBodies(const Project& project, const Element& element, std::vector<Mesh3D>* bodies) {
    const API_ColumnType& c = element.record.column;
    if (!(c.width > 0.0) || !(c.height > 0.0))
        return APIERR_NO3D;
    // h is half the width, so the square is width by width around origoPos.
    const double h = c.width / 2.0;
    const API_Coord o = c.origoPos;
    const double z0 = project.StoryLevel(c.head.floorInd) + c.bottomOffset;
    Mesh3D mesh;
    BuildPrism({{{o.x - h, o.y - h}, {o.x + h, o.y - h}, {o.x + h, o.y + h}, {o.x - h, o.y + h}}}, z0,
               z0 + c.height, &mesh);
    bodies->push_back(std::move(mesh));
    return NoError;
}

} // namespace sim
