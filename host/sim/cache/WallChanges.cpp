// Which walls change along with an element the user edited, created or deleted: the walls whose answers
// (cleaned-up footprint, outline, relation lists) differ between the project before and after the action,
// and the wall that holds an edited window or door.
//
// Only the acted-on wall's neighbours can change with it: everything a wall answers is made from the
// walls whose drawn bounds meet its own, so the candidates are the walls near the acted-on wall's bounds
// before and after the action. Their answers now come from the model cache; their answers before are made
// afresh, through a lookup that answers the acted-on wall as it was, with every field it had (or not at
// all).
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

#include <algorithm>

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

// Whether a wall answers now (from the cache) what it answered with the walls of `then`: its footprint,
// and with `all` its relation lists too. Its outline needs no look of its own: it is read off the footprint
// and the wall's own record, which is the same then and now. A wall that answers nothing now is not asked.
bool AnswersAsThen(ModelCache& cache, const WallLookup& then, const WallInput& wall, bool all) {
    const std::optional<WallPlan> plan = cache.Plan(wall.guid);
    if (!plan)
        return true;
    if (CleanedPlan(then, wall) != *plan)
        return false;
    if (!all)
        return true;
    const std::optional<WallConnections> connections = cache.Connections(wall.guid);
    return connections && ConnectionsOf(then, wall).lists == connections->lists;
}

std::vector<API_Guid> WallsChangedWith(ModelCache& cache, const API_Guid& guid, const Element* before) {
    cache.Sync(guid);
    const WallInput* self = cache.Walls().Find(guid);
    if (self == nullptr)
        return {};
    std::optional<WallInput> earlier;
    if (before != nullptr && before->record.header.typeID == API_WallID)
        earlier = WallInput{guid, before->record.wall, before->cleanup, self->order};
    std::vector<const WallInput*> candidates;
    AddNear(cache.Walls(), self->wall, &candidates);
    if (earlier)
        AddNear(cache.Walls(), earlier->wall, &candidates);
    std::vector<API_Guid> others;
    for (const API_Guid& g : InCreationOrder(candidates))
        if (g != guid)
            others.push_back(g);
    std::vector<API_Guid> changed;
    for (const API_Guid& g : others) {
        cache.Sync(g);
        const WallInput* found = cache.Walls().Find(g);
        if (found == nullptr)
            continue;
        // A copy: asking the cache may bring the index's records in line with the project.
        const WallInput other = *found;
        const EarlierLookup then(cache.Walls(), guid, earlier ? &*earlier : nullptr);
        if (!AnswersAsThen(cache, then, other, earlier.has_value()))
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
