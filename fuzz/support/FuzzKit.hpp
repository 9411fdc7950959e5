#ifndef FUZZ_FUZZKIT_HPP
#define FUZZ_FUZZKIT_HPP

// Shared pieces of the fuzz targets: a reader that turns the fuzzer's bytes into the numbers a host or a
// file would hand the add-on, and the add-on loaded once per process into a simulated host.

#include "sim/host/SimHost.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace fuzzkit {

// Reads the fuzzer's bytes front to back. Past the end every read answers 0, so a harness never has to
// check the length before it reads; Done() tells when the input is used up.
//
// The encodings favour the values that matter at a boundary: small numbers are one byte, and escape bytes
// give the extremes (the whole 32-bit range, infinities, NaN, magnitudes beyond the contour grid's range).
// fuzz/make_seeds.py writes seeds in the same encoding.
class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    bool Done() const { return pos >= size; }
    std::size_t Position() const { return pos; }
    void Rewind() { pos = 0; }

    std::uint8_t Byte();
    // One byte b: 0xFF is followed by four bytes of a little-endian Int32; any other b gives b - 16.
    std::int32_t Index();
    // One byte b below 0xF0 gives (b - 120) / 4; the escapes are listed in FuzzKit.cpp.
    double Real();
    // A byte count, then that many bytes.
    std::string Text();

private:
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
};

// A host error code chosen by one byte, APIERR_DELETED among the likely ones because the 3D reader treats
// it differently from the rest.
GSErrCode HostError(std::uint8_t choice);

// The add-on (linked into the target as the AC25 international build) loaded and started in a simulated
// host, made on the first call. `prepare` runs on the host before the add-on takes its function table,
// so a harness can put its own operations into the table's slots. Aborts when the add-on cannot start.
sim::SimHost& StartedHost(const std::function<void(sim::SimHost&)>& prepare);

// Where the add-ons' resources and the tiling library of the fuzz build lie.
std::string AddOnDir();

} // namespace fuzzkit

#endif
