#include "sim/cache/ModelCache.hpp"

#include "sim/cache/Bodies.hpp"
#include "sim/walls/WallPlanEnds.hpp"

#include "api/APIErrors.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace sim {

namespace {

// A computation whose walls were caught changed in place starts again; past this many rounds the last
// result stands (each round has brought the walls it read in line, so a second round is already rare).
constexpr int kRounds = 4;

bool IsWall(const Element& e) {
    return e.record.header.typeID == API_WallID;
}

bool IsOpening(const Element& e) {
    return e.record.header.typeID == API_WindowID || e.record.header.typeID == API_DoorID;
}

template <typename T> bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameCoords(const std::vector<API_Coord>& a, const std::vector<API_Coord>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(API_Coord)) == 0);
}

bool SamePolygon(const Polygon& a, const Polygon& b) {
    if (!SameCoords(a.outline, b.outline) || a.holes.size() != b.holes.size() ||
        a.arcs.size() != b.arcs.size())
        return false;
    for (std::size_t i = 0; i < a.holes.size(); ++i)
        if (!SameCoords(a.holes[i], b.holes[i]))
            return false;
    return a.arcs.empty() ||
           std::memcmp(a.arcs.data(), b.arcs.data(), a.arcs.size() * sizeof(API_PolyArc)) == 0;
}

} // namespace

// A wall lookup that notes every wall it answers: the walls a result was computed from.
class ModelCache::Recorder : public WallLookup {
public:
    explicit Recorder(const WallIndex& index) : index(index) {}
    const WallInput* Find(const API_Guid& guid) const override {
        const WallInput* w = index.Find(guid);
        if (w != nullptr)
            seen.push_back(guid);
        return w;
    }
    std::vector<const WallInput*> Near(Int16 story, const PlanBox& box) const override {
        std::vector<const WallInput*> near = index.Near(story, box);
        for (const WallInput* w : near)
            seen.push_back(w->guid);
        return near;
    }
    const std::vector<API_Guid>& Seen() const { return seen; }

private:
    const WallIndex& index;
    mutable std::vector<API_Guid> seen;
};

ModelCache::ModelCache(Project& project) : project(project) {
    project.Watch(this);
}

ModelCache::~ModelCache() {
    project.Unwatch(this);
}

// ---- keeping the index and the entries in step

void ModelCache::Invalidate(const API_Guid& guid) {
    auto it = entries.find(guid);
    if (it == entries.end() || !it->second.valid)
        return;
    it->second.valid = false;
    answered.Erase(guid);
}

// Everything a wall answers is made from the walls whose drawn bounds meet its own (its plan asks at its
// ends, its connections clean its neighbours up with those same walls only, its body follows its plan),
// so a wall added, changed or removed changes the answers of the walls near it and of no others; and their
// footprints (with the outlines and bodies that follow them) only where it takes part at one of their
// ends, in the record it had or has (plan::TakesPartAtEnds): the others lose their relation lists alone. Only
// walls that hold answers are looked at: a wall whose answers are not kept has nothing to lose, which
// keeps adding walls where they crowd together (a project being opened) free of work per neighbour.
// Called with the wall's record as it was and again as it is, while the index holds that record.
void ModelCache::InvalidateNear(const API_Guid& guid) {
    Int16 story = 0;
    PlanBox box;
    if (answered.Empty() || !index.BoundsOf(guid, &story, &box))
        return;
    const plan::WallShape changed(index.Find(guid)->wall);
    std::vector<std::pair<API_Guid, bool>> near;
    for (const WallInput* w : answered.Near(story, box)) {
        const std::array<bool, 2> ends = plan::TakesPartAtEnds(changed, story, box, *w);
        near.emplace_back(w->guid, ends[0] || ends[1]);
    }
    for (const auto& [n, plan] : near)
        if (plan)
            Invalidate(n);
        else
            DropConnections(n);
}

void ModelCache::DropConnections(const API_Guid& guid) {
    auto it = entries.find(guid);
    if (it != entries.end())
        it->second.connections.reset();
}

void ModelCache::PutWall(const WallInput& wall) {
    InvalidateNear(wall.guid);
    index.Put(wall);
    InvalidateNear(wall.guid);
    Invalidate(wall.guid);
}

void ModelCache::RemoveWall(const API_Guid& guid) {
    InvalidateNear(guid);
    index.Erase(guid);
    Invalidate(guid);
}

void ModelCache::Sync(const API_Guid& guid) {
    const Element* e = project.Find(guid);
    const WallInput* known = index.Find(guid);
    if (e == nullptr || !IsWall(*e) || IsLeaving(guid)) {
        if (known != nullptr)
            RemoveWall(guid);
        return;
    }
    if (known != nullptr && known->cleanup == e->cleanup && SameBytes(known->wall, e->record.wall))
        return;
    PutWall(WallInput{guid, e->record.wall, e->cleanup, project.Sequence(guid)});
}

void ModelCache::ElementAdded(const Element& element) {
    const API_Guid& guid = element.record.header.guid;
    if (IsWall(element))
        Sync(guid);
    if (IsOpening(element))
        Invalidate(element.record.window.owner);
}

void ModelCache::ElementChanged(const Element& element) {
    const API_Guid& guid = element.record.header.guid;
    Sync(guid);
    Invalidate(guid);
    if (IsOpening(element))
        Invalidate(element.record.window.owner);
}

void ModelCache::ElementRemoving(const Element& element) {
    const API_Guid& guid = element.record.header.guid;
    RemoveWall(guid);
    if (IsOpening(element))
        Invalidate(element.record.window.owner);
    entries.erase(guid);
    leaving.erase(guid);
}

void ModelCache::Leave(const std::vector<API_Guid>& guids) {
    for (const API_Guid& guid : guids) {
        leaving.insert(guid);
        RemoveWall(guid);
        entries.erase(guid);
        if (const Element* e = project.Find(guid); e != nullptr && IsOpening(*e))
            Invalidate(e->record.window.owner);
    }
}

std::vector<const Element*> ModelCache::OpeningsOf(const API_Guid& wall) const {
    std::vector<const Element*> openings = project.OpeningsOf(wall);
    if (!leaving.empty())
        openings.erase(std::remove_if(openings.begin(), openings.end(),
                                      [&](const Element* o) { return IsLeaving(o->record.header.guid); }),
                       openings.end());
    return openings;
}

// ---- entries

bool ModelCache::InputsHold(const Entry& entry, const Element& element) const {
    if (entry.level != project.StoryLevel(element.record.header.floorInd))
        return false;
    if (!IsWall(element))
        return SameBytes(entry.record, element.record) && entry.morphBody == element.morphBody &&
               SamePolygon(entry.polygon, element.polygon);
    const std::vector<const Element*> openings = OpeningsOf(element.record.header.guid);
    if (openings.size() != entry.openings.size())
        return false;
    for (std::size_t i = 0; i < openings.size(); ++i)
        if (openings[i]->record.header.guid != entry.openings[i].first ||
            !SameBytes(openings[i]->record.window, entry.openings[i].second))
            return false;
    return true;
}

void ModelCache::Reset(Entry& entry, const Element& element) {
    entry.valid = true;
    entry.record = element.record;
    entry.level = project.StoryLevel(element.record.header.floorInd);
    entry.openings.clear();
    entry.polygon = Polygon();
    entry.morphBody = element.morphBody;
    if (IsWall(element))
        for (const Element* o : OpeningsOf(element.record.header.guid))
            entry.openings.emplace_back(o->record.header.guid, o->record.window);
    else
        entry.polygon = element.polygon;
    entry.consulted.clear();
    if (const WallInput* wall = IsWall(element) ? index.Find(element.record.header.guid) : nullptr)
        answered.Put(*wall);
    entry.plan.reset();
    entry.outline.reset();
    entry.connections.reset();
    entry.bodiesBuilt = false;
}

ModelCache::Entry* ModelCache::Current(const API_Guid& guid) {
    const Element* e = project.Find(guid);
    if (e == nullptr || IsLeaving(guid))
        return nullptr;
    if (IsWall(*e))
        Sync(guid);
    Entry& entry = entries[guid];
    if (entry.valid && !InputsHold(entry, *e))
        entry.valid = false;
    if (entry.valid) {
        const std::vector<API_Guid> consulted = entry.consulted;
        for (const API_Guid& wall : consulted)
            Sync(wall);
    }
    if (!entry.valid)
        Reset(entry, *e);
    return &entry;
}

bool ModelCache::Consulted(const API_Guid& guid, const std::vector<API_Guid>& walls) {
    for (const API_Guid& wall : walls) {
        Entry& entry = entries[guid];
        if (std::find(entry.consulted.begin(), entry.consulted.end(), wall) != entry.consulted.end())
            continue;
        entry.consulted.push_back(wall);
        Sync(wall);
    }
    return entries[guid].valid;
}

template <typename Result, typename Compute>
std::optional<Result> ModelCache::Cached(const API_Guid& guid, std::optional<Result> Entry::*slot,
                                         Compute compute) {
    std::optional<Result> result;
    for (int round = 0; round < kRounds; ++round) {
        Entry* entry = Current(guid);
        const WallInput* wall = index.Find(guid);
        if (entry == nullptr || wall == nullptr)
            return std::nullopt;
        if (entry->*slot)
            return entry->*slot;
        Recorder recorder(index);
        result = compute(recorder, *wall);
        entry->*slot = result;
        // A wall first seen here and found changed in place drops, once brought in line, what was made
        // from its stale record: the whole entry, or the relation lists alone where it takes part at
        // neither end (InvalidateNear). Only a result the entry still holds stands.
        if (Consulted(guid, recorder.Seen()) && entry->*slot)
            break;
    }
    return result;
}

std::optional<WallPlan> ModelCache::Plan(const API_Guid& wall) {
    return Cached(wall, &Entry::plan,
                  [](const WallLookup& walls, const WallInput& w) { return CleanedPlan(walls, w); });
}

std::optional<WallConnections> ModelCache::Connections(const API_Guid& wall) {
    return Cached(wall, &Entry::connections,
                  [](const WallLookup& walls, const WallInput& w) { return ConnectionsOf(walls, w); });
}

GSErrCode ModelCache::OutlineOf(const API_Guid& wall, Outline* outline) {
    const auto result = Cached(wall, &Entry::outline, [](const WallLookup& walls, const WallInput& w) {
        std::pair<GSErrCode, Outline> made;
        made.first = WallOutline(walls, w, &made.second);
        return made;
    });
    if (!result)
        return APIERR_BADID;
    *outline = result->second;
    return result->first;
}

ModelCache::BodySet ModelCache::Bodies(const API_Guid& guid) {
    for (int round = 0; round < kRounds; ++round) {
        Entry* entry = Current(guid);
        if (entry == nullptr)
            return BodySet{APIERR_BADID, nullptr, 0};
        if (!entry->bodiesBuilt) {
            Recorder recorder(index);
            std::vector<Mesh3D> built;
            const GSErrCode status =
                BuildBodies(project, recorder, *project.Find(guid), OpeningsOf(guid), &built);
            if (status != NoError)
                built.clear();
            const bool same = entry->generation != 0 && status == entry->bodyStatus &&
                              (status != NoError || (entry->meshes && *entry->meshes == built));
            if (!same) {
                entry->bodyStatus = status;
                entry->meshes = status == NoError
                                    ? std::make_shared<const std::vector<Mesh3D>>(std::move(built))
                                    : nullptr;
                entry->generation = ++generations;
            }
            entry->bodiesBuilt = true;
            if (!Consulted(guid, recorder.Seen()) && round + 1 < kRounds)
                continue;
        }
        return BodySet{entry->bodyStatus, entry->meshes, entry->generation};
    }
    return BodySet{APIERR_BADID, nullptr, 0};
}

} // namespace sim
