#include "sim/scene/Printable.hpp"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

constexpr bool kKeepLineFeed = true;
constexpr bool kFinal = true;

enum class Start { Printable, Escaped, Unfinished };

// The length of the UTF-8 character that `lead` starts, with the range its second byte must be in, which
// leaves out overlong forms, surrogates, code points beyond U+10FFFF and the control characters U+0080 to
// U+009F; 0 for a byte that starts no such character.
std::size_t CharacterLength(unsigned char lead, unsigned char* low, unsigned char* high) {
    *low = 0x80;
    *high = 0xBF;
    if (lead == 0xC2) {
        *low = 0xA0;
        return 2;
    }
    if (lead >= 0xC3 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        *low = lead == 0xE0 ? 0xA0 : 0x80;
        *high = lead == 0xED ? 0x9F : 0xBF;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        *low = lead == 0xF0 ? 0x90 : 0x80;
        *high = lead == 0xF4 ? 0x8F : 0xBF;
        return 4;
    }
    return 0;
}

// How the bytes from `at` to `end` start: with a whole printable character of `*size` bytes, with a byte
// to escape, or with the first bytes of a printable character that ends after `end` (more text may
// complete it). `*size` is 1 but for a whole character.
Start CharacterAt(const char* at, const char* end, std::size_t* size) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(at[i]); };
    *size = 1;
    if (byte(0) < 0x80)
        return byte(0) >= 0x20 && byte(0) != 0x7F ? Start::Printable : Start::Escaped;
    unsigned char low = 0, high = 0;
    const std::size_t length = CharacterLength(byte(0), &low, &high);
    if (length == 0)
        return Start::Escaped;
    const std::size_t held = std::min(length, static_cast<std::size_t>(end - at));
    if (held > 1 && (byte(1) < low || byte(1) > high))
        return Start::Escaped;
    for (std::size_t i = 2; i < held; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return Start::Escaped;
    if (held < length)
        return Start::Unfinished;
    *size = length;
    return Start::Printable;
}

void AppendEscaped(unsigned char byte, std::string* out) {
    static const char kHex[] = "0123456789ABCDEF";
    const char code[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    out->append(code, sizeof code);
}

// Appends the bytes from `at` to `end` to `out`, made printable, with the line feed kept if asked. Answers
// where it stopped: at `end`, or, unless the text is final, at a character that the bytes end before (a
// final text has its bytes escaped one by one).
const char* AppendPrintable(const char* at, const char* end, bool keepLineFeed, bool final,
                            std::string* out) {
    while (at != end) {
        std::size_t size = 1;
        const Start start = keepLineFeed && *at == '\n' ? Start::Printable : CharacterAt(at, end, &size);
        if (start == Start::Unfinished && !final)
            break;
        if (start == Start::Printable)
            out->append(at, size);
        else
            AppendEscaped(static_cast<unsigned char>(*at), out);
        at += size;
    }
    return at;
}

} // namespace

std::string PrintableText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    AppendPrintable(text.data(), text.data() + text.size(), !kKeepLineFeed, kFinal, &out);
    return out;
}

PrintableOutput::PrintableOutput(std::streambuf* target) : target(target) {
    escaped.reserve(4 * kBufferBytes); // every byte escaped
    setp(buffer, buffer + kBufferBytes);
}

PrintableOutput::~PrintableOutput() {
    try {
        if (pptr() != pbase())
            Pass(kFinal);
    } catch (...) { // a target that throws; a destructor may not
    }
}

bool PrintableOutput::Finish() {
    return Pass(kFinal) && FlushTarget();
}

PrintableOutput::int_type PrintableOutput::overflow(int_type ch) {
    if (!Pass(!kFinal))
        return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

// A flush in the middle of a character keeps its first bytes: escaping them now would split a character
// that the next write completes.
int PrintableOutput::sync() {
    return Pass(!kFinal) && FlushTarget() ? 0 : -1;
}

// Writes the buffer's text on to the target and empties the buffer, but for the first bytes of a character
// left unfinished when the text is not final (fewer than a character's four).
bool PrintableOutput::Pass(bool final) {
    if (failed)
        return false;
    escaped.clear();
    const char* rest = AppendPrintable(pbase(), pptr(), kKeepLineFeed, final, &escaped);
    const auto restBytes = static_cast<std::size_t>(pptr() - rest);
    std::memmove(buffer, rest, restBytes);
    setp(buffer, buffer + kBufferBytes);
    pbump(static_cast<int>(restBytes));
    const auto size = static_cast<std::streamsize>(escaped.size());
    failed = target->sputn(escaped.data(), size) != size;
    return !failed;
}

bool PrintableOutput::FlushTarget() {
    failed = failed || target->pubsync() == -1;
    return !failed;
}

void PrintPrintable(std::ostream& out, const std::function<void(std::ostream& out)>& print) {
    if (!out.good()) // as a write to it would, it stays as it is
        return;
    PrintableOutput filter(out.rdbuf());
    std::ostream filtered(&filter);
    filtered.copyfmt(out);
    print(filtered);
    const bool finished = filter.Finish();
    out.setstate(filtered.rdstate());
    if (!finished)
        out.setstate(std::ios::badbit);
}

} // namespace sim
