// tiling-host: a command-line host that loads a built add-on into a simulated project, plays a scene and
// reports what the add-on did.
//
//   tiling-host run SCENE.json [--addon PATH.apx] [--json REPORT.json] [--quiet] [--debug FILE]
//   tiling-host menu [--addon PATH.apx]

#include "sim/SimHost.hpp"
#include "sim/scene/Report.hpp"
#include "sim/scene/Scene.hpp"
#include "sim/scene/ScenePlayer.hpp"
#include "sim/scene/StderrCapture.hpp"

#include "rs/RS.hpp"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitRefused = 2;

struct Options {
    std::string command;
    std::string scene;
    std::string addon;
    std::string jsonReport;
    std::string debugFile;
    bool quiet = false;
};

void Usage() {
    std::cerr << "usage: tiling-host run SCENE.json [--addon PATH.apx] [--json REPORT.json] [--quiet] "
                 "[--debug FILE]\n"
                 "       tiling-host menu [--addon PATH.apx]\n";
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

bool ParseArgs(int argc, char** argv, Options* o) {
    if (argc < 2)
        return false;
    o->command = argv[1];
    int i = 2;
    if (o->command == "run") {
        if (argc < 3)
            return false;
        o->scene = argv[2];
        i = 3;
    } else if (o->command != "menu") {
        return false;
    }
    for (; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc)
                return false;
            *out = argv[++i];
            return true;
        };
        if (a == "--addon") {
            if (!value(&o->addon))
                return false;
        } else if (a == "--json" && o->command == "run") {
            if (!value(&o->jsonReport))
                return false;
        } else if (a == "--debug" && o->command == "run") {
            if (!value(&o->debugFile))
                return false;
        } else if (a == "--quiet" && o->command == "run") {
            o->quiet = true;
        } else {
            return false;
        }
    }
    if (o->addon.empty())
        o->addon = DefaultAddOn();
    return true;
}

bool LoadAndStart(sim::SimHost& host, const std::string& addon, std::string* error) {
    if (!host.LoadAddOn(addon, error))
        return false;
    return true;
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
    if (!LoadAndStart(host, o.addon, &error)) {
        std::cerr << "tiling-host: " << error << "\n";
        return kExitRefused;
    }
    host.Start();
    for (const auto& item : host.Info().menu)
        std::cout << item << "\n";
    host.Stop();
    return kExitOk;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "tiling-host: cannot write " << path << "\n";
        return false;
    }
    return true;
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
int WriteOutputs(sim::SimHost& host, const Options& o) {
    bool ok = true;
    std::vector<std::string> notFinite;
    picojson::value report = sim::BuildReport(host, &notFinite);
    if (!notFinite.empty()) {
        SayNotFinite(notFinite);
        ok = false;
    }
    if (!o.quiet) {
        sim::PrintReport(report, std::cout);
        std::cout.flush();
    }
    if (!o.jsonReport.empty())
        ok = WriteFile(o.jsonReport, report.serialize(true)) && ok;
    if (!o.debugFile.empty())
        ok = WriteFile(o.debugFile, GS::DebugOutput::Text()) && ok;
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
    sim::SimHost host;
    if (!LoadAndStart(host, o.addon, &error) || !sim::CheckMenuItems(scene, MenuCommands(host), &error) ||
        !sim::OpenSceneProject(scene, host, host.Info().folder, &error)) {
        std::cerr << "tiling-host: " << error << "\n";
        return kExitRefused;
    }
    const int played = PlayScript(host, scene);
    const int written = WriteOutputs(host, o);
    return played != kExitOk ? played : written;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, &o)) {
        Usage();
        return kExitRefused;
    }
    try {
        return o.command == "menu" ? RunMenu(o) : RunScene(o);
    } catch (const std::exception& e) {
        std::cerr << "tiling-host: the add-on failed: " << e.what() << "\n";
        return kExitFailed;
    }
}
