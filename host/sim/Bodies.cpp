/*
 * Turns a project element into closed 3D meshes and appends them to `bodies`. BuildBodies picks a
 * builder by the element's type ID and passes morphs on to MorphBodies. Straight walls go through
 * StraightWall, which checks the opening cuts and then emits both sides, both ends, the base and
 * top caps, and the faces inside each opening. It shares vertices through a cache keyed by
 * position along the wall, side and height. Curved walls, slabs and columns are plan rings
 * extruded by BuildPrism. Each builder fills a local mesh and appends it only when nothing failed.
 */
#include "Bodies.hpp"
#include "MorphBody.hpp"

#include "WallGeometry.hpp"

#include "api/APIErrors.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace sim {

namespace {

// Openings closer than this to a face's edge, or to each other, are taken to touch it.
constexpr double kCutTolerance = 1e-6;
// The top of a slanted wall must keep at least this width.
constexpr double kMinimumWidth = 1e-6;

// Gives a vertical normal: up for sign 1 and down for sign -1. Flat below turns a plan vector into
// a horizontal normal, flipped by a negative sign.
API_Coord3D Up(double sign) {
    return {0.0, 0.0, sign};
}
API_Coord3D Flat(const API_Coord& v, double sign) {
    return {v.x * sign, v.y * sign, 0.0};
}

// Where the footprint's two ends cross the side lines, as t along the reference line.
struct Footprint {
    // begLo and endLo lie on the lo side line, and begHi and endHi on the hi side. The two values
    // at an end differ when that end is not square to the reference line.
    double begLo = 0.0;
    double begHi = 0.0;
    double endLo = 0.0;
    double endHi = 0.0;
};

// An opening's cut through the wall: along the reference line from a to b, from zl up to zh.
struct Cut {
    // CheckCuts requires a < b and zl < zh. bottom and top start false and are set there.
    double a;
    double b;
    double zl;
    double zh;
    bool bottom; // reaches down to the wall's base
    bool top;    // reaches up to the wall's top
    bool Through() const { return bottom && top; }
};

// ---- straight walls

class StraightWall {
public:
    // cotLo and cotHi are the cotangents of the side slants, 0 for vertical sides. z0 and z1 are
    // the wall's base and top heights.
    StraightWall(const WallFrame& frame, const Footprint& footprint, double z0, double z1, double cotLo,
                 double cotHi)
        : f(frame), fp(footprint), z0(z0), z1(z1), cotLo(cotLo), cotHi(cotHi) {}

    // The cuts are copied in, then sorted and snapped by CheckCuts before any face is built.
    GSErrCode Build(std::vector<Cut> cuts, Mesh3D* out);

private:
    // A side's line at height z: a slanted side moves inward as it rises.
    double S(bool hi, double z) const { return hi ? f.hi - (z - z0) * cotHi : f.lo + (z - z0) * cotLo; }
    double BegT(bool hi) const { return hi ? fp.begHi : fp.begLo; }
    double EndT(bool hi) const { return hi ? fp.endHi : fp.endLo; }
    Int32 V(double t, bool hi, double z);
    GSErrCode CheckCuts();
    void SideFace(bool hi);
    void SidePolygon(bool hi, double left, double right, const std::vector<const Cut*>& inside);
    void EndFace(bool atEnd);
    void Cap(bool top);
    void Quad(double tLeftLo, double tLeftHi, double tRightLo, double tRightHi, double z, double sign);
    void Reveals(const Cut& c);

    WallFrame f;
    Footprint fp;
    double z0;
    double z1;
    double cotLo;
    double cotHi;
    std::vector<Cut> cuts;
    Mesh3D* mesh = nullptr;
    // Cache behind V: an equal (t, side, z) triple maps to one vertex index, so neighbouring faces
    // share vertices. Keys compare exact doubles, so values computed differently never meet.
    std::map<std::tuple<double, bool, double>, Int32> vertexAt;
};

Int32 StraightWall::V(double t, bool hi, double z) {
    const auto key = std::make_tuple(t, hi, z);
    auto it = vertexAt.find(key);
    if (it != vertexAt.end())
        return it->second;
    // The side offset is taken at height z, so vertices on a slanted side move inward as they
    // rise.
    const API_Coord p = f.At(t, S(hi, z));
    const Int32 index = mesh->AddVertex({p.x, p.y, z});
    vertexAt.emplace(key, index);
    return index;
}

GSErrCode StraightWall::CheckCuts() {
    // Openings must fall in the span where both sides are full length: after the later of the two
    // begin t values and before the earlier end t, with kCutTolerance to spare.
    const double first = std::max(fp.begLo, fp.begHi);
    const double last = std::min(fp.endLo, fp.endHi);
    // Sorting by start lets the overlap test compare each cut only with its predecessor. SideFace
    // and Cap rely on this left-to-right order.
    std::sort(cuts.begin(), cuts.end(), [](const Cut& x, const Cut& y) { return x.a < y.a; });
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        Cut& c = cuts[i];
        // Also rejects empty or inverted cuts and cuts that stick out past the base or top by more
        // than the tolerance. NaN values fail the `<` tests and are rejected too.
        if (!(c.a < c.b) || !(c.zl < c.zh) || c.a <= first + kCutTolerance || c.b >= last - kCutTolerance ||
            c.zl < z0 - kCutTolerance || c.zh > z1 + kCutTolerance)
            return APIERR_NOTSUPPORTED; // an opening that breaks through the wall's end
        // Touching within tolerance counts as overlap; e.g. a cut starting at 2.0 right after one
        // ending at 2.0 is refused.
        if (i > 0 && c.a <= cuts[i - 1].b + kCutTolerance)
            return APIERR_NOTSUPPORTED; // openings side by side or above one another
        // Snapping to exactly z0 or z1 makes the cut's corners hit the same cache keys as the base
        // and top corners.
        c.bottom = c.zl <= z0 + kCutTolerance;
        c.top = c.zh >= z1 - kCutTolerance;
        if (c.bottom)
            c.zl = z0;
        if (c.top)
            c.zh = z1;
    }
    return NoError;
}

GSErrCode StraightWall::Build(std::vector<Cut> wallCuts, Mesh3D* out) {
    // The top width is hi - lo minus the rise times both cotangents. E.g. a wall 0.3 wide and 3
    // high with both cotangents 0.05 has 0.3 - 0.15 - 0.15 = 0 left and is refused.
    if (S(true, z1) - S(false, z1) < kMinimumWidth)
        return APIERR_NOTSUPPORTED; // its slants meet below the top
    cuts = std::move(wallCuts);
    if (GSErrCode err = CheckCuts(); err != NoError)
        return err;
    // mesh is set only after every check has passed, so a refused wall adds nothing to `out`.
    mesh = out;
    SideFace(false);
    SideFace(true);
    EndFace(false);
    EndFace(true);
    Cap(false);
    Cap(true);
    for (const Cut& c : cuts)
        Reveals(c);
    return NoError;
}

// Openings from the base to the top split a side into separate polygons.
void StraightWall::SideFace(bool hi) {
    // Cuts that do not reach both base and top are collected for the current piece. A through cut
    // closes the piece at its start a and begins the next piece at its end b.
    std::vector<const Cut*> inside;
    double left = BegT(hi);
    for (const Cut& c : cuts) {
        if (c.Through()) {
            SidePolygon(hi, left, c.a, inside);
            inside.clear();
            left = c.b;
        } else {
            inside.push_back(&c);
        }
    }
    SidePolygon(hi, left, EndT(hi), inside);
}

// The outer contour runs along the base (around the openings that reach it), up the right end, back
// along the top (around the openings that reach it) and down the left end; the other openings are holes.
void StraightWall::SidePolygon(bool hi, double left, double right, const std::vector<const Cut*>& inside) {
    std::vector<std::vector<Int32>> rings(1);
    std::vector<Int32>& outer = rings.front();
    // A cut reaching the base becomes a notch: the contour leaves the base at a, climbs to zh,
    // runs across to b and drops back to the base.
    outer.push_back(V(left, hi, z0));
    for (const Cut* c : inside)
        if (c->bottom)
            outer.insert(outer.end(),
                         {V(c->a, hi, z0), V(c->a, hi, c->zh), V(c->b, hi, c->zh), V(c->b, hi, z0)});
    outer.push_back(V(right, hi, z0));
    outer.push_back(V(right, hi, z1));
    // The cuts are walked in reverse so the top edge runs from right to left, keeping the contour
    // in one direction.
    for (auto it = inside.rbegin(); it != inside.rend(); ++it)
        if ((*it)->top)
            outer.insert(outer.end(), {V((*it)->b, hi, z1), V((*it)->b, hi, (*it)->zl),
                                       V((*it)->a, hi, (*it)->zl), V((*it)->a, hi, z1)});
    outer.push_back(V(left, hi, z1));
    // Openings touching neither base nor top become holes after the outline in rings.
    for (const Cut* c : inside)
        if (!c->bottom && !c->top)
            rings.push_back({V(c->a, hi, c->zl), V(c->b, hi, c->zl), V(c->b, hi, c->zh), V(c->a, hi, c->zh)});
    // The hi side faces along the frame's n, and the lo side faces against it.
    mesh->AddPolygon(std::move(rings), Flat(f.n, hi ? 1.0 : -1.0));
}

void StraightWall::EndFace(bool atEnd) {
    // Each end face joins the lo and hi points of that end, which may sit at different t.
    const double tLo = atEnd ? fp.endLo : fp.begLo;
    const double tHi = atEnd ? fp.endHi : fp.begHi;
    mesh->AddPolygon({{V(tLo, false, z0), V(tHi, true, z0), V(tHi, true, z1), V(tLo, false, z1)}},
                     Flat(f.u, atEnd ? 1.0 : -1.0));
}

void StraightWall::Quad(double tLeftLo, double tLeftHi, double tRightLo, double tRightHi, double z,
                        double sign) {
    // Builds a horizontal quad at height z, lo side first; sign picks an upward or downward
    // normal.
    mesh->AddPolygon(
        {{V(tLeftLo, false, z), V(tRightLo, false, z), V(tRightHi, true, z), V(tLeftHi, true, z)}}, Up(sign));
}

// Openings that reach the base (or the top) split it into pieces.
void StraightWall::Cap(bool top) {
    // Closes a piece at each cut reaching this cap. E.g. one opening from 2 to 3 that goes through
    // the whole height leaves the top as two quads: from the begin to 2, and from 3 to the end.
    const double z = top ? z1 : z0;
    const double sign = top ? 1.0 : -1.0;
    double leftLo = fp.begLo;
    double leftHi = fp.begHi;
    for (const Cut& c : cuts) {
        if (top ? c.top : c.bottom) {
            Quad(leftLo, leftHi, c.a, c.a, z, sign);
            leftLo = leftHi = c.b;
        }
    }
    Quad(leftLo, leftHi, fp.endLo, fp.endHi, z, sign);
}

// The faces inside an opening face into it, away from the wall's material.
void StraightWall::Reveals(const Cut& c) {
    // The jambs at a and b get normals along +u and -u, pointing into the opening. On slanted
    // sides their corners follow the slant through V.
    mesh->AddPolygon({{V(c.a, false, c.zl), V(c.a, true, c.zl), V(c.a, true, c.zh), V(c.a, false, c.zh)}},
                     Flat(f.u, 1.0));
    mesh->AddPolygon({{V(c.b, false, c.zl), V(c.b, true, c.zl), V(c.b, true, c.zh), V(c.b, false, c.zh)}},
                     Flat(f.u, -1.0));
    // A sill facing up is added only when the opening stops above the base. A head facing down is
    // added only when it stops below the top.
    if (!c.bottom)
        Quad(c.a, c.a, c.b, c.b, c.zl, 1.0);
    if (!c.top)
        Quad(c.a, c.a, c.b, c.b, c.zh, -1.0);
}

// ---- prisms over plan polygons

double SignedArea(const std::vector<API_Coord>& ring) {
    // Uses the shoelace formula, which is positive for counter-clockwise rings. E.g. the unit
    // square (0,0),(1,0),(1,1),(0,1) gives 1.
    double area = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const API_Coord& a = ring[i];
        const API_Coord& b = ring[(i + 1) % ring.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2.0;
}

std::vector<API_Coord> WithoutRepeats(const std::vector<API_Coord>& ring) {
    // Drops points within kCutTolerance of the last kept point, then trims trailing points that
    // close the ring back onto its first point.
    std::vector<API_Coord> out;
    for (const API_Coord& p : ring)
        if (out.empty() || std::hypot(p.x - out.back().x, p.y - out.back().y) > kCutTolerance)
            out.push_back(p);
    while (out.size() > 1 &&
           std::hypot(out.front().x - out.back().x, out.front().y - out.back().y) <= kCutTolerance)
        out.pop_back();
    return out;
}

// The outer ring first, then the holes; any orientation. The outer ring must have an area.
GSErrCode BuildPrism(std::vector<std::vector<API_Coord>> rings, double zBottom, double zTop, Mesh3D* mesh) {
    for (std::size_t k = 0; k < rings.size(); ++k) {
        rings[k] = WithoutRepeats(rings[k]);
        // Material lies on the left of every ring: the outline counter-clockwise, the holes clockwise.
        if ((SignedArea(rings[k]) < 0.0) == (k == 0))
            std::reverse(rings[k].begin(), rings[k].end());
    }
    // An outline left with fewer than 3 points or with almost no area gives APIERR_NO3D before any
    // vertex is added.
    if (rings.front().size() < 3 || std::fabs(SignedArea(rings.front())) < kCutTolerance)
        return APIERR_NO3D;
    // Degenerate holes are dropped instead of refusing the element.
    rings.erase(std::remove_if(rings.begin() + 1, rings.end(),
                               [](const std::vector<API_Coord>& r) { return r.size() < 3; }),
                rings.end());
    std::vector<std::vector<Int32>> bottom, top;
    for (const auto& ring : rings) {
        std::vector<Int32> b, t;
        for (const API_Coord& p : ring) {
            // Each ring gets its own bottom and top vertices, with none shared between rings.
            b.push_back(mesh->AddVertex({p.x, p.y, zBottom}));
            t.push_back(mesh->AddVertex({p.x, p.y, zTop}));
        }
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const std::size_t j = (i + 1) % ring.size();
            // The right-hand perpendicular of edge i→j points away from the material. E.g. edge
            // (0,0)→(1,0) of a counter-clockwise outline gives (0,-1). Holes run clockwise, so
            // there it points into the hole.
            const API_Coord right{ring[j].y - ring[i].y, ring[i].x - ring[j].x};
            mesh->AddPolygon({{b[i], b[j], t[j], t[i]}}, Flat(right, 1.0));
        }
        bottom.push_back(b);
        top.push_back(t);
    }
    mesh->AddPolygon(bottom, Up(-1.0));
    mesh->AddPolygon(top, Up(1.0));
    return NoError;
}

// ---- walls

double Cot(double angle) {
    // Callers keep the angle strictly inside (0, π) so the sine is positive. π/2 gives about 0,
    // which is a vertical side.
    return std::cos(angle) / std::sin(angle);
}

std::vector<Cut> OpeningCuts(const std::vector<const Element*>& openings, double z0) {
    std::vector<Cut> cuts;
    for (const Element* e : openings) {
        const API_OpeningType& o = e->record.window;
        // lower is measured from the wall's base, so the cut spans objLoc to objLoc + width along
        // the reference line.
        const double zl = z0 + o.lower;
        cuts.push_back(Cut{o.objLoc, o.objLoc + o.width, zl, zl + o.height, false, false});
    }
    return cuts;
}

GSErrCode CurvedWallBody(const API_WallType& w, double z0, double z1, Mesh3D* mesh) {
    const WallFrame f = MakeFrame(w);
    // The lo side line followed by the reversed hi side line closes one outline around the curved
    // wall. BuildPrism then sets its orientation.
    std::vector<API_Coord> ring = CurvedSideLine(w, f.lo);
    const std::vector<API_Coord> hi = CurvedSideLine(w, f.hi);
    ring.insert(ring.end(), hi.rbegin(), hi.rend());
    return BuildPrism({ring}, z0, z1, mesh);
}

GSErrCode WallBodies(const Project& project, const WallLookup& walls, const Element& element,
                     const std::vector<const Element*>& openings, std::vector<Mesh3D>* bodies) {
    const API_WallType& w = element.record.wall;
    const WallInput* input = walls.Find(element.record.header.guid);
    const WallFrame f = MakeFrame(w);
    // Written as !(x > 0) so NaN is refused along with zero and negative values.
    if (input == nullptr || !(w.thickness > 0.0) || !(w.height > 0.0) || !(f.length > 0.0))
        return APIERR_NO3D;
    const double z0 = project.StoryLevel(w.head.floorInd) + w.bottomOffset;
    const double z1 = z0 + w.height;
    const std::vector<Cut> cuts = OpeningCuts(openings, z0);
    Mesh3D mesh;
    GSErrCode err = NoError;
    if (IsCurved(w)) {
        // A curved wall is built as a plain prism, which cannot carry slanted sides or openings.
        if (IsSlanted(w) || !cuts.empty())
            return APIERR_NOTSUPPORTED;
        err = CurvedWallBody(w, z0, z1, &mesh);
    } else {
        // An angle of 0 or π, or one outside that range, would give an infinite cotangent or one
        // with the wrong sign.
        if (!(w.slantAlpha > 0.0 && w.slantAlpha < M_PI && w.slantBeta > 0.0 && w.slantBeta < M_PI))
            return APIERR_NOTSUPPORTED;
        // Side 1 leans by its angle alpha, side 0 by beta.
        const double cotLo = Cot(f.sideOneIsHi ? w.slantBeta : w.slantAlpha);
        const double cotHi = Cot(f.sideOneIsHi ? w.slantAlpha : w.slantBeta);
        const WallPlan plan = CleanedPlan(walls, *input);
        if (plan.status != NoError)
            return plan.status;
        // Only a four-corner plan fits a Footprint; its ring is read as begin-lo, end-lo, end-hi,
        // begin-hi.
        if (plan.ring.size() != 4)
            return APIERR_NOTSUPPORTED;
        // Ends that stay where they were drawn keep their exact t.
        auto t = [&](const API_Coord& p) {
            const double v = f.T(p);
            return std::fabs(v) < 1e-9 ? 0.0 : std::fabs(v - f.length) < 1e-9 ? f.length : v;
        };
        const Footprint fp{t(plan.ring[0]), t(plan.ring[3]), t(plan.ring[1]), t(plan.ring[2])};
        // A wall that is not slanted gets zero cotangents, so its sides stay vertical whatever its
        // angles hold.
        StraightWall builder(f, fp, z0, z1, IsSlanted(w) ? cotLo : 0.0, IsSlanted(w) ? cotHi : 0.0);
        err = builder.Build(cuts, &mesh);
    }
    // The mesh is appended only on success, so `bodies` never receives a partial body.
    if (err == NoError)
        bodies->push_back(std::move(mesh));
    return err;
}

// ---- slabs and columns

// A slab contour as its memo numbers it: `first` is the memo index of its first point.
GSErrCode SegmentedRing(const std::vector<API_Coord>& points, Int32 first,
                        const std::vector<API_PolyArc>& arcs, std::vector<API_Coord>* ring) {
    // Point i has memo index first + i. The closing edge from the last point back to points[0]
    // must therefore end at first + n.
    const Int32 n = static_cast<Int32>(points.size());
    for (Int32 i = 0; i < n; ++i) {
        const API_Coord& p = points[static_cast<std::size_t>(i)];
        const API_Coord& q = points[static_cast<std::size_t>((i + 1) % n)];
        ring->push_back(p);
        // An arc on edge i adds segments - 1 interior points after p. q is pushed as the next
        // edge's start, so the arc's end is not duplicated.
        for (const API_PolyArc& arc : arcs) {
            if (arc.begIndex != first + i || arc.arcAngle == 0.0)
                continue;
            if (arc.endIndex != first + i + 1)
                return APIERR_NOTSUPPORTED; // an arc that skips points
            API_Coord centre{};
            double radius = 0.0;
            ArcCentre(p, q, arc.arcAngle, &centre, &radius);
            const int segments = ArcSegments(arc.arcAngle);
            const double start = std::atan2(p.y - centre.y, p.x - centre.x);
            for (int k = 1; k < segments; ++k) {
                const double phi = start + arc.arcAngle * k / segments;
                ring->push_back({centre.x + radius * std::cos(phi), centre.y + radius * std::sin(phi)});
            }
        }
    }
    return NoError;
}

GSErrCode SlabBodies(const Project& project, const Element& element, std::vector<Mesh3D>* bodies) {
    const API_SlabType& s = element.record.slab;
    if (!(s.thickness > 0.0))
        return APIERR_NO3D;
    const Polygon& polygon = element.polygon;
    std::vector<std::vector<API_Coord>> rings;
    // Memo numbering starts at 1. E.g. a 4-point outline uses indices 1 to 4, index 5 repeats its
    // first point, and the first hole starts at 6.
    Int32 first = 1;
    for (std::size_t k = 0; k <= polygon.holes.size(); ++k) {
        const std::vector<API_Coord>& points = k == 0 ? polygon.outline : polygon.holes[k - 1];
        std::vector<API_Coord> ring;
        if (GSErrCode err = SegmentedRing(points, first, polygon.arcs, &ring); err != NoError)
            return err;
        rings.push_back(ring);
        first += static_cast<Int32>(points.size()) + 1; // the memo repeats each contour's first point
    }
    // The slab's level gives its top face, and the body extends thickness downward from there.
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
    // Builds a square of side width centred on origoPos. E.g. width 0.4 at (1,1) spans 0.8 to 1.2
    // on both axes.
    const double h = c.width / 2.0;
    const API_Coord o = c.origoPos;
    const double z0 = project.StoryLevel(c.head.floorInd) + c.bottomOffset;
    Mesh3D mesh;
    BuildPrism({{{o.x - h, o.y - h}, {o.x + h, o.y - h}, {o.x + h, o.y + h}, {o.x - h, o.y + h}}}, z0,
               z0 + c.height, &mesh);
    bodies->push_back(std::move(mesh));
    return NoError;
}

} // namespace

GSErrCode BuildBodies(const Project& project, const WallLookup& walls, const Element& element,
                      const std::vector<const Element*>& openings, std::vector<Mesh3D>* bodies) {
    // Types without a builder give APIERR_NOTSUPPORTED and leave `bodies` unchanged.
    switch (element.record.header.typeID) {
    case API_WallID:
        return WallBodies(project, walls, element, openings, bodies);
    case API_SlabID:
        return SlabBodies(project, element, bodies);
    case API_ColumnID:
        return ColumnBodies(project, element, bodies);
    case API_MorphID:
        return MorphBodies(element, bodies);
    default:
        return APIERR_NOTSUPPORTED;
    }
}

} // namespace sim
