#ifndef LUMRA_INTEGERCONVERSION_HPP
#define LUMRA_INTEGERCONVERSION_HPP

// The one way the add-on turns a double into an integer. A plain conversion is undefined for a value
// whose whole part does not fit the integer type, and for infinities and NaN; host data, server answers
// and sums of far-off coordinates can be any of these. Both functions here are defined for every double.

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace lumra {

namespace detail {

// 2^digits of T as a double: exact, since it is a power of two. T's values are those whose whole part
// lies in [-2^digits, 2^digits) (signed) or [0, 2^digits) (unsigned).
template <typename T> constexpr double TypeLimit() {
    double limit = 1.0;
    for (int i = 0; i < std::numeric_limits<T>::digits; ++i)
        limit *= 2.0;
    return limit;
}

} // namespace detail

// Whether the whole part of `value` (truncated toward zero) is a value of T. False for infinities and NaN.
template <typename T> bool WholePartFits(double value) {
    static_assert(std::is_integral<T>::value, "an integer type");
    if (std::isnan(value))
        return false;
    const double whole = std::trunc(value);
    const double lowest = std::is_signed<T>::value ? -detail::TypeLimit<T>() : 0.0;
    return whole >= lowest && whole < detail::TypeLimit<T>();
}

// The whole part of `value`, truncated toward zero, within [lowest, highest]: a value beyond either end
// (an infinity included) gives that end, and NaN gives `ifNaN`.
template <typename T>
T TruncateToInteger(double value, T lowest = std::numeric_limits<T>::lowest(),
                    T highest = std::numeric_limits<T>::max(), T ifNaN = T{0}) {
    static_assert(std::is_integral<T>::value, "an integer type");
    if (std::isnan(value))
        return ifNaN;
    T whole;
    if (WholePartFits<T>(value))
        whole = static_cast<T>(std::trunc(value));
    else
        whole = value < 0.0 ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
    return std::min(std::max(whole, lowest), highest);
}

} // namespace lumra

#endif
