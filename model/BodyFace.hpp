#ifndef LUMRA_BODYFACE_HPP
#define LUMRA_BODYFACE_HPP

// One face of a wall side: a polygon with holes in the side's own 2D coordinates (x along the wall as
// the frame places it, y the height above the wall's base), with the wall's data that a tile needs.

#include "api/APITypes.hpp"
#include "geometry/Point2.hpp"
#include "gs/GSGuid.hpp"

#include <vector>

struct BodyFace {
    GS::Guid wallGuid;
    Geometry::Point2d refPoint; // the wall's begin point, in plan coordinates
    double baseOffset = 0.0;    // the wall's bottom above its story's level
    Int16 storyIndex = 0;
    double direction = 0.0;   // the wall's direction as the side's frame turned it
    bool sideFlag = false;    // the face lies right of the reference line
    double planeOffset = 0.0; // how far the face lies behind the side (0 for the side itself)
    double length = 0.0;      // of the reference line
    double wallHeight = 0.0;
    // The contours one after the other, the outer one first, each closed by repeating its first point.
    std::vector<Geometry::Point2d> points;
    // Per point: 1, and -1 for the closing point of each contour.
    std::vector<Int16> status;
    // Per point: the angle of the segment that starts there, 0 when none was asked for.
    std::vector<double> angles;
};

#endif
