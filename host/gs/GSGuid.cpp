/*
 * Parses and formats 16-byte identifiers: ConvertFromString turns 36 hex-and-dash characters,
 * optionally wrapped in braces, into bytes, and ToString writes them back in braces and in upper
 * case.
 */
#include "GSGuid.hpp"

#include "UniString.hpp"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace GS {

const Guid NULLGuid;

Guid::Guid(const char* text) : bytes{} { ConvertFromString(text); }

bool Guid::IsNull() const {
    for (auto b : bytes)
        if (b != 0)
            return false;
    return true;
}

static int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool Guid::ConvertFromString(const char* text) {
    // The GUID is cleared first and filled only on full success, so any rejected text leaves it
    // null.
    bytes = {};
    if (text == nullptr)
        return false;
    std::size_t len = std::strlen(text);
    const char* p = text;
    if (len == 38) {
        if (text[0] != '{' || text[37] != '}')
            return false;
        ++p;
        len = 36;
    }
    if (len != 36)
        return false;
    std::array<UInt8, 16> parsed{};
    int nibble = 0;
    for (std::size_t i = 0; i < 36; ++i) {
        // Dashes must sit exactly at these positions; the other 32 characters must be hex digits.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (p[i] != '-')
                return false;
            continue;
        }
        int v = HexValue(p[i]);
        if (v < 0)
            return false;
        // Even nibbles fill a byte's high half and odd ones its low half: "a1" gives 0xA0, then
        // 0xA1.
        parsed[nibble / 2] = static_cast<UInt8>(parsed[nibble / 2] | (nibble % 2 == 0 ? v << 4 : v));
        ++nibble;
    }
    bytes = parsed;
    return true;
}

std::string Guid::ToString() const {
    // 38 characters plus the terminating zero.
    char out[39];
    std::snprintf(out, sizeof out,
                  "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9],
                  bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return out;
}

UniString Guid::ToUniString() const { return UniString(ToString().c_str()); }

} // namespace GS
