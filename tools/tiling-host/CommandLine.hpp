#ifndef TOOLS_TILING_HOST_COMMANDLINE_HPP
#define TOOLS_TILING_HOST_COMMANDLINE_HPP

// The runner's command line: its two commands, their options, and what is said about a mistake in them.

#include <ostream>
#include <string>

namespace runner {

struct Options {
    std::string command;
    std::string scene;
    std::string addon;
    std::string jsonReport;
    std::string debugFile;
    bool quiet = false;
};

enum class Parsed { Command, Help, Mistake };

// Reads the arguments after the program's name. A mistake is described in `error` (one line without the
// program's name), for the caller to print before the usage.
Parsed ParseCommandLine(int argc, const char* const* argv, Options* options, std::string* error);

void PrintUsage(std::ostream& out);

} // namespace runner

#endif
