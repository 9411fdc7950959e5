#ifndef SIM_MORPHBODY_HPP
#define SIM_MORPHBODY_HPP

// The body of a morph as the simulated host keeps it: what the body-building calls put together, in the
// order they were called. The memo's morph body field and a morph element hold it as a memory handle in
// the host's own layout; the add-on never looks inside.

#include "sim/bodies/Mesh3D.hpp"
#include "sim/project/Project.hpp"

#include "api/APITypes.hpp"

#include <vector>

namespace sim {

struct BodyEdge {
    Int32 vert1 = 0; // vertex indices, from 0
    Int32 vert2 = 0;
};

struct BodyPolygon {
    std::vector<Int32> edges; // signed edge indices (from 1); 0 between two contours
    Int32 normal = 0;         // signed normal index (from 1): negative faces against it
    API_OverriddenAttribute material{};
};

struct MorphBody {
    std::vector<API_Coord3D> vertices; // numbered from 0
    std::vector<BodyEdge> edges;       // numbered from 1
    std::vector<API_Coord3D> normals;  // numbered from 1
    std::vector<BodyPolygon> polygons; // numbered from 1
};

// The identity placement of a body: three rows of four.
void IdentityMatrix(double tranmat[12]);
// A point of a body placed in the model, and a direction of it turned (not moved) with the body.
API_Coord3D PlacePoint(const double tranmat[12], const API_Coord3D& p);
API_Coord3D TurnVector(const double tranmat[12], const API_Coord3D& v);

// ---- the handle form
GSHandle WriteBodyHandle(const MorphBody& body);
// False when the handle is not a body in the host's layout or names items that do not exist.
bool ReadBodyHandle(GSConstHandle handle, MorphBody* body);
// A new handle with the same bytes (null for null).
GSHandle CopyHandle(GSConstHandle handle);

// ---- checks and reading
// Checks a polygon's signed edge list against the body's edges: indices in range, no separator at either
// end or next to another, every contour closed (each edge starts where the one before it ends).
GSErrCode CheckPolygonEdges(const MorphBody& body, const std::vector<Int32>& edges);
// The first vertex (from 0) of a signed edge reference in the polygon's direction.
Int32 StartVertex(const MorphBody& body, Int32 signedEdge);
// The polygon's contours as vertex indices (from 0), without closing repeats.
std::vector<std::vector<Int32>> PolygonContours(const MorphBody& body, const BodyPolygon& polygon);
// Unit normal of the contours by Newell's method; false for a contour without area.
bool ContourNormal(const MorphBody& body, const std::vector<std::vector<Int32>>& contours,
                   API_Coord3D* normal);
// The index of a normal vector of the body with the direction (negated when the body holds its opposite),
// adding the direction as a new normal when there is none.
Int32 FindOrAddNormal(MorphBody& body, const API_Coord3D& unitNormal);

// ---- the 3D model of a morph: its body placed in the model (vertices in model coordinates), with its
// vertices and polygons in the order they were built. APIERR_NO3D for a morph without polygons.
GSErrCode MorphBodies(const Element& morph, std::vector<Mesh3D>* bodies);

} // namespace sim

#endif
