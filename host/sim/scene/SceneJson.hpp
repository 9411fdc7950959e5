#ifndef SIM_SCENEJSON_HPP
#define SIM_SCENEJSON_HPP

// The scene file's JSON, read strictly: a scene is one JSON value and nothing after it, with no key given
// twice in one object (the second would silently win), nested no deeper than a scene ever needs (the
// reader recurses once per level, so an unbounded nesting would exhaust the stack), with numbers a double
// can hold. Only regular files are read: a FIFO, a device or a directory is refused before any byte is read.

#include "picojson.h"
#include "sim/scene/Printable.hpp" // PrintableText, for the messages about a scene

#include <string>
#include <sys/stat.h>

namespace sim {

// Arrays and objects together; a scene needs seven or so.
constexpr int kMaxSceneNesting = 64;

// Reads the text as one JSON value. On failure `error` is one line without the file name, e.g.
// "not valid JSON: the key 'id' is given twice in one object (line 3)", "not valid JSON: the file ends
// early, inside the scene's value (line 2)"; the scene's own bytes in it are made printable.
bool ReadSceneJson(const std::string& text, picojson::value* root, std::string* error);

// Reads a whole regular file. On failure `error` is one line: "PATH: reason". `file`, when given, is what
// the descriptor that was read shows: the very file read, whatever the path names later.
bool ReadSceneFile(const std::string& path, std::string* text, std::string* error,
                   struct stat* file = nullptr);

} // namespace sim

#endif
