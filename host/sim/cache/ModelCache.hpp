#ifndef SIM_MODELCACHE_HPP
#define SIM_MODELCACHE_HPP

// What the host derives from its elements, built once and kept: each wall's cleaned plan, outline and
// connections, and each element's 3D bodies. A wall's results are computed from the wall, its windows and
// doors, its story's level and the walls that the wall index answers near it; they are kept until one of
// these changes.
//
// How changes reach the cache:
// - It watches the project from its making to its end: the project tells it of every element added,
//   changed in place (Project::Changed) or removed. A wall that is added, changed or removed is put into
//   the wall index with its new drawn bounds, and every wall whose drawn bounds meet its old or its new
//   ones loses its connections (every result of a wall is made from the walls near it, see
//   WallGeometry.hpp), and its other results too where the changed wall, as it was or as it is, takes part
//   at one of its ends (a footprint is made from those walls alone); so does the wall of a window or door
//   that is added, changed or removed lose its results. The walls that hold results have an index of their
//   own, so that a change looks only at those: walls added to a project whose
//   results nobody asked for yet cost no work around them.
// - Whoever changes a record in place without telling (tests do) is caught on the next request: before it
//   answers, the cache compares the requested element's record, and those of the walls its results were
//   computed from, with the copies it holds, and its openings and story level likewise; a difference is
//   taken as that element's change. A wall changed that way that is neither asked for nor among the walls
//   the asked element's results came from is not seen until it is.
// - Elements being deleted can leave first (Leave): they are out of the wall index, and every other
//   element's results are made without them, while the project still holds their records.
//
// A body set keeps its generation while rebuilt bodies stay the same; any other rebuild gives it a new one.

#include "sim/bodies/Mesh3D.hpp"
#include "sim/walls/WallGeometry.hpp"
#include "sim/walls/WallIndex.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace sim {

class ModelCache : public ElementWatcher {
public:
    explicit ModelCache(Project& project);
    ~ModelCache();
    ModelCache(const ModelCache&) = delete;
    ModelCache& operator=(const ModelCache&) = delete;

    // ---- from the project
    void ElementAdded(const Element& element) override;
    void ElementChanged(const Element& element) override;
    void ElementRemoving(const Element& element) override;

    // ---- elements on their way out
    void Leave(const std::vector<API_Guid>& guids);
    bool IsLeaving(const API_Guid& guid) const { return !leaving.empty() && leaving.count(guid) != 0; }

    // ---- the walls
    // Brings the index's copy of one element's wall record in line with the project.
    void Sync(const API_Guid& guid);
    // The walls as the geometry sees them (records as last synchronised).
    const WallIndex& Walls() const { return index; }
    // The windows and doors of a wall that are not leaving, in creation order.
    std::vector<const Element*> OpeningsOf(const API_Guid& wall) const;

    // Results for a wall of the project that is not leaving; nullopt for anything else.
    std::optional<WallPlan> Plan(const API_Guid& wall);
    std::optional<WallConnections> Connections(const API_Guid& wall);
    // APIERR_BADID for anything but a wall of the project that is not leaving.
    GSErrCode OutlineOf(const API_Guid& wall, Outline* outline);

    // ---- bodies, of any element
    struct BodySet {
        GSErrCode status = NoError;
        std::shared_ptr<const std::vector<Mesh3D>> meshes; // empty unless status is NoError
        std::uint64_t generation = 0;
    };
    // APIERR_BADID in its status for an element the project does not hold or that is leaving.
    BodySet Bodies(const API_Guid& guid);

private:
    struct Entry {
        bool valid = false;
        // Inputs other than the wall records in the index: the record itself for elements other than
        // walls, the story's level, a wall's openings, a slab's polygon, a morph's body.
        API_Element record{};
        double level = 0.0;
        std::vector<std::pair<API_Guid, API_OpeningType>> openings;
        Polygon polygon;
        GSHandle morphBody = nullptr;
        std::vector<API_Guid> consulted; // walls the results were computed from
        // Results.
        std::optional<WallPlan> plan;
        std::optional<std::pair<GSErrCode, Outline>> outline;
        std::optional<WallConnections> connections;
        bool bodiesBuilt = false;
        // The last bodies built; kept when the entry is reset, to tell whether rebuilt bodies are the same.
        GSErrCode bodyStatus = NoError;
        std::shared_ptr<const std::vector<Mesh3D>> meshes;
        std::uint64_t generation = 0;
    };
    class Recorder;

    Entry* Current(const API_Guid& guid);
    bool InputsHold(const Entry& entry, const Element& element) const;
    void Reset(Entry& entry, const Element& element);
    // Notes the walls that the results were computed from; answers whether the entry still holds.
    bool Consulted(const API_Guid& guid, const std::vector<API_Guid>& walls);
    template <typename Result, typename Compute>
    std::optional<Result> Cached(const API_Guid& guid, std::optional<Result> Entry::*slot, Compute compute);

    void PutWall(const WallInput& wall);
    void RemoveWall(const API_Guid& guid);
    void InvalidateNear(const API_Guid& guid);
    void Invalidate(const API_Guid& guid);
    void DropConnections(const API_Guid& guid);

    Project& project; // only read, and watched
    WallIndex index;
    // The walls whose entries hold results, with their records as those results were made from.
    WallIndex answered;
    std::unordered_map<API_Guid, Entry, GuidHash> entries;
    std::unordered_set<API_Guid, GuidHash> leaving;
    std::uint64_t generations = 0;
};

} // namespace sim

#endif
