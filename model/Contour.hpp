#ifndef LUMRA_CONTOUR_HPP
#define LUMRA_CONTOUR_HPP

#include "LU_Vertex.hpp"

#include <vector>

// The points of one closed contour in order, closed by a last entry that is the first vertex object
// again: n corners give n + 1 entries. The entries are the model's own vertex objects.
using Contour = std::vector<LU_VertexPtr>;

// The contours of one polygon: the first is its outer boundary, the others its holes.
using ContourSet = std::vector<Contour>;

#endif
