// Which walls change along with an element the user edited, created or deleted: the walls whose answers
// (cleaned-up footprint, outline, relation lists) differ between the project before and after the action,
// and the wall that holds an edited window or door.
//
// Only the acted-on wall's neighbours can change with it: everything a wall answers is made from the
// walls whose drawn bounds meet its own, so the candidates are the walls near the acted-on wall's bounds
// before and after the action. Their footprints now come from the model cache; their answers before are
// made through a lookup that answers the acted-on wall as it was, with every field it had (or not at all),
// and only where the acted-on wall takes part in them (EditedWalls): in a crowd of walls most of a wall's
// neighbours are not.
//
// An edited wall tells every neighbour whose answers it changes. A created wall, like a deleted one
// (LeaveAndFindChanged), tells only the walls whose footprint it changes: a wall that a new wall merely
// butts into or touches keeps its footprint and its body, and the add-on hears of the new wall itself.
//
// A neighbour's 3D body is made from its own record, its openings, its story's level and its cleaned
// footprint, so it changes exactly when that footprint does. A wall's height, base offset and slant take
// no part in any footprint (walls join by their footprints at the base, whatever their heights), so
// changing them changes no neighbour's answers and notifies no neighbour.
#include "sim/cache/WallChanges.hpp"

#include "sim/cache/ModelCache.hpp"
#include "sim/walls/WallPlanRing.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace sim {

namespace {

// The project's walls with one of them as it was before an edit, or left out (before is null).
class EarlierLookup : public WallLookup {
public:
    EarlierLookup(const WallLookup& now, const API_Guid& guid, const WallInput* before)
        : now(now), guid(guid), before(before) {}
    const WallInput* Find(const API_Guid& g) const override { return g == guid ? before : now.Find(g); }
    std::vector<const WallInput*> Near(Int16 story, const PlanBox& box) const override {
        std::vector<const WallInput*> near = now.Near(story, box);
        near.erase(
            std::remove_if(near.begin(), near.end(), [&](const WallInput* w) { return w->guid == guid; }),
            near.end());
        if (before != nullptr && before->wall.head.floorInd == story &&
            DrawnBounds(before->wall).Meets(box, kJoinTolerance)) {
            auto at = std::find_if(near.begin(), near.end(),
                                   [&](const WallInput* w) { return w->order > before->order; });
            near.insert(at, before);
        }
        return near;
    }

private:
    const WallLookup& now;
    API_Guid guid;
    const WallInput* before;
};

void AddNear(const WallLookup& walls, const API_WallType& wall, std::vector<const WallInput*>* out) {
    for (const WallInput* w : walls.Near(wall.head.floorInd, DrawnBounds(wall)))
        if (std::find(out->begin(), out->end(), w) == out->end())
            out->push_back(w);
}

std::vector<API_Guid> InCreationOrder(std::vector<const WallInput*> walls) {
    std::sort(walls.begin(), walls.end(),
              [](const WallInput* a, const WallInput* b) { return a->order < b->order; });
    std::vector<API_Guid> out;
    for (const WallInput* w : walls)
        out.push_back(w->guid);
    return out;
}

// Where a wall lies in one version of the walls (the edited wall's differs between them): its story and
// drawn bounds. A wall of the index that is not placed in it lies near nothing.
struct Spot {
    bool placed = false;
    Int16 story = 0;
    PlanBox bounds;
    // Whether Near(at.story, at.bounds) answers the wall.
    bool Near(const Spot& at) const {
        return placed && story == at.story && bounds.Meets(at.bounds, kJoinTolerance);
    }
};

// A wall that takes part in cutting an end of another (TakesPartAt).
struct Part {
    const WallInput* wall;
    Spot spot;
};

// A wall with the walls other than the edited one that take part at its ends, in creation order, and
// whether the edited wall takes part there too, as it was and as it is.
struct Ends {
    const WallInput* input = nullptr;
    Spot spot;
    std::array<std::vector<Part>, 2> parts;
    std::array<bool, 2> then{};
    std::array<bool, 2> now{};
};

using Lists = std::array<bool, 5>;
// An end's cut, and whether the wall's sides meet it.
using Cut = std::pair<bool, plan::EndCut>;

// What a kept cut is made from: the wall's end, whether the edited wall is among the walls taking part
// there (as it was, as it is, or not), and which of the others taking part there are.
struct CutKey {
    const WallInput* wall;
    int end;
    char edited;      // 't' as it was, 'n' as it is, '-' not among them
    std::string near; // per wall taking part there, in order: '1' near the spot, '0' not

    bool operator==(const CutKey& o) const {
        return wall == o.wall && end == o.end && edited == o.edited && near == o.near;
    }
};

struct CutKeyHash {
    std::size_t operator()(const CutKey& key) const {
        std::size_t h = std::hash<std::string>()(key.near);
        for (std::size_t part : {std::hash<const WallInput*>()(key.wall), static_cast<std::size_t>(key.end),
                                 static_cast<std::size_t>(key.edited)})
            h = h * 31 + part;
        return h;
    }
};

// The walls before and after an edit of one wall, and what the geometry makes of them.
//
// A wall's footprint is made from its two end cuts, and each end's cut from the walls that take part at
// that end (CutEnd, TakesPartAt). The walls then and now differ in the edited wall alone, so a wall's
// footprint can differ between them only where the edited wall takes part at one of its ends, then or now:
// where it reaches the wall.
//
// A wall's relation lists hold each wall near it by that wall's record and its footprint cleaned with the
// walls near the listing wall (ConnectionsOf): each end cut with the walls taking part there that are near
// the listing wall. The listing wall's own footprint is its usual one (every wall at its ends is near it:
// the ends lie in its drawn bounds). So where that footprint is the same then and now, its lists can
// differ only in the edited wall and in the walls it reaches, where the edited wall, near the listing
// wall, cuts an end otherwise. Cuts are kept by the walls they are made from, which many listing walls
// share.
class EditedWalls {
public:
    EditedWalls(const WallIndex& index, const WallInput& edited, const WallInput* earlier)
        : index(index), edited(edited), earlier(earlier), thenWalls(index, edited.guid, earlier),
          editedShape(edited.wall), earlierShape(earlier != nullptr ? earlier->wall : edited.wall) {
        editedNow.input = &edited;
        editedNow.spot = SpotOf(edited);
        if (earlier != nullptr) {
            editedThen.input = earlier;
            editedThen.spot = SpotOf(*earlier);
        }
    }

    // Reads the walls near the edited one (walls of the index, other than the edited one).
    void Read(const std::vector<const WallInput*>& walls) {
        ReadEnds(thenWalls, &editedThen);
        ReadEnds(index, &editedNow);
        for (const WallInput* w : walls) {
            if (!Reaches(*w))
                continue;
            Ends& ends = neighbours[w->guid];
            ends.input = w;
            ends.spot = SpotOf(*w);
            ReadEnds(index, &ends);
            reached.push_back(&ends);
        }
    }

    // Whether a wall handed to Read had the footprint `now` with the edited wall as it was.
    bool SamePlan(const WallInput& wall, const WallPlan& now) const {
        return neighbours.count(wall.guid) == 0 || CleanedPlan(thenWalls, wall) == now;
    }

    // Whether a wall handed to Read, whose footprint `mine` is the same then and now, has the same
    // relation lists then and now.
    bool SameLists(const WallInput& wall, const WallPlan& mine) const {
        const Spot at = SpotOf(wall);
        if (!at.placed)
            return SameListsAfresh(wall);
        const bool thenNear = earlier != nullptr && editedThen.spot.Near(at);
        const bool nowNear = editedNow.spot.Near(at);
        const Lists none{};
        const Lists thenIn = thenNear ? Listed(wall, mine, editedThen, false, at) : none;
        if (thenIn != (nowNear ? Listed(wall, mine, editedNow, true, at) : none))
            return false;
        for (const Ends* o : reached) {
            if (o->input == &wall || !o->spot.Near(at) || !CutsDiffer(*o, at, thenNear, nowNear))
                continue;
            if (Listed(wall, mine, *o, false, at) != Listed(wall, mine, *o, true, at))
                return false;
        }
        return true;
    }

private:
    // The walls near a spot in one version of the walls (then or now), as ConnectionsOf cleans a wall it
    // lists for the wall at the spot. At the wall's ends it answers the walls taking part there alone
    // (CutEnd reads no others); it notes any other question.
    class Within : public WallLookup {
    public:
        Within(const EditedWalls& edit, const Ends& ends, bool now, const Spot& at)
            : edit(edit), ends(ends), now(now), at(at) {}
        const WallInput* Find(const API_Guid& guid) const override {
            strayed = true;
            const WallInput* w = edit.Version(now).Find(guid);
            return w != nullptr && edit.SpotOf(*w).Near(at) ? w : nullptr;
        }
        std::vector<const WallInput*> Near(Int16 story, const PlanBox& box) const override {
            const API_WallType& w = ends.input->wall;
            for (int k = 0; k < 2; ++k) {
                const API_Coord& p = k == 0 ? w.begC : w.endC;
                if (story == w.head.floorInd && EqualCoord(box.lo, p) && EqualCoord(box.hi, p))
                    return edit.PartsWithin(ends, k, now, at);
            }
            strayed = true;
            std::vector<const WallInput*> near = edit.Version(now).Near(story, box);
            near.erase(std::remove_if(near.begin(), near.end(),
                                      [&](const WallInput* x) { return !edit.SpotOf(*x).Near(at); }),
                       near.end());
            return near;
        }
        bool Strayed() const { return strayed; }

    private:
        const EditedWalls& edit;
        const Ends& ends;
        bool now;
        Spot at;
        mutable bool strayed = false;
    };

    const WallLookup& Version(bool now) const {
        if (now)
            return index;
        return thenWalls;
    }
    const Ends& Edited(bool now) const { return now ? editedNow : editedThen; }

    Spot SpotOf(const WallInput& w) const {
        Spot s;
        if (&w == earlier) {
            s.placed = true;
            s.story = w.wall.head.floorInd;
            s.bounds = DrawnBounds(w.wall);
        } else {
            s.placed = index.BoundsOf(w.guid, &s.story, &s.bounds);
        }
        return s;
    }

    // At which ends of a wall the edited wall, as it is (now) or as it was, takes part; at neither for a
    // version that is not there or that the index does not place.
    std::array<bool, 2> EditedAtEnds(const WallInput& w, bool now) const {
        const Spot& spot = Edited(now).spot;
        if (!spot.placed)
            return {};
        return plan::TakesPartAtEnds(now ? editedShape : earlierShape, spot.story, spot.bounds, w);
    }

    // Whether the edited wall, then or now, takes part at an end of a wall.
    bool Reaches(const WallInput& w) const {
        for (bool now : {false, true}) {
            const std::array<bool, 2> ends = EditedAtEnds(w, now);
            if (ends[0] || ends[1])
                return true;
        }
        return false;
    }

    // The walls taking part at a wall's ends in one version of the walls. The edited wall's versions are
    // read in theirs; any other wall in the index, where it answers the same but for the edited wall: the
    // lookup of the walls as they were answers the edited wall as it was wherever its bounds meet the
    // question.
    void ReadEnds(const WallLookup& walls, Ends* ends) const {
        if (ends->input == nullptr)
            return;
        const WallInput& w = *ends->input;
        if (!w.cleanup || !plan::WallShape(w.wall).Valid())
            return;
        if (ends != &editedThen && ends != &editedNow)
            ends->then = EditedAtEnds(w, false);
        for (int k = 0; k < 2; ++k) {
            const API_Coord p = k == 0 ? w.wall.begC : w.wall.endC;
            const Spot at{true, w.wall.head.floorInd, PlanBox{p, p}};
            for (const WallInput* x : walls.Near(at.story, at.bounds)) {
                const bool isEdited = x->guid == edited.guid;
                if (x->guid == w.guid ||
                    !plan::TakesPartAt(isEdited ? editedShape : plan::WallShape(x->wall), p))
                    continue;
                if (isEdited)
                    ends->now[k] = true;
                else
                    ends->parts[k].push_back(Part{x, SpotOf(*x)});
            }
        }
    }

    // The walls taking part at an end of a wall that are near a spot, in creation order, in one version of
    // the walls.
    std::vector<const WallInput*> PartsWithin(const Ends& ends, int k, bool now, const Spot& at) const {
        std::vector<const WallInput*> near;
        for (const Part& part : ends.parts[k])
            if (part.spot.Near(at))
                near.push_back(part.wall);
        if ((now ? ends.now[k] : ends.then[k]) && Edited(now).spot.Near(at)) {
            near.push_back(Edited(now).input);
            std::sort(near.begin(), near.end(),
                      [](const WallInput* a, const WallInput* b) { return a->order < b->order; });
        }
        return near;
    }

    // An end of a wall cut with the walls taking part there that are near a spot, in one version of the
    // walls. Cuts are kept by the wall and the walls they are made from: the same then and now but where the
    // edited wall is among them.
    const Cut& CutWithin(const Ends& ends, int k, bool now, const Spot& at) const {
        const std::vector<Part>& parts = ends.parts[k];
        CutKey key{ends.input, k, '-', std::string(parts.size(), '0')};
        if ((now ? ends.now[k] : ends.then[k]) && Edited(now).spot.Near(at))
            key.edited = now ? 'n' : 't';
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].spot.Near(at))
                key.near[i] = '1';
        auto it = cuts.find(key);
        if (it != cuts.end())
            return it->second;
        const Within within(*this, ends, now, at);
        Cut cut;
        cut.first = plan::CutEnd(within, *ends.input, plan::WallShape(ends.input->wall), k == 1, &cut.second);
        // A cut that asked elsewhere than at its end is not made from the walls there alone: not kept.
        if (within.Strayed())
            return strays.emplace_back(std::move(cut));
        return cuts.emplace(std::move(key), std::move(cut)).first->second;
    }

    // A wall's footprint cleaned with the walls near a spot, in one version of the walls.
    WallPlan PlanWithin(const Ends& ends, bool now, const Spot& at) const {
        const plan::WallShape shape(ends.input->wall);
        if (shape.Valid()) {
            const Cut& beg = CutWithin(ends, 0, now, at);
            const Cut& end = CutWithin(ends, 1, now, at);
            if (beg.first && end.first)
                return plan::PlanFromCuts(shape, beg.second, end.second).plan;
        }
        return CleanedPlan(Within(*this, ends, now, at), *ends.input);
    }

    // Whether a wall the edited wall reaches, cleaned with the walls near a spot, has an end cut otherwise
    // then and now: only an end at which the edited wall, near the spot, takes part can be.
    bool CutsDiffer(const Ends& o, const Spot& at, bool thenNear, bool nowNear) const {
        for (int k = 0; k < 2; ++k)
            if (((o.then[k] && thenNear) || (o.now[k] && nowNear)) &&
                CutWithin(o, k, false, at) != CutWithin(o, k, true, at))
                return true;
        return false;
    }

    // The lists of a wall's connections that another wall near it is in, then or now, with the other
    // wall's footprint cleaned with the walls near the wall's spot.
    Lists Listed(const WallInput& wall, const WallPlan& mine, const Ends& other, bool now,
                 const Spot& at) const {
        return ConnectionListsOf(wall, mine, *other.input, PlanWithin(other, now, at));
    }

    bool SameListsAfresh(const WallInput& wall) const {
        return ConnectionsOf(thenWalls, wall).lists == ConnectionsOf(index, wall).lists;
    }

    const WallIndex& index;
    const WallInput& edited;
    const WallInput* earlier;
    const EarlierLookup thenWalls;
    const plan::WallShape editedShape;
    const plan::WallShape earlierShape;
    Ends editedThen;
    Ends editedNow;
    std::unordered_map<API_Guid, Ends, GuidHash> neighbours; // the walls the edited wall reaches
    std::vector<const Ends*> reached;
    mutable std::unordered_map<CutKey, Cut, CutKeyHash> cuts;
    mutable std::deque<Cut> strays;
};

// The walls near an edited wall as it is and as it was (`earlier`, if any), itself left out, in creation
// order.
std::vector<API_Guid> Candidates(const WallIndex& walls, const WallInput& self, const WallInput* earlier) {
    std::vector<const WallInput*> near;
    AddNear(walls, self.wall, &near);
    if (earlier != nullptr)
        AddNear(walls, earlier->wall, &near);
    std::vector<API_Guid> out;
    for (const API_Guid& g : InCreationOrder(near))
        if (g != self.guid)
            out.push_back(g);
    return out;
}

std::vector<API_Guid> WallsChangedWith(ModelCache& cache, const API_Guid& guid, const Element* before) {
    cache.Sync(guid);
    const WallInput* self = cache.Walls().Find(guid);
    if (self == nullptr)
        return {};
    std::optional<WallInput> earlier;
    if (before != nullptr && before->record.header.typeID == API_WallID)
        earlier = WallInput{guid, before->record.wall, before->cleanup, self->order};
    // The cache's footprints first: asking it may bring the index's records in line with the project.
    std::vector<std::pair<API_Guid, std::optional<WallPlan>>> now;
    for (const API_Guid& g : Candidates(cache.Walls(), *self, earlier ? &*earlier : nullptr)) {
        cache.Sync(g);
        if (cache.Walls().Find(g) != nullptr)
            now.emplace_back(g, cache.Plan(g));
    }
    const WallIndex& walls = cache.Walls();
    const WallInput* edited = walls.Find(guid);
    if (edited == nullptr)
        return {};
    std::vector<const WallInput*> near;
    for (const auto& [g, plan] : now)
        if (const WallInput* w = walls.Find(g))
            near.push_back(w);
    EditedWalls edit(walls, *edited, earlier ? &*earlier : nullptr);
    edit.Read(near);
    std::vector<API_Guid> changed;
    for (const auto& [g, plan] : now) {
        const WallInput* w = walls.Find(g);
        // A wall that answers nothing now is not asked.
        if (w != nullptr && plan && (!edit.SamePlan(*w, *plan) || (earlier && !edit.SameLists(*w, *plan))))
            changed.push_back(g);
    }
    return changed;
}

} // namespace

std::vector<API_Guid> ChangedWith(const Project& project, ModelCache& cache, const API_Guid& guid,
                                  const Element* before) {
    const Element* element = project.Find(guid);
    if (element == nullptr)
        return {};
    const API_ElemTypeID type = element->record.header.typeID;
    if (type == API_WindowID || type == API_DoorID) {
        const API_Guid owner = element->record.window.owner;
        if (project.Find(owner) != nullptr)
            return {owner};
        return {};
    }
    if (type != API_WallID)
        return {};
    return WallsChangedWith(cache, guid, before);
}

std::vector<API_Guid> LeaveAndFindChanged(const Project& project, ModelCache& cache,
                                          const std::vector<API_Guid>& guids) {
    std::vector<const WallInput*> near;
    std::vector<API_Guid> owners;
    for (const API_Guid& guid : guids)
        cache.Sync(guid);
    for (const API_Guid& guid : guids) {
        if (const WallInput* w = cache.Walls().Find(guid))
            AddNear(cache.Walls(), w->wall, &near);
        // A wall that loses a window or door changes with it.
        const Element* e = project.Find(guid);
        if (e != nullptr &&
            (e->record.header.typeID == API_WindowID || e->record.header.typeID == API_DoorID))
            if (const WallInput* owner = cache.Walls().Find(e->record.window.owner)) {
                owners.push_back(owner->guid);
                if (std::find(near.begin(), near.end(), owner) == near.end())
                    near.push_back(owner);
            }
    }
    std::vector<API_Guid> candidates;
    for (const API_Guid& g : InCreationOrder(near))
        if (std::find(guids.begin(), guids.end(), g) == guids.end())
            candidates.push_back(g);
    std::vector<std::optional<WallPlan>> before;
    for (const API_Guid& g : candidates)
        before.push_back(cache.Plan(g));
    cache.Leave(guids);
    std::vector<API_Guid> changed;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (cache.Plan(candidates[i]) != before[i] ||
            std::find(owners.begin(), owners.end(), candidates[i]) != owners.end())
            changed.push_back(candidates[i]);
    return changed;
}

} // namespace sim
