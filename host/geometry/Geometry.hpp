#ifndef GEOMETRY_GEOMETRY_HPP
#define GEOMETRY_GEOMETRY_HPP

// The host's geometry library in one include.
#include "PlaneEq.hpp"
#include "Point2.hpp"
#include "Real.hpp"
#include "SignedAngle.hpp"
#include "Vector3D.hpp"

#endif
