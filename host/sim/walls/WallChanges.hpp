#ifndef SIM_WALLCHANGES_HPP
#define SIM_WALLCHANGES_HPP

// Deleting elements as the host does: first they leave the model, then the add-on is told, then they go.

#include "sim/project/Project.hpp"

#include <vector>

namespace sim {

// Takes the elements out of the model (ModelCache::Leave: out of the wall lookup and of every other
// element's plan, connections and bodies; the project still holds them) and answers the walls whose
// cleaned-up footprint changed with it, in creation order, the leaving ones left out.
std::vector<API_Guid> LeaveAndFindChanged(Project& project, const std::vector<API_Guid>& guids);

} // namespace sim

#endif
