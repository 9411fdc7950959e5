/*
 * Collects debug text written from any thread into one shared Output guarded by a single mutex.
 * Each write counts its line feeds, then, depending on the mode set by KeepText, CountOnly or
 * StreamTo, either appends the text for Lines and Text to read back, drops it, or passes it to the
 * sink. Switching mode or calling Clear empties the kept text and resets the count.
 */
#include "DBPrint.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace {

enum class Mode { Keep, Count, Stream };

// Everything about the output, behind one lock: add-ons may write from any thread.
struct Output {
    std::mutex lock;
    Mode mode = Mode::Keep;
    std::string text; // kept text (Keep only)
    std::size_t lines = 0;
    GS::DebugOutput::Sink sink;
};

Output& TheOutput() {
    static auto* output = new Output(); // never destroyed: add-ons may still write while the program ends
    return *output;
}

void Write(const char* text, std::size_t size) {
    Output& out = TheOutput();
    std::lock_guard<std::mutex> guard(out.lock);
    // Lines are counted in every mode; a piece without a line feed adds nothing until a later
    // piece brings one.
    out.lines += static_cast<std::size_t>(std::count(text, text + size, '\n'));
    if (out.mode == Mode::Keep)
        out.text.append(text, size);
    else if (out.mode == Mode::Stream && out.sink)
        out.sink(text, size); // under the lock: the order of the pieces is the order they were counted in
}

void Switch(Mode mode, GS::DebugOutput::Sink sink) {
    Output& out = TheOutput();
    std::lock_guard<std::mutex> guard(out.lock);
    out.mode = mode;
    out.sink = std::move(sink);
    out.text.clear();
    out.text.shrink_to_fit();
    out.lines = 0;
}

} // namespace

void DBPrint(const char* text) {
    if (text == nullptr)
        return;
    Write(text, std::char_traits<char>::length(text));
}

void DBPrintf(const char* format, ...) {
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures: with a null buffer vsnprintf returns the length it would
    // write. It consumes the list it is given, hence the copy, which leaves args unused for the
    // second pass.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // One extra byte holds vsnprintf's terminating zero and is trimmed afterwards; for example
        // "%d\n" with 42 gives n = 3, a 4-byte buffer, then 3 bytes and one counted line.
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(&out[0], out.size(), format, args);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(args);
    Write(out.data(), out.size());
}

namespace GS {
namespace DebugOutput {

void KeepText() {
    Switch(Mode::Keep, nullptr);
}

void CountOnly() {
    Switch(Mode::Count, nullptr);
}

void StreamTo(Sink sink) {
    Switch(Mode::Stream, std::move(sink));
}

std::vector<std::string> Lines() {
    Output& out = TheOutput();
    std::lock_guard<std::mutex> guard(out.lock);
    std::vector<std::string> lines;
    std::size_t start = 0;
    const std::string& text = out.text;
    // The text "a\nb" yields only "a"; the unterminated "b" stays pending.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

std::size_t LineCount() {
    Output& out = TheOutput();
    std::lock_guard<std::mutex> guard(out.lock);
    return out.lines;
}

std::string Text() {
    Output& out = TheOutput();
    std::lock_guard<std::mutex> guard(out.lock);
    return out.text;
}

void Clear() {
    Output& out = TheOutput();
    std::lock_guard<std::mutex> guard(out.lock);
    out.text.clear();
    out.lines = 0;
}

} // namespace DebugOutput
} // namespace GS
