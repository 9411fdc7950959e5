#include "sim/scene/SceneJson.hpp"

#include "sim/scene/Printable.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

// Far more than any scene a person writes or a test makes; a larger file is a mistake, not a scene.
constexpr off_t kMaxSceneBytes = off_t{256} << 20;

// A place in the scene's text as picojson's reader walks it. The reader asks whether it is at the end of
// the text before each byte it reads, and once there it reads nothing more: the first answer yes is kept
// in `*endReached`, so that a syntax error can tell a text that stops early from a byte the reader refused
// (that one was read, or put back to be read again, and the end not reached).
class TextPlace {
public:
    TextPlace(std::string::const_iterator at, std::string::const_iterator end, bool* endReached)
        : at(at), end(end), endReached(endReached) {}

    char operator*() const { return *at; }
    TextPlace& operator++() {
        ++at;
        return *this;
    }
    bool operator==(const TextPlace& other) const {
        const bool same = at == other.at;
        *endReached = *endReached || (same && at == end);
        return same;
    }

private:
    std::string::const_iterator at;
    std::string::const_iterator end;
    bool* endReached;
};

using TextInput = picojson::input<TextPlace>;

// One reading of a text: where the reader is, whether it reached the end of the text, and the first
// reason to refuse it with its line.
struct Reading {
    explicit Reading(const std::string& text)
        : in(TextPlace(text.begin(), text.end(), &endReached),
             TextPlace(text.end(), text.end(), &endReached)) {}
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    bool endReached = false;
    TextInput in;
    std::string why;
    int line = 0;
};

// Builds the value as picojson's own reader does, but counts the nesting of arrays and objects together,
// and refuses a key given twice and a number beyond a double's range (picojson's reader would throw).
class StrictContext {
public:
    StrictContext(picojson::value* out, int depth, Reading* reading)
        : out(out), depth(depth), reading(reading) {}
    StrictContext(const StrictContext&) = delete;
    StrictContext& operator=(const StrictContext&) = delete;

    bool set_null() {
        *out = picojson::value();
        return true;
    }
    bool set_bool(bool b) {
        *out = picojson::value(b);
        return true;
    }
    bool set_number(double f) {
        if (!std::isfinite(f))
            return Refuse("a number out of range");
        *out = picojson::value(f);
        return true;
    }
    bool parse_string(TextInput& in) {
        *out = picojson::value(picojson::string_type, false);
        return picojson::_parse_string(out->get<std::string>(), in);
    }
    bool parse_array_start() {
        if (!Deeper())
            return false;
        *out = picojson::value(picojson::array_type, false);
        return true;
    }
    bool parse_array_item(TextInput& in, std::size_t) {
        picojson::array& a = out->get<picojson::array>();
        a.emplace_back();
        StrictContext item(&a.back(), depth + 1, reading);
        return picojson::_parse(item, in);
    }
    bool parse_array_stop(std::size_t) { return true; }
    bool parse_object_start() {
        if (!Deeper())
            return false;
        *out = picojson::value(picojson::object_type, false);
        return true;
    }
    bool parse_object_item(TextInput& in, const std::string& key) {
        picojson::object& o = out->get<picojson::object>();
        if (o.count(key) != 0)
            return Refuse("the key '" + key + "' is given twice in one object");
        StrictContext item(&o[key], depth + 1, reading);
        return picojson::_parse(item, in);
    }
    bool parse_object_stop() { return true; }

private:
    bool Deeper() {
        if (depth + 1 > kMaxSceneNesting)
            return Refuse("arrays and objects nested deeper than " + std::to_string(kMaxSceneNesting) +
                          " levels");
        return true;
    }
    bool Refuse(const std::string& reason) {
        if (reading->why.empty()) {
            reading->why = reason;
            reading->line = reading->in.line();
        }
        return false;
    }

    picojson::value* out;
    int depth; // arrays and objects around this value
    Reading* reading;
};

// The rest of the line where the reader stopped, as picojson's own message shows it, but with every byte
// (picojson drops control characters and copies the others raw).
std::string Near(TextInput& in) {
    constexpr std::size_t kNearBytes = 40;
    std::string near;
    for (int ch = in.getc(); ch != -1 && ch != '\n' && ch != '\r' && near.size() < kNearBytes; ch = in.getc())
        near.push_back(static_cast<char>(ch));
    return near;
}

// Why the reader stopped where it did not refuse a value itself.
std::string SyntaxError(Reading& reading) {
    TextInput& in = reading.in;
    const std::string line = std::to_string(in.line());
    if (reading.endReached)
        return "the file ends early, inside the scene's value (line " + line + ")";
    const std::string near = Near(in);
    if (near.empty())
        return "syntax error at the end of line " + line;
    return "syntax error at line " + line + " near: " + near;
}

} // namespace

bool ReadSceneJson(const std::string& text, picojson::value* root, std::string* error) {
    if (text.find_first_not_of(" \t\n\r") == std::string::npos) {
        *error = text.empty() ? "not valid JSON: the file is empty"
                              : "not valid JSON: the file holds only white space";
        return false;
    }
    Reading reading(text);
    StrictContext context(root, 0, &reading);
    const bool parsed = picojson::_parse(context, reading.in);
    if (!reading.why.empty()) {
        *error =
            "not valid JSON: " + PrintableText(reading.why) + " (line " + std::to_string(reading.line) + ")";
        return false;
    }
    if (!parsed) {
        *error = "not valid JSON: " + PrintableText(SyntaxError(reading));
        return false;
    }
    reading.in.skip_ws();
    if (reading.in.getc() != -1) {
        *error =
            "not valid JSON: text after the scene's value (line " + std::to_string(reading.in.line()) + ")";
        return false;
    }
    return true;
}

bool ReadSceneFile(const std::string& path, std::string* text, std::string* error, struct stat* file) {
    // Not blocking: a FIFO without a writer would wait for one before it could be refused.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        *error = path + ": not a regular file";
        return false;
    }
    if (st.st_size > kMaxSceneBytes) {
        close(fd);
        *error = path + ": larger than " + std::to_string(kMaxSceneBytes >> 20) + " MiB";
        return false;
    }
    if (file != nullptr)
        *file = st;
    text->clear();
    text->reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || text->size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(kMaxSceneBytes)) {
            const int readError = errno;
            close(fd);
            *error = path + (n < 0 ? std::string(": cannot be read: ") + std::strerror(readError)
                                   : std::string(": grew while it was read"));
            return false;
        }
        if (n == 0)
            break;
        text->append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

} // namespace sim
