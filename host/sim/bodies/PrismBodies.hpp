#ifndef SIM_PRISMBODIES_HPP
#define SIM_PRISMBODIES_HPP

// The bodies of slabs and columns: prisms over their plan outlines. A slab stands over its outline with its
// holes, its curved edges followed in segments, from its story's level plus its own level down by its
// thickness; a column is a box of its width and height.

#include "sim/bodies/Mesh3D.hpp"
#include "sim/project/Project.hpp"

#include <vector>

namespace sim {

// Answers NoError and one body; APIERR_NO3D for a slab without thickness or area; APIERR_NOTSUPPORTED for
// an arc of a full turn or more, or one that skips points.
GSErrCode SlabBodies(const Project& project, const Element& element, std::vector<Mesh3D>* bodies);
// Answers NoError and one body; APIERR_NO3D for a column without width or height.
GSErrCode ColumnBodies(const Project& project, const Element& element, std::vector<Mesh3D>* bodies);

} // namespace sim

#endif
