// The project finds elements by GUID and id, a wall's windows and doors, and an element's links without a
// search through all of them, and keeps creation order through removals and replacements.

#include "TestHost.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testkit::TestHost;

// Order() gives the sequence and Find gives the element, so this list checks both the order the
// project keeps and that every ordered GUID still finds its element.
std::vector<std::string> Ids(const sim::Project& project) {
    std::vector<std::string> ids;
    for (const API_Guid& guid : project.Order())
        ids.push_back(project.Find(guid)->id);
    return ids;
}

// Lists ids in the order OpeningsOf returns them, so the tests can check that order as well as
// which openings belong to the wall.
std::vector<std::string> OpeningIds(const sim::Project& project, const API_Guid& wall) {
    std::vector<std::string> ids;
    for (const sim::Element* e : project.OpeningsOf(wall))
        ids.push_back(e->id);
    return ids;
}

// The GUID comes from GuidForId(id), so two calls with the same id give elements with the same
// GUID; the replacement step below depends on that.
sim::Element Column(const std::string& id) {
    sim::Element e;
    e.id = id;
    e.record.header.typeID = API_ColumnID;
    e.record.header.guid = sim::Project::GuidForId(id);
    return e;
}

TEST(ProjectIndex, ElementsKeepCreationOrderThroughRemovalsAndReplacements) {
    sim::Project project;
    for (int i = 0; i < 50; ++i)
        project.Add(Column("c" + std::to_string(i)));
    // Removes the 25 even columns, c0 to c48; each first removal must report success.
    for (int i = 0; i < 50; i += 2)
        ASSERT_TRUE(project.Remove(sim::Project::GuidForId("c" + std::to_string(i))));
    // Removing a GUID that is already gone returns false rather than succeeding a second time.
    EXPECT_FALSE(project.Remove(sim::Project::GuidForId("c0")));
    // Same GUID as c5 under a new id: the project keeps c5's slot between c3 and c7, and the id
    // index must drop "c5" and gain "five".
    sim::Element renamed = Column("c5");
    renamed.id = "five";
    project.Add(renamed);      // the same GUID: replaced in its place
    project.Add(Column("c0")); // again, after the others
    // Expected: c1, c3, five, c7 … c49 (25 odd slots), then the re-added c0 last, 26 ids in all.
    std::vector<std::string> expected;
    for (int i = 1; i < 50; i += 2)
        expected.push_back(i == 5 ? "five" : "c" + std::to_string(i));
    expected.push_back("c0");
    EXPECT_EQ(Ids(project), expected);
    EXPECT_EQ(project.FindById("c5"), nullptr);
    ASSERT_NE(project.FindById("five"), nullptr);
    EXPECT_EQ(project.FindById("c2"), nullptr);
    // A GUID added again gets a new sequence number, after every surviving column.
    EXPECT_LT(project.Sequence(sim::Project::GuidForId("c3")),
              project.Sequence(sim::Project::GuidForId("c0")));
    // A removed element reports sequence 0.
    EXPECT_EQ(project.Sequence(sim::Project::GuidForId("c2")), 0u);
}

TEST(ProjectIndex, AWallsOpeningsAreFoundInCreationOrderAndGoWithIt) {
    TestHost t;
    const API_Guid a = t.Add(R"({"id": "a", "type": "wall", "begin": [0, 0], "end": [9, 0]})");
    const API_Guid b = t.Add(R"({"id": "b", "type": "wall", "begin": [0, 5], "end": [9, 5]})");
    t.Add(R"({"id": "d1", "type": "door", "wall": "a", "at": 5})");
    t.Add(R"({"id": "w1", "type": "window", "wall": "b", "at": 1})");
    t.Add(R"({"id": "w2", "type": "window", "wall": "a", "at": 1})");
    t.Add(R"({"id": "w3", "type": "window", "wall": "a", "at": 7})");
    // The order is creation order, not position along the wall: w2 sits at 1 but comes after d1,
    // which sits at 5.
    EXPECT_EQ(OpeningIds(t.Project(), a), (std::vector<std::string>{"d1", "w2", "w3"}));
    EXPECT_EQ(OpeningIds(t.Project(), b), std::vector<std::string>{"w1"});
    t.Project().Remove(t.GuidOf("w2"));
    EXPECT_EQ(OpeningIds(t.Project(), a), (std::vector<std::string>{"d1", "w3"}));
    // Removing the wall also removes its openings d1 and w3; b's window w1 stays.
    t.Project().Remove(a);
    EXPECT_EQ(Ids(t.Project()), (std::vector<std::string>{"b", "w1"}));
    EXPECT_TRUE(OpeningIds(t.Project(), a).empty());
}

TEST(ProjectIndex, LinksAreFoundByElementAlsoAfterTheListIsReorderedInPlace) {
    sim::Project project;
    for (const char* id : {"a", "b", "c"})
        project.Add(Column(id));
    const API_Guid a = sim::Project::GuidForId("a"), b = sim::Project::GuidForId("b"),
                   c = sim::Project::GuidForId("c");
    project.links.push_back({a, b, 1});
    project.links.push_back({a, c, 2});
    project.links.push_back({b, a, 3});
    project.links.push_back({c, a, 4});
    // Both links from a are found in list order: a→b, then a→c.
    ASSERT_EQ(project.LinksFrom(a).size(), 2u);
    EXPECT_EQ(project.LinksFrom(a)[0].to, b);
    // Reordered and changed through the list itself, as a test may set up a link order.
    auto& links = project.links;
    // Moves links ending at c to the front: {a,c,2} first, then {a,b,1}, {b,a,3}, {c,a,4}.
    // LinksFrom must follow this new order and see flags changed through the list.
    std::stable_partition(links.begin(), links.end(), [&](const sim::Link& l) { return l.to == c; });
    for (sim::Link& l : links)
        if (l.from == b)
            l.flags = 7;
    ASSERT_EQ(project.LinksFrom(a).size(), 2u);
    EXPECT_EQ(project.LinksFrom(a)[0].to, c);
    EXPECT_EQ(project.FindLink(b, a)->flags, 7u);
    // No link runs from a to itself.
    EXPECT_EQ(project.FindLink(a, a), nullptr);
    EXPECT_TRUE(project.links.Erase(a, c));
    // The second Erase of the same pair finds nothing and returns false.
    EXPECT_FALSE(project.links.Erase(a, c));
    project.Remove(a);
    // After the erase, the links left are a→b, b→a and c→a, and each involves a.
    EXPECT_TRUE(project.links.empty()) << "every link from or to a went with it";
    EXPECT_TRUE(project.LinksFrom(b).empty());
}

} // namespace
