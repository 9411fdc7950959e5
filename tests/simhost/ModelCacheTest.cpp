// The bodies and relations the host keeps per element: kept while nothing they are made from changes,
// renewed when the element, one of its openings, a neighbour or its story changes, and made without the
// elements that are being deleted.

#include "TestHost.hpp"

#include "sim/cache/ModelCache.hpp"
#include "sim/cache/WallChanges.hpp"

#include "api/HostFunctions.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testkit::TestHost;

// Returns the first body index from the host's 3D info. The tests use it as a stamp: a different
// index means the body was made anew.
Int32 FirstBody(const API_Guid& guid) {
    API_Elem_Head head{};
    head.guid = guid;
    API_ElemInfo3D info{};
    EXPECT_EQ(HostGet3DInfo(head, &info), NoError);
    return info.fbody;
}

// Clears the component and asks the host for the body with `index`. After a renewal, the test
// expects the old index to give APIERR_DELETED.
GSErrCode ChooseBody(Int32 index, API_Component3D* c) {
    *c = API_Component3D{};
    c->header.typeID = API_BodyID;
    c->header.index = index;
    return HostGet3DComponent(c);
}

// Joins the five relation lists into one guid vector, in the order begin, end, reference side,
// opposite side, other. Each list is read through its handle, (*list)[i], and the relation data is
// disposed only after all lists are read.
std::vector<API_Guid> Related(const API_Guid& wall) {
    API_WallRelation rel{};
    EXPECT_EQ(HostGetRelationData(wall, API_WallID, &rel, 0), NoError);
    std::vector<API_Guid> out;
    for (auto [list, count] :
         {std::make_pair(rel.conBeg, rel.nConBeg), std::make_pair(rel.conEnd, rel.nConEnd),
          std::make_pair(rel.conRef, rel.nConRef), std::make_pair(rel.conOpp, rel.nConOpp),
          std::make_pair(rel.conOther, rel.nConOther)})
        for (Int32 i = 0; i < count; ++i)
            out.push_back((*list)[i].guid);
    HostDisposeRelationData(&rel);
    return out;
}

// A wall's relation lists (begin, end, reference side, opposite side, other), by the walls' ids.
std::vector<std::vector<std::string>> ListsById(TestHost& t, const API_Guid& wall) {
    // Like Related, but keeps the five lists apart and turns each guid into its element id through
    // the project.
    API_WallRelation rel{};
    EXPECT_EQ(HostGetRelationData(wall, API_WallID, &rel, 0), NoError);
    std::vector<std::vector<std::string>> out;
    for (auto [list, count] :
         {std::make_pair(rel.conBeg, rel.nConBeg), std::make_pair(rel.conEnd, rel.nConEnd),
          std::make_pair(rel.conRef, rel.nConRef), std::make_pair(rel.conOpp, rel.nConOpp),
          std::make_pair(rel.conOther, rel.nConOther)}) {
        out.emplace_back();
        for (Int32 i = 0; i < count; ++i)
            out.back().push_back(t.Project().Find((*list)[i].guid)->id);
    }
    HostDisposeRelationData(&rel);
    return out;
}

// `change` is applied to a freshly built host, and `renews` says whether the main wall's body
// index must change.
struct RenewCase {
    const char* name;
    std::function<void(TestHost&)> change;
    bool renews; // the main wall's body gets new indices
};

// The main wall "a" with a window, a wall "c" mitred to it, a wall far away, and a second story.
TEST(ModelCache, AWallsBodyIsRenewedExactlyWhenWhatItIsMadeFromChanges) {
    // Wraps one step's JSON in brackets, so Play gets a one-step list.
    auto play = [](const std::string& step) { return [step](TestHost& t) { t.Play("[" + step + "]"); }; };
    // Changes that do not touch what a's body is made from must not renew it. For example, raising
    // c keeps the mitre at a's end [5,0], but turning c to end at [6,4] changes it. The last two
    // cases edit records directly, without any step, and must still renew.
    const RenewCase cases[] = {
        {"nothing", [](TestHost&) {}, false},
        {"a far wall edited", play(R"({"do": "edit", "id": "far", "set": {"end": [30, 0]}})"), false},
        {"a far wall created",
         play(R"({"do": "create", "element": {"id": "n", "type": "wall", "begin": [20, 5],
                                        "end": [25, 5]}})"),
         false},
        {"a wall on the story above, at the same place",
         play(R"({"do": "create", "element": {"id": "up", "type": "wall", "begin": [5, 0], "end": [5, -4],
              "story": 1}})"),
         false},
        {"the wall raised", play(R"({"do": "edit", "id": "a", "set": {"height": 4}})"), true},
        {"the mitred neighbour turned", play(R"({"do": "edit", "id": "c", "set": {"end": [6, 4]}})"), true},
        {"the mitred neighbour raised (the mitre stays)",
         play(R"({"do": "edit", "id": "c", "set": {"height": 4}})"), false},
        {"a wall created at its begin point",
         play(R"({"do": "create", "element": {"id": "n", "type": "wall", "begin": [0, 0], "end": [0, 3]}})"),
         true},
        {"the mitred neighbour deleted", play(R"({"do": "delete", "ids": ["c"]})"), true},
        {"its window moved", play(R"({"do": "edit", "id": "win", "set": {"at": 2}})"), true},
        {"its window deleted", play(R"({"do": "delete", "ids": ["win"]})"), true},
        {"a door added",
         play(R"({"do": "create", "element": {"id": "d", "type": "door", "wall": "a", "at": 3}})"), true},
        {"its story raised",
         [](TestHost& t) {
             // Moves story 0 from 0.0 to 1.0, which moves the base of wall a, which stands on that
             // story.
             t.SetStories({{0, 1.0}, {1, 4.0}});
         },
         true},
        {"a neighbour changed in place without telling",
         [](TestHost& t) { t.Get("c").record.wall.thickness = 0.5; }, true},
        {"the wall changed in place without telling",
         [](TestHost& t) { t.Get("a").record.wall.bottomOffset = 0.5; }, true},
    };
    // Each case gets its own TestHost, so one change cannot carry over into the next case.
    for (const RenewCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost t;
        t.SetStories({{0, 0.0}, {1, 3.0}});
        const API_Guid a = t.Add(R"({"id": "a", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
        t.Add(R"({"id": "c", "type": "wall", "begin": [5, 0], "end": [5, 4]})");
        t.Add(R"({"id": "far", "type": "wall", "begin": [20, 0], "end": [25, 0]})");
        t.Add(R"({"id": "win", "type": "window", "wall": "a", "at": 1})");
        // Stamps the body before and after the change. The old index must give APIERR_DELETED
        // exactly when the body was renewed, and the new index must always be readable.
        const Int32 before = FirstBody(a);
        c.change(t);
        const Int32 after = FirstBody(a);
        API_Component3D comp{};
        EXPECT_EQ(after != before, c.renews);
        EXPECT_EQ(ChooseBody(before, &comp), c.renews ? APIERR_DELETED : NoError);
        EXPECT_EQ(ChooseBody(after, &comp), NoError);
    }
}

TEST(ModelCache, ElementsLeavingAreOutOfTheirNeighboursWhileTheirOwnRecordsAndLinksStillAnswer) {
    TestHost t;
    // b runs from [3,4] to [3,0], so its end stands on main's face. corner meets main's end at
    // [6,0].
    const API_Guid main = t.Add(R"({"id": "main", "type": "wall", "begin": [0, 0], "end": [6, 0]})");
    const API_Guid b =
        t.Add(R"({"id": "b", "type": "wall", "begin": [3, 4], "end": [3, 0], "thickness": 0.2})");
    const API_Guid corner = t.Add(R"({"id": "corner", "type": "wall", "begin": [6, 0], "end": [6, 3]})");
    const API_Guid win = t.Add(R"({"id": "win", "type": "window", "wall": "b", "at": 1})");
    // The link is made inside an undo step, between EnterUndo and LeaveUndo.
    t.Host().EnterUndo();
    ASSERT_EQ(HostLinkElements(b, main, 1), NoError);
    t.Host().LeaveUndo();
    // Related lists corner (main's end list) before b, which follows the order Related uses for
    // the lists.
    EXPECT_EQ(Related(main), (std::vector<API_Guid>{corner, b}));
    const Int32 mainBody = FirstBody(main);

    // b's end stands on main's face: main's footprint stays as it is, so no wall changes with b.
    EXPECT_TRUE(sim::LeaveAndFindChanged(t.Project(), t.Model(), {b, win}).empty());

    // Once b and its window are leaving, main's relations drop b. b's record and links can still
    // be read, but its 3D info and relation data give APIERR_DELETED.
    EXPECT_EQ(Related(main), std::vector<API_Guid>{corner});
    EXPECT_EQ(FirstBody(main), mainBody) << "b's end on main's face leaves main's body as it was";
    API_Element record{};
    record.header.guid = b;
    EXPECT_EQ(HostGetElement(&record, 0), NoError);
    GS::Array<API_Guid> links;
    EXPECT_EQ(HostGetLinks(b, &links), NoError);
    EXPECT_EQ(links.GetSize(), 1u);
    API_Elem_Head head{};
    head.guid = b;
    API_ElemInfo3D info{};
    EXPECT_EQ(HostGet3DInfo(head, &info), APIERR_DELETED);
    API_WallRelation rel{};
    EXPECT_EQ(HostGetRelationData(b, API_WallID, &rel, 0), APIERR_DELETED);

    // Removing b for good also takes its window away, and main's relations stay as they were.
    t.Project().Remove(b);
    EXPECT_EQ(t.Project().Find(win), nullptr) << "the window went with its wall";
    EXPECT_EQ(Related(main), std::vector<API_Guid>{corner});
}

// c meets a's end at [5,0], so c's leaving changes a. The window's leaving changes a as well, even
// after c has already left.
TEST(ModelCache, ALeavingCornerWallChangesItsMitredNeighbour) {
    TestHost t;
    const API_Guid a = t.Add(R"({"id": "a", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    const API_Guid c = t.Add(R"({"id": "c", "type": "wall", "begin": [5, 0], "end": [5, 4]})");
    t.Add(R"({"id": "far", "type": "wall", "begin": [20, 0], "end": [25, 0]})");
    const API_Guid win = t.Add(R"({"id": "win", "type": "window", "wall": "a", "at": 1})");
    EXPECT_EQ(sim::LeaveAndFindChanged(t.Project(), t.Model(), {c}), std::vector<API_Guid>{a});
    EXPECT_EQ(sim::LeaveAndFindChanged(t.Project(), t.Model(), {win}), std::vector<API_Guid>{a})
        << "a wall changes with a window of its that goes";
}

// A neighbour changed in place without telling, where the wall's kept results were not made from it (it
// takes part at neither of the wall's ends): the wall's relation lists, made from every wall near it, see
// it first with the record the index still holds. The first answer already is the one a project opened
// fresh with the changed walls gives.
TEST(ModelCache, RelationListsAskedAfterANeighbourChangedInPlaceWithoutTellingAreRightAtOnce) {
    // x starts as a wall from [2.5,3] to [2.5,0], ending on the middle of a's face. Each change
    // edits x's record directly.
    const struct {
        const char* name;
        std::function<void(sim::Element&)> change;
    } changes[] = {
        {"x moved far away",
         [](sim::Element& x) {
             x.record.wall.begC = {2.5, 13};
             x.record.wall.endC = {2.5, 10};
         }},
        {"x drawn back off a's face",
         [](sim::Element& x) {
             x.record.wall.endC = {2.5, 0.5};
         }},
        {"x run on through a: near a still, in another list",
         [](sim::Element& x) {
             x.record.wall.endC = {2.5, -3};
         }},
        {"x moved to a's end",
         [](sim::Element& x) {
             x.record.wall.begC = {5, 3};
             x.record.wall.endC = {5, 0};
         }},
    };
    // Each entry says what was asked of a before x changed: nothing, the body, or the relation
    // lists. This tests whether a result kept from before the change is used.
    const struct {
        const char* name;
        std::function<void(TestHost&, const API_Guid&)> ask;
    } firstAsked[] = {
        {"nothing asked of a before", [](TestHost&, const API_Guid&) {}},
        {"a's body asked before", [](TestHost&, const API_Guid& a) { FirstBody(a); }},
        {"a's relation lists asked before", [](TestHost& t, const API_Guid& a) { ListsById(t, a); }},
    };
    const char* const kA = R"({"id": "a", "type": "wall", "begin": [0, 0], "end": [5, 0]})";
    const char* const kX = R"({"id": "x", "type": "wall", "begin": [2.5, 3], "end": [2.5, 0]})";
    // Every change is run with every kind of earlier question.
    for (const auto& change : changes)
        for (const auto& first : firstAsked) {
            SCOPED_TRACE(std::string(change.name) + ", " + first.name);
            std::vector<std::vector<std::string>> expected;
            {
                // The expected lists come from a separate host where x is added already changed.
                // This host goes out of scope before the host under test is built.
                TestHost fresh;
                const API_Guid a = fresh.Add(kA);
                fresh.Add(kX, change.change);
                expected = ListsById(fresh, a);
            }
            TestHost t;
            const API_Guid a = t.Add(kA);
            t.Add(kX);
            first.ask(t, a);
            // The change is made through Get("x") with no step, so the host is not told about it.
            change.change(t.Get("x"));
            EXPECT_EQ(ListsById(t, a), expected) << "first answer";
            // Asks a second time to show that the first answer did not leave a stale result
            // behind.
            EXPECT_EQ(ListsById(t, a), expected) << "second answer";
        }
}

} // namespace
