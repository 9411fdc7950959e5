// The menu as the user meets it: every command runs in one "Tiling API Function" undo step, the handler
// answers the host's answer, the About box and the user's manual.

#include "ShellTestSupport.hpp"

#include "LumraTiling.hpp"
#include "ShellUtilities.hpp"

#include "dg/DG.hpp"
#include "rs/RS.hpp"
#include "sim/host/SimHost.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using shelltest::AddOnPath;
using shelltest::kLinkedBuild;
using shelltest::Narrowed;
using shelltest::ReadFile;
using shelltest::ResourcePath;
using shelltest::TempDir;
using shelltest::WriteFile;

// Drives the linked add-on through a simulated host and checks the journal of calls the host
// records while menu items are chosen. Each test calls Start to load and start the add-on, picks
// items by position or by text, and compares the recorded entries (undo steps, dialogs, shell
// opens, reports, alerts). The tests cover several points: every command runs inside one undo
// step, the handler returns the undoable command's code, dialog rectangles are reset outside the
// step while the About box opens inside it, and the manual is opened by path. A replacement
// undoable command reads and writes file-level globals, and a dialog host installed with
// DG::SetHost must be removed before it goes out of scope.
class ShellMenu : public ::testing::Test {
protected:
    // Loads the linked build as if it lay at `apxPath` (its resources beside it) and starts it.
    void Start(const std::string& apxPath = AddOnPath(kLinkedBuild)) {
        // The host's error text is streamed into the failure message, so a refused load shows its
        // reason.
        std::string error;
        ASSERT_TRUE(host.LoadLinkedAddOn(GetExportedFuncAddrs, SetImportedFuncAddrs, apxPath, &error))
            << error;
        // Only the result of the initialize step is checked; the add-on must report NoError there
        // before any menu item is chosen.
        ASSERT_EQ(host.Start().initialize, NoError);
    }

    // Returns the kinds of all journal entries in recorded order, so a test can compare a whole
    // call sequence at once, e.g. {"undo", "dialog"} for the About box.
    std::vector<std::string> Kinds() {
        std::vector<std::string> kinds;
        for (const auto& e : host.GetJournal().Entries())
            kinds.push_back(e.kind);
        return kinds;
    }

    // Each test gets its own host, so journal entries, call counts and replaced slots do not carry
    // over between tests.
    sim::SimHost host;
};

TEST_F(ShellMenu, EveryCommandRunsInOneUndoStep) {
    Start();
    // Positions 1 to 4 are the menu's commands. The journal is cleared on each pass so only this
    // choice's entries are counted.
    for (Int16 position = 1; position <= 4; ++position) {
        host.GetJournal().Clear();
        EXPECT_EQ(host.ChooseMenuItem(position), NoError) << position;
        auto steps = host.GetJournal().OfKind("undo");
        // Exactly one undo entry: a command that opened a second step, or none, would fail here.
        ASSERT_EQ(steps.size(), 1u) << position;
        EXPECT_EQ(steps[0].Text("name"), "Tiling API Function");
        EXPECT_EQ(host.GetJournal().Entries().front().kind, "undo") << "the command ran outside its step";
    }
}

// Same fixture as ShellMenu, with an Int16 menu position as the parameter.
class ShellMenuOutOfRange : public ShellMenu, public ::testing::WithParamInterface<Int16> {};

// The menu position a case chooses: Position5, PositionMinus1.
std::string PositionName(const ::testing::TestParamInfo<Int16>& info) {
    // The value is widened to int before negating, so -32768 gives "PositionMinus32768". The minus
    // sign is spelled out because GoogleTest parameter names may hold only letters, digits and
    // underscores.
    const int position = info.param;
    return position < 0 ? "PositionMinus" + std::to_string(-position) : "Position" + std::to_string(position);
}

TEST_P(ShellMenuOutOfRange, RunsNothingInsideItsUndoStep) {
    Start();
    host.GetJournal().Clear();
    // Resetting the counts makes TotalCalls cover only the choice below.
    host.ResetCallCounts();
    EXPECT_EQ(host.ChooseMenuItem(GetParam()), NoError);
    EXPECT_EQ(Kinds(), std::vector<std::string>{"undo"});
    EXPECT_EQ(host.TotalCalls(), 1u); // the undoable command alone
}

// Covers 0, the two positions just past the last command, -1, and both Int16 extremes.
INSTANTIATE_TEST_SUITE_P(Positions, ShellMenuOutOfRange, ::testing::Values(0, 5, 6, -1, 32767, -32768),
                         PositionName);

// A host whose undoable command runs the body and then answers a code of its own.
GSErrCode gBodyAnswer = -1;
// Globals, because a plain function pointer replaces the host slot and cannot capture state.
// gUndoAnswer is what the replacement returns, gUndoDepth tracks nesting, and each test sets them
// before use.
GSErrCode gUndoAnswer = NoError;
int gUndoDepth = 0;

// Runs the body at once with the given user data, then returns gUndoAnswer and drops the body's
// own result. This lets a test tell the handler's answer apart from the body's.
GSErrCode RefusingUndoableCommand(API_Token, const GS::UniString*, APICommandProc body, void* userData) {
    ++gUndoDepth;
    gBodyAnswer = body(userData);
    --gUndoDepth;
    return gUndoAnswer;
}

class ShellMenuAnswer : public ShellMenu, public ::testing::WithParamInterface<Int16> {};

TEST_P(ShellMenuAnswer, HandlerAnswersWhatTheUndoableCommandAnswered) {
    // The slot is replaced before Start, so it is in place from the moment the add-on is loaded.
    host.SetSlot(HostSlot::UndoableCommand, reinterpret_cast<void*>(&RefusingUndoableCommand));
    Start();
    // Tries each of the three codes in turn; the handler must pass each one back unchanged.
    for (GSErrCode answer : {APIERR_REFUSEDCMD, APIERR_CANCEL, NoError}) {
        gUndoAnswer = answer;
        // Restores the sentinel on every pass, so a NoError left from the previous pass cannot
        // satisfy the check on the body.
        gBodyAnswer = -1;
        EXPECT_EQ(host.ChooseMenuItem(GetParam()), answer);
        EXPECT_EQ(gBodyAnswer, NoError); // the body reports success whatever the command did
    }
}

// Includes 0 and 9, which run no command: the handler still answers with the undoable command's
// code.
INSTANTIATE_TEST_SUITE_P(Positions, ShellMenuAnswer, ::testing::Values(1, 2, 3, 4, 0, 9), PositionName);

// Calls DispatchMenuItem directly rather than through the host, with resource ID 32700 (the menu's
// string list) and in-range and out-of-range positions, then with a null pointer. Every call must
// return NoError.
TEST_F(ShellMenu, DispatchAnswersZeroForEveryPosition) {
    Start();
    for (Int16 position : {-1, 0, 1, 2, 3, 4, 5}) {
        API_MenuParams params{};
        params.menuItemRef.menuResID = 32700;
        params.menuItemRef.itemIndex = position;
        EXPECT_EQ(DispatchMenuItem(&params), NoError) << position;
    }
    EXPECT_EQ(DispatchMenuItem(nullptr), NoError);
}

// Records when the dialog library is called, relative to the undo step.
struct StepWatchingDialogs : DG::Host {
    // Answers 0 and records nothing; it is not part of the checked sequence.
    short Alert(Int32, const GS::UniString&, const GS::UniString&, const GS::UniString&, const GS::UniString&,
                const GS::UniString&, const GS::UniString&) override {
        return 0;
    }
    // Records the resource ID and the host's undo depth at the moment of the call, and remembers
    // the module. It throws only after recording, so the throwing test still leaves a trace.
    short ModalDialog(GSResModule module, short resID) override {
        calls.push_back("dialog " + std::to_string(resID) + " depth " +
                        std::to_string(sim::SimHost::Current()->UndoDepth()));
        lastModule = module;
        if (throwInDialog)
            throw std::runtime_error("dialog broke");
        return DG_OK;
    }
    // Records the undo depth of each reset.
    void ResetDialogRectangles() override {
        calls.push_back("reset depth " + std::to_string(sim::SimHost::Current()->UndoDepth()));
    }
    std::vector<std::string> calls;
    // Stays InvalidResModule until a dialog is opened.
    GSResModule lastModule = InvalidResModule;
    bool throwInDialog = false;
};

TEST_F(ShellMenu, DialogRectanglesAreResetBeforeTheStepAndTheAboutBoxShownInside) {
    Start();
    StepWatchingDialogs dialogs;
    DG::SetHost(&dialogs);
    EXPECT_EQ(host.ChooseMenuItem(AboutCommand), NoError);
    // Position 9 runs no command, yet still produces a reset at depth 0: a reset happens for each
    // choice, outside the undo step.
    EXPECT_EQ(host.ChooseMenuItem(9), NoError);
    // Removed before dialogs is destroyed, so the dialog library holds no pointer to a dead
    // object.
    DG::SetHost(nullptr);
    EXPECT_EQ(dialogs.calls,
              (std::vector<std::string>{"reset depth 0", "dialog 32501 depth 1", "reset depth 0"}));
    // The dialog must come from the add-on's own resource module.
    EXPECT_EQ(dialogs.lastModule, host.Info().resModule);
}

TEST_F(ShellMenu, CommandThatThrowsEndsItsStepWithoutReachingTheHost) {
    Start();
    StepWatchingDialogs dialogs;
    dialogs.throwInDialog = true;
    DG::SetHost(&dialogs);
    // Cleared first so the search below can only match output from this choice.
    GS::DebugOutput::Clear();
    // The exception from the dialog does not escape ChooseMenuItem, which still returns NoError.
    EXPECT_EQ(host.ChooseMenuItem(AboutCommand), NoError);
    DG::SetHost(nullptr);
    EXPECT_NE(GS::DebugOutput::Text().find("dialog broke"), std::string::npos) << GS::DebugOutput::Text();
}

TEST_F(ShellMenu, AboutShowsDialog32501WithTheVersion) {
    Start();
    // Chooses the item by its text instead of its position.
    EXPECT_EQ(host.ChooseMenuItem("About...", nullptr), NoError);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"undo", "dialog"}));
    const auto& dialog = host.GetJournal().Entries().back();
    EXPECT_EQ(dialog.Number("resource"), 32501);
    // Shows that Has reports false for a field the entry lacks.
    EXPECT_FALSE(dialog.Has("missing"));
    bool versionShown = false;
    // fields.at throws if the entry has no "texts" field. Each text is compared exactly, trailing
    // blanks included.
    for (const auto& text : dialog.fields.at("texts").get<picojson::array>())
        versionShown = versionShown || text.get<std::string>() == "Version: 3.1.1004  Date: 15/06/2022 ";
    EXPECT_TRUE(versionShown);
}

TEST_F(ShellMenu, UserManualOpensTheGuideBesideTheAddOn) {
    Start();
    EXPECT_EQ(host.ChooseMenuItem(UserManualCommand), NoError);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"undo", "shellOpen"}));
    const auto& open = host.GetJournal().Entries().back();
    // The guide's name comes from the add-on's resources, and it is placed in the folder the
    // add-on was loaded from.
    EXPECT_EQ(open.Text("file"), shelltest::AddOnDir() + "/lumra_tiling_3_1_userguide_ENG.pdf");
    EXPECT_EQ(open.Text("verb"), "open");
    EXPECT_EQ(open.Number("show"), 5);
    // The call uses the 8-bit form, which Narrowed in the support header models.
    EXPECT_FALSE(open.Bool("wide"));
    EXPECT_FALSE(open.Bool("owner"));
}

TEST_F(ShellMenu, ManualPathReachesTheShellNarrowedCharacterByCharacter) {
    TempDir dir;
    // é fits into 8 bits, ő and the Greek letter do not.
    const std::string folder = dir / "Csempéző Ωmega";
    // The resources are copied beside the .apx under the same stem, because Start loads them from
    // beside apxPath.
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(ResourcePath(kLinkedBuild), folder + "/Tiling.rsrc");
    Start(folder + "/Tiling.apx");
    EXPECT_EQ(host.ChooseMenuItem(UserManualCommand), NoError);
    auto opens = host.GetJournal().OfKind("shellOpen");
    ASSERT_EQ(opens.size(), 1u);
    // Worked example: é (U+00E9) fits into 8 bits and stays, while ő (U+0151) and Ω (U+03A9) each
    // become '?', giving "/Csempéz? ?mega/".
    const std::string expected = Narrowed(folder + "/lumra_tiling_3_1_userguide_ENG.pdf");
    EXPECT_EQ(opens[0].Text("file"), expected);
    EXPECT_NE(expected.find("/Csempéz? ?mega/"), std::string::npos) << expected;
}

TEST_F(ShellMenu, ManualWithoutANameOpensTheAddOnsFolderQuietly) {
    TempDir dir;
    std::string resources = ReadFile(ResourcePath(kLinkedBuild));
    const std::string item = "5 \"lumra_tiling_3_1_userguide_ENG.pdf\"\n";
    // The assert guarantees the line exists, so the erase below removes exactly item 5 of the
    // string list.
    ASSERT_NE(resources.find(item), std::string::npos);
    resources.erase(resources.find(item), item.size());
    WriteFile(dir / "Tiling.rsrc", resources);
    Start(dir / "Tiling.apx");
    EXPECT_EQ(host.ChooseMenuItem(UserManualCommand), NoError);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"undo", "shellOpen"}));
    // Without a guide name, the folder itself is opened, and Kinds shows no alert or report along
    // the way.
    EXPECT_EQ(host.GetJournal().Entries().back().Text("file"), dir.Path().string());
}

TEST_F(ShellMenu, MissingManualOnlyMakesTheShellCallFail) {
    // An installation whose folder lacks the guide: the add-on's resources beside it and nothing else.
    TempDir folder;
    // The .rsrc is named after the build and placed beside the .apx path given to Start.
    WriteFile(folder / (std::string(kLinkedBuild) + ".rsrc"), ReadFile(ResourcePath(kLinkedBuild)));
    Start(folder / (std::string(kLinkedBuild) + ".apx"));
    EXPECT_EQ(host.ChooseMenuItem(UserManualCommand), NoError);
    auto opens = host.GetJournal().OfKind("shellOpen");
    ASSERT_EQ(opens.size(), 1u);
    // The shell call is still made and only reports the file as not found; nothing is shown to the
    // user.
    EXPECT_FALSE(opens[0].Bool("found"));
    EXPECT_EQ(host.GetJournal().Count("report"), 0u);
    EXPECT_EQ(host.GetJournal().Count("alert"), 0u);
}

TEST_F(ShellMenu, ResourceStringsThroughTheHost) {
    Start();
    char buffer[kResourceCStringSize] = "";
    GetResourceCString(buffer, 32600, 5);
    EXPECT_STREQ(buffer, "lumra_tiling_3_1_userguide_ENG.pdf");
    // By now buffer holds item 5's text, so the empty result shows that a missing item clears the
    // buffer.
    GetResourceCString(buffer, 32600, 6); // an item the add-on does not have
    EXPECT_STREQ(buffer, "");

    GS::UniString text;
    GetResourceUniString(&text, 32600, 25);
    EXPECT_EQ(text.ToUtf8(),
              "The Tiling add-on you are using is not up to date. Click the \"Update\" button to "
              "download the latest update and install it.");
    // Resource 32601 is absent: the string that held item 25's text is emptied, not left as it
    // was.
    GetResourceUniString(&text, 32601, 1);
    EXPECT_TRUE(text.IsEmpty());
}

} // namespace
