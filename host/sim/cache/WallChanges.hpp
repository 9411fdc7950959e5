#ifndef SIM_WALLCHANGES_HPP
#define SIM_WALLCHANGES_HPP

// Which walls change along with an element the user edited, created or deleted, told from what the model
// cache answers before and after; deleting elements as the host does: first they leave the model, then the
// add-on is told, then they go.

#include "sim/cache/ModelCache.hpp"
#include "sim/project/Project.hpp"

#include <vector>

namespace sim {

// The walls that changed along with an element of the project that was just edited (`before` is the
// element as it was, with its record and the data kept beside it) or created (`before` is null), in
// creation order and without the element itself: for a wall, the neighbours whose answers it changed (see
// WallChanges.cpp); for a window or door, its wall.
std::vector<API_Guid> ChangedWith(const Project& project, ModelCache& cache, const API_Guid& guid,
                                  const Element* before);

// Takes the elements out of the model (ModelCache::Leave: out of the wall lookup and of every other
// element's plan, connections and bodies; the project still holds them) and answers the walls whose
// cleaned-up footprint changed with it, in creation order, the leaving ones left out.
std::vector<API_Guid> LeaveAndFindChanged(const Project& project, ModelCache& cache,
                                          const std::vector<API_Guid>& guids);

} // namespace sim

#endif
