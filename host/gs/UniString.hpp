#ifndef GS_UNISTRING_HPP
#define GS_UNISTRING_HPP

#include "GSTypes.hpp"

#include <string>

namespace GS {

using UniChar = char16_t;

// Character codes of 8-bit texts. The default code is the system's, which is UTF-8 here.
enum CharEncoding { CC_Default = 0, CC_UTF8 = 1, CC_Latin1 = 2 };

// A Unicode string held as UTF-16, as the host's class library keeps it.
class UniString {
public:
    // An 8-bit text that ToCStr hands out; valid while the object lives.
    class CStr {
    public:
        explicit CStr(std::string s) : text(std::move(s)) {}
        const char* Get() const { return text.c_str(); }
        operator const char*() const { return text.c_str(); }

    private:
        std::string text;
    };

    UniString() = default;
    UniString(const char* text, CharEncoding code = CC_Default);
    UniString(const std::string& text, CharEncoding code = CC_Default) : UniString(text.c_str(), code) {}
    explicit UniString(const UniChar* text);
    explicit UniString(std::u16string text) : chars(std::move(text)) {}

    UIndex GetLength() const { return static_cast<UIndex>(chars.size()); }
    bool IsEmpty() const { return chars.empty(); }
    void Clear() { chars.clear(); }

    UniChar operator[](UIndex i) const { return chars[i]; }
    // The character narrowed to one 8-bit character: itself below 256, '?' otherwise.
    char GetNarrowChar(UIndex i) const;

    UniString& Append(const UniString& other);
    UniString& operator+=(const UniString& other) { return Append(other); }
    UniString operator+(const UniString& other) const { return UniString(*this).Append(other); }

    bool operator==(const UniString& other) const { return chars == other.chars; }
    bool operator!=(const UniString& other) const { return chars != other.chars; }
    bool operator<(const UniString& other) const { return chars < other.chars; }

    // UTF-8 (or Latin-1) text of the string.
    CStr ToCStr(CharEncoding code = CC_Default) const;
    std::string ToUtf8() const;
    const UniChar* ToUStr() const { return chars.c_str(); }
    const std::u16string& Utf16() const { return chars; }

private:
    std::u16string chars;
};

std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

} // namespace GS

#endif
