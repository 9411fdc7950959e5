#ifndef SIM_SIMWALLS_HPP
#define SIM_SIMWALLS_HPP

// The parts of the host's wall support, each installed by InstallWallOperations.

#include "api/APITypes.hpp"

#include <functional>
#include <vector>

namespace sim {

class SimHost;
struct Element;

// The 3D model: Get3DInfo and Get3DComponent.
void Install3DOperations(SimHost& host);
// Wall relations and openings: GetRelationData, DisposeRelationData, GetConnectedElements.
void InstallRelationOperations(SimHost& host);
// Which walls change along with a changed, created or deleted element.
std::function<std::vector<API_Guid>(const API_Guid&, const Element*)> MakeWallChangeTracker(SimHost& host);

} // namespace sim

#endif
