// Every error the host answers to a 3D, relation or connected-element request is journalled with the
// element, the request and the error's name, once per script step.

#include "TestHost.hpp"

#include "api/HostFunctions.hpp"

#include <gtest/gtest.h>

namespace {

using testkit::TestHost;

// Formats each "refused" entry as "step id request error", plus " body N" when the entry has a
// body. When it names no element, the id is empty, so two spaces follow the step.
std::vector<std::string> Refusals(const sim::Journal& journal) {
    std::vector<std::string> out;
    for (const sim::JournalEntry& e : journal.OfKind("refused"))
        out.push_back(std::to_string(e.step) + " " + e.Text("id") + " " + e.Text("request") + " " +
                      e.Text("error") +
                      (e.Has("body") ? " body " + std::to_string(int(e.Number("body"))) : ""));
    return out;
}

// Only the GUID in the head is filled in; the host has to find the element from it.
GSErrCode Info3D(const API_Guid& guid) {
    API_Elem_Head head{};
    head.guid = guid;
    API_ElemInfo3D info{};
    return HostGet3DInfo(head, &info);
}

// The relation data is disposed whether the request failed or not; only the error code is
// returned.
GSErrCode Relations(const API_Guid& guid, API_ElemTypeID other = API_WallID) {
    API_WallRelation rel{};
    const GSErrCode err = HostGetRelationData(guid, other, &rel, 0);
    HostDisposeRelationData(&rel);
    return err;
}

// The elements found are thrown away; only the error code matters here.
GSErrCode Openings(const API_Guid& guid, API_ElemTypeID type) {
    GS::Array<API_Guid> found;
    return HostGetConnectedElements(guid, type, &found, 0, 0, APINULLGuid);
}

// Asks for the body component at the given index, with no element head.
GSErrCode ChooseBody(Int32 index) {
    API_Component3D c{};
    c.header.typeID = API_BodyID;
    c.header.index = index;
    return HostGet3DComponent(&c);
}

TEST(RefusalJournal, EachRefusedRequestIsJournalledOncePerStep) {
    TestHost t;
    const API_Guid wall = t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    // A wall of no length, which no scene may hold: made from a plain wall.
    const API_Guid point = t.Add(R"({"id": "dot", "type": "wall", "begin": [8, 0], "end": [9, 0]})",
                                 [](sim::Element& e) { e.record.wall.endC = e.record.wall.begC; });
    const API_Guid slab = t.Add(R"({"id": "s", "type": "slab", "outline": [[0, 1], [1, 1], [1, 2]]})");
    const API_Guid window = t.Add(R"({"id": "win", "type": "window", "wall": "w", "at": 1})");
    t.Journal().SetStep(1);
    // Asked twice in step 1, but journalled only once.
    EXPECT_EQ(Info3D(point), APIERR_NO3D);
    EXPECT_EQ(Info3D(point), APIERR_NO3D);
    EXPECT_EQ(Info3D(window), APIERR_NOTSUPPORTED);
    EXPECT_EQ(Relations(slab), APIERR_BADELEMENTTYPE);
    EXPECT_EQ(Relations(wall, API_SlabID), APIERR_NOTSUPPORTED);
    EXPECT_EQ(Openings(slab, API_WindowID), APIERR_NOTSUPPORTED);
    // No element has this GUID, so the journal shows the GUID's string where an id would go.
    EXPECT_EQ(Info3D(sim::Project::GuidForId("nothing")), APIERR_BADID);
    EXPECT_EQ(ChooseBody(99), APIERR_BADINDEX);
    // What succeeds says nothing.
    EXPECT_EQ(Info3D(wall), NoError);
    EXPECT_EQ(Relations(wall), NoError);
    EXPECT_EQ(Openings(wall, API_WindowID), NoError);
    t.Journal().SetStep(2);
    // A new step journals the same refusal again.
    EXPECT_EQ(Info3D(point), APIERR_NO3D);
    const std::string nothing = APIGuidToString(sim::Project::GuidForId("nothing"));
    EXPECT_EQ(Refusals(t.Journal()), (std::vector<std::string>{
                                         "1 dot Get3DInfo APIERR_NO3D",
                                         "1 win Get3DInfo APIERR_NOTSUPPORTED",
                                         "1 s GetRelationData APIERR_BADELEMENTTYPE",
                                         "1 w GetRelationData APIERR_NOTSUPPORTED",
                                         "1 s GetConnectedElements APIERR_NOTSUPPORTED",
                                         "1 " + nothing + " Get3DInfo APIERR_BADID",
                                         "1  Get3DComponent APIERR_BADINDEX body 99",
                                         "2 dot Get3DInfo APIERR_NO3D",
                                     }));
}

TEST(RefusalJournal, ABodyOfAChangedWallIsRefusedAsDeleted) {
    TestHost t;
    const API_Guid wall = t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    API_Elem_Head head{};
    head.guid = wall;
    API_ElemInfo3D info{};
    // fbody holds the index of the wall's body as it was before the edit.
    ASSERT_EQ(HostGet3DInfo(head, &info), NoError);
    t.Play(R"([{"do": "edit", "id": "w", "set": {"height": 2}}])");
    // After the edit changes the height, the old body index is refused as deleted. The entry names
    // the wall, although the request gave only the index.
    EXPECT_EQ(ChooseBody(info.fbody), APIERR_DELETED);
    EXPECT_EQ(Refusals(t.Journal()), std::vector<std::string>{"1 w Get3DComponent APIERR_DELETED body " +
                                                              std::to_string(info.fbody)});
}

} // namespace
