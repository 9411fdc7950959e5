#ifndef GS_GUID_HPP
#define GS_GUID_HPP

#include "GSTypes.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <string>

namespace GS {

class UniString;

// A 128-bit identifier, written "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
class Guid {
public:
    Guid() : bytes{} {}
    explicit Guid(const char* text); // a text that is not a GUID gives the null GUID
    explicit Guid(const std::array<UInt8, 16>& raw) : bytes(raw) {}

    bool IsNull() const;
    void Clear() { bytes = {}; }

    // Parses the text; answers false and leaves the GUID null when it is not a GUID.
    bool ConvertFromString(const char* text);
    std::string ToString() const;
    UniString ToUniString() const;

    const std::array<UInt8, 16>& GetBytes() const { return bytes; }

    bool operator==(const Guid& other) const { return bytes == other.bytes; }
    bool operator!=(const Guid& other) const { return bytes != other.bytes; }
    bool operator<(const Guid& other) const { return bytes < other.bytes; }

private:
    std::array<UInt8, 16> bytes;
};

extern const Guid NULLGuid;

} // namespace GS

template <> struct std::hash<GS::Guid> {
    std::size_t operator()(const GS::Guid& g) const noexcept {
        std::size_t h = 1469598103934665603ull;
        for (auto b : g.GetBytes())
            h = (h ^ b) * 1099511628211ull;
        return h;
    }
};

#endif
