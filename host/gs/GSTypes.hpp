#ifndef GS_TYPES_HPP
#define GS_TYPES_HPP

#include <cstddef>
#include <cstdint>

// Fixed-size integer names of the host's class library.
using Int8 = std::int8_t;
using UInt8 = std::uint8_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using UIndex = UInt32;
using USize = UInt32;

// Host error codes: 0 is success, anything else a failure.
using GSErrCode = Int32;
constexpr GSErrCode NoError = 0;

// Memory handles: a pointer to a movable block, sized in bytes.
using GSPtr = char*;
using GSConstPtr = const char*;
using GSHandle = char**;
using GSConstHandle = const char* const*;

// A resource module of a loaded add-on, as the host's resource library names it.
using GSResModule = Int32;
constexpr GSResModule InvalidResModule = 0;

#endif
