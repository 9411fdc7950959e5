// The shell's "open a document" calls, forwarded to the host that loaded the add-on. The 8-bit call
// reads its texts in the system's ANSI code page, which is Latin-1 here: each byte is one character, so a
// text narrowed character by character arrives as it was, and a character that did not fit stays lost.

#include "Shell.hpp"

#include <string>

namespace {

constexpr HINSTANCE kFileNotFound = 2;

Shell::Host* gHost = nullptr;

std::string AnsiToUtf8(const char* text) {
    if (text == nullptr)
        return std::string();
    return GS::UniString(text, GS::CC_Latin1).ToUtf8();
}

std::string WideToUtf8(const char16_t* text) {
    if (text == nullptr)
        return std::string();
    return GS::Utf16ToUtf8(std::u16string(text));
}

} // namespace

namespace Shell {

void SetHost(Host* host) {
    gHost = host;
}

} // namespace Shell

HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* /*parameters*/,
                        const char* /*directory*/, Int32 showCommand) {
    if (gHost == nullptr || file == nullptr)
        return kFileNotFound;
    return gHost->Open(owner, AnsiToUtf8(verb), AnsiToUtf8(file), showCommand, false);
}

HINSTANCE ShellExecuteW(HWND owner, const char16_t* verb, const char16_t* file,
                        const char16_t* /*parameters*/, const char16_t* /*directory*/, Int32 showCommand) {
    if (gHost == nullptr || file == nullptr)
        return kFileNotFound;
    return gHost->Open(owner, WideToUtf8(verb), WideToUtf8(file), showCommand, true);
}
