// Loading the tiling library from the menu and silently on the host's project event, in every language
// build: the messages, the update check that comes first, and the language parameters of the library
// global object.

#include "LibraryTestSupport.hpp"
#include "StderrCapture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace librarytest;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Calls testkit::KeepRequestsOnLoopback during static initialization, so it runs before any test
// loads a build. The comma operator only turns the call into a bool that the constant can hold.
const bool kLoopbackOnly = (testkit::KeepRequestsOnLoopback(), true);

// The journal entries that tell what a load did, in order.
std::vector<std::string> LoadSteps(const sim::Journal& journal) {
    // Entries of other kinds are dropped, such as the "projectEvent" entries counted further down,
    // so the expected sequences list only what a load did.
    static const std::set<std::string> kinds = {
        "addLibrary", "report", "alert", "getViewOptions", "changeViewOptions", "paramScript", "shellOpen"};
    std::vector<std::string> steps;
    for (const auto& e : journal.Entries())
        if (kinds.count(e.kind) != 0)
            steps.push_back(e.kind);
    return steps;
}

// A missing parameter reads as -1000.0. No build writes that value, and it differs from 0, 1 and
// the codes 2 to 4, so a missing name fails every expectation instead of passing as 0.
double ValueOf(const sim::ParamList& params, const std::string& name) {
    const sim::Param* p = sim::FindParam(params, name);
    return p != nullptr ? p->real : -1000.0;
}

// Values that no build writes, so that every write shows.
void MarkLanguageParams(sim::ParamList& params) {
    // Every parameter is marked, not only the language ones. 7.0 is neither a flag value (0 or 1)
    // nor a language code (2 to 4).
    for (auto& p : params)
        p.real = 7.0;
}

// Compares by position, so order and count must match too. The size assertion returns from this
// helper before any index could run past either list.
void ExpectSameValues(const sim::ParamList& expected, const sim::ParamList& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].name, actual[i].name);
        EXPECT_EQ(expected[i].real, actual[i].real) << expected[i].name;
        EXPECT_EQ(expected[i].text, actual[i].text) << expected[i].name;
        EXPECT_EQ(expected[i].values, actual[i].values) << expected[i].name;
    }
}

// For the German builds GER must be 1 and HUN and ENG 0. OTH, ROM and POL must be 0 in every
// build.
void ExpectFlagsWritten(const sim::ParamList& params, const LanguageBuild& build) {
    for (const char* flag : {"ui_Language_HUN", "ui_Language_GER", "ui_Language_ENG"})
        EXPECT_EQ(ValueOf(params, flag), std::string(flag) == build.ownFlag ? 1.0 : 0.0) << flag;
    for (const char* flag : {"ui_Language_OTH", "ui_Language_ROM", "ui_Language_POL"})
        EXPECT_EQ(ValueOf(params, flag), 0.0) << flag;
}

void ExpectLanguageWritten(const sim::ParamList& params, const LanguageBuild& build) {
    EXPECT_EQ(ValueOf(params, "iUi_Language"), build.languageCode);
    ExpectFlagsWritten(params, build);
}

// Each test runs once for each of the four builds listed in INSTANTIATE_TEST_SUITE_P.
class LibraryLoading : public ::testing::TestWithParam<LanguageBuild> {};

TEST_P(LibraryLoading, MenuLoadReportsSuccessAndWritesTheOptionsBackUnchanged) {
    InstalledBuild b(GetParam(), LibraryFolder::Complete);
    MarkLanguageParams(b.GlobalParams());
    // The snapshot is taken after marking, so any language value written by the menu load would
    // change a 7.0 and fail ExpectSameValues.
    const sim::ParamList before = b.GlobalParams();
    // Capturing starts before the load. ElementsAre then demands exactly the one update-check line
    // and nothing else.
    testkit::StderrCapture err;
    b.Host().ChooseMenuItem(kLoadLibraryItem);
    EXPECT_THAT(err.Lines(), ElementsAre(FailedUpdateCheckLine())) << "the update check runs first";
    EXPECT_THAT(LoadSteps(b.Journal()),
                ElementsAre("addLibrary", "report", "getViewOptions", "changeViewOptions"));
    const sim::JournalEntry* report = b.Journal().LastOfKind("report");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Text("text"), GetParam().loadedText);
    EXPECT_TRUE(report->Bool("dialog"));
    ExpectSameValues(before, b.GlobalParams());
    EXPECT_EQ(b.Global().scriptRuns, 0);
    EXPECT_THAT(b.Host().GetProject().libraryFolders, Contains(b.LibraryPath()));
}

TEST_P(LibraryLoading, SilentLoadWritesTheLanguageAndRunsTheScript) {
    InstalledBuild b(GetParam(), LibraryFolder::Complete);
    MarkLanguageParams(b.GlobalParams());
    testkit::StderrCapture err;
    // The silent load adds no "report" step, and only this path runs the parameter script.
    EXPECT_EQ(b.Host().NotifyProjectEvent(kReloadEvent, 0), NoError);
    EXPECT_THAT(err.Lines(), ElementsAre(FailedUpdateCheckLine()))
        << "the silent load checks for updates too";
    EXPECT_THAT(LoadSteps(b.Journal()),
                ElementsAre("addLibrary", "getViewOptions", "changeViewOptions", "paramScript"));
    ExpectLanguageWritten(b.GlobalParams(), GetParam());
    EXPECT_EQ(b.Global().scriptRuns, 1);
    EXPECT_THAT(b.Host().GetProject().libraryFolders, Contains(b.LibraryPath()));
}

// The same load follows whether the second argument is 0 or 12345.
TEST_P(LibraryLoading, TheEventParameterIsNotLookedAt) {
    InstalledBuild b(GetParam(), LibraryFolder::Complete);
    testkit::StderrCapture err;
    EXPECT_EQ(b.Host().NotifyProjectEvent(kReloadEvent, 12345), NoError);
    EXPECT_EQ(b.Global().scriptRuns, 1);
}

struct FailedLoadCase {
    const char* name;
    LibraryFolder folder;
    bool folderAdded; // the folder itself was taken, only the wall tile is missing
};

// The missing folder leaves nothing to add. The folder without the wall tile is still added, but
// the load counts as failed.
const FailedLoadCase kFailedLoads[] = {
    {"missing folder", LibraryFolder::Missing, false},
    {"folder without the wall tile", LibraryFolder::WithoutWallTile, true}};

TEST_P(LibraryLoading, MenuLoadWithoutTheLibraryReportsTheFailure) {
    // Each case builds its own scratch folder and host, so no state carries from one case to the
    // next.
    for (const auto& c : kFailedLoads) {
        SCOPED_TRACE(c.name);
        InstalledBuild b(GetParam(), c.folder);
        MarkLanguageParams(b.GlobalParams());
        const sim::ParamList before = b.GlobalParams();
        testkit::StderrCapture err;
        b.Host().ChooseMenuItem(kLoadLibraryItem);
        EXPECT_THAT(err.Lines(), ElementsAre(FailedUpdateCheckLine()));
        EXPECT_THAT(LoadSteps(b.Journal()), ElementsAre("addLibrary", "report")) << "no options are read";
        const sim::JournalEntry* report = b.Journal().LastOfKind("report");
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->Text("text"), GetParam().failedText);
        EXPECT_TRUE(report->Bool("dialog"));
        ExpectSameValues(before, b.GlobalParams());
        EXPECT_EQ(b.Host().GetProject().libraryFolders.size(), c.folderAdded ? 1u : 0u);
    }
}

TEST_P(LibraryLoading, SilentLoadWithoutTheLibraryShowsAndWritesNothing) {
    for (const auto& c : kFailedLoads) {
        SCOPED_TRACE(c.name);
        InstalledBuild b(GetParam(), c.folder);
        MarkLanguageParams(b.GlobalParams());
        const sim::ParamList before = b.GlobalParams();
        testkit::StderrCapture err;
        EXPECT_EQ(b.Host().NotifyProjectEvent(kReloadEvent, 0), NoError);
        EXPECT_THAT(err.Lines(), ElementsAre(FailedUpdateCheckLine()));
        // Neither the report nor the options read appears, yet the update check still wrote its
        // line.
        EXPECT_THAT(LoadSteps(b.Journal()), ElementsAre("addLibrary"));
        ExpectSameValues(before, b.GlobalParams());
        EXPECT_EQ(b.Global().scriptRuns, 0);
    }
}

TEST_P(LibraryLoading, OtherProjectEventsDoNothingAtAll) {
    // The load is matched on the whole code, not on one bit. 0x300000, 0x200001 and -1 all have
    // the 0x200000 bit set, and none of them may start a load.
    const Int32 codes[] = {0x100000, 0x400000, 0x200001, 0x300000, 1, 0x7FFFFFFF, -1};
    InstalledBuild b(GetParam(), LibraryFolder::Complete);
    const sim::ParamList before = b.GlobalParams();
    testkit::StderrCapture err;
    for (Int32 code : codes)
        EXPECT_EQ(b.Host().NotifyProjectEvent(code, 0), NoError) << code;
    EXPECT_THAT(err.Lines(), IsEmpty()) << "not even the update check runs";
    EXPECT_THAT(LoadSteps(b.Journal()), IsEmpty());
    // One "projectEvent" entry per code (seven) shows that each event reached the add-on, even
    // though none of them did anything.
    EXPECT_EQ(b.Journal().Count("projectEvent"), std::size(codes));
    EXPECT_THAT(b.Host().GetProject().libraryFolders, IsEmpty());
    ExpectSameValues(before, b.GlobalParams());
}

TEST_P(LibraryLoading, AGlobalObjectMissingFromTheOptionsGetsNothingWritten) {
    // Round 0 loads from the menu, round 1 through the reload event.
    for (Int32 round = 0; round < 2; ++round) {
        const bool silent = round == 1;
        SCOPED_TRACE(silent ? "silent" : "menu");
        InstalledBuild b(GetParam(), LibraryFolder::Complete);
        // Another global object stands where the add-on's would.
        b.Global().guid = GS::Guid("{11111111-2222-3333-4444-555555555555}");
        MarkLanguageParams(b.GlobalParams());
        const sim::ParamList before = b.GlobalParams();
        testkit::StderrCapture err;
        if (silent)
            b.Host().NotifyProjectEvent(kReloadEvent, 0);
        else
            b.Host().ChooseMenuItem(kLoadLibraryItem);
        // For the menu round "report" is inserted after "addLibrary", giving addLibrary, report,
        // getViewOptions. No changeViewOptions or paramScript follows because the add-on's global
        // object is not among the options.
        std::vector<std::string> expected = {"addLibrary", "getViewOptions"};
        if (!silent)
            expected.insert(expected.begin() + 1, "report");
        EXPECT_EQ(LoadSteps(b.Journal()), expected) << "nothing is written back and no script runs";
        ExpectSameValues(before, b.GlobalParams());
        EXPECT_EQ(b.Global().scriptRuns, 0);
    }
}

TEST_P(LibraryLoading, WithoutALanguageCodeTheFlagsAreStillWritten) {
    InstalledBuild b(GetParam(), LibraryFolder::Complete);
    sim::ParamList& params = b.GlobalParams();
    // Uses erase-remove to drop every parameter named iUi_Language.
    params.erase(std::remove_if(params.begin(), params.end(),
                                [](const sim::Param& p) { return p.name == "iUi_Language"; }),
                 params.end());
    MarkLanguageParams(params);
    testkit::StderrCapture err;
    b.Host().NotifyProjectEvent(kReloadEvent, 0);
    EXPECT_THAT(LoadSteps(b.Journal()),
                ElementsAre("addLibrary", "getViewOptions", "changeViewOptions", "paramScript"));
    EXPECT_EQ(sim::FindParam(b.GlobalParams(), "iUi_Language"), nullptr);
    ExpectFlagsWritten(b.GlobalParams(), GetParam());
    EXPECT_EQ(b.Global().scriptRuns, 1);
}

TEST_P(LibraryLoading, NamesMustMatchByteForByte) {
    InstalledBuild b(GetParam(), LibraryFolder::Complete);
    // Each near name differs from a real one only by letter case, a missing or extra character, or
    // a leading or trailing space.
    const char* nearNames[] = {"iui_language",     "IUI_LANGUAGE",     "ui_language_eng", "ui_Language_EN",
                               "ui_Language_ENGX", "ui_Language_ENG ", " iUi_Language",   "ui_Language_"};
    for (const char* name : nearNames)
        b.GlobalParams().push_back(sim::Param{name, APIParT_RealNum, false, 0, 0, 7.0, {}, {}});
    testkit::StderrCapture err;
    b.Host().NotifyProjectEvent(kReloadEvent, 0);
    ExpectLanguageWritten(b.GlobalParams(), GetParam());
    for (const char* name : nearNames)
        EXPECT_EQ(ValueOf(b.GlobalParams(), name), 7.0) << "'" << name << "' is left as it was";
}

TEST_P(LibraryLoading, OnlySingleNumbersTakeALanguageValue) {
    // A text or an array holds no number where the language value would go; writing one there would
    // overwrite the text or the array's own handle.
    InstalledBuild b(GetParam(), LibraryFolder::Complete);
    sim::Param* code = sim::FindParam(b.GlobalParams(), "iUi_Language");
    sim::Param* flag = sim::FindParam(b.GlobalParams(), "ui_Language_POL");
    ASSERT_NE(code, nullptr);
    ASSERT_NE(flag, nullptr);
    *code = sim::Param{"iUi_Language", APIParT_Integer, true, 1, 2, 0.0, {5.0, 6.0}, {}};
    *flag = sim::Param{"ui_Language_POL", APIParT_CString, false, 0, 0, 0.0, {}, "Polski"};
    testkit::StderrCapture err;
    b.Host().NotifyProjectEvent(kReloadEvent, 0);
    // Looked up again after the load rather than relying on pointers taken before it.
    code = sim::FindParam(b.GlobalParams(), "iUi_Language");
    flag = sim::FindParam(b.GlobalParams(), "ui_Language_POL");
    EXPECT_EQ(code->values, (std::vector<double>{5.0, 6.0}));
    EXPECT_EQ(flag->text, "Polski");
    EXPECT_EQ(ValueOf(b.GlobalParams(), GetParam().ownFlag), 1.0) << "the others are still written";
    EXPECT_EQ(b.Global().scriptRuns, 1);
}

TEST_P(LibraryLoading, RepeatedLoadsLeaveNoHandleBehind) {
    // The count is read again only after the closing brace, once InstalledBuild has destroyed its
    // host and the add-on is unloaded.
    const Int64 before = BMLiveHandleCount();
    {
        InstalledBuild b(GetParam(), LibraryFolder::Complete);
        testkit::StderrCapture err;
        b.Host().ChooseMenuItem(kLoadLibraryItem);
        b.Host().NotifyProjectEvent(kReloadEvent, 0);
        b.Host().NotifyProjectEvent(kReloadEvent, 0);
        // Three loads but two script runs: the menu load writes the options back without running
        // the script.
        EXPECT_EQ(b.Global().scriptRuns, 2);
        EXPECT_THAT(err.Lines(), Not(IsEmpty()));
    }
    EXPECT_EQ(BMLiveHandleCount(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Builds, LibraryLoading, ::testing::Values(kInternational, kGerman25, kGerman24, kHungarian),
    [](const ::testing::TestParamInfo<LanguageBuild>& info) {
        // Strips the common prefix so test names end in the build suffix, for example
        // "LumraTiling_Release_AC25_GER" becomes "AC25_GER".
        return std::string(info.param.name).substr(std::string("LumraTiling_Release_").size());
    });

} // namespace
