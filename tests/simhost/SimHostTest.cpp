// The simulated host's own rules: the undo scope, links, change masks, parameter handles, library parts.

#include "TestHost.hpp"

#include "sim/project/LibraryPart.hpp"
#include "sim/project/Parameters.hpp"

#include <gtest/gtest.h>

namespace {

using testkit::TestHost;

// Outside an undo scope, linking and deleting are both refused and change nothing, so the column
// is still found.
TEST(SimHost, ElementChangesNeedAnUndoScope) {
    TestHost t;
    API_Guid wall = t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    API_Guid column = t.Add(R"({"id": "c", "type": "column", "at": [1, 1]})");
    EXPECT_EQ(HostLinkElements(wall, column, 1), APIERR_NEEDSUNDOSCOPE);
    GS::Array<API_Guid> guids{column};
    EXPECT_EQ(HostDeleteElements(guids), APIERR_NEEDSUNDOSCOPE);
    EXPECT_NE(t.Project().Find(column), nullptr);

    t.Host().EnterUndo();
    EXPECT_EQ(HostLinkElements(wall, column, 1), NoError);
    // Linking the same pair a second time is refused, and the first link's flags, 1, stay as they
    // were.
    EXPECT_EQ(HostLinkElements(wall, column, 2), APIERR_LINKEXIST);
    UInt32 flags = 0;
    EXPECT_EQ(HostGetLinkFlags(wall, column, &flags), NoError);
    EXPECT_EQ(flags, 1u) << "a second link of the pair changes nothing";
    // Links are directed: (column, wall) is not the (wall, column) link that exists.
    EXPECT_EQ(HostUnlinkElements(column, wall), APIERR_LINKNOTEXIST);
    EXPECT_EQ(HostDeleteElements(guids), NoError);
    t.Host().LeaveUndo();
    // The deletion is checked after LeaveUndo, and the pair's link is gone along with the column.
    EXPECT_EQ(t.Project().Find(column), nullptr);
    EXPECT_TRUE(t.Project().links.empty()) << "deleting an element removes its links";
}

// Column a is linked to c before b, and HostGetLinks lists them as c then b. The order follows the
// links' creation, not the order in which the elements were added.
TEST(SimHost, LinksAreListedInCreationOrder) {
    TestHost t;
    API_Guid a = t.Add(R"({"id": "a", "type": "column", "at": [0, 0]})");
    API_Guid b = t.Add(R"({"id": "b", "type": "column", "at": [1, 0]})");
    API_Guid c = t.Add(R"({"id": "c", "type": "column", "at": [2, 0]})");
    t.Host().EnterUndo();
    HostLinkElements(a, c, 5);
    HostLinkElements(a, b, 2);
    t.Host().LeaveUndo();
    GS::Array<API_Guid> links;
    ASSERT_EQ(HostGetLinks(a, &links), NoError);
    ASSERT_EQ(links.GetSize(), 2u);
    EXPECT_EQ(links[0], c);
    EXPECT_EQ(links[1], b);
}

TEST(SimHost, ASelectionHoldsEachKnownElementOnceInTheOrderFirstClicked) {
    TestHost t;
    const API_Guid a = t.Add(R"({"id": "a", "type": "column", "at": [0, 0]})");
    const API_Guid b = t.Add(R"({"id": "b", "type": "column", "at": [1, 0]})");
    const API_Guid c = t.Add(R"({"id": "c", "type": "column", "at": [2, 0]})");
    const API_Guid unknown = sim::Project::GuidForId("nowhere");
    // The unknown guid is dropped, as are repeats, and the first click fixes each element's place.
    // So {c, a, unknown, c, b, a, c} becomes {c, a, b}.
    t.Host().Select({c, a, unknown, c, b, a, c});
    EXPECT_EQ(t.Project().selection, (std::vector<API_Guid>{c, a, b}));
    t.Host().Select({b});
    EXPECT_EQ(t.Project().selection, std::vector<API_Guid>{b}) << "a new selection replaces the old one";
}

// Both height and thickness are changed in the element, but the mask marks only height. Height
// becomes 4, and thickness stays at the default of 0.3.
TEST(SimHost, ChangeAppliesOnlyMarkedFields) {
    TestHost t;
    API_Guid wall = t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0], "height": 3})");
    API_Element element{};
    element.header.guid = wall;
    ASSERT_EQ(HostGetElement(&element, 0), NoError);
    element.wall.height = 4.0;
    element.wall.thickness = 0.5;
    API_Element mask;
    // The mask is cleared first so that no field but height is marked.
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    ACAPI_ELEMENT_MASK_SET(mask, wall, height);
    t.Host().EnterUndo();
    ASSERT_EQ(HostChangeElement(&element, &mask, nullptr, 0, true), NoError);
    t.Host().LeaveUndo();
    EXPECT_DOUBLE_EQ(t.Get("w").record.wall.height, 4.0);
    EXPECT_DOUBLE_EQ(t.Get("w").record.wall.thickness, 0.3);
}

TEST(SimHost, EmptySelectionIsRefusedAndAFullOneComesWithAMarquee) {
    TestHost t;
    API_SelectionInfo info{};
    GS::Array<API_Neig> neigs;
    // Asking for the selection while nothing is selected answers APIERR_NOSEL.
    EXPECT_EQ(HostGetSelection(&info, &neigs, true, true, 0), APIERR_NOSEL);
    API_Guid wall = t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    t.Host().Select({wall});
    Int64 before = BMLiveHandleCount();
    ASSERT_EQ(HostGetSelection(&info, &neigs, true, true, 0), NoError);
    ASSERT_EQ(neigs.GetSize(), 1u);
    EXPECT_EQ(neigs[0].guid, wall);
    // With one selected wall, exactly one more handle is live afterwards: the marquee's
    // coordinates. The test releases it with BMKillHandle so the count is balanced.
    EXPECT_EQ(BMLiveHandleCount(), before + 1) << "the marquee is the caller's to release";
    BMKillHandle(&info.marquee.coords);
}

// The list covers a length, a 2×2 array and a C string with a non-ASCII letter. It is written to a
// handle, read back and disposed, and the live handle count returns to its earlier value.
TEST(SimHost, ParameterHandlesRoundTrip) {
    sim::ParamList list(3);
    list[0].name = "lt_wall_length";
    list[0].type = APIParT_Length;
    list[0].real = 5.5;
    list[1].name = "lt_angles";
    list[1].isArray = true;
    list[1].dim1 = 2;
    list[1].dim2 = 2;
    list[1].values = {1, 2, 3, 4};
    list[2].name = "label";
    list[2].type = APIParT_CString;
    list[2].text = "Csempe ő";
    Int64 before = BMLiveHandleCount();
    API_AddParType** handle = sim::MakeParamHandle(list);
    sim::ParamList back = sim::ReadParamHandle(handle);
    sim::DisposeParamHandle(&handle);
    EXPECT_EQ(BMLiveHandleCount(), before);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_DOUBLE_EQ(back[0].real, 5.5);
    EXPECT_EQ(back[1].values, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(back[2].text, "Csempe ő");
}

TEST(SimHost, AnArrayWhoseHandleIsShortIsReadAsFarAsItGoes) {
    sim::ParamList list(1);
    list[0].name = "lt_coords";
    list[0].isArray = true;
    list[0].dim1 = 1;
    list[0].dim2 = 3;
    list[0].values = {-1, 0, 0};
    API_AddParType** handle = sim::MakeParamHandle(list);
    (*handle)[0].dim1 = 1000; // claims more rows than its value handle holds
    sim::ParamList back = sim::ReadParamHandle(handle);
    sim::DisposeParamHandle(&handle);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].values.size(), 3u);
}

// The text is read line by line as "key: value" pairs. "size: 2 3" gives b = 3, RealNum[1x2] takes
// two numbers, and a String keeps the rest of its line, spaces included.
TEST(LibraryPartFile, ReadsAndRefuses) {
    sim::LibraryPart part;
    std::string error;
    ASSERT_TRUE(sim::ParseLibraryPart("unique-id: {A}-{B}\nname: t\nsize: 2 3\nparam: x Length 1.5\n"
                                      "param: m RealNum[1x2] 4 5\nparam: s String hello world\n",
                                      &part, &error))
        << error;
    EXPECT_EQ(part.uniqueId, "{A}-{B}");
    EXPECT_DOUBLE_EQ(part.b, 3.0);
    ASSERT_EQ(part.params.size(), 3u);
    EXPECT_EQ(part.params[2].text, "hello world");
    // Text with only a name line is refused.
    EXPECT_FALSE(sim::ParseLibraryPart("name: t\n", &part, &error));
    EXPECT_FALSE(sim::ParseLibraryPart("unique-id: x\nparam: m RealNum[2x2] 1 2 3\n", &part, &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(SimHost, EmptySlotAnswersNotSupported) {
    // The add-on copies the table when it is loaded: a host without the operation has an empty slot then.
    sim::SimHost host;
    // The slot is cleared before the add-on is loaded, because the add-on copies the table at load
    // time.
    host.ClearSlot(HostSlot::GetLinks);
    std::string error;
    ASSERT_TRUE(host.LoadLinkedAddOn(&GetExportedFuncAddrs, &SetImportedFuncAddrs, testkit::LinkedAddOnPath(),
                                     &error))
        << error;
    host.Start();
    GS::Array<API_Guid> links;
    // With the slot empty, the call answers APIERR_NOTSUPPORTED and leaves the links array empty.
    EXPECT_EQ(HostGetLinks(APINULLGuid, &links), APIERR_NOTSUPPORTED);
    EXPECT_TRUE(links.IsEmpty());
}

} // namespace
