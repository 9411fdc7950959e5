// A scene element whose id had the form the host gives the elements the add-on creates ("tile-1") was
// silently replaced by the first tile: both got the id's GUID. Created elements now skip ids in use.

#include "TestHost.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(CreatedIdRegression, NumberingSkipsIdsTheSceneUses) {
    testkit::TestHost t(false);
    t.Add(R"({"id": "tile-1", "type": "column", "at": [0, 0]})");
    t.Add(R"({"id": "tile-3", "type": "column", "at": [1, 0]})");
    EXPECT_EQ(t.Project().NextCreatedId(), "tile-2");
    EXPECT_EQ(t.Project().NextCreatedId(), "tile-4");
    EXPECT_EQ(t.Project().NextCreatedId(), "tile-5");
}

TEST(CreatedIdRegression, ATileDoesNotReplaceASceneElementWithItsId) {
    testkit::TestHost t;
    const API_Guid column = t.Add(R"({"id": "tile-1", "type": "column", "at": [9, 9]})");
    t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    t.Play(R"([{"do": "select", "ids": ["w"]}, {"do": "menu", "item": "Tile selected items", "answers": [
        {"dialog": "settings", "ok": true}, {"dialog": "point", "click": [2.5, 0.6]}]}])");

    const sim::Element* kept = t.Project().FindById("tile-1");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->record.header.typeID, API_ColumnID);
    EXPECT_EQ(kept->record.header.guid, column);

    const auto created = t.Journal().OfKind("created");
    ASSERT_FALSE(created.empty()) << "the wall was tiled";
    EXPECT_EQ(created.front().Text("id"), "tile-2");
    std::set<API_Guid> guids;
    std::set<std::string> ids;
    for (const sim::Element* e : t.Project().All()) {
        guids.insert(e->record.header.guid);
        ids.insert(e->id);
    }
    EXPECT_EQ(guids.size(), 2 + created.size()) << "every created element is an element of its own";
    EXPECT_EQ(ids.size(), guids.size());
}

} // namespace
