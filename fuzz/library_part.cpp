// The simulated host's reader of library-part files, which the runner uses on every library folder a
// scene names: any text is either read into a part or refused with one line.
//
// Input: the file's text.

#include "sim/project/LibraryPart.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    sim::LibraryPart part;
    std::string error;
    if (!sim::ParseLibraryPart(text, &part, &error) && error.find('\n') != std::string::npos) {
        std::fprintf(stderr, "library_part: a refusal of more than one line\n");
        std::abort();
    }
    return 0;
}
