// The object data record: an object set up in the host's object settings dialog, and the shared owner of
// its parameter handle.

#include "MorphTestSupport.hpp"

#include "ObjectData.hpp"
#include "sim/project/Parameters.hpp"

#include "api/APIErrors.hpp"

#include <stdexcept>

namespace {

// Unique ids of two library parts in the test host's project. The tests look them up by id and
// compare library indices against them.
const char* const kWallTile = "{D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000 0000-0000-0000-000000000000}";
const char* const kSlabTile = "{9E389B03-B6B4-4BC9-BDEC-D4A38A514FE1}-{00000000 0000-0000-0000-000000000000}";

class ObjectDataTest : public ::testing::Test {
protected:
    // Library index of the part with this unique id. The find result is dereferenced without a
    // check, so the id must be in the project.
    Int32 IndexOf(const char* uniqueId) { return t.Project().FindPartByUniqueId(uniqueId)->index; }
    // Queues the next answer of the simulated object settings dialog. ok false cancels it, and
    // part names the part the user picked; an empty part picks none.
    void Answer(bool ok, const std::string& part = "") {
        sim::Answer a;
        a.dialog = "objectSettings";
        a.ok = ok;
        a.part = part;
        t.Host().GetAnswers().Push(a);
    }
    testkit::TestHost t;
    // The live handle count taken once the host is set up. Tests compare with it to show that
    // every handle made during the test was disposed.
    Int64 handlesBefore = BMLiveHandleCount();
};

TEST_F(ObjectDataTest, AnswersTheObjectTheUserConfirmed) {
    sim::Answer a;
    a.dialog = "objectSettings";
    // The answer carries one typed parameter value, and that value must come back through the
    // record's parameter handle.
    a.params["lt_wall_length"] = picojson::value(2.5);
    t.Host().GetAnswers().Push(a);
    {
        const std::shared_ptr<ObjectData> data = CreateObjectDataFromPart(kWallTile, true);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetElement().header.typeID, API_ObjectID);
        EXPECT_EQ(data->GetElement().object.libInd, IndexOf(kWallTile));
        // Copies the parameter handle into a list so that one parameter can be looked up by name.
        const sim::ParamList params = sim::ReadParamHandle(data->GetParameters()->GetHandle());
        const sim::Param* length = sim::FindParam(params, "lt_wall_length");
        ASSERT_NE(length, nullptr);
        EXPECT_EQ(length->real, 2.5) << "the value the user typed";
        // The journal shows which part was offered to the dialog, and that the toolbox was
        // switched once, to the object tool.
        EXPECT_EQ(t.Journal().OfKind("objectSettings").at(0).Text("offered"), kWallTile);
        ASSERT_EQ(t.Journal().Count("toolbox"), 1u);
        EXPECT_EQ(t.Journal().OfKind("toolbox")[0].Number("tool"), API_ObjectID);
    }
    EXPECT_EQ(BMLiveHandleCount(), handlesBefore) << "the last owner disposed the parameter handle";
}

TEST_F(ObjectDataTest, MakesThePartTheDefaultObjectWithItsOwnSizesAndParameters) {
    // Cancelled, so creation throws. Even so, the slab becomes the default object, with the part's
    // own a, b and parameter count.
    Answer(false);
    EXPECT_THROW(CreateObjectDataFromPart(kSlabTile, true), std::logic_error);
    const sim::LibraryPart* part = t.Project().FindPartByUniqueId(kSlabTile);
    EXPECT_EQ(t.Project().defaultObject.object.libInd, part->index);
    EXPECT_EQ(t.Project().defaultObject.object.a, part->a);
    EXPECT_EQ(t.Project().defaultObject.object.b, part->b);
    EXPECT_EQ(t.Project().defaultObjectParams.size(), part->params.size());
}

TEST_F(ObjectDataTest, ACancelledDialogThrowsAfterTheDefaultsChanged) {
    Answer(false);
    try {
        CreateObjectDataFromPart(kWallTile, true);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "A folyamat megszakadt!");
    }
    // The defaults change before the dialog opens, so cancelling leaves the new default object in
    // place.
    EXPECT_EQ(t.Project().defaultObject.object.libInd, IndexOf(kWallTile));
    EXPECT_EQ(BMLiveHandleCount(), handlesBefore);
}

TEST_F(ObjectDataTest, RefusesAnotherPartWhenAskedToCheckAndReleasesItsParameters) {
    // The user confirms the slab although the wall was offered. With the check on, creation throws
    // and must also dispose the parameter handle it already received.
    Answer(true, kSlabTile);
    try {
        CreateObjectDataFromPart(kWallTile, true);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Kérem használja a komplex elemet!");
    }
    EXPECT_EQ(BMLiveHandleCount(), handlesBefore)
        << "the refused object's parameter handle is not left behind";
}

TEST_F(ObjectDataTest, AnswersAnotherPartWithoutTheCheck) {
    // With the check off, the record takes the part that was confirmed, including its parameter
    // list.
    Answer(true, kSlabTile);
    const std::shared_ptr<ObjectData> data = CreateObjectDataFromPart(kWallTile, false);
    EXPECT_EQ(data->GetElement().object.libInd, IndexOf(kSlabTile));
    const sim::ParamList params = sim::ReadParamHandle(data->GetParameters()->GetHandle());
    EXPECT_EQ(params.size(), t.Project().FindPartByUniqueId(kSlabTile)->params.size());
}

TEST_F(ObjectDataTest, AnUnknownPartLeavesTheIndexZeroAndGoesOn) {
    // This id finds no part. The default object's index stays 0 and creation still returns a
    // record.
    Answer(true);
    const std::shared_ptr<ObjectData> data =
        CreateObjectDataFromPart("{00000000-0000-0000-0000-000000000000}", false);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(t.Project().defaultObject.object.libInd, 0);
    // With the check on, the confirmed wall part differs from the searched index 0, so creation
    // throws.
    Answer(true, kWallTile);
    EXPECT_THROW(CreateObjectDataFromPart("{00000000-0000-0000-0000-000000000000}", true), std::logic_error)
        << "the chosen part is not the one searched (index 0)";
}

TEST(ObjectDataDefaults, UnreadableObjectDefaultsThrowAPlainException) {
    // Without the get-defaults slot, the failure surfaces as a plain std::exception, not a
    // logic_error, and nothing is reported in the journal.
    morphtest::AlteredHost a([](sim::SimHost& host) { host.ClearSlot(HostSlot::GetDefaults); });
    bool thrown = false;
    try {
        CreateObjectDataFromPart(kWallTile, true);
    } catch (const std::logic_error&) {
        ADD_FAILURE() << "a logic error";
    } catch (const std::exception& e) {
        thrown = true;
        // Matching the default std::exception message shows that the thrown object carries no text
        // of its own.
        EXPECT_STREQ(e.what(), std::exception().what());
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(a.host.GetJournal().OfKind("report").empty());
}

TEST_F(ObjectDataTest, DisposesASharedParameterHandleOnceWithTheLastOwner) {
    API_AddParType** handle = sim::MakeParamHandle(t.Project().FindPartByUniqueId(kWallTile)->params);
    const UInt64 disposalsBefore = t.Host().CallCount(HostSlot::DisposeAddParHandle);
    // The second record is built from the first one's parameter object, so both share one handle.
    // Resetting the first must neither dispose the handle nor let the host's dispose call run.
    auto first = std::make_unique<ObjectData>(API_Element{}, LU_AddParT::Create(handle));
    auto second = std::make_unique<ObjectData>(first->GetElement(), first->GetParameters());
    first.reset();
    EXPECT_EQ(t.Host().CallCount(HostSlot::DisposeAddParHandle), disposalsBefore);
    EXPECT_TRUE(BMIsLiveHandle(reinterpret_cast<GSConstHandle>(handle)));
    second.reset();
    // The dispose call runs exactly once, when the last owner goes.
    EXPECT_EQ(t.Host().CallCount(HostSlot::DisposeAddParHandle), disposalsBefore + 1);
    EXPECT_FALSE(BMIsLiveHandle(reinterpret_cast<GSConstHandle>(handle)));
    EXPECT_EQ(BMLiveHandleCount(), handlesBefore);
}

TEST_F(ObjectDataTest, TakesOverTheDialogsParameterHandle) {
    API_ObjectSettingsPars settings{};
    settings.elemDef.header.typeID = API_ObjectID;
    settings.elemDef.object.libInd = 7;
    // The settings own an empty parameter handle. The record moves it out and nulls the settings'
    // pointer, so only the record disposes it.
    settings.addPars = sim::MakeParamHandle({});
    API_AddParType** handed = settings.addPars;
    {
        ObjectData data(settings);
        EXPECT_EQ(settings.addPars, nullptr) << "the record no longer holds it";
        EXPECT_EQ(data.GetParameters()->GetHandle(), handed);
        EXPECT_EQ(data.GetElement().object.libInd, 7);
    }
    EXPECT_EQ(BMLiveHandleCount(), handlesBefore);
}

} // namespace
