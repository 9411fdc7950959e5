#ifndef GS_DBPRINT_HPP
#define GS_DBPRINT_HPP

#include "GSTypes.hpp"

#include <string>
#include <vector>

// The host's debug output. Text is collected into lines that the host can read back and count.
void DBPrint(const char* text);
void DBPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace GS {
namespace DebugOutput {
// Complete lines written so far (a text without a final line feed stays pending until one comes).
std::vector<std::string> Lines();
std::size_t LineCount();
// Everything written, pending text included.
std::string Text();
void Clear();
} // namespace DebugOutput
} // namespace GS

#endif
