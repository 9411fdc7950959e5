// tiling-host: a command-line host that loads a built add-on into a simulated project, plays a scene and
// reports what the add-on did.
//
//   tiling-host run SCENE.json [--addon PATH.apx] [--json REPORT.json] [--quiet] [--debug FILE]
//   tiling-host menu [--addon PATH.apx]
//   tiling-host --help

#include "CommandLine.hpp"
#include "Interruption.hpp"
#include "OutputFile.hpp"

#include "sim/host/SimHost.hpp"
#include "sim/scene/Scene.hpp"
#include "sim/scene/SceneJson.hpp"
#include "sim/scene/Printable.hpp"
#include "sim/scene/ScenePlayer.hpp"
#include "sim/scene/StderrCapture.hpp"
#include "sim/scene/StreamedReport.hpp"

#include "gs/DBPrint.hpp"
#include "rs/RS.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using runner::HandleInterruptions;
using runner::Options;
using runner::OutputFile;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitRefused = 2;

// One line on the standard error stream. Scenes, paths and the add-on put their own bytes in messages:
// any that are not printable text are escaped.
void Say(const std::string& message) {
    std::cerr << "tiling-host: " << sim::PrintableText(message) << "\n";
}

// A standard descriptor that is closed when the runner starts would be given to the next file opened (the
// report, the debug output), and what is meant for the standard streams would land in that file. Each
// closed one is opened on /dev/null first; false if that cannot be done.
bool GuardStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd) {
            if (opened >= 0)
                close(opened);
            return false;
        }
    }
    return true;
}

// Prints on the standard output and flushes; false, with the reason said, if not all of it was written
// (a full disk, a closed pipe).
bool PrintOut(const std::function<void(std::ostream& out)>& print) {
    errno = 0; // what a failed write leaves is the reason
    // Scenes and the add-on put their own bytes in the account and the menu: any that are not printable
    // text are escaped as they leave, as in the messages.
    sim::PrintPrintable(std::cout, print);
    std::cout.flush();
    if (std::cout)
        return true;
    Say(std::string("cannot write the standard output: ") +
        (errno != 0 ? std::strerror(errno) : "the stream failed"));
    return false;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Without --addon: the AC25 international build of the build tree, or of an installation beside this program.
std::string DefaultAddOn() {
    char self[4096] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string exe(self, static_cast<std::size_t>(n));
        std::string dir = exe.substr(0, exe.find_last_of('/'));
        std::string installed = dir + "/../lib/lumra-tiling/LumraTiling_Release_AC25_INT.apx";
        if (FileExists(installed))
            return installed;
    }
    return LUMRA_DEFAULT_ADDON;
}

// The add-on's menu commands as its resources give them (title and submenu first, then the commands),
// read before any entry point runs, so that a scene naming a command that does not exist is refused
// with nothing run.
std::vector<std::string> MenuCommands(const sim::SimHost& host) {
    constexpr Int32 kMenuResID = 32700;
    std::vector<std::string> commands;
    const Int32 count = RS::GetStringCount(host.Info().resModule, kMenuResID);
    for (Int32 i = 3; i <= count; ++i) {
        GS::UniString text;
        if (!RS::GetString(host.Info().resModule, kMenuResID, i, &text))
            continue;
        std::string item = text.ToUtf8();
        commands.push_back(item.substr(0, item.find('^'))); // without the menu-control suffixes
    }
    return commands;
}

int RunMenu(const Options& o) {
    sim::SimHost host;
    std::string error;
    if (!host.LoadAddOn(o.addon, &error)) {
        Say(error);
        return kExitRefused;
    }
    try {
        host.Start();
        host.Stop();
    } catch (const std::exception& e) {
        Say(std::string("the add-on failed: ") + e.what());
        return kExitFailed;
    } catch (...) {
        Say("the add-on failed: it threw something that is not a standard exception");
        return kExitFailed;
    }
    const bool printed = PrintOut([&](std::ostream& out) {
        for (const auto& item : host.Info().menu)
            out << item << "\n";
    });
    return printed ? kExitOk : kExitFailed;
}

// Whether two files are one, so that writing one would change the other. A device (/dev/null, a terminal)
// keeps nothing, so any number of outputs may go to it.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && !S_ISCHR(a.st_mode);
}

// A file that no output may be: what the run reads, and the standard streams where the runner writes.
struct Untouchable {
    struct stat file;
    std::string what; // "the scene being played"
};

// What the descriptor opened on the path shows, if it can be opened; a file that cannot be opened is
// refused by whoever reads it.
void AddIfItOpens(const std::string& path, const std::string& what, std::vector<Untouchable>* files) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return;
    Untouchable u{{}, what};
    if (fstat(fd, &u.file) == 0)
        files->push_back(u);
    close(fd);
}

// A standard stream counts only where it is a regular file: a terminal or a pipe takes the outputs
// after what the runner prints, where a file would have one written over the other.
void AddIfRegular(int fd, const std::string& what, std::vector<Untouchable>* files) {
    Untouchable u{{}, what};
    if (fstat(fd, &u.file) == 0 && S_ISREG(u.file.st_mode))
        files->push_back(u);
}

std::vector<Untouchable> UntouchableFiles(const Options& o, const struct stat& scene) {
    std::vector<Untouchable> files{{scene, "the scene being played"}};
    AddIfItOpens(o.addon, "the add-on being loaded", &files);
    AddIfItOpens(sim::ResourcePathFor(o.addon), "the add-on being loaded", &files);
    if (!o.quiet)
        AddIfRegular(STDOUT_FILENO, "the standard output", &files);
    AddIfRegular(STDERR_FILENO, "the standard error", &files);
    return files;
}

// The run's output files, opened before the scene plays. The debug output goes to its file as it comes;
// without --debug it is only counted, so that a long run keeps none of it. The report takes its path only
// once it is whole. Neither may be a file the run reads or prints on, nor may both be one file: each is
// compared, as it was opened, with those. The debug file is opened first: where it is made here, a report
// that names it too finds it.
struct Outputs {
    OutputFile json;
    OutputFile debug;

    bool Open(const Options& o, const std::vector<Untouchable>& untouchable, std::string* error) {
        if (!OpenOne(debug, o.debugFile, OutputFile::Kind::Streamed, untouchable, error) ||
            !OpenOne(json, o.jsonReport, OutputFile::Kind::Replaced, untouchable, error))
            return false;
        struct stat jsonFile {};
        struct stat debugFile {};
        if (json.Identify(&jsonFile) && debug.Identify(&debugFile) && SameFile(jsonFile, debugFile)) {
            *error = "cannot write " + o.debugFile + ": --json and --debug name the same file";
            return false;
        }
        if (debug.IsOpen())
            GS::DebugOutput::StreamTo(
                [this](const char* text, std::size_t size) { debug.Append(text, size); });
        return true;
    }
    void Start() {
        json.Start();
        debug.Start();
    }
    ~Outputs() { GS::DebugOutput::CountOnly(); } // nothing more goes to a file that is gone

private:
    static bool OpenOne(OutputFile& file, const std::string& path, OutputFile::Kind kind,
                        const std::vector<Untouchable>& untouchable, std::string* error) {
        if (path.empty())
            return true;
        if (!file.Open(path, kind, error))
            return false;
        struct stat st {};
        if (!file.Identify(&st))
            return true;
        for (const Untouchable& u : untouchable) {
            if (SameFile(st, u.file)) {
                *error = "cannot write " + path + ": it is " + u.what;
                return false;
            }
        }
        return true;
    }
};

bool Finish(OutputFile& file) {
    std::string error;
    if (file.Close(&error))
        return true;
    Say(error);
    return false;
}

// One line naming the report's values that are not finite numbers (each name once).
void SayNotFinite(const std::vector<std::string>& notFinite) {
    std::vector<std::string> names;
    for (const auto& name : notFinite)
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    constexpr std::size_t kNamed = 5;
    std::string line = "the report has values that are not finite numbers, written as null:";
    for (std::size_t i = 0; i < names.size() && i < kNamed; ++i)
        line += (i == 0 ? " " : ", ") + names[i];
    if (names.size() > kNamed)
        line += " and " + std::to_string(names.size() - kNamed) + " more";
    Say(line);
}

// The readable account, the JSON report and the debug output, each written whatever became of the others.
bool WriteEach(sim::SimHost& host, const Options& o, Outputs& outputs) {
    bool ok = true;
    std::vector<std::string> notFinite;
    const sim::StreamedReport report(host, &notFinite);
    if (!notFinite.empty()) {
        SayNotFinite(notFinite);
        ok = false;
    }
    if (!o.quiet)
        ok = PrintOut([&](std::ostream& out) { report.Print(out); }) && ok;
    if (outputs.json.IsOpen()) {
        report.WriteJson([&](const std::string& piece) { outputs.json.Append(piece.data(), piece.size()); });
        ok = Finish(outputs.json) && ok;
    }
    ok = Finish(outputs.debug) && ok;
    return ok;
}

// A failure here is the runner's own; the debug text still waiting is written as the outputs go.
int WriteOutputs(sim::SimHost& host, const Options& o, Outputs& outputs) {
    try {
        return WriteEach(host, o, outputs) ? kExitOk : kExitFailed;
    } catch (const std::exception& e) {
        Say(std::string("the runner failed to write its outputs: ") + e.what());
    } catch (...) {
        Say("the runner failed to write its outputs");
    }
    return kExitFailed;
}

// Plays the script; the add-on's failure ends the run, but what it did so far is still reported.
int PlayScript(sim::SimHost& host, const sim::Scene& scene) {
    std::string error;
    sim::StderrCapture capture;
    int exitCode = kExitOk;
    try {
        host.Start();
        for (const auto& step : scene.script) {
            if (!sim::PlayStep(host, step, &error)) {
                exitCode = kExitRefused;
                break;
            }
        }
        host.GetJournal().SetStep(0);
        host.Stop();
    } catch (const std::exception& e) {
        error = std::string("the add-on failed: ") + e.what();
        exitCode = kExitFailed;
    } catch (...) {
        error = "the add-on failed: it threw something that is not a standard exception";
        exitCode = kExitFailed;
    }
    host.stderrLines = capture.Lines();
    if (exitCode == kExitRefused)
        Say(scene.file + ": " + error);
    else if (exitCode == kExitFailed)
        Say(error);
    return exitCode;
}

int RunScene(const Options& o) {
    sim::Scene scene;
    std::string error;
    struct stat sceneFile {};
    if (!sim::LoadScene(o.scene, &scene, &error, &sceneFile) || !sim::CheckScriptIds(scene, &error)) {
        Say(error);
        return kExitRefused;
    }
    Outputs outputs;
    if (!outputs.Open(o, UntouchableFiles(o, sceneFile), &error)) {
        Say(error);
        return kExitRefused;
    }
    sim::SimHost host;
    if (!host.LoadAddOn(o.addon, &error) || !sim::CheckMenuItems(scene, MenuCommands(host), &error) ||
        !sim::OpenSceneProject(scene, host, host.Info().folder, &error)) {
        Say(error);
        return kExitRefused;
    }
    outputs.Start();
    const int played = PlayScript(host, scene);
    const int written = WriteOutputs(host, o, outputs);
    return played != kExitOk ? played : written;
}

} // namespace

int main(int argc, char** argv) {
    if (!GuardStandardDescriptors())
        return kExitFailed;
    Options o;
    std::string mistake;
    switch (runner::ParseCommandLine(argc, argv, &o, &mistake)) {
    case runner::Parsed::Help:
        return PrintOut(runner::PrintUsage) ? kExitOk : kExitFailed;
    case runner::Parsed::Mistake:
        Say(mistake);
        runner::PrintUsage(std::cerr);
        return kExitRefused;
    case runner::Parsed::Command:
        break;
    }
    if (o.addon.empty())
        o.addon = DefaultAddOn();
    // Nothing reads the debug output back; --debug streams it to its file when the run has one.
    GS::DebugOutput::CountOnly();
    HandleInterruptions();
    // Whatever leaves the run is caught here, so that the outputs are closed as they go: the debug text
    // still waiting is written, and a report not yet whole never takes its path.
    try {
        return o.command == "menu" ? RunMenu(o) : RunScene(o);
    } catch (const std::exception& e) {
        Say(std::string("the run failed: ") + e.what());
    } catch (...) {
        Say("the run failed: something that is not a standard exception was thrown");
    }
    return kExitFailed;
}
