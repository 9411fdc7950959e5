// Walls in the simulated host: their bodies in the 3D model, their relations to other walls, their
// openings, and which walls change along with another.
//
// What the host supports
// - Footprints. A straight wall stands on the rectangle between its two side lines (side 0 at
//   thickness − offset to the right of the reference line and side 1 at offset to its left; mirrored for
//   a flipped wall). Where its reference line ends at the end of exactly one other wall on its story,
//   both are mitred; where its end touches another wall's body, it stops at that wall's near face (a T
//   junction). Clean-up needs both walls to have it switched on and to be straight, vertical and not
//   parallel; otherwise, where three or more walls end at one point, or where a junction would leave
//   nothing of a wall, the wall keeps its rectangle as drawn. Footprints are computed from the project
//   whenever they are asked for, so a change of one wall is seen by its neighbours at once.
// - Bodies (HostGet3DInfo, HostGet3DComponent). One body per wall: a prism over its footprint from its
//   story's level plus its base offset, up by its height. Windows and doors are cut through it: a hole in
//   both side faces (or a notch where the opening reaches the base or the top, or a split where it
//   reaches both) and the four faces inside the opening. A slanted wall (slant angles other than π/2;
//   side 1 leans by alpha, side 0 by beta, an angle below π/2 leaning the side inward) is a prism sheared
//   by its angles; a curved wall follows its arc in straight segments of at most 10°. Slabs are prisms
//   over their outline (top at the story's level plus the slab's level, down by its thickness) with their
//   holes; arcs of the outline are followed in segments. Columns are boxes of their width and height.
//   Morphs have the body that their body-building calls made (MorphBody.hpp).
//   Vertices are in model coordinates and every body matrix is the identity. An edge is shared by the two
//   polygons beside it, named forwards by one and backwards by the other; a normal vector serves the
//   polygons facing along it (positive index) and against it (negative index); a hole's contour follows
//   a 0 reference. Components count from 1 within the body requested last.
// - Relations (HostGetRelationData with walls as the other type, HostDisposeRelationData): the walls
//   joined at the begin point (ending there, or whose body the begin point touches), at the end point, the
//   walls whose end touches the side 1 face, those whose end touches the side 0 face, and other walls
//   whose bodies meet; and the footprint as a closed outline counted from 1 that starts at the begin end's
//   corner on the right side and runs counter-clockwise (a curved wall's two long edges are arcs).
// - Openings (HostGetConnectedElements): a wall's windows (type 4) and doors (type 5).
// - Changes (SimHost::changedWith): the walls whose footprint an edited, created or deleted wall changes,
//   and the wall of an edited window or door.
//
// What it answers an error for
// - APIERR_BADID: an element that does not exist (and never had a 3D model asked for).
// - APIERR_DELETED: the 3D info of an element that has been deleted, and a body whose element has been
//   deleted or changed since its bodies were built (its new bodies get new indices).
// - APIERR_NO3D: a wall without length, thickness or height, a slab without thickness or area, a column
//   without width or height.
// - APIERR_NOTSUPPORTED: bodies of objects, windows, doors and roofs (the host interprets no library part
//   scripts and builds no roofs); a curved wall that is also slanted or holds openings; an opening that
//   reaches a wall's end, lies next to or above another opening, or is not inside the wall's height; a
//   slanted wall whose faces meet below its top; a slab arc that joins two points that do not follow each
//   other. Relations of other elements than walls to walls, and connected elements other than a wall's
//   windows and doors.
// - APIERR_BADINDEX: a body or component index outside the model or the body; APIERR_GENERAL: a
//   component asked for before any body; APIERR_BADPARS: an unknown component type or a missing record.
// - APIERR_BADELEMENTTYPE: relation data of an element that is not a wall.
// Curved walls join others only at their end points: they take part in no T junction and no contact.

#include "SimWalls.hpp"
#include "SimHost.hpp"

namespace sim {

void InstallWallOperations(SimHost& host) {
    Install3DOperations(host);
    InstallRelationOperations(host);
    host.changedWith = MakeWallChangeTracker(host);
}

} // namespace sim
