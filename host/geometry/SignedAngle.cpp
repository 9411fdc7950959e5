/*
 * Normalizes at construction; for example -7 gives fmod -0.717, then adding 2π gives about 5.566.
 */
#include "SignedAngle.hpp"

#include <cmath>

namespace Geometry {

namespace {
constexpr double FullTurn = 2.0 * 3.14159265358979323846;
}

SignedAngle::SignedAngle(double angle) : value(angle) {
    if (std::fabs(value) > FullTurn + eps)
        value = std::fmod(value, FullTurn);
    if (value < -eps)
        value += FullTurn;
}

} // namespace Geometry
