#include "FuzzKit.hpp"

#include "api/APIErrors.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

extern "C" GSErrCode GetExportedFuncAddrs(API_ExportedFuncs* entry);
extern "C" GSErrCode SetImportedFuncAddrs(const HostFunctionTable* table);

namespace fuzzkit {

std::uint8_t ByteReader::Byte() {
    return pos < size ? data[pos++] : 0;
}

std::int32_t ByteReader::Index() {
    const std::uint8_t b = Byte();
    if (b != 0xFF)
        return static_cast<std::int32_t>(b) - 16;
    std::uint32_t raw = 0;
    for (int i = 0; i < 4; ++i)
        raw |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    std::int32_t value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

double ByteReader::Real() {
    const std::uint8_t b = Byte();
    if (b < 0xF0)
        return (static_cast<double>(b) - 120.0) / 4.0;
    switch (b) {
    case 0xF0: { // any double, bit for bit
        std::uint64_t raw = 0;
        for (int i = 0; i < 8; ++i)
            raw |= static_cast<std::uint64_t>(Byte()) << (8 * i);
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    case 0xF1:
        return 1e300;
    case 0xF2:
        return -1e300;
    case 0xF3:
        return std::numeric_limits<double>::quiet_NaN();
    case 0xF4:
        return std::numeric_limits<double>::infinity();
    case 0xF5:
        return -std::numeric_limits<double>::infinity();
    case 0xF6: // beyond the contour grid's range (2^62 grid units)
        return 5e12;
    case 0xF7:
        return -4.6e12; // just inside it
    case 0xF8:          // where a 64-bit orientation sum of the grid would overflow
        return 1500.5;
    case 0xF9:
        return -1500.5;
    case 0xFA: // below one grid step
        return 1.9e-6;
    case 0xFB:
        return -1.9e-6;
    case 0xFC: // a fine grid, for nearly collinear and nearly coincident points
        return static_cast<double>(Index()) / 1000.0;
    case 0xFD:
        return -0.0;
    case 0xFE:
        return 1e6;
    default:
        return std::numeric_limits<double>::denorm_min();
    }
}

std::string ByteReader::Text() {
    const std::size_t n = Byte();
    std::string text;
    for (std::size_t i = 0; i < n && !Done(); ++i)
        text.push_back(static_cast<char>(Byte()));
    return text;
}

GSErrCode HostError(std::uint8_t choice) {
    static const GSErrCode codes[] = {APIERR_DELETED,  APIERR_GENERAL, APIERR_DELETED, APIERR_BADID,
                                      APIERR_BADINDEX, APIERR_NO3D,    APIERR_MEMFULL, APIERR_NOTSUPPORTED};
    if (choice == 0xFF)
        return static_cast<GSErrCode>(0x7FFFFFFF); // a code the host does not define
    return codes[choice % (sizeof codes / sizeof codes[0])];
}

std::string AddOnDir() {
    return LUMRA_BUILD_DIR;
}

sim::SimHost& StartedHost(const std::function<void(sim::SimHost&)>& prepare) {
    // Never destroyed: at exit the class libraries' own statics (the resource modules) may already be
    // gone, and the host's destructor would unload its module from them.
    static sim::SimHost* host = nullptr;
    if (host != nullptr)
        return *host;
    host = new sim::SimHost();
    if (prepare)
        prepare(*host);
    std::string error;
    const std::string path = AddOnDir() + "/LumraTiling_Release_AC25_INT.apx";
    if (!host->LoadLinkedAddOn(&GetExportedFuncAddrs, &SetImportedFuncAddrs, path, &error)) {
        std::fprintf(stderr, "fuzzkit: %s\n", error.c_str());
        std::abort();
    }
    const sim::SimHost::StartResult started = host->Start();
    if (started.initialize != NoError) {
        std::fprintf(stderr, "fuzzkit: the add-on did not start (%d)\n",
                     static_cast<int>(started.initialize));
        std::abort();
    }
    return *host;
}

} // namespace fuzzkit
