#include "DBPrint.hpp"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
std::string& Buffer() {
    static auto* text = new std::string();
    return *text;
}
} // namespace

void DBPrint(const char* text) {
    if (text == nullptr)
        return;
    std::lock_guard<std::mutex> guard(Lock());
    Buffer() += text;
}

void DBPrintf(const char* format, ...) {
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(&out[0], out.size(), format, args);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(args);
    std::lock_guard<std::mutex> guard(Lock());
    Buffer() += out;
}

namespace GS {
namespace DebugOutput {

std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> guard(Lock());
    std::vector<std::string> lines;
    std::size_t start = 0;
    const std::string& text = Buffer();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

std::size_t LineCount() {
    std::lock_guard<std::mutex> guard(Lock());
    std::size_t n = 0;
    for (char c : Buffer())
        n += (c == '\n');
    return n;
}

std::string Text() {
    std::lock_guard<std::mutex> guard(Lock());
    return Buffer();
}

void Clear() {
    std::lock_guard<std::mutex> guard(Lock());
    Buffer().clear();
}

} // namespace DebugOutput
} // namespace GS
