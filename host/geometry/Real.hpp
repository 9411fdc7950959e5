#ifndef GEOMETRY_REAL_HPP
#define GEOMETRY_REAL_HPP

namespace Geometry {

// Constants for comparing real numbers: a value is taken as zero when it lies within eps of Zero.
namespace Real {
constexpr double Zero = 0.0;
constexpr double eps = 1e-10;
} // namespace Real

} // namespace Geometry

#endif
