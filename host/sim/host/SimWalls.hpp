#ifndef SIM_SIMWALLS_HPP
#define SIM_SIMWALLS_HPP

// The parts of the host's wall support, each installed by InstallWallOperations.

#include "sim/host/SimHost.hpp"

namespace sim {

// The 3D model: Get3DInfo and Get3DComponent.
void Install3DOperations(SimHost& host);
// Wall relations and openings: GetRelationData, DisposeRelationData, GetConnectedElements.
void InstallRelationOperations(SimHost& host);

} // namespace sim

#endif
