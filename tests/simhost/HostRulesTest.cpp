// Rules of the simulated host that a user's actions and the add-on's calls rely on: one notification per
// element per step, a selection without repeats, array parameters that hold what their sizes say, and no
// memory handle left behind by a whole tiling run.

#include "TestHost.hpp"

#include "sim/host/Answers.hpp"
#include "sim/project/Parameters.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testkit::TestHost;

// A global, because the host's observer is a plain function pointer with no context. Each test
// clears it before playing its steps.
std::vector<std::pair<API_Guid, Int32>> gHeard;

// Records the element's guid and the notification id, then returns NoError so the host goes on.
GSErrCode Listen(const API_NotifyElementType* notification) {
    gHeard.emplace_back(notification->elemHead.guid, notification->notifID);
    return NoError;
}

// A delete step that names "w" twice must still produce only one notification, with the
// deleted-element code, and must remove the wall.
TEST(HostRules, AnElementNamedTwiceInADeleteIsToldOnce) {
    TestHost t;
    API_Guid wall = t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    t.Get("w").observed = true;
    t.Host().elementObserver = &Listen;
    gHeard.clear();
    t.Play(R"([{"do": "delete", "ids": ["w", "w"]}])");
    ASSERT_EQ(gHeard.size(), 1u);
    EXPECT_EQ(gHeard[0].first, wall);
    EXPECT_EQ(gHeard[0].second, t.Host().DeletedElementCode());
    EXPECT_EQ(t.Project().Find(wall), nullptr);
}

// Only m1 and m2 are observed, so the deletion of x and y is heard only through their mitred
// neighbours. x is named before y, yet m1, which was created first, must be told first.
TEST(HostRules, NeighboursOfSeveralDeletedWallsAreToldInCreationOrder) {
    TestHost t;
    // Each outer wall is mitred with one of the two first walls; the deletion names them in reverse.
    API_Guid first = t.Add(R"({"id": "m1", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    API_Guid second = t.Add(R"({"id": "m2", "type": "wall", "begin": [10, 0], "end": [15, 0]})");
    t.Add(R"({"id": "y", "type": "wall", "begin": [5, 0], "end": [5, 4]})");
    t.Add(R"({"id": "x", "type": "wall", "begin": [15, 0], "end": [15, 4]})");
    t.Get("m1").observed = true;
    t.Get("m2").observed = true;
    t.Host().elementObserver = &Listen;
    gHeard.clear();
    t.Play(R"([{"do": "delete", "ids": ["x", "y"]}])");
    ASSERT_EQ(gHeard.size(), 2u);
    EXPECT_EQ(gHeard[0].first, first);
    EXPECT_EQ(gHeard[1].first, second);
    EXPECT_EQ(gHeard[0].second, t.Host().ChangedElementCode());
}

// A select step that names "w" twice must leave a selection of exactly one guid.
TEST(HostRules, ASelectionHoldsAnElementOnce) {
    TestHost t;
    API_Guid wall = t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    t.Play(R"([{"do": "select", "ids": ["w", "w"]}])");
    ASSERT_EQ(t.Project().selection.size(), 1u);
    EXPECT_EQ(t.Project().selection[0], wall);
}

// Rows [1,2,3] and [4] give dim1 = 2 (the row count) and dim2 = 3 (the longest row). Values are
// stored row by row, and the short row is padded with zeros: 1,2,3,4,0,0.
TEST(HostRules, AnArrayAnswerWithRowsOfUnequalLengthKeepsItsRows) {
    sim::ParamList params(1);
    params[0].name = "lt_coords";
    params[0].isArray = true;
    picojson::value rows;
    ASSERT_EQ(picojson::parse(rows, "[[1, 2, 3], [4]]"), "");
    sim::ApplyAnswerParams(params, {{"lt_coords", rows}});
    EXPECT_EQ(params[0].dim1, 2);
    EXPECT_EQ(params[0].dim2, 3);
    EXPECT_EQ(params[0].values, (std::vector<double>{1, 2, 3, 4, 0, 0}));
}

TEST(HostRules, AParameterHandleHoldsEveryValueItsSizesName) {
    // An array whose values fall short of its sizes: the reader may take dim1 × dim2 values.
    sim::ParamList list(1);
    list[0].name = "lt_angles";
    list[0].isArray = true;
    list[0].dim1 = 2;
    list[0].dim2 = 2;
    list[0].values = {1, 2};
    // Only two values are given, but the handle holds dim1 × dim2 = 4 doubles. values[1] keeps its
    // value, and values[3] is filled with 0.
    API_AddParType** handle = sim::MakeParamHandle(list);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(BMGetHandleSize((*handle)[0].value.array), static_cast<Int32>(4 * sizeof(double)));
    const double* values = reinterpret_cast<const double*>(*(*handle)[0].value.array);
    EXPECT_EQ(values[1], 2.0);
    EXPECT_EQ(values[3], 0.0);
    // Disposes the handle so it does not stay alive after the test.
    sim::DisposeParamHandle(&handle);
}

TEST(HostRules, AWholeTilingRunLeavesNoHandleBehind) {
    TestHost t;
    t.Add(R"({"id": "south", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    t.Add(R"({"id": "east", "type": "wall", "begin": [5, 0], "end": [5, 4]})");
    t.Add(R"({"id": "floor", "type": "slab", "outline": [[0, 0], [5, 0], [5, 4], [0, 4]]})");
    // Counts the live memory handles before a whole run: select, the tiling menu with its four
    // dialog answers, an edit, and a delete.
    const Int64 before = BMLiveHandleCount();
    t.Play(R"([{"do": "select", "ids": ["south", "east", "floor"]},
               {"do": "menu", "item": "Tile selected items",
                "answers": [{"dialog": "settings", "ok": true}, {"dialog": "point", "click": [2.5, 0.6]},
                            {"dialog": "point", "click": [4.5, 2.0]}, {"dialog": "settings", "ok": true}]},
               {"do": "edit", "id": "south", "set": {"begin": [-1, 0]}},
               {"do": "delete", "ids": ["east"]}])");
    // Without this check, a run that tiled nothing and so allocated nothing would pass the handle
    // count trivially.
    ASSERT_NE(t.Project().FindById("tile-1"), nullptr) << "the run tiled something";
    EXPECT_EQ(BMLiveHandleCount(), before);
}

} // namespace
