#include "sim/walls/WallBody.hpp"

#include "sim/bodies/ExactClip.hpp"
#include "sim/bodies/FaceAssembly.hpp"
#include "sim/walls/WallSection.hpp"

#include "api/APIErrors.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace sim {

namespace {

// Openings' edges closer than this to the wall's corners, base or top, or to each other, meet them.
constexpr double kCutTolerance = kClipStep;

// ---- sets of intervals on a line

using Interval = std::pair<double, double>;
using Intervals = std::vector<Interval>; // sorted, apart from each other, none empty

Intervals Merged(Intervals v) {
    std::sort(v.begin(), v.end());
    Intervals out;
    for (const Interval& i : v) {
        if (!(i.first < i.second))
            continue;
        if (!out.empty() && i.first <= out.back().second)
            out.back().second = std::max(out.back().second, i.second);
        else
            out.push_back(i);
    }
    return out;
}

Intervals Minus(const Intervals& a, const Intervals& b) {
    Intervals out;
    std::size_t k = 0;
    for (Interval piece : a) {
        while (k < b.size() && b[k].second <= piece.first)
            ++k;
        for (std::size_t j = k; j < b.size() && b[j].first < piece.second; ++j) {
            if (b[j].first > piece.first)
                out.emplace_back(piece.first, b[j].first);
            piece.first = std::max(piece.first, b[j].second);
        }
        if (piece.first < piece.second)
            out.push_back(piece);
    }
    return out;
}

// Values within kCutTolerance of one already known become that one.
class Snapper {
public:
    void Know(double v) { known.insert(v); }
    double operator()(double v) {
        auto it = known.lower_bound(v - kCutTolerance);
        double best = v;
        double distance = kCutTolerance;
        for (; it != known.end() && *it <= v + kCutTolerance; ++it) {
            if (std::fabs(*it - v) <= distance) {
                distance = std::fabs(*it - v);
                best = *it;
            }
        }
        known.insert(best);
        return best;
    }

private:
    std::set<double> known;
};

// An opening's cut in wall coordinates: t from t0 to t1, height above the base from z0 to z1.
struct CutRect {
    double t0;
    double t1;
    double z0;
    double z1;
};

double Cot(double angle) {
    return std::cos(angle) / std::sin(angle);
}

// ---- the builder

class Builder {
public:
    Builder(const WallAxis& axis, const WallFrame& frame, double base, double height)
        : axis(axis), frame(frame), base(base), height(height) {}

    GSErrCode Build(const LocalRing& ring, std::optional<SlantedSection> slant,
                    const std::vector<OpeningCut>& openings, Mesh3D* mesh);

private:
    GSErrCode MakeCuts(const std::vector<OpeningCut>& openings);
    GSErrCode CheckCutsReach() const;
    bool Overlaps(const CutRect& c, double a, double b) const { return c.t0 < b && c.t1 > a; }
    std::vector<Ring2> CutsOver(double a, double b) const;

    double SideLine(bool atHi, double z) const;
    const LocalRing& SectionAt(double z);
    API_Coord3D Point(double t, double s, double z) const;
    Int32 Vertex(double t, double s, double z) { return faces.Vertex(Point(t, s, z)); }
    API_Coord3D PlanOutward(const LocalPoint& p, const LocalPoint& q) const;

    template <typename Place>
    void CutFace(const Ring2& face, double a, double b, const Place& place, const API_Coord3D& outward,
                 bool exact);
    void SideFaces();
    void EndFaces();
    void CrossFaces();
    void CrossFacesAt(double c);
    void CrossQuads(double c, const Intervals& zs, double sign, std::optional<Interval> slice);
    void CrossStep(double c, const Interval& slice, const Intervals& zs, const Interval& otherSlice,
                   const Intervals& otherZs, double sign);
    void FlatFaces();
    void FlatFace(double z, const Interval& span, double sign);
    Intervals MaterialAlong(double z, bool above) const;
    Intervals MaterialUp(double t, bool right) const;

    const WallAxis& axis;
    const WallFrame& frame;
    double base;
    double height;
    std::optional<SlantedSection> slant;
    LocalRing bottom; // the footprint at the base
    LocalRing top;    // and at the top
    std::map<double, LocalRing> sections;
    double tMin = 0.0;
    double tMax = 0.0;
    std::vector<CutRect> cuts;
    FaceAssembly faces;
    bool failed = false; // a point that has no place in the body, or a section that is no footprint
};

GSErrCode Builder::Build(const LocalRing& ring, std::optional<SlantedSection> slanted,
                         const std::vector<OpeningCut>& openings, Mesh3D* mesh) {
    slant = slanted;
    bottom = ring;
    top = ring;
    if (slant && !slant->At(height, &top))
        return APIERR_NOTSUPPORTED;
    tMin = std::min(bottom.TMin(), top.TMin());
    tMax = std::max(bottom.TMax(), top.TMax());
    if (GSErrCode err = MakeCuts(openings); err != NoError)
        return err;
    if (GSErrCode err = CheckCutsReach(); err != NoError)
        return err;
    if (axis.Curved()) {
        std::vector<double> breaks;
        for (const CutRect& c : cuts)
            breaks.insert(breaks.end(), {c.t0, c.t1});
        InsertSideBreaks(&bottom, breaks);
        top = bottom;
    }
    SideFaces();
    EndFaces();
    CrossFaces();
    FlatFaces();
    if (failed)
        return APIERR_NOTSUPPORTED;
    if (faces.Empty())
        return APIERR_NO3D;
    Mesh3D built;
    if (GSErrCode err = faces.Finish(&built); err != NoError)
        return err;
    *mesh = std::move(built);
    return NoError;
}

// The openings' rectangles, cut to the wall, with edges that nearly meet the wall's corners, base and
// top, or each other, put onto them.
GSErrCode Builder::MakeCuts(const std::vector<OpeningCut>& openings) {
    Snapper ts, zs;
    for (const LocalRing* r : {&bottom, &top})
        for (const LocalPoint& p : r->points)
            ts.Know(p.t);
    zs.Know(0.0);
    zs.Know(height);
    for (const OpeningCut& o : openings) {
        if (!std::isfinite(o.at) || !std::isfinite(o.width) || !std::isfinite(o.sill) ||
            !std::isfinite(o.height))
            return APIERR_NOTSUPPORTED;
        if (!(o.width > 0.0) || !(o.height > 0.0))
            return APIERR_NOTSUPPORTED;
        const double t1 = o.at + o.width;
        const double z1 = o.sill + o.height;
        if (t1 <= tMin + kCutTolerance || o.at >= tMax - kCutTolerance || z1 <= kCutTolerance ||
            o.sill >= height - kCutTolerance)
            continue; // wholly beyond the wall: it cuts nothing
        CutRect c{ts(std::max(o.at, tMin)), ts(std::min(t1, tMax)), zs(std::max(o.sill, 0.0)),
                  zs(std::min(z1, height))};
        if (c.t0 < c.t1 && c.z0 < c.z1)
            cuts.push_back(c);
    }
    return NoError;
}

// A slanted wall takes openings only where its section is the whole width between its sides; a curved
// one only away from end cuts that do not run straight across it.
GSErrCode Builder::CheckCutsReach() const {
    if (slant) {
        double first = tMin, last = tMax;
        for (const LocalRing* r : {&bottom, &top}) {
            for (std::size_t i = 0; i < r->Size(); ++i) {
                const PlanEdge before = r->kinds[r->Prev(i)], after = r->kinds[i];
                if (before == PlanEdge::Begin || after == PlanEdge::Begin)
                    first = std::max(first, r->points[i].t);
                if (before == PlanEdge::End || after == PlanEdge::End)
                    last = std::min(last, r->points[i].t);
            }
        }
        for (const CutRect& c : cuts)
            if (!(c.t0 > first && c.t1 < last))
                return APIERR_NOTSUPPORTED;
    }
    if (axis.Curved()) {
        for (std::size_t e = 0; e < bottom.Size(); ++e) {
            const LocalPoint& p = bottom.From(e);
            const LocalPoint& q = bottom.To(e);
            const bool end = bottom.kinds[e] == PlanEdge::End || bottom.kinds[e] == PlanEdge::Begin;
            if (!end || p.t == q.t)
                continue;
            for (const CutRect& c : cuts)
                if (Overlaps(c, std::min(p.t, q.t), std::max(p.t, q.t)))
                    return APIERR_NOTSUPPORTED;
        }
    }
    return NoError;
}

std::vector<Ring2> Builder::CutsOver(double a, double b) const {
    std::vector<Ring2> rings;
    for (const CutRect& c : cuts)
        if (Overlaps(c, a, b))
            rings.push_back({{c.t0, c.z0}, {c.t1, c.z0}, {c.t1, c.z1}, {c.t0, c.z1}});
    return rings;
}

double Builder::SideLine(bool atHi, double z) const {
    if (slant)
        return slant->SideS(atHi, z);
    return atHi ? frame.hi : frame.lo;
}

const LocalRing& Builder::SectionAt(double z) {
    if (!slant || z == 0.0)
        return bottom;
    if (z == height)
        return top;
    auto found = sections.find(z);
    if (found == sections.end()) {
        LocalRing section;
        if (!slant->At(z, &section)) {
            failed = true;
            section = bottom;
        }
        found = sections.emplace(z, std::move(section)).first;
    }
    return found->second;
}

API_Coord3D Builder::Point(double t, double s, double z) const {
    const API_Coord p = axis.At(t, s);
    return {p.x, p.y, base + z};
}

// Facing to the right of the edge: out of a counter-clockwise footprint.
API_Coord3D Builder::PlanOutward(const LocalPoint& p, const LocalPoint& q) const {
    const API_Coord a = axis.At(p.t, p.s);
    const API_Coord b = axis.At(q.t, q.s);
    return {b.y - a.y, a.x - b.x, 0.0};
}

// A face given in (t, height) over the wall's stretch from a to b, less the openings over that stretch.
// With `exact`, `outward` is the face's unit normal.
template <typename Place>
void Builder::CutFace(const Ring2& face, double a, double b, const Place& place, const API_Coord3D& outward,
                      bool exact) {
    const std::vector<Ring2> over = CutsOver(a, b);
    std::vector<Region2> regions;
    if (over.empty())
        regions.push_back(Region2{{face}});
    else if (!Difference({face}, over, &regions))
        failed = true;
    for (const Region2& region : regions) {
        std::vector<std::vector<Int32>> rings;
        for (const Ring2& ring : region.rings) {
            rings.emplace_back();
            for (const Point2& p : ring)
                rings.back().push_back(faces.Vertex(place(p.x, p.y)));
        }
        faces.AddFace(std::move(rings), outward, exact);
    }
}

// Each side edge of the footprint gives a face from the base to the top; a slanted side leans.
void Builder::SideFaces() {
    for (std::size_t e = 0; e < bottom.Size(); ++e) {
        const PlanEdge kind = bottom.kinds[e];
        if (kind != PlanEdge::Lo && kind != PlanEdge::Hi)
            continue;
        const LocalPoint& p0 = bottom.From(e);
        const LocalPoint& q0 = bottom.To(e);
        const LocalPoint& p1 = top.From(e);
        const LocalPoint& q1 = top.To(e);
        const Ring2 face{{p0.t, 0.0}, {q0.t, 0.0}, {q1.t, height}, {p1.t, height}};
        const bool atHi = kind == PlanEdge::Hi;
        auto place = [&](double t, double z) {
            if (axis.Curved()) {
                bool offArc = false;
                const double s = EdgeS(bottom, e, t, &offArc);
                failed = failed || offArc;
                return Point(t, s, z);
            }
            return Point(t, SideLine(atHi, z), z);
        };
        const double a = std::min({p0.t, q0.t, p1.t, q1.t});
        const double b = std::max({p0.t, q0.t, p1.t, q1.t});
        // The sides of a straight wall that does not lean face exactly away from its reference line.
        const bool exact = !axis.Curved() && !slant;
        const double sign = atHi ? 1.0 : -1.0;
        const API_Coord3D outward =
            exact ? API_Coord3D{frame.n.x * sign, frame.n.y * sign, 0.0} : PlanOutward(p0, q0);
        CutFace(face, a, b, place, outward, exact);
    }
}

// Each cut across an end gives a vertical face; those square to the wall (in a wall that does not lean)
// are made with the reveals in their plane.
void Builder::EndFaces() {
    for (std::size_t e = 0; e < bottom.Size(); ++e) {
        const PlanEdge kind = bottom.kinds[e];
        if (kind != PlanEdge::End && kind != PlanEdge::Begin)
            continue;
        const LocalPoint& p0 = bottom.From(e);
        const LocalPoint& q0 = bottom.To(e);
        const LocalPoint& p1 = top.From(e);
        const LocalPoint& q1 = top.To(e);
        if (!slant && p0.t == q0.t)
            continue;
        const double a = std::min({p0.t, q0.t, p1.t, q1.t});
        const double b = std::max({p0.t, q0.t, p1.t, q1.t});
        const API_Coord3D outward = PlanOutward(p0, q0);
        if (CutsOver(a, b).empty()) {
            faces.AddFace({{Vertex(p0.t, p0.s, 0.0), Vertex(q0.t, q0.s, 0.0), Vertex(q1.t, q1.s, height),
                            Vertex(p1.t, p1.s, height)}},
                          outward);
            continue;
        }
        // Openings reach only into the ends of walls that neither lean nor curve (checked before).
        const Ring2 face{{a, 0.0}, {b, 0.0}, {b, height}, {a, height}};
        auto place = [&](double t, double z) {
            bool offArc = false;
            const double s = EdgeS(bottom, e, t, &offArc);
            failed = failed || offArc;
            return Point(t, s, z);
        };
        CutFace(face, a, b, place, outward, false);
    }
}

// The stretches along the wall that have material just below (above = false) or just above height z.
Intervals Builder::MaterialAlong(double z, bool above) const {
    if ((!above && z <= 0.0) || (above && z >= height))
        return {};
    Intervals blocked;
    for (const CutRect& c : cuts)
        if (above ? (c.z0 <= z && z < c.z1) : (c.z0 < z && z <= c.z1))
            blocked.emplace_back(c.t0, c.t1);
    return Minus({{tMin, tMax}}, Merged(blocked));
}

// The heights at which the wall has material just right (t slightly above) or just left of t.
Intervals Builder::MaterialUp(double t, bool right) const {
    Intervals blocked;
    for (const CutRect& c : cuts)
        if (right ? (c.t0 <= t && t < c.t1) : (c.t0 < t && t <= c.t1))
            blocked.emplace_back(c.z0, c.z1);
    return Minus({{0.0, height}}, Merged(blocked));
}

// Faces in the planes across the wall: reveals at the openings' edges, and square end cuts.
void Builder::CrossFaces() {
    std::vector<double> at;
    if (!slant)
        for (std::size_t e = 0; e < bottom.Size(); ++e)
            if (bottom.kinds[e] != PlanEdge::Lo && bottom.kinds[e] != PlanEdge::Hi && bottom.Perpendicular(e))
                at.push_back(bottom.From(e).t);
    for (const CutRect& c : cuts)
        at.insert(at.end(), {c.t0, c.t1});
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    for (double c : at)
        CrossFacesAt(c);
}

// Where the material just left of the plane and just right of it differ, the plane has a face, facing
// the side without material.
void Builder::CrossFacesAt(double c) {
    const Intervals left = MaterialUp(c, false);
    const Intervals right = MaterialUp(c, true);
    if (slant) {
        // A slanted wall has openings only where its section is the whole width between its sides.
        CrossQuads(c, Minus(left, right), 1.0, std::nullopt);
        CrossQuads(c, Minus(right, left), -1.0, std::nullopt);
        return;
    }
    bool offArc = false;
    const auto sl = Slice(bottom, c, false, &offArc);
    const auto sr = Slice(bottom, c, true, &offArc);
    failed = failed || offArc;
    if (sl && sr && *sl == *sr) {
        CrossQuads(c, Minus(left, right), 1.0, sl);
        CrossQuads(c, Minus(right, left), -1.0, sl);
    } else if (sl && !sr) {
        CrossQuads(c, left, 1.0, sl);
    } else if (sr && !sl) {
        CrossQuads(c, right, -1.0, sr);
    } else if (sl && sr) {
        CrossStep(c, *sl, left, *sr, right, 1.0);
        CrossStep(c, *sr, right, *sl, left, -1.0);
    }
}

std::vector<Ring2> Rectangles(const Interval& s, const Intervals& zs) {
    std::vector<Ring2> out;
    for (const Interval& z : zs)
        out.push_back({{s.first, z.first}, {s.second, z.first}, {s.second, z.second}, {s.first, z.second}});
    return out;
}

// Where the footprint steps at c: the material on one side of the plane, (s, height) rectangles, less
// the material on the other side, facing the other side.
void Builder::CrossStep(double c, const Interval& slice, const Intervals& zs, const Interval& otherSlice,
                        const Intervals& otherZs, double sign) {
    std::vector<Region2> regions;
    if (!Difference(Rectangles(slice, zs), Rectangles(otherSlice, otherZs), &regions))
        failed = true;
    const API_Coord along = axis.Along(c);
    for (const Region2& region : regions) {
        std::vector<std::vector<Int32>> rings;
        for (const Ring2& ring : region.rings) {
            rings.emplace_back();
            for (const Point2& p : ring)
                rings.back().push_back(Vertex(c, p.x, p.y));
        }
        faces.AddFace(std::move(rings), {along.x * sign, along.y * sign, 0.0}, !axis.Curved());
    }
}

// One rectangle (or, in a slanted wall, trapezoid) across the wall at c per height interval.
void Builder::CrossQuads(double c, const Intervals& zs, double sign, std::optional<Interval> slice) {
    const API_Coord along = axis.Along(c);
    auto lowS = [&](double z) { return slice ? slice->first : SideLine(false, z); };
    auto highS = [&](double z) { return slice ? slice->second : SideLine(true, z); };
    for (const Interval& z : zs) {
        faces.AddFace({{Vertex(c, lowS(z.first), z.first), Vertex(c, highS(z.first), z.first),
                        Vertex(c, highS(z.second), z.second), Vertex(c, lowS(z.second), z.second)}},
                      {along.x * sign, along.y * sign, 0.0}, !axis.Curved());
    }
}

// Faces in horizontal planes: the base and the top, the openings' sills and heads.
void Builder::FlatFaces() {
    std::vector<double> at{0.0, height};
    for (const CutRect& c : cuts)
        at.insert(at.end(), {c.z0, c.z1});
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    for (double z : at) {
        const Intervals below = MaterialAlong(z, false);
        const Intervals above = MaterialAlong(z, true);
        for (const Interval& span : Minus(below, above))
            FlatFace(z, span, 1.0);
        for (const Interval& span : Minus(above, below))
            FlatFace(z, span, -1.0);
    }
}

void Builder::FlatFace(double z, const Interval& span, double sign) {
    bool offArc = false;
    const std::vector<LocalPoint> ring = ClipToSlab(SectionAt(z), span.first, span.second, &offArc);
    failed = failed || offArc;
    if (ring.empty())
        return;
    std::vector<Int32> vertices;
    for (const LocalPoint& p : ring)
        vertices.push_back(Vertex(p.t, p.s, z));
    faces.AddFace({vertices}, {0.0, 0.0, sign}, true);
}

bool FiniteWall(const API_WallType& w, double base) {
    return std::isfinite(base) && std::isfinite(w.height) && std::isfinite(w.thickness) &&
           std::isfinite(w.offset) && std::isfinite(w.slantAlpha) && std::isfinite(w.slantBeta) &&
           std::isfinite(w.angle) && std::isfinite(w.begC.x) && std::isfinite(w.begC.y) &&
           std::isfinite(w.endC.x) && std::isfinite(w.endC.y);
}

} // namespace

GSErrCode BuildWallBody(const API_WallType& wall, const WallPlan& plan, double base,
                        const std::vector<OpeningCut>& openings, Mesh3D* mesh) {
    if (!FiniteWall(wall, base))
        return APIERR_NOTSUPPORTED;
    const WallFrame frame = MakeFrame(wall);
    if (!(wall.thickness > 0.0) || !(wall.height > 0.0) || !(frame.length > 0.0))
        return APIERR_NO3D;
    WallAxis axis;
    if (!WallAxis::Make(wall, &axis))
        return APIERR_NOTSUPPORTED;
    std::optional<SlantedSection> slant;
    LocalRing ring;
    if (GSErrCode err = LocalRingOf(axis, frame, plan, &ring); err != NoError)
        return err;
    if (IsSlanted(wall)) {
        if (axis.Curved() || !(wall.slantAlpha > 0.0 && wall.slantAlpha < M_PI && wall.slantBeta > 0.0 &&
                               wall.slantBeta < M_PI))
            return APIERR_NOTSUPPORTED;
        // Side 1 leans by its angle alpha, side 0 by beta.
        const double cotLo = Cot(frame.sideOneIsHi ? wall.slantBeta : wall.slantAlpha);
        const double cotHi = Cot(frame.sideOneIsHi ? wall.slantAlpha : wall.slantBeta);
        slant.emplace(ring, frame.lo, frame.hi, cotLo, cotHi);
    }
    Builder builder(axis, frame, base, wall.height);
    return builder.Build(ring, slant, openings, mesh);
}

} // namespace sim
