#ifndef LUMRA_BUILDCONFIG_HPP
#define LUMRA_BUILDCONFIG_HPP

#include "gs/GSTypes.hpp"

namespace lumra {

// The interface language a build is made for.
enum class Language { English, German, Hungarian };

// What differs between the add-on builds, fixed when a build is made.
struct BuildConfig {
    Int32 hostVersion; // 25000 or 24000
    Language language;
    Int32 versionMajor;
    Int32 versionMinor;
    Int32 versionPatch;
    const char* buildName; // e.g. "LumraTiling_Release_AC25_INT"
};

const BuildConfig& GetBuildConfig();

} // namespace lumra

#endif
