// The scene reader refuses what it cannot play with one line naming the file and the place.

#include "sim/scene/Scene.hpp"
#include "sim/scene/ScenePlayer.hpp"

#include <gtest/gtest.h>

namespace {

// Each case gives the gtest name suffix, the scene text read as the file s.json, and a piece of
// the message it must produce.
struct RefusedScene {
    const char* name;
    const char* json;
    const char* expected; // a part of the one-line message
};

class SceneRefusal : public ::testing::TestWithParam<RefusedScene> {};

// This follows the runner's order of checks: parse, then the script's ids, then the elements one
// by one. The first failure stops it, and the test needs a failure whose message holds the
// expected piece on a single line.
TEST_P(SceneRefusal, NamesFileAndPlace) {
    sim::Scene scene;
    std::string error;
    // && skips CheckScriptIds when parsing has already failed, so `error` keeps the first message.
    bool ok = sim::ParseScene(GetParam().json, "s.json", &scene, &error) && sim::CheckScriptIds(scene, &error);
    if (ok) {
        // Element checks happen when the project is opened.
        sim::Project project;
        for (std::size_t i = 0; i < scene.elements.size() && ok; ++i) {
            sim::Element e;
            // The place passed in, such as "elements[1]", starts the message, as the
            // OpeningOutside case expects.
            ok = sim::MakeElement(scene.elements[i], project, "elements[" + std::to_string(i) + "]", &e, &error);
            // Only elements already added can be found by later ones, which is how a door finds
            // its wall and how a second use of an id is caught.
            if (ok)
                project.Add(e);
        }
    }
    ASSERT_FALSE(ok);
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    // The message must not contain a newline.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
}

// Each name becomes part of a gtest test name, so it uses only letters. In UnknownFieldOfRawBytes
// the field keeps é as raw bytes and shows the escaped ESC and the lone byte FF as \x1B and \xFF.
// MenuOutOfRange asks for item 7 where 1 to 4 are allowed, and GappedStories skips index 1.
const RefusedScene kRefused[] = {
    {"NotJson", "{\"elements\": [", "s.json: not valid JSON"},
    {"NotObject", "[1, 2]", "s.json: the scene must be a JSON object"},
    {"UnknownTopField", "{\"walls\": []}", "scene: unknown field 'walls'"},
    {"UnknownType", "{\"elements\": [{\"id\": \"a\", \"type\": \"stair\"}]}", "elements[0]: unknown element type 'stair'"},
    {"UnknownFieldOfRawBytes", "{\"w\xC3\xA9\\u001b\xFF\": 1}", "scene: unknown field 'w\xC3\xA9\\x1B\\xFF'"},
    {"UnknownField", "{\"elements\": [{\"id\": \"w\", \"type\": \"wall\", \"begin\": [0,0], \"end\": [1,0], \"colour\": 3}]}",
     "elements[0]: unknown field 'colour'"},
    {"ZeroThickness", "{\"elements\": [{\"id\": \"w\", \"type\": \"wall\", \"begin\": [0,0], \"end\": [1,0], \"thickness\": 0}]}",
     "thickness must be above 0"},
    {"WallWithoutEnd", "{\"elements\": [{\"id\": \"w\", \"type\": \"wall\", \"begin\": [0,0]}]}", "needs 'begin' and 'end'"},
    {"OpeningOutside",
     "{\"elements\": [{\"id\": \"w\", \"type\": \"wall\", \"begin\": [0,0], \"end\": [2,0]},"
     " {\"id\": \"d\", \"type\": \"door\", \"wall\": \"w\", \"at\": 1.5, \"width\": 0.9}]}",
     "elements[1]: the opening lies outside its wall"},
    {"OpeningWithoutWall", "{\"elements\": [{\"id\": \"d\", \"type\": \"door\", \"wall\": \"nope\", \"at\": 0}]}",
     "'wall' must name a wall"},
    {"ShortSlab", "{\"elements\": [{\"id\": \"s\", \"type\": \"slab\", \"outline\": [[0,0],[1,0]]}]}",
     "outline needs at least three points"},
    {"DuplicateId",
     "{\"elements\": [{\"id\": \"c\", \"type\": \"column\", \"at\": [0,0]}, {\"id\": \"c\", \"type\": \"column\", \"at\": [1,0]}]}",
     "the id 'c' is used twice"},
    {"MissingStory", "{\"elements\": [{\"id\": \"c\", \"type\": \"column\", \"at\": [0,0], \"story\": 3}]}",
     "story 3 does not exist"},
    {"UnknownStep", "{\"script\": [{\"do\": \"dance\"}]}", "script[0]: unknown step 'dance'"},
    {"UnknownIdInScript", "{\"script\": [{\"do\": \"select\", \"ids\": [\"ghost\"]}]}", "script[0]: no element 'ghost'"},
    {"BadAnswer", "{\"script\": [{\"do\": \"menu\", \"item\": 1, \"answers\": [{\"dialog\": \"popup\"}]}]}",
     "script[0].answers[0]: 'dialog' must be"},
    {"MenuOutOfRange", "{\"script\": [{\"do\": \"menu\", \"item\": 7}]}", "'item' must be a whole number from 1 to 4"},
    {"PointWithoutClick", "{\"script\": [{\"do\": \"menu\", \"item\": 4, \"answers\": [{\"dialog\": \"point\"}]}]}",
     "needs 'click'"},
    {"GappedStories", "{\"stories\": [{\"index\": 0, \"level\": 0}, {\"index\": 2, \"level\": 6}]}",
     "consecutive indices"},
};

// The name generator turns each case's name into the suffix of its test, for example
// Scenes/SceneRefusal.NotJson/…
INSTANTIATE_TEST_SUITE_P(Scenes, SceneRefusal, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// The wall gives only begin and end, and the window only its wall and position. Everything else
// checked here is a default: thickness 0.3, height 3, slant π/2, cleanup on, and a window sill of
// 0.9.
TEST(SceneReader, DefaultsOfAWallAndAnOpening) {
    sim::Scene scene;
    std::string error;
    ASSERT_TRUE(sim::ParseScene(R"({"elements": [{"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]},
                                                 {"id": "win", "type": "window", "wall": "w", "at": 1}]})",
                                "s.json", &scene, &error))
        << error;
    sim::Project project;
    sim::Element wall, window;
    ASSERT_TRUE(sim::MakeElement(scene.elements[0], project, "e0", &wall, &error)) << error;
    // The wall must be in the project before the window is made, or the window's 'wall' would name
    // nothing, as in OpeningWithoutWall.
    project.Add(wall);
    ASSERT_TRUE(sim::MakeElement(scene.elements[1], project, "e1", &window, &error)) << error;
    EXPECT_DOUBLE_EQ(wall.record.wall.thickness, 0.3);
    EXPECT_DOUBLE_EQ(wall.record.wall.height, 3.0);
    EXPECT_DOUBLE_EQ(wall.record.wall.slantAlpha, 1.5707963267948966);
    EXPECT_TRUE(wall.cleanup);
    EXPECT_DOUBLE_EQ(window.record.window.lower, 0.9);
    // The window's owner is set from the wall's guid, which is looked up through the id "w".
    EXPECT_EQ(window.record.window.owner, wall.record.header.guid);
}

// GuidForId depends on the id alone: "w1" gives the same guid twice, a guid unlike that of "w2",
// and not the null guid.
TEST(SceneReader, GuidsAreStableAndDistinct) {
    EXPECT_EQ(sim::Project::GuidForId("w1"), sim::Project::GuidForId("w1"));
    EXPECT_NE(sim::Project::GuidForId("w1"), sim::Project::GuidForId("w2"));
    EXPECT_NE(sim::Project::GuidForId("w1"), APINULLGuid);
}

} // namespace
