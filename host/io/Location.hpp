#ifndef IO_LOCATION_HPP
#define IO_LOCATION_HPP

#include "gs/UniString.hpp"

#include <string>

namespace IO {

// One local name: a file or folder name without separators.
class Name {
public:
    Name() = default;
    explicit Name(const char* text);
    explicit Name(const GS::UniString& text) : name(text) {}
    const GS::UniString& ToString() const { return name; }
    bool IsEmpty() const { return name.IsEmpty(); }

private:
    GS::UniString name;
};

// A file-system location: a path of local names.
class Location {
public:
    Location() = default;
    explicit Location(const GS::UniString& path) : path(path) {}
    explicit Location(const char* path) : path(path) {}

    // Removes the last local name (the file's own name, for a file). Answers non-zero when there is none.
    GSErrCode DeleteLastLocalName();
    // Appends a local name.
    GSErrCode AppendToLocal(const Name& localName);
    GSErrCode GetLastLocalName(Name* localName) const;
    // The location as a person reads it (a full path).
    GSErrCode ToDisplayText(GS::UniString* text) const;
    GSErrCode ToPath(GS::UniString* text) const { return ToDisplayText(text); }
    std::string ToUtf8Path() const { return path.ToUtf8(); }
    bool IsEmpty() const { return path.IsEmpty(); }

    bool operator==(const Location& other) const { return path == other.path; }

private:
    GS::UniString path;
};

} // namespace IO

#endif
