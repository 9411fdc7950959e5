#ifndef SIM_WALLINDEX_HPP
#define SIM_WALLINDEX_HPP

// The walls of the project as the wall geometry finds them: each wall's input by GUID, and per story an
// R-tree over the walls' drawn bounds, so that the walls near a point or a wall are found without looking
// at the others. It holds copies of the walls' records: the model cache keeps them in step with the
// project.

#include "sim/walls/WallGeometry.hpp"

#include <memory>
#include <unordered_map>
#include <vector>

namespace sim {

class WallIndex : public WallLookup {
public:
    WallIndex();
    ~WallIndex() override;
    WallIndex(const WallIndex&) = delete;
    WallIndex& operator=(const WallIndex&) = delete;

    const WallInput* Find(const API_Guid& guid) const override;
    std::vector<const WallInput*> Near(Int16 story, const PlanBox& box) const override;

    // Adds a wall, or replaces the one with its GUID.
    void Put(const WallInput& wall);
    // Removes a wall; false when it is not indexed.
    bool Erase(const API_Guid& guid);
    bool Empty() const { return walls.empty(); }
    // The drawn bounds the wall is indexed with; false when it is not indexed or has no finite bounds.
    bool BoundsOf(const API_Guid& guid, Int16* story, PlanBox* box) const;

private:
    struct Trees;
    struct Indexed {
        WallInput input;
        PlanBox bounds;
        bool placed = false; // in its story's tree (bounds with coordinates that are not finite are left out)
    };
    void Unplace(const API_Guid& guid, const Indexed& wall);

    std::unordered_map<API_Guid, Indexed, GuidHash> walls;
    std::unique_ptr<Trees> trees;
};

} // namespace sim

#endif
