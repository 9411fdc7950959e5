// Elements that no real host can hold, which the scene reader once took and the simulated host then built:
// walls of no length, arcs of a full turn or more, slab arcs between points that are not neighbours, slab
// contours without an area or crossing themselves, and sizes beyond any model (an edit to 1e300 made a
// tile's wall length infinite). Each is refused with one line naming the place; so is an edit to such a
// state.

#include "sim/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Reads the scene's elements into a project in order; false with the error at the first refusal.
bool ReadElements(const std::string& elements, sim::Project* project, std::string* error) {
    sim::Scene scene;
    if (!sim::ParseScene("{\"elements\": [" + elements + "]}", "s.json", &scene, error))
        return false;
    // Elements are made and added one at a time, so a later element can name an earlier one, as
    // the window in WindowTooWide names wall "w"; on a refusal the elements already added stay in
    // the project.
    for (std::size_t i = 0; i < scene.elements.size(); ++i) {
        sim::Element e;
        // The place handed on is the element's index, so the window, the second element, is
        // refused as "elements[1]: 'width' must lie between -1e7 and 1e7".
        if (!sim::MakeElement(scene.elements[i], *project, "elements[" + std::to_string(i) + "]", &e, error))
            return false;
        project->Add(e);
    }
    return true;
}

// One refused scene: its name becomes the test name, and its elements are spliced as they stand
// inside the elements array.
struct Refused {
    const char* name;
    const char* elements;
    const char* expected; // the whole message after "elements[N]: "
};

class SceneRules : public ::testing::TestWithParam<Refused> {};

// Only the text after the first ": " must match exactly; the index in the place is not checked.
// Because the first colon is taken, a nested place stays in the compared text: "elements[0]:
// arcs[0]: an arc's angle..." leaves "arcs[0]: an arc's angle...".
TEST_P(SceneRules, RefuseWhatNoHostHolds) {
    sim::Project project;
    std::string error;
    EXPECT_FALSE(ReadElements(GetParam().elements, &project, &error));
    const std::size_t colon = error.find(": ");
    ASSERT_NE(colon, std::string::npos) << error;
    // rfind from position 0 can only find a match at the very start, so this is a starts-with
    // test.
    EXPECT_EQ(error.rfind("elements[", 0), 0u) << error;
    EXPECT_EQ(error.substr(colon + 2), GetParam().expected);
}

// A valid wall five units long; the edit tests read it first so that id "w" exists.
constexpr const char* kWall = R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})";

// Slab points are numbered from 1 across contours, each contour taking one extra number for its
// closing point: a four-point outline uses 1 to 4 with 5 repeating 1, and a first hole starts at
// 6. An arc must go forward from one number to the next within one contour, so 1 to 3, 3 to 2 and
// 5 to 6 are refused; an arc of -2pi itself is refused too.
const Refused kRefused[] = {
    {"WallOfNoLength", R"({"id": "w", "type": "wall", "begin": [2, 3], "end": [2, 3]})",
     "a wall's begin and end must not be the same point"},
    {"WallArcOfAFullTurn",
     R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0], "arc": -6.2831853071795865})",
     "'arc' must lie between -2pi and 2pi"},
    {"WallBeyondTheModel", R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [10000000.5, 0]})",
     "'end' must have coordinates between -1e7 and 1e7"},
    {"WallTooThick", R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0], "thickness": 2e7})",
     "'thickness' must lie between -1e7 and 1e7"},
    {"WallTooHigh", R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0], "height": 1e300})",
     "'height' must lie between -1e7 and 1e7"},
    {"WallBaseTooLow", R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0], "baseOffset": -1e8})",
     "'baseOffset' must lie between -1e7 and 1e7"},
    {"WindowTooWide", R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]},
                         {"id": "o", "type": "window", "wall": "w", "at": 1, "width": 1e9})",
     "'width' must lie between -1e7 and 1e7"},
    {"SlabArcOfAFullTurn",
     R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 4], [0, 4]], "arcs": [{"from": 2, "to": 3, "angle": 6.3}]})",
     "arcs[0]: an arc's angle must lie between -2pi and 2pi"},
    {"SlabArcSkippingAPoint",
     R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 4], [0, 4]], "arcs": [{"from": 1, "to": 3, "angle": 0.5}]})",
     "arcs[0] joins points 1 and 3, which do not follow each other in one contour"},
    {"SlabArcBackwards",
     R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 4], [0, 4]], "arcs": [{"from": 3, "to": 2, "angle": 0.5}]})",
     "arcs[0] joins points 3 and 2, which do not follow each other in one contour"},
    {"SlabArcFromOneContourToTheNext",
     R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 4], [0, 4]],
         "holes": [[[1, 1], [2, 1], [2, 2]]], "arcs": [{"from": 5, "to": 6, "angle": 0.5}]})",
     "arcs[0] joins points 5 and 6, which do not follow each other in one contour"},
    {"SlabArcBeyondTheLastPoint",
     R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 4], [0, 4]], "arcs": [{"from": 5, "to": 6, "angle": 0.5}]})",
     "arcs[0] joins points 5 and 6, which do not follow each other in one contour"},
    {"TwoArcsOnOneEdge",
     R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 4], [0, 4]],
         "arcs": [{"from": 2, "to": 3, "angle": 0.5}, {"from": 2, "to": 3, "angle": -0.5}]})",
     "arcs[1]: another arc is on the same edge"},
    {"OutlineOfTwoPoints", R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [0, 0], [4, 0]]})",
     "the outline needs at least three distinct points"},
    {"OutlineRepeatingAPoint",
     R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 4], [0, 4], [0, 0]]})",
     "the outline lists the same point twice in a row (points 5 and 1)"},
    {"BowTie", R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 4], [4, 0], [0, 4]]})",
     "the outline crosses itself"},
    {"OutlineOnALine", R"({"id": "s", "type": "slab", "outline": [[0, 0], [2, 0], [4, 0]]})",
     "the outline crosses itself"},
    {"OutlineTouchingItself",
     R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 4], [2, 0], [0, 4]]})",
     "the outline crosses itself"},
    {"HoleOfTwoPoints", R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 4], [0, 4]],
         "holes": [[[1, 1], [2, 2], [1, 1]]]})",
     "holes[0] needs at least three distinct points"},
    {"CrossingHole", R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 4], [0, 4]],
         "holes": [[[1, 1], [2, 1], [2, 2], [1, 2]], [[1, 1], [3, 3], [3, 1], [1, 3]]]})",
     "holes[1] crosses itself"},
    {"SlabPointBeyondTheModel", R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, -2e7]]})",
     "'outline' must have coordinates between -1e7 and 1e7"},
    {"SlabLevelBeyondTheModel",
     R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 4]], "level": 1e8})",
     "'level' must lie between -1e7 and 1e7"},
    {"ColumnBeyondTheModel", R"({"id": "c", "type": "column", "at": [0, 1e12]})",
     "'at' must have coordinates between -1e7 and 1e7"},
};

// The table's names become the test names, so each must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Elements, SceneRules, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// Each value lies on a rule's edge and must be taken: coordinates and a height of exactly plus or
// minus 1e7, arcs of 6.28, just under 2pi, and slab arcs on the outline's closing edge 6 to 7 and
// on the hole, whose points are 8 to 10 with 11 repeating 8, including its closing edge 10 to 11.
TEST(SceneRulesKept, ElementsAtTheEdgesOfTheRulesAreRead) {
    sim::Project project;
    std::string error;
    EXPECT_TRUE(ReadElements(std::string(kWall) + R"(,
        {"id": "far", "type": "wall", "begin": [-1e7, 1e7], "end": [1e7, 1e7], "height": 1e7},
        {"id": "round", "type": "wall", "begin": [0, 0], "end": [0, 5], "arc": 6.28},
        {"id": "l", "type": "slab", "outline": [[0, 0], [4, 0], [4, 1], [1, 1], [1, 4], [0, 4]],
         "holes": [[[2, 2], [3, 2], [3, 3]]],
         "arcs": [{"from": 6, "to": 7, "angle": -0.5}, {"from": 8, "to": 9, "angle": 6.28}, {"from": 10, "to": 11, "angle": 1}]})",
                             &project, &error))
        << error;
}

// An edit is held to the same rules: the element it would leave behind must be one a host can hold.
struct RefusedEdit {
    // Id of the element to edit; only "w" and "s" exist in the scene the test reads.
    const char* name;
    const char* id;
    // A JSON object of the fields the edit sets.
    const char* set;
    const char* expected;
};

class SceneRulesEdit : public ::testing::TestWithParam<RefusedEdit> {};

TEST_P(SceneRulesEdit, RefusesAnEditNoHostHolds) {
    sim::Project project;
    std::string error;
    // The slab's arc 4 to 5 lies on the closing edge of its four-point outline, 5 repeating 1; cut
    // to three points, the outline closes at 4 and 5 is beyond the last point, so the same arc no
    // longer joins neighbours.
    ASSERT_TRUE(ReadElements(std::string(kWall) + R"(, {"id": "s", "type": "slab",
        "outline": [[0, 0], [4, 0], [4, 4], [0, 4]], "arcs": [{"from": 4, "to": 5, "angle": 0.5}]})",
                             &project, &error))
        << error;
    // picojson::parse returns an empty string when the text parses.
    picojson::value set;
    ASSERT_EQ(picojson::parse(set, GetParam().set), "");
    sim::Element& e = *project.FindById(GetParam().id);
    // Copied before the edit so that a refused edit can be shown to change nothing.
    const sim::Element before = e;
    EXPECT_FALSE(sim::EditElement(e, set.get<picojson::object>(), project, "script[0].set", &error));
    // Here the place is the caller's own "script[0].set", and the whole message is compared.
    EXPECT_EQ(error, std::string("script[0].set: ") + GetParam().expected);
    // The record is compared byte for byte; the outline, held outside it, is checked by its point
    // count.
    EXPECT_EQ(std::memcmp(&e.record, &before.record, sizeof e.record), 0) << "the element is left as it was";
    EXPECT_EQ(e.polygon.outline.size(), before.polygon.outline.size());
}

// SlabLosingTheArcsEdge sets only the outline, yet the refusal names the unchanged arc: the rules
// are checked on the element the edit would leave behind.
const RefusedEdit kRefusedEdits[] = {
    {"WallToNoLength", "w", R"({"end": [0, 0]})", "a wall's begin and end must not be the same point"},
    {"WallFarAway", "w", R"({"end": [1e300, 0]})", "'end' must have coordinates between -1e7 and 1e7"},
    {"SlabLosingTheArcsEdge", "s", R"({"outline": [[0, 0], [4, 0], [4, 4]]})",
     "arcs[0] joins points 4 and 5, which do not follow each other in one contour"},
    {"SlabCrossing", "s", R"({"outline": [[0, 0], [4, 4], [4, 0], [0, 4]], "arcs": []})",
     "the outline crosses itself"},
};

INSTANTIATE_TEST_SUITE_P(Edits, SceneRulesEdit, ::testing::ValuesIn(kRefusedEdits),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
