#ifndef LUMRA_SKINGROUP_HPP
#define LUMRA_SKINGROUP_HPP

#include "api/APITypes.hpp"

// One run of neighbouring skins of a composite that are all core skins or all not: the sum of their
// thicknesses, and 1 when they are not core skins (0 when they are).
struct SkinGroup {
    double thickness = 0.0;
    Int32 nonCore = 0;
};

#endif
