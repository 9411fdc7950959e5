#ifndef GS_DBPRINT_HPP
#define GS_DBPRINT_HPP

#include "GSTypes.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The host's debug output. Text is collected into lines that the host can read back and count.
void DBPrint(const char* text);
void DBPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace GS {
namespace DebugOutput {
// Receives the text as it is written, in pieces as they come (not cut at line feeds).
using Sink = std::function<void(const char* text, std::size_t size)>;

// What becomes of the text. By default it is kept to be read back (Lines, Text). A long run that reads
// nothing back keeps none: it counts the lines only, or hands the text to a sink as it comes and counts.
// Each switch starts afresh, as Clear does.
void KeepText();
void CountOnly();
// The sink is called with the output's lock held, so that calls come one at a time, in the order the
// text was written, each counted with its own lines. It must therefore not write to the debug output nor
// switch it (the lock is not recursive), nor wait for a thread that might; and what it throws goes back
// to the add-on's call that wrote.
void StreamTo(Sink sink);

// Complete lines written so far (a text without a final line feed stays pending until one comes); only
// what is kept, so none while the text is counted or streamed.
std::vector<std::string> Lines();
// Every complete line written so far, kept or not.
std::size_t LineCount();
// Everything kept, pending text included.
std::string Text();
void Clear();
} // namespace DebugOutput
} // namespace GS

#endif
