// Which walls a wall is connected to, found from the cleaned footprints of the walls near it.

#include "sim/walls/WallGeometry.hpp"
#include "sim/walls/WallPlanRing.hpp"

#include <algorithm>

namespace sim {

namespace {

using namespace plan;

// The walls that the full lookup answered near one wall, as a lookup of their own: a neighbour's
// footprint is cleaned up with these walls only, so that the connections depend on nothing else.
class NearbyLookup : public WallLookup {
public:
    explicit NearbyLookup(std::vector<const WallInput*> list) : walls(std::move(list)) {
        for (const WallInput* w : walls)
            bounds.push_back(DrawnBounds(w->wall));
    }
    const WallInput* Find(const API_Guid& guid) const override {
        for (const WallInput* w : walls)
            if (w->guid == guid)
                return w;
        return nullptr;
    }
    std::vector<const WallInput*> Near(Int16 story, const PlanBox& box) const override {
        std::vector<const WallInput*> out;
        for (std::size_t i = 0; i < walls.size(); ++i)
            if (walls[i]->wall.head.floorInd == story && bounds[i].Meets(box, kJoinTolerance))
                out.push_back(walls[i]);
        return out;
    }

private:
    std::vector<const WallInput*> walls;
    std::vector<PlanBox> bounds;
};

// A wall with its cleaned footprint; the drawn one where no cleaned footprint can be built.
struct Body {
    const WallInput* input;
    WallShape shape;
    std::vector<API_Coord> ring;
};

// A wall of a valid shape gets its cleaned footprint, or its drawn one where none can be built.
void PutRing(Body* b, WallPlan plan) {
    b->ring = plan.status == NoError ? std::move(plan.ring) : b->shape.DrawnRing();
}

Body BodyOf(const WallLookup& walls, const WallInput& w) {
    Body b{&w, WallShape(w.wall), {}};
    if (b.shape.Valid())
        PutRing(&b, BuildPlan(walls, w).plan);
    return b;
}

Body BodyWith(const WallInput& w, const WallPlan& plan) {
    Body b{&w, WallShape(w.wall), {}};
    if (b.shape.Valid())
        PutRing(&b, plan);
    return b;
}

bool IsEndOf(const API_WallType& w, const API_Coord& p) {
    return SamePoint(p, w.begC) || SamePoint(p, w.endC);
}

// Two straight walls along one direction: neither can butt into the other.
bool AlongEachOther(const Body& a, const Body& b) {
    return !a.shape.Curved() && !b.shape.Curved() &&
           std::fabs(Cross(a.shape.Frame().u, b.shape.Frame().u)) < kParallelTolerance;
}

// A wall that ends at the point or whose body the point touches.
bool JoinedAt(const Body& me, const Body& o, const API_Coord& p) {
    const bool touches = me.shape.Valid() && !o.ring.empty() && !AlongEachOther(me, o) &&
                         RingTouches(o.ring, p, kJoinTolerance);
    return IsEndOf(o.input->wall, p) || touches;
}

// The face (its side offset, lo or hi) that a wall reaches first, coming along `toward` to the point p.
double FaceReached(const WallShape& w, const API_Coord& p, const API_Coord& toward) {
    if (!w.Curved())
        return Dot(toward, w.Frame().n) > 0.0 ? w.Lo() : w.Hi();
    const bool outward = Dot(toward, Sub(p, w.Centre())) > 0.0;
    return w.IsInner(w.Lo()) == outward ? w.Lo() : w.Hi();
}

// A wall whose end touches this wall's body away from its ends: list 2 for side 1, list 3 for side 0.
void MarkButting(const Body& me, const Body& o, std::array<bool, 5>& in) {
    if (o.ring.empty() || AlongEachOther(me, o))
        return;
    const WallFrame& f = me.shape.Frame();
    for (bool atEnd : {false, true}) {
        const API_Coord q = o.shape.EndPoint(atEnd);
        if (IsEndOf(me.input->wall, q) || !RingTouches(me.ring, q, kJoinTolerance))
            continue;
        const double span = o.shape.Span();
        const API_Coord toward = atEnd ? o.shape.Tangent(span) : Scale(o.shape.Tangent(0.0), -1.0);
        const bool atHi = FaceReached(me.shape, q, toward) == f.hi;
        in[f.SideAt(atHi) == 1 ? 2 : 3] = true;
    }
}

// The lists of my connections that another wall near me is in.
std::array<bool, 5> ListsHolding(const Body& me, const Body& o) {
    std::array<bool, 5> in{};
    in[0] = JoinedAt(me, o, me.input->wall.begC);
    in[1] = JoinedAt(me, o, me.input->wall.endC);
    if (me.ring.empty())
        return in;
    MarkButting(me, o, in);
    in[4] =
        !in[0] && !in[1] && !in[2] && !in[3] && !o.ring.empty() && RingsMeet(me.ring, o.ring, kJoinTolerance);
    return in;
}

} // namespace

WallConnections ConnectionsOf(const WallLookup& walls, const WallInput& me) {
    std::vector<const WallInput*> near = walls.Near(me.wall.head.floorInd, DrawnBounds(me.wall));
    if (std::none_of(near.begin(), near.end(), [&](const WallInput* w) { return w->guid == me.guid; }))
        near.push_back(&me);
    const NearbyLookup nearby(near);
    const Body mine = BodyOf(nearby, me);
    std::vector<Body> others;
    for (const WallInput* w : near)
        if (w->guid != me.guid)
            others.push_back(BodyOf(nearby, *w));
    WallConnections c;
    for (const Body& o : others) {
        const std::array<bool, 5> in = ListsHolding(mine, o);
        for (std::size_t k = 0; k < in.size(); ++k)
            if (in[k])
                c.lists[k].push_back(o.input->guid);
    }
    return c;
}

std::array<bool, 5> ConnectionListsOf(const WallInput& me, const WallPlan& mine, const WallInput& other,
                                      const WallPlan& theirs) {
    return ListsHolding(BodyWith(me, mine), BodyWith(other, theirs));
}

} // namespace sim
