#ifndef SIM_BODIES_HPP
#define SIM_BODIES_HPP

// The 3D bodies of the project's elements, built from the project as it is now, one kind of element to
// its builder: walls are prisms over their cleaned-up footprint with their windows and doors cut through
// (WallBody.hpp); slabs are prisms over their outline with its holes and columns are boxes
// (PrismBodies.hpp); morphs have the body they were made from (MorphBody.hpp).

#include "sim/bodies/Mesh3D.hpp"
#include "sim/project/Project.hpp"
#include "sim/walls/WallGeometry.hpp"

#include <vector>

namespace sim {

// Answers NoError and at least one body; APIERR_NO3D for an element that has nothing to show (no
// length, no thickness, no height); APIERR_NOTSUPPORTED for what this host cannot build. A wall's body
// depends on the wall, the walls that `walls` answers near it and its windows and doors (`openings`,
// in creation order); other elements ignore both.
GSErrCode BuildBodies(const Project& project, const WallLookup& walls, const Element& element,
                      const std::vector<const Element*>& openings, std::vector<Mesh3D>* bodies);

} // namespace sim

#endif
