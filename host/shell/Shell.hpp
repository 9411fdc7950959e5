#ifndef SHELL_SHELL_HPP
#define SHELL_SHELL_HPP

// The system shell's "open a document" calls. The host that runs the add-on answers them: it installs
// a Shell::Host that records or performs the opening.

#include "gs/GSRoot.hpp"

#include <cstdint>

using HWND = void*;
using HINSTANCE = std::intptr_t;

constexpr Int32 SW_SHOW = 5;
constexpr Int32 SW_SHOWDEFAULT = 10;

// Answer above 32 means success, as the shell has it.
HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                        const char* directory, Int32 showCommand);
HINSTANCE ShellExecuteW(HWND owner, const char16_t* verb, const char16_t* file, const char16_t* parameters,
                        const char16_t* directory, Int32 showCommand);

namespace Shell {

class Host {
public:
    virtual ~Host() = default;
    // `file` as UTF-8 text; `wide` tells which of the two calls was made.
    virtual HINSTANCE Open(HWND owner, const std::string& verb, const std::string& file, Int32 showCommand,
                           bool wide) = 0;
};

void SetHost(Host* host);

} // namespace Shell

#endif
