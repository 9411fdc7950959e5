/*
 * Subtracts a convex solid from a solid made of flat faces, and converts morph bodies to and from
 * such solids. SolidFromBody places a body's polygons as flat faces, requires closed edges and a
 * positive volume, and checks each face's winding against its stored normal. SubtractConvex keeps
 * each target face's part outside the operator's cross-section in that face's plane. It then adds,
 * for each operator face, the cap where its plane crosses the target, facing inward. BodyFromSolid
 * welds close vertices and rebuilds edges, normals and polygons. Planar clipping runs in Clipper's
 * integer coordinates, so results are rounded to 1e-8 units.
 */
#include "sim/bodies/SolidGeometry.hpp"

#include "api/APIErrors.hpp"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace sim {

namespace {

constexpr double kClipperScale = 1e8;    // Clipper's integer unit: 1e-8 model units
constexpr double kPlaneTolerance = 1e-7; // a point this close to a plane lies in it
constexpr double kFlatTolerance = 1e-5;  // a face's vertices lie this close to its plane
constexpr double kSamePoint = 1e-6;      // two vertices this close are one
constexpr double kSliverArea = 1e9;      // overlaps below 1e-7 square units are rounding, not overlap

// ---- 3D vector helpers

Point3 Add(const Point3& a, const Point3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point3 Sub(const Point3& a, const Point3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point3 Scale(const Point3& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(const Point3& a, const Point3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Point3 Cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const Point3& a) {
    return std::sqrt(Dot(a, a));
}
Point3 Normalized(const Point3& a) {
    return Scale(a, 1.0 / Length(a));
}
// A strict order used only to put an edge's two ends in a fixed order, whichever way a face runs
// the edge.
bool LexLess(const Point3& a, const Point3& b) {
    return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z);
}

// The area vector of the contours by Newell's method: its direction is the way they face.
Point3 AreaVector(const std::vector<Loop3>& contours) {
    // Not normalised: its length is twice the enclosed area, which lets FaceFromPolygon reject a
    // face without area before dividing.
    Point3 n{0.0, 0.0, 0.0};
    for (const Loop3& loop : contours) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const Point3& a = loop[i];
            const Point3& b = loop[(i + 1) % loop.size()];
            n.x += (a.y - b.y) * (a.z + b.z);
            n.y += (a.z - b.z) * (a.x + b.x);
            n.z += (a.x - b.x) * (a.y + b.y);
        }
    }
    return n;
}

// ---- reading a body

bool EdgesClosed(const MorphBody& body) {
    // Counts, for each edge index from 1, how often the polygons run it forwards and how often
    // backwards; slot 0 is unused. An edge passes when it is run exactly once each way or not at
    // all. Example: an edge run forwards by two faces fails.
    std::vector<int> forward(body.edges.size() + 1, 0), backward(body.edges.size() + 1, 0);
    for (const BodyPolygon& p : body.polygons) {
        for (Int32 e : p.edges) {
            if (e > 0)
                ++forward[static_cast<std::size_t>(e)];
            else if (e < 0)
                ++backward[static_cast<std::size_t>(-e)];
        }
    }
    for (std::size_t i = 1; i < forward.size(); ++i)
        if (forward[i] != backward[i] || forward[i] > 1)
            return false;
    return true;
}

// Measures each contour point's signed distance, along the unit normal, from the plane through the
// face's first point.
bool IsFlat(const SolidFace& face) {
    const Point3& origin = face.contours.front().front();
    for (const Loop3& loop : face.contours)
        for (const Point3& p : loop)
            if (std::abs(Dot(face.normal, Sub(p, origin))) > kFlatTolerance)
                return false;
    return true;
}

// Each loop is fanned from its first point into triangles, and each triangle adds the triple
// product of its corners, which is six times its signed tetrahedron with the origin. Holes wound
// against their outline subtract. The sum is positive when the normals point outward.
double Volume(const Solid& solid) {
    double sixfold = 0.0;
    for (const SolidFace& face : solid)
        for (const Loop3& loop : face.contours)
            for (std::size_t i = 1; i + 1 < loop.size(); ++i)
                sixfold += Dot(loop[0], Cross(loop[i], loop[i + 1]));
    return sixfold / 6.0;
}

// Builds the face from the placed vertices and takes its normal from the winding. The stored
// normal, turned by the same matrix and flipped for a negative index, must have a positive dot
// product with that normal. A face with no area, a disagreeing stored normal or points off its
// plane fails with APIERR_NOTSUPPORTED.
GSErrCode FaceFromPolygon(const MorphBody& body, const BodyPolygon& polygon,
                          const std::vector<Point3>& placed, const double m[12], SolidFace* face) {
    for (const auto& contour : PolygonContours(body, polygon)) {
        face->contours.emplace_back();
        for (Int32 v : contour)
            face->contours.back().push_back(placed[static_cast<std::size_t>(v)]);
    }
    const Point3 area = AreaVector(face->contours);
    if (Length(area) < 1e-12)
        return APIERR_NOTSUPPORTED;
    face->normal = Normalized(area);
    const Point3& stored = body.normals[static_cast<std::size_t>(std::abs(polygon.normal) - 1)];
    const Point3 facing = Scale(TurnVector(m, stored), polygon.normal < 0 ? -1.0 : 1.0);
    if (Dot(facing, face->normal) <= 0.0 || !IsFlat(*face))
        return APIERR_NOTSUPPORTED;
    face->material = polygon.material;
    return NoError;
}

// ---- planar frames: 2D coordinates (s, t) in a plane n . x = w, with u x v = n so that counter-clockwise
// in (s, t) is counter-clockwise seen from the side n points to. Axis-parallel planes get axis-parallel u
// and v, which keeps their coordinates exact.

struct Frame {
    Point3 u, v, n;
    double w;
};

// Crosses n with the axis along which n has its smallest component, so the cross product stays
// well away from zero. n must be of unit length. Example: n = (0,0,1) picks the x axis, giving u =
// (0,-1,0) and v = (1,0,0), and u x v = n.
Frame MakeFrame(const Point3& n, double w) {
    const double ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
    Point3 axis = (ax <= ay && ax <= az) ? Point3{1, 0, 0} : (ay <= az ? Point3{0, 1, 0} : Point3{0, 0, 1});
    Point3 u = Normalized(Cross(axis, n));
    return Frame{u, Cross(n, u), n, w};
}

// Drops the component along n, so points should already lie in the plane; FromInt restores that
// component from w.
ClipperLib::IntPoint ToInt(const Frame& f, const Point3& p) {
    return ClipperLib::IntPoint(std::llround(Dot(f.u, p) * kClipperScale),
                                std::llround(Dot(f.v, p) * kClipperScale));
}

Point3 FromInt(const Frame& f, const ClipperLib::IntPoint& q) {
    const double s = static_cast<double>(q.X) / kClipperScale;
    const double t = static_cast<double>(q.Y) / kClipperScale;
    return Add(Add(Scale(f.u, s), Scale(f.v, t)), Scale(f.n, f.w));
}

ClipperLib::Path ToPath(const Frame& f, const Loop3& loop) {
    ClipperLib::Path path;
    for (const Point3& p : loop)
        path.push_back(ToInt(f, p));
    return path;
}

// reversed flips the winding, for faces that must face against the frame's n.
Loop3 FromPath(const Frame& f, const ClipperLib::Path& path, bool reversed) {
    Loop3 loop;
    for (const auto& q : path)
        loop.push_back(FromInt(f, q));
    if (reversed)
        std::reverse(loop.begin(), loop.end());
    return loop;
}

// Faces of a Clipper result: every outer contour with its holes; islands inside holes are faces too.
void CollectOuter(const ClipperLib::PolyNode& outer, const Frame& f, const SolidFace& like, bool reversed,
                  Solid* out) {
    // Starts from like, for the normal and material, adds the outer contour and then each hole.
    // Islands nested in a hole recurse into faces of their own, which are pushed before this face.
    SolidFace face = like;
    face.contours.push_back(FromPath(f, outer.Contour, reversed));
    for (const ClipperLib::PolyNode* hole : outer.Childs) {
        face.contours.push_back(FromPath(f, hole->Contour, reversed));
        for (const ClipperLib::PolyNode* island : hole->Childs)
            CollectOuter(*island, f, like, reversed, out);
    }
    out->push_back(face);
}

void CollectFaces(const ClipperLib::PolyTree& tree, const Frame& f, const SolidFace& like, bool reversed,
                  Solid* out) {
    for (const ClipperLib::PolyNode* outer : tree.Childs)
        CollectOuter(*outer, f, like, reversed, out);
}

// ---- the operator's planes

struct Plane {
    Point3 n; // unit, out of the operator
    double d; // n . x = d on the plane
};

// One plane per face, through the face's first point, along its outward normal. SubtractConvex
// relies on planes[i] belonging to face i.
std::vector<Plane> PlanesOf(const Solid& solid) {
    std::vector<Plane> planes;
    for (const SolidFace& face : solid)
        planes.push_back(Plane{face.normal, Dot(face.normal, face.contours.front().front())});
    return planes;
}

// Matches a face of either facing (the absolute cosine near 1) whose first point lies on the
// plane. InsidePart skips such target faces.
bool InPlane(const SolidFace& face, const Plane& plane) {
    return std::abs(Dot(face.normal, plane.n)) > 1.0 - 1e-9 &&
           std::abs(Dot(plane.n, face.contours.front().front()) - plane.d) < kPlaneTolerance;
}

// ---- the target's faces outside the operator

struct Point2 {
    double s, t;
};

// Keeps the part of a convex polygon where a s + b t <= c.
std::vector<Point2> ClipHalfPlane(const std::vector<Point2>& poly, double a, double b, double c) {
    // One Sutherland–Hodgman step: keeps each point with f <= 0 and inserts the crossing where an
    // edge changes side. Example: the square (0,0), (2,0), (2,2), (0,2) with s <= 1 (a = 1, b = 0,
    // c = 1) gives (0,0), (1,0), (1,2), (0,2).
    std::vector<Point2> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point2& p = poly[i];
        const Point2& q = poly[(i + 1) % poly.size()];
        const double fp = a * p.s + b * p.t - c;
        const double fq = a * q.s + b * q.t - c;
        if (fp <= 0.0)
            out.push_back(p);
        if ((fp < 0.0 && fq > 0.0) || (fp > 0.0 && fq < 0.0)) {
            const double k = fp / (fp - fq);
            out.push_back(Point2{p.s + (q.s - p.s) * k, p.t + (q.t - p.t) * k});
        }
    }
    return out;
}

// The operator's cross-section in the frame's plane (the whole operator face when the plane is one of its
// face planes), clipped from a square around the face.
std::vector<Point2> CrossSection(const Frame& f, const SolidFace& face, const std::vector<Plane>& planes) {
    // lo and hi bound the u and v coordinates of the face together. The start square then reaches
    // the span plus one beyond them on every side, so it holds the whole face.
    double lo = 0.0, hi = 0.0;
    bool first = true;
    for (const Loop3& loop : face.contours) {
        for (const Point3& p : loop) {
            for (double c : {Dot(f.u, p), Dot(f.v, p)}) {
                lo = first ? c : std::min(lo, c);
                hi = first ? c : std::max(hi, c);
                first = false;
            }
        }
    }
    const double m = (hi - lo) + 1.0;
    std::vector<Point2> poly{{lo - m, lo - m}, {hi + m, lo - m}, {hi + m, hi + m}, {lo - m, hi + m}};
    for (const Plane& pl : planes) {
        // With x = s u + t v + w n, the operator's plane n.x <= d becomes a s + b t <= c, where a
        // = n.u, b = n.v and c = d - w n.n.
        const double a = Dot(pl.n, f.u), b = Dot(pl.n, f.v);
        const double c = pl.d - f.w * Dot(pl.n, f.n);
        // A plane parallel to the frame's plane constrains nothing, unless the frame plane lies
        // outside it by more than the tolerance; then the section is empty.
        if (std::abs(a) < 1e-12 && std::abs(b) < 1e-12) {
            if (c < -kPlaneTolerance)
                return {};
            continue;
        }
        poly = ClipHalfPlane(poly, a, b, c);
        if (poly.size() < 3)
            return {};
    }
    return poly;
}

double PathsArea(const ClipperLib::Paths& paths) {
    double area = 0.0;
    for (const auto& p : paths)
        area += std::abs(ClipperLib::Area(p));
    return area;
}

// Cuts the operator's cross-section from a target face in the face's own plane; the section is
// convex, being the operator's half-planes cut from a square. With no section, or only a sliver of
// overlap, the face is kept as it is. Otherwise the difference is rebuilt from Clipper's tree with
// the face's normal and material.
void OutsidePart(const SolidFace& face, const std::vector<Plane>& planes, Solid* out) {
    const Frame f = MakeFrame(face.normal, Dot(face.normal, face.contours.front().front()));
    const std::vector<Point2> section = CrossSection(f, face, planes);
    if (section.empty()) {
        out->push_back(face);
        return;
    }
    ClipperLib::Path clip;
    for (const Point2& p : section)
        clip.emplace_back(std::llround(p.s * kClipperScale), std::llround(p.t * kClipperScale));
    ClipperLib::Clipper clipper;
    for (const Loop3& loop : face.contours)
        clipper.AddPath(ToPath(f, loop), ClipperLib::ptSubject, true);
    clipper.AddPath(clip, ClipperLib::ptClip, true);
    ClipperLib::Paths overlap;
    // The intersection is computed only to measure the overlap's area; the same clipper then runs
    // the difference.
    clipper.Execute(ClipperLib::ctIntersection, overlap, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    if (PathsArea(overlap) < kSliverArea) {
        out->push_back(face); // untouched: keep its exact corners
        return;
    }
    ClipperLib::PolyTree rest;
    clipper.Execute(ClipperLib::ctDifference, rest, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    CollectFaces(rest, f, SolidFace{{}, face.normal, face.material}, false, out);
}

// ---- the operator's faces inside the target

double Side(const Plane& pl, const Point3& p) {
    // Values within kPlaneTolerance snap to exactly 0, so points on the plane count as in front in
    // InFrontOf and never cause a crossing.
    const double s = Dot(pl.n, p) - pl.d;
    return std::abs(s) < kPlaneTolerance ? 0.0 : s;
}

// Where an edge crosses the plane, computed from its ends in one fixed order, so that the two faces that
// share the edge get the same point.
Point3 Crossing(const Plane& pl, Point3 a, Point3 b) {
    if (LexLess(b, a))
        std::swap(a, b);
    const double fa = Side(pl, a), fb = Side(pl, b);
    // Called only where the two ends are on strictly opposite sides, so fa - fb is never zero.
    return Add(a, Scale(Sub(b, a), fa / (fa - fb)));
}

// The part of a contour on the outer side of the plane (n . x >= d).
Loop3 InFrontOf(const Plane& pl, const Loop3& loop) {
    // One Sutherland–Hodgman pass in 3D: keeps each point with side >= 0 and adds the crossing
    // wherever an edge goes strictly from one side to the other.
    Loop3 out;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Point3& a = loop[i];
        const Point3& b = loop[(i + 1) % loop.size()];
        const double fa = Side(pl, a), fb = Side(pl, b);
        if (fa >= 0.0)
            out.push_back(a);
        if ((fa > 0.0 && fb < 0.0) || (fa < 0.0 && fb > 0.0))
            out.push_back(Crossing(pl, a, b));
    }
    return out;
}

// For every target face not lying in the plane, takes each contour's part on the plane's outer
// side and projects it into the plane as a subject path. Those paths, filled with the positive
// rule, are intersected with the operator face's outer contour. The result becomes faces with the
// plane's normal negated and the operator face's material, wound reversed to match.
void InsidePart(const SolidFace& opFace, const Plane& pl, const Solid& target, Solid* out) {
    const Frame f = MakeFrame(pl.n, pl.d);
    ClipperLib::Clipper clipper;
    for (const SolidFace& face : target) {
        if (InPlane(face, pl))
            continue;
        for (const Loop3& loop : face.contours) {
            const Loop3 front = InFrontOf(pl, loop);
            if (front.size() >= 3)
                clipper.AddPath(ToPath(f, front), ClipperLib::ptSubject, true);
        }
    }
    clipper.AddPath(ToPath(f, opFace.contours.front()), ClipperLib::ptClip, true);
    ClipperLib::PolyTree cap;
    clipper.Execute(ClipperLib::ctIntersection, cap, ClipperLib::pftPositive, ClipperLib::pftNonZero);
    CollectFaces(cap, f, SolidFace{{}, Scale(pl.n, -1.0), opFace.material}, true, out);
}

// ---- building a body of faces

struct VertexPool {
    std::vector<Point3> points;
    // Linear search that welds a point to the first earlier point within kSamePoint on every axis.
    // Otherwise the point is appended and gets the next index from 0.
    Int32 Find(const Point3& p) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point3& q = points[i];
            if (std::abs(p.x - q.x) < kSamePoint && std::abs(p.y - q.y) < kSamePoint &&
                std::abs(p.z - q.z) < kSamePoint)
                return static_cast<Int32>(i);
        }
        points.push_back(p);
        return static_cast<Int32>(points.size()) - 1;
    }
};

// Welding can make neighbouring points equal, so each run of one index collapses to a single entry
// and a closing repeat of the first is removed.
std::vector<Int32> PooledLoop(VertexPool& pool, const Loop3& loop) {
    std::vector<Int32> indices;
    for (const Point3& p : loop) {
        const Int32 i = pool.Find(p);
        if (indices.empty() || indices.back() != i)
            indices.push_back(i);
    }
    while (indices.size() > 1 && indices.front() == indices.back())
        indices.pop_back();
    return indices;
}

// The vertices of the pool that lie inside the segment from a to b, in order from a.
std::vector<Int32> VerticesOnSegment(const VertexPool& pool, Int32 a, Int32 b) {
    // Finds the pool points strictly between a and b and within kSamePoint of the segment, sorted
    // by their parameter t. A zero-length segment finds none. Example: a = (0,0,0), b = (2,0,0)
    // and pool point (1,0,0) give t = 0.5.
    const Point3& pa = pool.points[static_cast<std::size_t>(a)];
    const Point3 d = Sub(pool.points[static_cast<std::size_t>(b)], pa);
    const double len2 = Dot(d, d);
    std::vector<std::pair<double, Int32>> found;
    for (std::size_t k = 0; k < pool.points.size(); ++k) {
        const Int32 i = static_cast<Int32>(k);
        if (i == a || i == b || len2 == 0.0)
            continue;
        const Point3 r = Sub(pool.points[k], pa);
        const double t = Dot(r, d) / len2;
        if (t <= 0.0 || t >= 1.0 || Length(Sub(r, Scale(d, t))) >= kSamePoint)
            continue;
        found.emplace_back(t, i);
    }
    std::sort(found.begin(), found.end());
    std::vector<Int32> result;
    for (const auto& f : found)
        result.push_back(f.second);
    return result;
}

// Inserts such points into every edge of the loop, the closing one included. Where a vertex of one
// face lies inside a neighbour's edge, that edge is split there too, so both faces use the same
// edge pieces.
std::vector<Int32> SplitAtVertices(const VertexPool& pool, const std::vector<Int32>& loop) {
    std::vector<Int32> out;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        out.push_back(loop[i]);
        for (Int32 k : VerticesOnSegment(pool, loop[i], loop[(i + 1) % loop.size()]))
            out.push_back(k);
    }
    return out;
}

// Keys each undirected edge by its sorted ends, so every face using it shares one entry. The first
// use stores it as a to b and gets the positive index from 1; a use running from b to a gets the
// negated index.
Int32 EdgeRef(MorphBody& body, std::map<std::pair<Int32, Int32>, Int32>& edges, Int32 a, Int32 b) {
    const auto key = std::make_pair(std::min(a, b), std::max(a, b));
    auto it = edges.find(key);
    if (it == edges.end()) {
        body.edges.push_back(BodyEdge{a, b});
        it = edges.emplace(key, static_cast<Int32>(body.edges.size())).first;
    }
    const BodyEdge& e = body.edges[static_cast<std::size_t>(it->second - 1)];
    return e.vert1 == a ? it->second : -it->second;
}

} // namespace

// Clears solid first; on failure it may still hold the faces converted before the failing one. A
// flat or inside-out result, with a volume not above 1e-12, gives APIERR_NOTSUPPORTED.
GSErrCode SolidFromBody(const MorphBody& body, const double tranmat[12], Solid* solid) {
    solid->clear();
    if (body.polygons.empty() || !EdgesClosed(body))
        return APIERR_NOTSUPPORTED;
    std::vector<Point3> placed;
    for (const Point3& v : body.vertices)
        placed.push_back(PlacePoint(tranmat, v));
    for (const BodyPolygon& polygon : body.polygons) {
        SolidFace face;
        if (GSErrCode err = FaceFromPolygon(body, polygon, placed, tranmat, &face); err != NoError)
            return err;
        solid->push_back(face);
    }
    return Volume(*solid) > 1e-12 ? NoError : APIERR_NOTSUPPORTED;
}

// Convex when every vertex of every face lies on or behind every face plane, within
// kPlaneTolerance.
bool IsConvex(const Solid& solid) {
    for (const Plane& pl : PlanesOf(solid))
        for (const SolidFace& face : solid)
            for (const Loop3& loop : face.contours)
                for (const Point3& p : loop)
                    if (Dot(pl.n, p) - pl.d > kPlaneTolerance)
                        return false;
    return true;
}

// Target faces kept outside the operator come first in the result, then the caps, each operator
// face paired with its own plane by index.
Solid SubtractConvex(const Solid& target, const Solid& convexOperator) {
    const std::vector<Plane> planes = PlanesOf(convexOperator);
    Solid result;
    for (const SolidFace& face : target)
        OutsidePart(face, planes, &result);
    for (std::size_t i = 0; i < convexOperator.size(); ++i)
        InsidePart(convexOperator[i], planes[i], target, &result);
    return result;
}

MorphBody BodyFromSolid(const Solid& solid) {
    VertexPool pool;
    std::vector<std::pair<const SolidFace*, std::vector<std::vector<Int32>>>> faces;
    for (const SolidFace& face : solid) {
        std::vector<std::vector<Int32>> loops;
        for (const Loop3& loop : face.contours) {
            // One pool serves all faces, so equal vertices of neighbouring faces get the same
            // index.
            std::vector<Int32> indices = PooledLoop(pool, loop);
            // A hole that collapses to fewer than three vertices is simply skipped.
            if (indices.size() >= 3)
                loops.push_back(indices);
            else if (loops.empty())
                break; // no outer contour left: the face is gone
        }
        if (!loops.empty())
            faces.emplace_back(&face, loops);
    }
    MorphBody body;
    // The pool holds every welded vertex, including those of faces dropped above.
    body.vertices = pool.points;
    std::map<std::pair<Int32, Int32>, Int32> edges;
    for (const auto& [face, loops] : faces) {
        BodyPolygon polygon;
        for (const auto& loop : loops) {
            // A 0 separates contours, as CheckPolygonEdges expects.
            if (!polygon.edges.empty())
                polygon.edges.push_back(0);
            const std::vector<Int32> split = SplitAtVertices(pool, loop);
            for (std::size_t i = 0; i < split.size(); ++i)
                polygon.edges.push_back(EdgeRef(body, edges, split[i], split[(i + 1) % split.size()]));
        }
        // This may append to body.normals, so normals are numbered in the order the faces first
        // need them.
        polygon.normal = FindOrAddNormal(body, face->normal);
        polygon.material = face->material;
        body.polygons.push_back(polygon);
    }
    return body;
}

} // namespace sim
