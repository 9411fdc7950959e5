#ifndef LUMRA_SHELLUTILITIES_HPP
#define LUMRA_SHELLUTILITIES_HPP

// Small helpers of the add-on's shell: resource texts, the host's own path, and string and shell
// operations.

#include "gs/GSRoot.hpp"

#include <string>

// Size of the 8-bit buffer that GetResourceCString fills.
constexpr std::size_t kResourceCStringSize = 256;

// Copies item `index` of the add-on's STRS `resID` into `buffer` (kResourceCStringSize characters, as
// UTF-8); an unreadable string leaves an empty text.
void GetResourceCString(char* buffer, Int32 resID, Int32 index);

// The same into a string; a null string is left alone and an unreadable string clears it.
void GetResourceUniString(GS::UniString* text, Int32 resID, Int32 index);

// The full path of the running program (the host application); empty when it cannot be read or is
// longer than 260 characters.
std::string GetHostExecutablePath();

// Removes the first occurrence of `part` from `text`; nothing changes when it does not occur.
void EraseFirstOccurrence(std::string& text, const std::string& part);

// Starts the program "open" with `path` as its only argument and waits for it. Answers true when it ran
// and succeeded; a missing program is a failure like any other.
bool OpenWithSystemCommand(const std::string& path);

#endif
