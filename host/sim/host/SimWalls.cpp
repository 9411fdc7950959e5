// Walls in the simulated host: their bodies in the 3D model, their relations to other walls, their
// openings, and which walls change along with another.
//
// What the host supports, and where each rule lives (paths from host/sim/)
// - Footprints (walls/WallGeometry.cpp; joints and T junctions in walls/WallPlanEnds.cpp). A straight wall
//   stands on the rectangle between its two side lines (side 0 at thickness − offset to the right of the
//   reference line and side 1 at offset to its left; mirrored for a flipped wall), cleaned up where it meets
//   other walls on its story that have the clean-up on. Where the reference lines of two or more walls end at
//   one point, the walls are sorted by the direction in which each leaves it and each neighbouring pair meets
//   in a corner: two walls are mitred, three or more share the joint point (each end runs corner, joint
//   point, corner). A corner of a pointed tip farther than four times the thicker wall's thickness, or of
//   parallel side lines, gives way to square cuts at the joint point; a corner inside an acute angle is
//   always kept. Square cuts of a pair that turns by less than half a turn, where each wall has some of its
//   thickness between its reference line and the face it turns to the other, would overlap: they share one
//   cut line instead, the thicker wall's square cut (the thinner wall's end follows it, off square by the
//   turn) or the bisector of two walls of one thickness. Where one of the two facing faces lies on its
//   reference line (offset 0 or the thickness) or the reference line runs outside the wall there, both walls
//   stay square at the joint point and meet only there. A wall whose end touches another wall's body away
//   from its ends stops at its near face (a T junction). Curved walls join as a straight wall along their
//   tangent would; slanted walls join by their footprint at the base. Walls that cross away from their ends
//   both stay whole (other contacts).
// - Bodies (HostGet3DInfo, HostGet3DComponent in host/Sim3D.cpp; every element's bodies in cache/Bodies.cpp,
//   a wall's in walls/WallBody.cpp). One body per wall: a prism over its cleaned footprint from its story's
//   level plus its base offset, up by its height, minus the union of its windows and doors (they may touch,
//   overlap, stand on each other, reach the base, the top or an end); the reveal faces follow the union's
//   boundary. A slanted wall's sides lean (side 1 by alpha, side 0 by beta) while its joint cuts stay
//   vertical; a curved wall follows its arc in straight segments of at most 10° (bodies/Arcs.cpp), broken at
//   its openings' edges. Slabs are prisms over their outline (top at the story's level plus the slab's level,
//   down by its thickness) with their holes; arcs are followed in segments. Columns are boxes of their width
//   and height (bodies/PrismBodies.cpp). Morphs have the body that their body-building calls made
//   (bodies/MorphBody.hpp).
//   Vertices are in model coordinates and every body matrix is the identity. An edge is shared by the two
//   polygons beside it, named forwards by one and backwards by the other; a normal vector serves the
//   polygons facing along it (positive index) and against it (negative index); a hole's contour follows
//   a 0 reference. Components count from 1 within the body requested last.
// - Relations (HostGetRelationData with walls as the other type, HostDisposeRelationData in
//   host/SimRelations.cpp; walls/WallPlanContacts.cpp, walls/WallPlanOutline.cpp): the walls joined at the
//   begin point (ending there, or whose body the begin point touches), at the end point, the walls whose end
//   touches the side 1 face, those whose end touches the side 0 face, and other walls whose cleaned
//   footprints meet; and the cleaned footprint as a closed outline counted from 1 that starts at the begin
//   end's corner on the right side and runs counter-clockwise, collinear points left out (a curved wall's two
//   long edges are arcs).
// - Openings (HostGetConnectedElements, host/SimRelations.cpp): a wall's windows (type 4) and doors (type 5).
//   They go with their wall when it is deleted.
// - Changes (changedWith, cache/WallChanges.cpp): the walls whose footprint, outline or relation lists an
//   edit of a wall changes (any of its fields, the clean-up flag and the story among them), and the walls
//   whose footprint a created or deleted wall changes, found among its neighbours before and after; the wall
//   of an edited window or door. A wall's height, base offset and slant change no other wall. Footprints,
//   relations and bodies are kept per wall (cache/ModelCache.cpp) until the wall, one of its openings or a
//   neighbour changes; neighbours are found through an R-tree (walls/WallIndex.cpp), and a change looks only
//   at the walls whose answers are kept.
//
// What it answers an error for (and journals, with the element and the request)
// - APIERR_BADID: an element that does not exist (and never had a 3D model asked for).
// - APIERR_DELETED: the 3D info of an element that has been deleted or is being deleted, and a body whose
//   element has been deleted or changed since its bodies were built (its new bodies get new indices).
// - APIERR_NO3D: a wall without length, thickness or height, a slab without thickness or area, a column
//   without width or height.
// - APIERR_NOTSUPPORTED: bodies of objects, windows, doors and roofs (the host interprets no library part
//   scripts and builds no roofs); a curved wall that is also slanted, whose arc is a full turn or more, or
//   whose inner side would reach its centre; a joint whose cut runs past the wall's other end, or whose
//   curved side never meets the cut line; a slanted wall whose sides meet below its top, whose footprint
//   would change its shape as the sides lean, or whose openings reach into its end cuts; a curved wall
//   whose openings reach into an end cut that is not square to it; any footprint that would not be a
//   simple polygon and any body that would not close; a slab arc of a full turn or more. Relations of
//   other elements than walls to walls, and connected elements other than a wall's windows and doors.
// - APIERR_BADINDEX: a body or component index outside the model or the body; APIERR_GENERAL: a
//   component asked for before any body; APIERR_BADPARS: an unknown component type or a missing record.
// - APIERR_BADELEMENTTYPE: relation data of an element that is not a wall.

#include "sim/host/SimWalls.hpp"

#include "sim/cache/WallChanges.hpp"

namespace sim {

void InstallWallOperations(SimHost& host) {
    Install3DOperations(host);
    InstallRelationOperations(host);
    host.changedWith = [&host](const API_Guid& guid, const Element* before) {
        return ChangedWith(host.GetProject(), host.GetModel(), guid, before);
    };
}

} // namespace sim
