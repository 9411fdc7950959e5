// The four entry points as the host calls them: nothing runs before the tables are exchanged; then the
// add-on names itself, registers its menu and built-in library, and installs its handlers in order.

#include "ShellTestSupport.hpp"

#include "LibraryLoading.hpp"
#include "TilingCommands.hpp"

#include "api/HostFunctions.hpp"
#include "sim/host/SimHost.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using shelltest::AddOnPath;
using shelltest::kLinkedBuild;
using shelltest::ResourcePath;
using shelltest::TempDir;

// The build is opened with dlopen and only its export table is taken, so the host's function
// tables are never handed over; every entry must then refuse without calling the host.
TEST(ShellEntryBeforeExchange, EntriesAnswerAndInstallNothing) {
    // A private copy, so that no earlier load of the same build has handed it a table.
    TempDir dir;
    std::filesystem::copy_file(AddOnPath(kLinkedBuild), dir / "Fresh.apx");
    std::filesystem::copy_file(ResourcePath(kLinkedBuild), dir / "Fresh.rsrc");
    // RTLD_LOCAL keeps this copy's symbols out of the global lookup, so they do not stand in for
    // the other loaded build's.
    void* handle = dlopen((dir / "Fresh.apx").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto getExported = reinterpret_cast<GetExportedFuncAddrsProc>(dlsym(handle, "GetExportedFuncAddrs"));
    ASSERT_NE(getExported, nullptr);
    {
        sim::SimHost host;
        ASSERT_EQ(host.ExportOnly(getExported), NoError);
        const API_ExportedFuncs& entries = host.Entries();
        API_EnvirParams envir{};
        // checkEnvironment answers 0 and leaves the name empty; the other three entries answer
        // APIERR_GENERAL.
        EXPECT_EQ(entries.checkEnvironment(&envir), 0);
        EXPECT_EQ(entries.registerInterface(), APIERR_GENERAL);
        EXPECT_EQ(entries.initialize(0x1234), APIERR_GENERAL);
        EXPECT_EQ(entries.freeData(), APIERR_GENERAL);
        EXPECT_TRUE(envir.addOnName.IsEmpty());
        // No host function was reached and no handler installed, since the tables were never
        // exchanged.
        EXPECT_EQ(host.TotalCalls(), 0u);
        EXPECT_EQ(host.menuHandler, nullptr);
        EXPECT_EQ(host.elementObserver, nullptr);
        EXPECT_EQ(host.projectEventHandler, nullptr);
        EXPECT_EQ(host.newElementCatcher, nullptr);
    }
    dlclose(handle);
}

class ShellEntry : public ::testing::Test {
protected:
    // The build's entry functions are linked into this test program and handed over directly
    // together with the build's path.
    void Load() {
        std::string error;
        ASSERT_TRUE(
            host.LoadLinkedAddOn(GetExportedFuncAddrs, SetImportedFuncAddrs, AddOnPath(kLinkedBuild), &error))
            << error;
    }

    sim::SimHost host;
};

TEST_F(ShellEntry, EntryRecordOfTheBuild) {
    Load();
    EXPECT_EQ(host.Entries().interfaceVersion, 0x190001u);
    EXPECT_EQ(host.Entries().hostVersion, 25000);
}

TEST_F(ShellEntry, StartNamesTheAddOnAndInstallsEverything) {
    Load();
    sim::SimHost::StartResult started = host.Start();
    EXPECT_EQ(started.checkEnvironment, APIAddon_Normal);
    EXPECT_EQ(started.registerInterface, NoError);
    EXPECT_EQ(started.initialize, NoError);

    EXPECT_EQ(host.Info().name, "Tiling");
    EXPECT_EQ(host.Info().description, "LumraTiling");
    EXPECT_EQ(host.registeredMenuResID, 32700);
    // The menu handler is installed for the same resource 32700 the menu was registered with.
    EXPECT_EQ(host.menuHandlerResID, 32700);
    EXPECT_EQ(host.Info().menu,
              (std::vector<std::string>{"LUMRA Solutions", "Tiling", "Load library", "User's manual",
                                        "About...", "Tile selected items"}));
    EXPECT_TRUE(host.Info().keepInMemory);
    EXPECT_EQ(host.elementObserver, &HandleElementEvent);
    EXPECT_EQ(host.newElementCatcher, &HandleElementEvent);
    // New elements are caught only for walls, with variation 0 and zeroed reserved fields.
    EXPECT_EQ(host.newElementTool.typeID, API_WallID);
    EXPECT_EQ(host.newElementTool.variationID, 0u);
    EXPECT_EQ(host.newElementTool.reserved[0], 0);
    EXPECT_EQ(host.newElementTool.reserved[1], 0);
    EXPECT_EQ(host.projectEventHandler, &HandleProjectEvent);
    // All 32 mask bits are set, so every project event is asked for.
    EXPECT_EQ(host.projectEventMask, 0xFFFFFFFFu);
    EXPECT_NE(host.menuHandler, nullptr);
}

TEST_F(ShellEntry, UnreadableNamesStillMakeAnOrdinaryAddOn) {
    // The unary + turns the captureless lambda into a plain function pointer, which can then be
    // cast to void*; this own-module slot now answers InvalidResModule.
    host.SetSlot(HostSlot::OwnResModule,
                 reinterpret_cast<void*>(+[]() -> GSResModule { return InvalidResModule; }));
    Load();
    // Without readable names the add-on still starts as a normal add-on, with an empty name and
    // description.
    EXPECT_EQ(host.Start().checkEnvironment, APIAddon_Normal);
    EXPECT_EQ(host.Info().name, "");
    EXPECT_EQ(host.Info().description, "");
}

// ---- the order and the answers of the registering and installing calls, with a host that records them

struct Recorded {
    // Calls in the order made; answers and tokens are indexed by RecordedSlot, and the answers are
    // zero unless a test sets one.
    std::vector<std::string> calls;
    GSErrCode answers[8] = {};
    API_Token tokens[8] = {};
};
// Global because the recorders are captureless lambdas turned into function pointers, which can
// reach shared state only through globals.
Recorded gRecorded;

// Seven slots, so the arrays of eight leave one entry unused.
enum RecordedSlot {
    MenuSlot,
    LibrarySlot,
    KeepSlot,
    MenuHandlerSlot,
    ObserverSlot,
    EventsSlot,
    NewElementsSlot
};

// Logs the call text, keeps the token the call carried for its slot, and returns the answer a test
// preset.
GSErrCode Record(RecordedSlot slot, std::string call, API_Token token = 0) {
    gRecorded.calls.push_back(std::move(call));
    // The two register calls carry no token, so their slots keep the default 0.
    gRecorded.tokens[slot] = token;
    return gRecorded.answers[slot];
}

// Clears the record first, so each Load and Start sees only its own calls and the answers set
// after this call.
void InstallRecorders(sim::SimHost& host) {
    gRecorded = Recorded{};
    host.SetSlot(
        HostSlot::RegisterMenu, reinterpret_cast<void*>(+[](Int16 id, Int16 prompt, Int32 pos, Int32 flags) {
            return Record(MenuSlot, "RegisterMenu " + std::to_string(id) + " " + std::to_string(prompt) +
                                        " " + std::to_string(pos) + " " + std::to_string(flags));
        }));
    host.SetSlot(HostSlot::RegisterBuiltInLibrary,
                 reinterpret_cast<void*>(+[](GSResModule module, Int32 file, Int32 folder) {
                     // Current is the host now running; the library's module is compared with the
                     // add-on's own resource module.
                     bool own = module == sim::SimHost::Current()->Info().resModule;
                     return Record(LibrarySlot, std::string("RegisterBuiltInLibrary ") +
                                                    (own ? "own " : "other ") + std::to_string(file) + " " +
                                                    std::to_string(folder));
                 }));
    host.SetSlot(HostSlot::KeepInMemory, reinterpret_cast<void*>(+[](API_Token t, bool keep) {
                     return Record(KeepSlot, "KeepInMemory " + std::to_string(keep), t);
                 }));
    host.SetSlot(HostSlot::InstallMenuHandler,
                 reinterpret_cast<void*>(+[](API_Token t, Int16 id, APIMenuCommandProc handler) {
                     return Record(
                         MenuHandlerSlot,
                         "InstallMenuHandler " + std::to_string(id) + (handler ? " handler" : " null"), t);
                 }));
    host.SetSlot(HostSlot::InstallElementObserver,
                 reinterpret_cast<void*>(+[](API_Token t, APIElementEventHandlerProc h) {
                     return Record(ObserverSlot,
                                   h == &HandleElementEvent ? "InstallElementObserver" : "wrong", t);
                 }));
    host.SetSlot(HostSlot::CatchProjectEvents,
                 reinterpret_cast<void*>(+[](API_Token t, UInt32 mask, APIProjectEventHandlerProc h) {
                     return Record(EventsSlot,
                                   "CatchProjectEvents " + std::to_string(mask) +
                                       (h == &HandleProjectEvent ? "" : " wrong"),
                                   t);
                 }));
    host.SetSlot(
        HostSlot::CatchNewElements,
        reinterpret_cast<void*>(+[](API_Token t, const API_ToolBoxItem* item, APIElementEventHandlerProc h) {
            return Record(NewElementsSlot,
                          "CatchNewElements " + std::to_string(item->typeID) + " " +
                              std::to_string(item->variationID) + (h == &HandleElementEvent ? "" : " wrong"),
                          t);
        }));
}

TEST_F(ShellEntry, RegistersAndInstallsInOrderWithTheToken) {
    InstallRecorders(host);
    Load();
    host.Start();
    EXPECT_EQ(gRecorded.calls,
              (std::vector<std::string>{"RegisterMenu 32700 0 0 0", "RegisterBuiltInLibrary own 32500 128",
                                        "KeepInMemory 1", "InstallMenuHandler 32700 handler",
                                        "InstallElementObserver", "CatchProjectEvents 4294967295",
                                        "CatchNewElements 1 0"}));
    // Only the five installing calls carry a token, and each must be the host's token for this
    // add-on, which is non-zero.
    for (RecordedSlot slot : {KeepSlot, MenuHandlerSlot, ObserverSlot, EventsSlot, NewElementsSlot})
        EXPECT_EQ(gRecorded.tokens[slot], host.Token()) << slot;
    EXPECT_NE(host.Token(), 0);
}

TEST_F(ShellEntry, RegisterInterfaceAnswersTheLibrarysAnswerOnly) {
    InstallRecorders(host);
    // A refused menu registration does not change registerInterface's answer.
    gRecorded.answers[MenuSlot] = APIERR_BADID;
    Load();
    EXPECT_EQ(host.Start().registerInterface, NoError);

    // Stop, then the recorders are put back, because installing them clears the answers and calls
    // of the first round.
    host.Stop();
    InstallRecorders(host);
    gRecorded.answers[LibrarySlot] = APIERR_BADPARS;
    Load();
    EXPECT_EQ(host.Start().registerInterface, APIERR_BADPARS);
}

TEST_F(ShellEntry, InitializeAnswersTheNewWallCatchersAnswerOnly) {
    InstallRecorders(host);
    // Every installing call but the last is refused, each with a different code.
    gRecorded.answers[KeepSlot] = APIERR_GENERAL;
    gRecorded.answers[MenuHandlerSlot] = APIERR_BADID;
    gRecorded.answers[ObserverSlot] = APIERR_REFUSEDCMD;
    gRecorded.answers[EventsSlot] = APIERR_NOTSUPPORTED;
    Load();
    EXPECT_EQ(host.Start().initialize, NoError);
    EXPECT_EQ(gRecorded.calls.size(), 7u); // a failed installation does not stop the ones after it

    host.Stop();
    InstallRecorders(host);
    gRecorded.answers[NewElementsSlot] = APIERR_REFUSEDPAR;
    Load();
    // Only the new-wall catcher's refusal reaches initialize's answer.
    EXPECT_EQ(host.Start().initialize, APIERR_REFUSEDPAR);
}

// A cleared slot answers APIERR_NOTSUPPORTED, and since registerInterface and initialize pass on
// these two calls' answers, they report it.
TEST_F(ShellEntry, EmptySlotsAnswerNotSupported) {
    host.ClearSlot(HostSlot::RegisterBuiltInLibrary);
    host.ClearSlot(HostSlot::CatchNewElements);
    Load();
    sim::SimHost::StartResult started = host.Start();
    EXPECT_EQ(started.registerInterface, APIERR_NOTSUPPORTED);
    EXPECT_EQ(started.initialize, APIERR_NOTSUPPORTED);
}

TEST_F(ShellEntry, FreeDataAnswersZeroAndTheTokenIsCleared) {
    Load();
    host.Start();
    // HostBindingToken is the token the add-on holds; after Stop it is back to 0.
    EXPECT_EQ(HostBindingToken(), host.Token());
    EXPECT_NE(HostBindingToken(), 0);
    EXPECT_EQ(host.Stop(), NoError);
    EXPECT_EQ(HostBindingToken(), 0);
    // Without the token the host refuses what the add-on asks.
    EXPECT_NE(HostReport(GS::UniString("late"), true), NoError);
    // The refused report leaves no entry in the host's journal.
    EXPECT_EQ(host.GetJournal().Count("report"), 0u);
}

} // namespace
