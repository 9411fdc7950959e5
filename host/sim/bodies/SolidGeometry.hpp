#ifndef SIM_SOLIDGEOMETRY_HPP
#define SIM_SOLIDGEOMETRY_HPP

// Closed polyhedral solids for the host's solid operations, and the one operation the simulated host can
// do with them: subtracting a convex solid from any closed solid.
//
// The method: the target's faces keep what lies outside the operator (each face minus the operator's
// cross-section in the face's plane), and each face of the operator adds, facing into the operator, the
// part of it that has the target right in front of it. That part is found without tracing the target's
// cross-section: seen along the face's normal, the target's faces in front of the plane, each counted +1
// when it faces away from the plane and -1 when it faces towards it, cover a point exactly once when the
// point has the target in front of it. The planar polygon work is done by Clipper in integer
// coordinates of 1e-8.

#include "sim/bodies/MorphBody.hpp"

#include <vector>

namespace sim {

using Point3 = API_Coord3D;
using Loop3 = std::vector<Point3>;

struct SolidFace {
    std::vector<Loop3> contours; // outer first, then holes; each runs counter-clockwise seen from
                                 // the side the normal points to (holes clockwise)
    Point3 normal{};             // unit, pointing out of the solid
    API_OverriddenAttribute material{};
};

using Solid = std::vector<SolidFace>;

// The faces of a body placed in the model by its transformation matrix (three rows of four).
// APIERR_NOTSUPPORTED when the body is not a closed solid: an edge not used exactly once in each direction,
// a face that is not flat or faces against its normal vector, or no volume inside.
GSErrCode SolidFromBody(const MorphBody& body, const double tranmat[12], Solid* solid);

// Every vertex lies on or behind the plane of every face.
bool IsConvex(const Solid& solid);

// The target minus a convex operator. Faces of the two that lie in one plane are handled as the solids
// meet: where the target's face lies on the operator's face the operator's face takes over, so that no
// face is there twice.
Solid SubtractConvex(const Solid& target, const Solid& convexOperator);

// A body of the faces with shared vertices (positions within 1e-6 are one vertex) and shared edges (a
// vertex lying on another face's edge splits that edge), so that the body is closed again.
MorphBody BodyFromSolid(const Solid& solid);

} // namespace sim

#endif
