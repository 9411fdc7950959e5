// Locations are '/'-separated paths. A local name is one step of a path, so it may hold no separator
// and may not be "." or "..": appending such a name would lead somewhere else than beside the location.

#include "Location.hpp"

namespace IO {

namespace {

// The file library's own answers.
constexpr GSErrCode kNoLocalName = -1; // the location has no name to remove or read
constexpr GSErrCode kBadName = -50;    // not a local name, or no place to put the answer

constexpr char16_t kSeparator = u'/';

// End of the path without its trailing separators (the root keeps its one separator).
std::size_t TrimmedEnd(const std::u16string& path) {
    std::size_t end = path.size();
    while (end > 1 && path[end - 1] == kSeparator)
        --end;
    return end;
}

// Start of the last local name of path[0, end).
std::size_t LastNameStart(const std::u16string& path, std::size_t end) {
    std::size_t slash = path.rfind(kSeparator, end == 0 ? 0 : end - 1);
    return slash == std::u16string::npos ? 0 : slash + 1;
}

bool IsLocalName(const std::u16string& name) {
    return !name.empty() && name != u"." && name != u".." && name.find(kSeparator) == std::u16string::npos &&
           name.find(u'\0') == std::u16string::npos;
}

} // namespace

Name::Name(const char* text) : name(text) {}

GSErrCode Location::DeleteLastLocalName() {
    const std::u16string& chars = path.Utf16();
    std::size_t end = TrimmedEnd(chars);
    std::size_t start = LastNameStart(chars, end);
    if (start == end)
        return kNoLocalName;
    // Keep the separator before the name only when it is the root's.
    std::size_t keep = start == 0 ? 0 : (start == 1 ? 1 : start - 1);
    path = GS::UniString(chars.substr(0, keep));
    return NoError;
}

GSErrCode Location::AppendToLocal(const Name& localName) {
    const std::u16string& name = localName.ToString().Utf16();
    if (!IsLocalName(name))
        return kBadName;
    std::u16string chars = path.Utf16();
    if (!chars.empty() && chars.back() != kSeparator)
        chars.push_back(kSeparator);
    path = GS::UniString(chars + name);
    return NoError;
}

GSErrCode Location::GetLastLocalName(Name* localName) const {
    if (localName == nullptr)
        return kBadName;
    const std::u16string& chars = path.Utf16();
    std::size_t end = TrimmedEnd(chars);
    std::size_t start = LastNameStart(chars, end);
    if (start == end)
        return kNoLocalName;
    *localName = Name(GS::UniString(chars.substr(start, end - start)));
    return NoError;
}

GSErrCode Location::ToDisplayText(GS::UniString* text) const {
    if (text == nullptr)
        return kBadName;
    *text = path;
    return NoError;
}

} // namespace IO
