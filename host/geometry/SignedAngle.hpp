#ifndef GEOMETRY_SIGNEDANGLE_HPP
#define GEOMETRY_SIGNEDANGLE_HPP

namespace Geometry {

// An angle in radians brought into one turn [0, 2π) when it is made: a magnitude beyond a full turn
// (by more than eps) is reduced with fmod, and an angle below -eps gets a full turn added. Values within
// eps of the ends are kept as they are, so a direction computed as -1e-12 does not jump to 2π.
class SignedAngle {
public:
    static constexpr double eps = 1e-9;

    SignedAngle() = default;
    explicit SignedAngle(double angle);

    double Get() const { return value; }
    operator double() const { return value; }

private:
    double value = 0.0;
};

} // namespace Geometry

#endif
