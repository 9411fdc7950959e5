// Fuzzed scenes, read by the runner's scene reader and played through the add-on's main road: the JSON
// reading and its checks, the project opened from the scene (stories, composites, the tiling library,
// elements with their walls, openings, slab outlines with holes and arcs), then "Tile selected items" on
// the scene's walls and slabs as a user would run it (the selection, the answers to the settings dialogs,
// a click beside each wall), then the scene's own script against the tiles it made (edits, creations and
// deletions that the add-on follows, further commands). A scene the reader refuses is fine; a crash, a
// hang or an escaped exception is not.
//
// Input: the scene's text, optionally followed by a NUL byte and the user's bytes (read with
// fuzzkit::ByteReader; missing bytes read as 0):
//   selection   one byte: low two bits 0 every wall and slab, 1 the walls, 2 the slabs, 3 one byte per
//               element (bit 0 takes it, whatever its type); bit 2 reverses the order
//   settings    per group (walls first, then slabs), one byte: low three bits 7 cancels, 6 chooses the
//               other group's tile, 5 a part that no library holds; bit 3 types tile and joint sizes
//               (three reals)
//   click       per wall in the selection: one byte (low four bits 15 cancels; its value modulo 3 is
//               the number of cursor positions before the click), then for the cursors and the click
//               each: a byte for the place along the wall (0 is its middle) and a real for the distance
//               beside it
//
// Library loading from the menu and the host's library reload event are left out: they run the update
// check, which would ask the network. The tiling library is opened with the project instead, as a
// scene's "libraries" entry does. Scenes are cut to a size that keeps each run short.
//
// fuzz/corpus/scene/ holds small valid scenes to start from; make_seeds.py writes the ones with user
// bytes.

#include "FuzzKit.hpp"

#include "sim/host/SimHost.hpp"
#include "sim/scene/Scene.hpp"
#include "sim/scene/ScenePlayer.hpp"

#include "gs/DBPrint.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" GSErrCode GetExportedFuncAddrs(API_ExportedFuncs* entry);
extern "C" GSErrCode SetImportedFuncAddrs(const HostFunctionTable* table);

namespace {

// Bounds of a scene the harness plays: enough for junctions of every kind, small enough that one run
// stays well inside the time limit.
constexpr std::size_t kMaxElements = 48;
constexpr std::size_t kMaxSteps = 24;
constexpr std::size_t kMaxArray = 64;    // any JSON array of an element or step (outlines, holes, ids)
constexpr std::size_t kMaxValues = 2048; // JSON values of all elements and steps together
constexpr std::size_t kMaxAnswers = 32;
constexpr std::size_t kMaxCursors = 16;
constexpr std::size_t kMaxCompositeSkins = 16;

const char* const kTilingLibrary = "lumra_Tiling";
const char* const kTileCommand = "Tile selected items";
const char* const kLoadLibraryCommand = "Load library";
constexpr int kLoadLibraryPosition = 1;
constexpr Int32 kReloadLibraryEvent = 0x200000;
const char* const kWallTilePart =
    "{D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000 0000-0000-0000-000000000000}";
const char* const kSlabTilePart =
    "{9E389B03-B6B4-4BC9-BDEC-D4A38A514FE1}-{00000000 0000-0000-0000-000000000000}";
const char* const kUnknownPart =
    "{00000000-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000000}";

// Counts the JSON values under `value`; false once an array is longer than the bound or the count passes
// its bound.
bool CountValues(const picojson::value& value, std::size_t* count) {
    if (++*count > kMaxValues)
        return false;
    if (value.is<picojson::array>()) {
        const picojson::array& items = value.get<picojson::array>();
        if (items.size() > kMaxArray)
            return false;
        for (const picojson::value& item : items)
            if (!CountValues(item, count))
                return false;
    } else if (value.is<picojson::object>()) {
        for (const auto& member : value.get<picojson::object>())
            if (!CountValues(member.second, count))
                return false;
    }
    return true;
}

bool ObjectWithinBounds(const picojson::object& object, std::size_t* count) {
    for (const auto& member : object)
        if (!CountValues(member.second, count))
            return false;
    return true;
}

bool StepWithinBounds(const sim::SceneStep& step, std::size_t* count) {
    if (step.answers.size() > kMaxAnswers || step.ids.size() > kMaxArray)
        return false;
    for (const sim::Answer& answer : step.answers)
        if (answer.cursor.size() > kMaxCursors || answer.params.size() > kMaxArray)
            return false;
    return ObjectWithinBounds(step.fields, count);
}

bool WithinBounds(const sim::Scene& scene) {
    if (scene.elements.size() > kMaxElements || scene.script.size() > kMaxSteps ||
        scene.stories.size() > kMaxArray || scene.composites.size() > kMaxArray ||
        scene.libraries.size() > kMaxArray)
        return false;
    for (const sim::Composite& composite : scene.composites)
        if (composite.skins.size() > kMaxCompositeSkins)
            return false;
    std::size_t count = 0;
    for (const picojson::object& element : scene.elements)
        if (!ObjectWithinBounds(element, &count))
            return false;
    for (const sim::SceneStep& step : scene.script)
        if (!StepWithinBounds(step, &count))
            return false;
    return true;
}

// Library folders are looked up beside the add-on; a fuzzed name must not walk the file system. The
// tiling library is always there, as a saved project that was tiled before has it.
std::vector<std::string> LibraryFolders(const std::vector<std::string>& named) {
    std::vector<std::string> folders = {kTilingLibrary};
    for (const std::string& name : named)
        if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != ".." &&
            std::find(folders.begin(), folders.end(), name) == folders.end())
            folders.push_back(name);
    return folders;
}

// Whether a step of the scene's script may run: anything but the two roads that load the library.
bool IsPlayable(const sim::SceneStep& step) {
    if (step.action == "menu")
        return step.menuPosition != kLoadLibraryPosition && step.menuText != kLoadLibraryCommand;
    if (step.action == "projectEvent")
        return step.code != kReloadLibraryEvent;
    return true;
}

bool IsWall(const sim::Element& e) {
    return e.record.header.typeID == API_WallID;
}

bool IsSlab(const sim::Element& e) {
    return e.record.header.typeID == API_SlabID;
}

std::vector<API_Guid> ChooseSelection(sim::SimHost& host, fuzzkit::ByteReader& user) {
    const std::uint8_t mode = user.Byte();
    std::vector<API_Guid> chosen;
    for (const API_Guid& guid : host.GetProject().Order()) {
        const sim::Element* e = host.GetProject().Find(guid);
        if (e == nullptr)
            continue;
        bool take = false;
        switch (mode & 3) {
        case 0:
            take = IsWall(*e) || IsSlab(*e);
            break;
        case 1:
            take = IsWall(*e);
            break;
        case 2:
            take = IsSlab(*e);
            break;
        default:
            take = (user.Byte() & 1) != 0;
            break;
        }
        if (take)
            chosen.push_back(guid);
    }
    if ((mode & 4) != 0)
        std::reverse(chosen.begin(), chosen.end());
    return chosen;
}

// A real the settings dialog can take: the dialog holds numbers, not infinities or NaN.
void TypeSize(sim::Answer* answer, const char* name, double value) {
    if (std::isfinite(value))
        answer->params[name] = picojson::value(value);
}

sim::Answer SettingsAnswer(fuzzkit::ByteReader& user, bool forWalls) {
    const std::uint8_t choice = user.Byte();
    sim::Answer answer;
    answer.dialog = "settings";
    switch (choice & 7) {
    case 7:
        answer.ok = false;
        break;
    case 6:
        answer.part = forWalls ? kSlabTilePart : kWallTilePart;
        break;
    case 5:
        answer.part = kUnknownPart;
        break;
    default:
        break;
    }
    if ((choice & 8) != 0) {
        TypeSize(&answer, "lt_tile_width", user.Real());
        TypeSize(&answer, "lt_tile_height", user.Real());
        TypeSize(&answer, "lt_joint_width", user.Real());
    }
    return answer;
}

// A point beside the wall's reference line: where along it (a byte, 0 the middle, 255 just before the
// begin point) and how far to its left (a real).
API_Coord PointBeside(const API_WallType& wall, fuzzkit::ByteReader& user) {
    const double along = static_cast<double>(static_cast<std::uint8_t>(user.Byte() + 128)) / 255.0;
    const double beside = user.Real();
    const double dx = wall.endC.x - wall.begC.x;
    const double dy = wall.endC.y - wall.begC.y;
    const double length = std::hypot(dx, dy);
    const double nx = length > 0.0 ? -dy / length : 0.0;
    const double ny = length > 0.0 ? dx / length : 1.0;
    return API_Coord{wall.begC.x + along * dx + beside * nx, wall.begC.y + along * dy + beside * ny};
}

sim::Answer ClickAnswer(const API_WallType& wall, fuzzkit::ByteReader& user) {
    const std::uint8_t choice = user.Byte();
    sim::Answer answer;
    answer.dialog = "point";
    if ((choice & 15) == 15) {
        answer.cancel = true;
        return answer;
    }
    for (int i = 0; i < choice % 3; ++i)
        answer.cursor.push_back(PointBeside(wall, user));
    answer.click = PointBeside(wall, user);
    return answer;
}

// "Tile selected items" as the user's bytes play it.
void TileSelection(sim::SimHost& host, fuzzkit::ByteReader& user) {
    const std::vector<API_Guid> selection = ChooseSelection(host, user);
    host.Select(selection);
    std::vector<const sim::Element*> walls;
    bool anySlab = false;
    for (const API_Guid& guid : selection) {
        const sim::Element* e = host.GetProject().Find(guid);
        if (IsWall(*e))
            walls.push_back(e);
        anySlab = anySlab || IsSlab(*e);
    }
    sim::AnswerQueue& answers = host.GetAnswers();
    answers.Clear();
    if (!walls.empty()) {
        answers.Push(SettingsAnswer(user, true));
        for (const sim::Element* wall : walls)
            answers.Push(ClickAnswer(wall->record.wall, user));
    }
    if (anySlab)
        answers.Push(SettingsAnswer(user, false));
    host.GetJournal().SetStep(0);
    bool found = false;
    host.ChooseMenuItem(kTileCommand, &found);
    if (!found) {
        std::fprintf(stderr, "scene: the add-on's menu has no '%s'\n", kTileCommand);
        std::abort();
    }
    answers.Clear();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Nothing here should reach the network; should a request start all the same, it goes to a proxy on
    // the loopback interface where nothing listens, and fails at once.
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"})
        setenv(name, "http://127.0.0.1:9", 1);
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* end = data + size;
    const std::uint8_t* separator = std::find(data, end, std::uint8_t{0});
    const std::string text(reinterpret_cast<const char*>(data), static_cast<std::size_t>(separator - data));
    fuzzkit::ByteReader user(separator == end ? end : separator + 1,
                             separator == end ? 0 : static_cast<std::size_t>(end - separator - 1));

    sim::Scene scene;
    std::string error;
    if (!sim::ParseScene(text, "fuzz.json", &scene, &error) || !sim::CheckScriptIds(scene, &error))
        return 0;
    if (error.find('\n') != std::string::npos) {
        std::fprintf(stderr, "scene: a refusal of more than one line\n");
        std::abort();
    }
    if (!WithinBounds(scene))
        return 0;
    scene.libraries = LibraryFolders(scene.libraries);

    sim::SimHost host;
    if (!host.LoadLinkedAddOn(&GetExportedFuncAddrs, &SetImportedFuncAddrs,
                              fuzzkit::AddOnDir() + "/LumraTiling_Release_AC25_INT.apx", &error)) {
        std::fprintf(stderr, "scene: %s\n", error.c_str());
        std::abort();
    }
    if (!sim::OpenSceneProject(scene, host, LUMRA_SOURCE_DIR "/resources", &error))
        return 0;
    host.Start();
    TileSelection(host, user);
    for (const sim::SceneStep& step : scene.script)
        if (IsPlayable(step) && !sim::PlayStep(host, step, &error))
            break;
    host.Stop();
    GS::DebugOutput::Clear();
    return 0;
}
