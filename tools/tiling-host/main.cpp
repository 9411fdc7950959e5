// tiling-host: a command-line host that loads a built add-on into a simulated project, plays a scene and
// reports what the add-on did.
//
//   tiling-host run SCENE.json [--addon PATH.apx] [--json REPORT.json] [--quiet] [--debug FILE]
//   tiling-host menu [--addon PATH.apx]
//   tiling-host --help

#include "CommandLine.hpp"
#include "OutputFile.hpp"

#include "sim/host/SimHost.hpp"
#include "sim/scene/Scene.hpp"
#include "sim/scene/ScenePlayer.hpp"
#include "sim/scene/StderrCapture.hpp"
#include "sim/scene/StreamedReport.hpp"

#include "gs/DBPrint.hpp"
#include "rs/RS.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using runner::Options;
using runner::OutputFile;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitRefused = 2;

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
        std::cerr << "tiling-host: " << error << "\n";
        return kExitRefused;
    }
    host.Start();
    for (const auto& item : host.Info().menu)
        std::cout << item << "\n";
    host.Stop();
    return kExitOk;
}

// The run's output files, opened before the scene plays. The debug output goes to its file as it comes;
// without --debug it is only counted, so that a long run keeps none of it.
struct Outputs {
    OutputFile json;
    OutputFile debug;

    bool Open(const Options& o, std::string* error) {
        if (!o.jsonReport.empty() && !json.Open(o.jsonReport, error))
            return false;
        if (!o.debugFile.empty() && !debug.Open(o.debugFile, error))
            return false;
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
};

bool Finish(OutputFile& file) {
    std::string error;
    if (file.Close(&error))
        return true;
    std::cerr << "tiling-host: " << error << "\n";
    return false;
}

// One line naming the report's values that are not finite numbers (each name once).
void SayNotFinite(const std::vector<std::string>& notFinite) {
    std::vector<std::string> names;
    for (const auto& name : notFinite)
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    constexpr std::size_t kNamed = 5;
    std::cerr << "tiling-host: the report has values that are not finite numbers, written as null:";
    for (std::size_t i = 0; i < names.size() && i < kNamed; ++i)
        std::cerr << (i == 0 ? " " : ", ") << names[i];
    if (names.size() > kNamed)
        std::cerr << " and " << names.size() - kNamed << " more";
    std::cerr << "\n";
}

// The readable account, the JSON report and the debug output, each written whatever became of the others.
int WriteOutputs(sim::SimHost& host, const Options& o, Outputs& outputs) {
    bool ok = true;
    std::vector<std::string> notFinite;
    const sim::StreamedReport report(host, &notFinite);
    if (!notFinite.empty()) {
        SayNotFinite(notFinite);
        ok = false;
    }
    if (!o.quiet) {
        report.Print(std::cout);
        std::cout.flush();
    }
    if (outputs.json.IsOpen()) {
        report.WriteJson([&](const std::string& piece) { outputs.json.Append(piece.data(), piece.size()); });
        ok = Finish(outputs.json) && ok;
    }
    ok = Finish(outputs.debug) && ok;
    return ok ? kExitOk : kExitFailed;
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
    }
    host.stderrLines = capture.Lines();
    if (exitCode == kExitRefused)
        std::cerr << "tiling-host: " << scene.file << ": " << error << "\n";
    else if (exitCode == kExitFailed)
        std::cerr << "tiling-host: " << error << "\n";
    return exitCode;
}

int RunScene(const Options& o) {
    sim::Scene scene;
    std::string error;
    if (!sim::LoadScene(o.scene, &scene, &error) || !sim::CheckScriptIds(scene, &error)) {
        std::cerr << "tiling-host: " << error << "\n";
        return kExitRefused;
    }
    Outputs outputs;
    if (!outputs.Open(o, &error)) {
        std::cerr << "tiling-host: " << error << "\n";
        return kExitRefused;
    }
    sim::SimHost host;
    if (!host.LoadAddOn(o.addon, &error) || !sim::CheckMenuItems(scene, MenuCommands(host), &error) ||
        !sim::OpenSceneProject(scene, host, host.Info().folder, &error)) {
        std::cerr << "tiling-host: " << error << "\n";
        return kExitRefused;
    }
    outputs.Start();
    const int played = PlayScript(host, scene);
    const int written = WriteOutputs(host, o, outputs);
    return played != kExitOk ? played : written;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    std::string mistake;
    switch (runner::ParseCommandLine(argc, argv, &o, &mistake)) {
    case runner::Parsed::Help:
        runner::PrintUsage(std::cout);
        return kExitOk;
    case runner::Parsed::Mistake:
        std::cerr << "tiling-host: " << mistake << "\n";
        runner::PrintUsage(std::cerr);
        return kExitRefused;
    case runner::Parsed::Command:
        break;
    }
    if (o.addon.empty())
        o.addon = DefaultAddOn();
    // Nothing reads the debug output back; --debug streams it to its file when the run has one.
    GS::DebugOutput::CountOnly();
    try {
        return o.command == "menu" ? RunMenu(o) : RunScene(o);
    } catch (const std::exception& e) {
        std::cerr << "tiling-host: the add-on failed: " << e.what() << "\n";
        return kExitFailed;
    }
}
