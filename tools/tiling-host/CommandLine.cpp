#include "CommandLine.hpp"

namespace runner {

namespace {

// An option that takes a value, and the field it fills.
std::string* ValueOption(const std::string& name, Options* o) {
    if (name == "--addon")
        return &o->addon;
    if (o->command != "run")
        return nullptr;
    if (name == "--json")
        return &o->jsonReport;
    if (name == "--debug")
        return &o->debugFile;
    return nullptr;
}

bool IsHelp(const std::string& a) {
    return a == "--help" || a == "-h";
}

// Any of the runner's own options, for either command: one standing where a value was due means the value
// was left out (`--json --quiet`), not a file of that name.
bool IsRunnerOption(const std::string& a) {
    return IsHelp(a) || a == "--addon" || a == "--json" || a == "--debug" || a == "--quiet";
}

// One argument after the command: an option, its value, or the scene. Returns false with `error` set on a
// mistake; `i` moves past a value that is taken.
bool TakeArgument(int argc, const char* const* argv, int& i, Options* o, std::string* error) {
    const std::string a = argv[i];
    if (std::string* field = ValueOption(a, o)) {
        if (i + 1 >= argc || argv[i + 1][0] == '\0' || IsRunnerOption(argv[i + 1])) {
            *error = "option '" + a + "' needs a value";
            return false;
        }
        *field = argv[++i];
        return true;
    }
    if (a == "--quiet" && o->command == "run") {
        o->quiet = true;
        return true;
    }
    if (!a.empty() && a[0] == '-') {
        *error = "unknown option '" + a + "'" + (o->command == "menu" ? " for 'menu'" : "");
        return false;
    }
    if (o->command == "run" && o->scene.empty()) {
        o->scene = a;
        return true;
    }
    *error = "unexpected argument '" + a + "'";
    return false;
}

} // namespace

Parsed ParseCommandLine(int argc, const char* const* argv, Options* o, std::string* error) {
    error->clear();
    for (int i = 1; i < argc; ++i)
        if (IsHelp(argv[i]))
            return Parsed::Help;
    if (argc < 2) {
        *error = "no command given";
        return Parsed::Mistake;
    }
    o->command = argv[1];
    if (o->command != "run" && o->command != "menu") {
        *error = "unknown command '" + o->command + "'";
        return Parsed::Mistake;
    }
    for (int i = 2; i < argc; ++i)
        if (!TakeArgument(argc, argv, i, o, error))
            return Parsed::Mistake;
    if (o->command == "run" && o->scene.empty()) {
        *error = "'run' needs a scene file";
        return Parsed::Mistake;
    }
    return Parsed::Command;
}

void PrintUsage(std::ostream& out) {
    out << "usage: tiling-host run SCENE.json [--addon PATH.apx] [--json REPORT.json] [--quiet] "
           "[--debug FILE]\n"
           "       tiling-host menu [--addon PATH.apx]\n"
           "       tiling-host --help\n";
}

} // namespace runner
