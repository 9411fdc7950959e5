// The simulated host's model view options: one entry per library global object, values taken back by
// 'CDOP', and the host's rule for releasing what 'GDOP' hands out.

#include "StderrCapture.hpp"
#include "TestHost.hpp"

#include "api/HostFunctions.hpp"
#include "sim/project/Parameters.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testkit::TestHost;

// The library global object the test host's project starts with; the tests expect it as the first
// entry of every read, and clearing the project's list removes it.
const GS::Guid kGlobal("{2DCAFC99-093C-4B1E-9894-B68B8BC6DA02}");
// Added only by AddOtherGlobal, so it follows kGlobal as the second entry; its uniqueId is its own
// string form.
const GS::Guid kOtherGlobal("{0F0E0D0C-0B0A-0908-0706-050403020100}");

// Derives the count from the handle's byte size, so two entries of sizeof(API_LibraryGlobalEntry)
// bytes each give 2; the handle must be non-null.
Int32 EntryCount(const API_ModelViewOptions& options) {
    return BMGetHandleSize(options.libraryGlobals) / static_cast<Int32>(sizeof(API_LibraryGlobalEntry));
}

// Linear scan by exact strcmp over the handle's records; the pointer it returns points into the
// handle's storage and stays usable only while that handle lives. Returns nullptr when no name
// matches.
API_AddParType* FindRecord(API_AddParType** params, const char* name) {
    for (Int32 i = 0; i < sim::ParamCount(params); ++i)
        if (std::strcmp((*params)[i].name, name) == 0)
            return &(*params)[i];
    return nullptr;
}

// Appends to the project's list, so the new object becomes the entry after kGlobal; its one real
// parameter "shade" starts at 0.5, which the tests read back and overwrite.
void AddOtherGlobal(TestHost& t) {
    sim::LibraryGlobal other;
    other.guid = kOtherGlobal;
    other.uniqueId = kOtherGlobal.ToString();
    other.params.push_back(sim::Param{"shade", APIParT_RealNum, false, 0, 0, 0.5, {}, {}});
    t.Project().libraryGlobals.push_back(other);
}

// Entries come out in the order of the project's list, each with its own parameter list; the read
// also records its entry count in the journal.
TEST(LibraryGlobalOptions, OneEntryPerLibraryGlobalObjectWithItsParameters) {
    TestHost t;
    AddOtherGlobal(t);
    API_ModelViewOptions options{};
    ASSERT_EQ(HostEnvironmentCall(APIEnv_GetViewOptions, &options, nullptr, nullptr), NoError);
    ASSERT_EQ(EntryCount(options), 2);
    API_LibraryGlobalEntry& first = (*options.libraryGlobals)[0];
    API_LibraryGlobalEntry& second = (*options.libraryGlobals)[1];
    EXPECT_EQ(first.guid, kGlobal);
    EXPECT_EQ(sim::ParamCount(first.params), 7);
    ASSERT_NE(FindRecord(first.params, "iUi_Language"), nullptr);
    EXPECT_EQ(FindRecord(first.params, "iUi_Language")->value.real, 2.0);
    EXPECT_EQ(second.guid, kOtherGlobal);
    ASSERT_NE(FindRecord(second.params, "shade"), nullptr);
    EXPECT_EQ(FindRecord(second.params, "shade")->value.real, 0.5);
    // The last "getViewOptions" journal record carries the number of entries handed out, here the
    // two library globals.
    EXPECT_EQ(t.Journal().LastOfKind("getViewOptions")->Number("entries"), 2.0);
}

// Values written into each entry's parameter list reach the matching project global only when the
// record is passed back through APIEnv_ChangeViewOptions.
TEST(LibraryGlobalOptions, ChangeTakesBackTheWrittenValues) {
    TestHost t;
    AddOtherGlobal(t);
    API_ModelViewOptions options{};
    HostEnvironmentCall(APIEnv_GetViewOptions, &options, nullptr, nullptr);
    FindRecord((*options.libraryGlobals)[0].params, "ui_Language_HUN")->value.real = 1.0;
    FindRecord((*options.libraryGlobals)[1].params, "shade")->value.real = 0.25;
    EXPECT_EQ(HostEnvironmentCall(APIEnv_ChangeViewOptions, &options, nullptr, nullptr), NoError);
    EXPECT_EQ(sim::FindParam(t.Project().libraryGlobals[0].params, "ui_Language_HUN")->real, 1.0);
    EXPECT_EQ(sim::FindParam(t.Project().libraryGlobals[1].params, "shade")->real, 0.25);
    // A parameter the caller left alone keeps its value after the change.
    EXPECT_EQ(sim::FindParam(t.Project().libraryGlobals[0].params, "ui_Language_GER")->real, 0.0);
}

TEST(LibraryGlobalOptions, AnEntryWhoseListWasReleasedIsSkipped) {
    TestHost t;
    API_ModelViewOptions options{};
    HostEnvironmentCall(APIEnv_GetViewOptions, &options, nullptr, nullptr);
    // HostDisposeAddParHandle sets the released handle to null, which the next line checks and the
    // change call relies on to skip the entry.
    HostDisposeAddParHandle(&(*options.libraryGlobals)[0].params);
    EXPECT_EQ((*options.libraryGlobals)[0].params, nullptr);
    EXPECT_EQ(HostEnvironmentCall(APIEnv_ChangeViewOptions, &options, nullptr, nullptr), NoError);
    // With no list to read, the first global keeps its value of 2.0 while the call still succeeds.
    EXPECT_EQ(sim::FindParam(t.Project().libraryGlobals[0].params, "iUi_Language")->real, 2.0);
}

TEST(LibraryGlobalOptions, TheRecordStaysValidAfterChangeUntilTheNextRead) {
    TestHost t;
    AddOtherGlobal(t);
    // A baseline of live handles, so the counts below measure only what this read allocates and
    // frees.
    const Int64 before = BMLiveHandleCount();
    API_ModelViewOptions options{};
    HostEnvironmentCall(APIEnv_GetViewOptions, &options, nullptr, nullptr);
    // One handle holds the entry block and one parameter list belongs to each of the two globals:
    // before + 3.
    EXPECT_EQ(BMLiveHandleCount(), before + 3) << "the block and two parameter lists";
    HostEnvironmentCall(APIEnv_ChangeViewOptions, &options, nullptr, nullptr);
    // The change call takes the values back but keeps the block alive for the caller.
    EXPECT_TRUE(BMIsLiveHandle(reinterpret_cast<GSConstHandle>(options.libraryGlobals)));
    // The caller releases the list of the entry it worked on, as the add-on does after writing back.
    HostDisposeAddParHandle(&(*options.libraryGlobals)[0].params);
    // Releasing the first entry's list leaves the block and the second entry's list: before + 2.
    EXPECT_EQ(BMLiveHandleCount(), before + 2);

    API_ModelViewOptions again{};
    HostEnvironmentCall(APIEnv_GetViewOptions, &again, nullptr, nullptr);
    // The new read frees the two leftover handles of the first record and allocates three new
    // ones: before + 2 − 2 + 3.
    EXPECT_EQ(BMLiveHandleCount(), before + 3) << "the next read releases the rest of the first";
    EXPECT_EQ(EntryCount(again), 2);
}

// Handles from a read still held at teardown must be freed by the host, so the count returns to
// the baseline once TestHost goes out of scope.
TEST(LibraryGlobalOptions, TheHostReleasesWhatIsLeftWhenItCloses) {
    const Int64 before = BMLiveHandleCount();
    {
        TestHost t;
        AddOtherGlobal(t);
        API_ModelViewOptions options{};
        HostEnvironmentCall(APIEnv_GetViewOptions, &options, nullptr, nullptr);
        HostEnvironmentCall(APIEnv_ChangeViewOptions, &options, nullptr, nullptr);
    }
    EXPECT_EQ(BMLiveHandleCount(), before);
}

// With no globals the read succeeds but hands out no block at all, and a change with that null
// block is refused.
TEST(LibraryGlobalOptions, WithoutLibraryGlobalObjectsTheRecordHoldsNoEntries) {
    TestHost t;
    t.Project().libraryGlobals.clear();
    API_ModelViewOptions options{};
    EXPECT_EQ(HostEnvironmentCall(APIEnv_GetViewOptions, &options, nullptr, nullptr), NoError);
    EXPECT_EQ(options.libraryGlobals, nullptr);
    EXPECT_EQ(HostEnvironmentCall(APIEnv_ChangeViewOptions, &options, nullptr, nullptr), APIERR_BADPARS);
}

// A null record pointer is refused by both the read and the change.
TEST(LibraryGlobalOptions, NoRecordIsRefused) {
    TestHost t;
    EXPECT_EQ(HostEnvironmentCall(APIEnv_GetViewOptions, nullptr, nullptr, nullptr), APIERR_BADPARS);
    EXPECT_EQ(HostEnvironmentCall(APIEnv_ChangeViewOptions, nullptr, nullptr, nullptr), APIERR_BADPARS);
}

} // namespace
