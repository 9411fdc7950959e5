// The runner's scene reader on fuzzed scene files: the JSON reading and its checks, the project opened
// from the scene (stories, composites, library folders, elements with their walls, openings, slab
// outlines with holes and arcs), and the script's element steps played against the started add-on.
// A scene the reader refuses is fine; a crash, a hang or an escaped exception is not.
//
// Input: the scene's text. fuzz/corpus/scene/ holds small valid scenes to start from.

#include "FuzzKit.hpp"

#include "sim/Scene.hpp"
#include "sim/ScenePlayer.hpp"
#include "sim/SimHost.hpp"

#include "gs/DBPrint.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" GSErrCode GetExportedFuncAddrs(API_ExportedFuncs* entry);
extern "C" GSErrCode SetImportedFuncAddrs(const HostFunctionTable* table);

namespace {

// Library folders are looked up beside the add-on; a fuzzed name must not walk the file system.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// Steps that only change the project or tell the add-on about it. Menu commands and project events are
// left out: they load the tiling library, whose update check would ask the network.
bool IsElementStep(const sim::SceneStep& step) {
    return step.action == "select" || step.action == "edit" || step.action == "create" ||
           step.action == "delete" || step.action == "notify";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    sim::Scene scene;
    std::string error;
    if (!sim::ParseScene(text, "fuzz.json", &scene, &error) || !sim::CheckScriptIds(scene, &error))
        return 0;
    if (error.find('\n') != std::string::npos) {
        std::fprintf(stderr, "scene: a refusal of more than one line\n");
        std::abort();
    }
    std::vector<std::string> libraries;
    for (const std::string& name : scene.libraries)
        if (IsPlainName(name))
            libraries.push_back(name);
    scene.libraries = libraries;

    sim::SimHost host;
    if (!host.LoadLinkedAddOn(&GetExportedFuncAddrs, &SetImportedFuncAddrs,
                              fuzzkit::AddOnDir() + "/LumraTiling_Release_AC25_INT.apx", &error)) {
        std::fprintf(stderr, "scene: %s\n", error.c_str());
        std::abort();
    }
    if (!sim::OpenSceneProject(scene, host, LUMRA_SOURCE_DIR "/resources", &error))
        return 0;
    host.Start();
    for (const sim::SceneStep& step : scene.script)
        if (IsElementStep(step) && !sim::PlayStep(host, step, &error))
            break;
    GS::DebugOutput::Clear();
    return 0;
}
