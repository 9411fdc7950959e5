/*
 * Builds one element's 3D bodies by picking a builder from its type. Walls are handled here: a
 * wall known to the lookup becomes one prism over its cleaned plan, with a cut for each opening.
 */
#include "sim/cache/Bodies.hpp"

#include "sim/bodies/Arcs.hpp"
#include "sim/bodies/MorphBody.hpp"
#include "sim/bodies/PrismBodies.hpp"
#include "sim/walls/WallBody.hpp"
#include "sim/walls/WallGeometry.hpp"

#include "api/APIErrors.hpp"

#include <cmath>

namespace sim {

namespace {

GSErrCode WallBodies(const Project& project, const WallLookup& walls, const Element& element,
                     const std::vector<const Element*>& openings, std::vector<Mesh3D>* bodies) {
    const API_WallType& w = element.record.wall;
    const WallInput* input = walls.Find(element.record.header.guid);
    // Written as !(x > 0.0) so that NaN is refused along with zero and negative values.
    if (input == nullptr || !(w.thickness > 0.0) || !(w.height > 0.0) || !(MakeFrame(w).length > 0.0))
        return APIERR_NO3D;
    // A curved wall of a full turn or more, or of an angle that is no number, has no footprint to follow.
    if (!std::isfinite(w.angle) || !(std::fabs(w.angle) < kFullTurn))
        return APIERR_NOTSUPPORTED;
    std::vector<OpeningCut> cuts;
    for (const Element* e : openings) {
        const API_OpeningType& o = e->record.window;
        cuts.push_back(OpeningCut{o.objLoc, o.width, o.lower, o.height});
    }
    // For example, a story at 3.0 with a bottom offset of -0.2 puts the body's base at 2.8.
    const double base = project.StoryLevel(w.head.floorInd) + w.bottomOffset;
    Mesh3D mesh;
    // On failure nothing is pushed, so `bodies` is left as it was.
    if (GSErrCode err = BuildWallBody(w, CleanedPlan(walls, *input), base, cuts, &mesh); err != NoError)
        return err;
    bodies->push_back(std::move(mesh));
    return NoError;
}

} // namespace

GSErrCode BuildBodies(const Project& project, const WallLookup& walls, const Element& element,
                      const std::vector<const Element*>& openings, std::vector<Mesh3D>* bodies) {
    switch (element.record.header.typeID) {
    case API_WallID:
        return WallBodies(project, walls, element, openings, bodies);
    case API_SlabID:
        return SlabBodies(project, element, bodies);
    case API_ColumnID:
        return ColumnBodies(project, element, bodies);
    case API_MorphID:
        return MorphBodies(element, bodies);
    // Windows, doors and any other type get no bodies.
    default:
        return APIERR_NOTSUPPORTED;
    }
}

} // namespace sim
