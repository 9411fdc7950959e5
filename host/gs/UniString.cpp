/*
 * Converts between UTF-8 and the UTF-16 that UniString stores. Malformed input is replaced with
 * U+FFFD on the way in, and surrogate pairs are joined on the way out. The constructors and ToCStr
 * route through these functions, except for Latin-1, which maps each byte to the code point of the
 * same value and back, with '?' for anything above 255.
 */
#include "UniString.hpp"

namespace GS {

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0xFFFD;
        std::size_t extra = 0;
        // The lead byte gives the payload bits and the count of continuation bytes; for example C3
        // A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        }
        ++i;
        // A lone continuation byte or a lead of F8 or above matches no branch above, so it counts
        // as bad.
        bool bad = (c >= 0x80 && extra == 0);
        for (std::size_t k = 0; k < extra; ++k, ++i) {
            // Breaking before ++i leaves the offending byte to be read again as the next lead.
            if (i >= n || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                bad = true;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        }
        if (bad || cp > 0x10FFFF)
            cp = 0xFFFD;
        // Code points above the BMP are split into a pair: U+1F600 minus 0x10000 gives 0xF600,
        // which yields D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // Only a high surrogate followed by a low one is joined; a lone surrogate is written as a
        // 3-byte sequence of its own value.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

UniString::UniString(const char* text, CharEncoding code) {
    if (text == nullptr)
        return;
    if (code == CC_Latin1) {
        for (const char* p = text; *p; ++p)
            chars.push_back(static_cast<unsigned char>(*p));
    } else {
        chars = Utf8ToUtf16(text);
    }
}

UniString::UniString(const UniChar* text) {
    if (text != nullptr)
        chars = text;
}

char UniString::GetNarrowChar(UIndex i) const {
    UniChar c = chars[i];
    return c < 0x100 ? static_cast<char>(c) : '?';
}

UniString& UniString::Append(const UniString& other) {
    chars += other.chars;
    return *this;
}

UniString::CStr UniString::ToCStr(CharEncoding code) const {
    if (code == CC_Latin1) {
        std::string out;
        // Each character is narrowed by GetNarrowChar, so characters outside Latin-1 become '?'.
        for (UIndex i = 0; i < GetLength(); ++i)
            out.push_back(GetNarrowChar(i));
        return CStr(out);
    }
    return CStr(Utf16ToUtf8(chars));
}

std::string UniString::ToUtf8() const { return Utf16ToUtf8(chars); }

} // namespace GS
