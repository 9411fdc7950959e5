// The names the host gives: element types, neig conversion, the report and the Add-Ons folder,
// answered by the simulated host that runs the add-on.

#include "ErrorNames.hpp"

#include "api/HostFunctions.hpp"
#include "sim/host/SimHost.hpp"

#include <gtest/gtest.h>

// The add-on's C-linkage entry points are linked into this test binary; LoadLinkedAddOn receives
// them together with the .apx path.
extern "C" GSErrCode GetExportedFuncAddrs(API_ExportedFuncs* entry);
extern "C" GSErrCode SetImportedFuncAddrs(const HostFunctionTable* table);

namespace {

class NamesFromHost : public ::testing::Test {
protected:
    // Loads the add-on into a fresh host for each test and starts it. A failed load ends the test
    // here, with the host's error text, before Start runs.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(host.LoadLinkedAddOn(
            GetExportedFuncAddrs, SetImportedFuncAddrs,
            std::string(LUMRA_BUILD_DIR) + "/addons/LumraTiling_Release_AC25_INT.apx", &error))
            << error;
        host.Start();
    }

    sim::SimHost host;
};

TEST_F(NamesFromHost, ElementTypeNameIsTheHostsName) {
    EXPECT_EQ(ElementTypeName(API_WallID), GS::UniString("Wall"));
    // The name comes from the host through a single UtilityCall.
    EXPECT_EQ(host.CallCount(HostSlot::UtilityCall), 1u);
}

TEST_F(NamesFromHost, ElementTypeNameIsEmptyWhenTheHostGivesNone) {
    EXPECT_TRUE(ElementTypeName(-7).IsEmpty());
    // Replacing the element-type-name utility with one that fails must give an empty name even for
    // a wall, just as the unknown type -7 does.
    host.SetUtilitySelector(
        APIUtil_ElemTypeName,
        [](sim::SimHost&, void*, void*, void*, void*, void*) -> GSErrCode { return APIERR_NOTSUPPORTED; });
    EXPECT_TRUE(ElementTypeName(API_WallID).IsEmpty());
}

TEST_F(NamesFromHost, NeigToElemType) {
    EXPECT_EQ(NeigToElemType(APINeig_WallOn), API_WallID);
    EXPECT_EQ(NeigToElemType(APINeig_Slab), API_SlabID);
    EXPECT_EQ(NeigToElemType(APINeig_None), API_ZombieElemID);
}

TEST_F(NamesFromHost, NeigToElemTypeIsZeroWhenTheHostFails) {
    host.SetUtilitySelector(APIUtil_NeigToElemType,
                            [](sim::SimHost&, void*, void* p2, void*, void*, void*) -> GSErrCode {
                                *static_cast<API_ElemTypeID*>(p2) = API_SlabID; // written, yet a failure
                                return APIERR_GENERAL;
                            });
    // The converter goes by the host's error code, not by what the host wrote: a failure yields
    // API_ZombieElemID, the same value APINeig_None maps to.
    EXPECT_EQ(NeigToElemType(APINeig_Slab), API_ZombieElemID);
}

TEST_F(NamesFromHost, ReportWithDialogShowsTheTextAndAnswersTheHostsAnswer) {
    EXPECT_EQ(ReportWithDialog(GS::UniString("Hiba! \nNem támogatott Archicad elem.")), NoError);
    // The host records each report in its journal with the text and with whether it was shown as a
    // dialog.
    auto reports = host.GetJournal().OfKind("report");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Text("text"), "Hiba! \nNem támogatott Archicad elem.");
    EXPECT_TRUE(reports[0].Bool("dialog"));

    host.Stop();
    // Without the token, the host refuses.
    EXPECT_NE(ReportWithDialog(GS::UniString("x")), NoError);
}

TEST_F(NamesFromHost, AddOnsFolderNameByLanguage) {
    host.applicationLanguage = "INT";
    EXPECT_EQ(AddOnsFolderName(), GS::UniString("Add-Ons"));
    host.applicationLanguage = "HUN";
    EXPECT_EQ(AddOnsFolderName(), GS::UniString("Kiegészítők"));
}

TEST_F(NamesFromHost, AddOnsFolderNameRaisesForAnotherLanguage) {
    // Only the exact codes INT and HUN have a folder name; lowercase hun, an empty code and other
    // languages throw.
    for (const char* language : {"GER", "", "hun", "POL"}) {
        host.applicationLanguage = language;
        EXPECT_THROW(AddOnsFolderName(), GS::IllegalReferenceException) << language;
    }
}

TEST_F(NamesFromHost, AddOnsFolderNameRaisesWhenTheHostCannotSay) {
    host.SetEnvironmentSelector(
        APIEnv_Application,
        [](sim::SimHost&, void*, void*, void*, void*, void*) -> GSErrCode { return APIERR_GENERAL; });
    // A failing application query throws the same exception rather than falling back to a default
    // name.
    EXPECT_THROW(AddOnsFolderName(), GS::IllegalReferenceException);
}

} // namespace
