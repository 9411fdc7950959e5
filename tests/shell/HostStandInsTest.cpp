// The host's file, dialog and shell stand-ins on their own: locations, and forwarding to the host that
// answers for the user.

#include "dg/DG.hpp"
#include "io/Location.hpp"
#include "shell/Shell.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

// A failed conversion adds a test failure but still returns the text as it stands.
std::string Display(const IO::Location& location) {
    GS::UniString text;
    EXPECT_EQ(location.ToDisplayText(&text), NoError);
    return text.ToUtf8();
}

// One path, whether deleting its last name must succeed, and the display text expected afterwards.
struct DeleteCase {
    const char* name;
    const char* path;
    bool ok;
    const char* after;
};

// Failure messages show the path, quoted, instead of the parameter's raw bytes.
std::ostream& operator<<(std::ostream& out, const DeleteCase& c) {
    return out << "\"" << c.path << "\"";
}

class ShellLocationDelete : public ::testing::TestWithParam<DeleteCase> {};

// A trailing slash is ignored, so "/opt/addons/" becomes "/opt"; the last name under the root
// leaves "/"; the root alone and the empty path are refused and left as they were; a bare relative
// name leaves an empty path.
TEST_P(ShellLocationDelete, RemovesTheLastLocalName) {
    IO::Location location(GetParam().path);
    GSErrCode err = location.DeleteLastLocalName();
    EXPECT_EQ(err == NoError, GetParam().ok);
    EXPECT_EQ(Display(location), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ShellLocationDelete,
    ::testing::Values(DeleteCase{"FileInAFolder", "/opt/addons/LumraTiling.apx", true, "/opt/addons"},
                      DeleteCase{"FolderWithASlashAtItsEnd", "/opt/addons/", true, "/opt"},
                      DeleteCase{"FolderAtTheRoot", "/opt", true, "/"},
                      DeleteCase{"RootAlone", "/", false, "/"}, DeleteCase{"EmptyPath", "", false, ""},
                      DeleteCase{"RelativeFileInAFolder", "addons/a.apx", true, "addons"},
                      DeleteCase{"RelativeBareName", "a.apx", true, ""},
                      DeleteCase{"AccentedNames", "/Csempéző/ő.apx", true, "/Csempéző"}),
    [](const auto& info) { return std::string(info.param.name); });

// Appending joins with a single slash, so the root gives "/x y.pdf" rather than a doubled slash,
// and an empty location takes the bare name; spaces are kept.
TEST(ShellLocation, AppendsALocalName) {
    IO::Location location("/opt/addons");
    EXPECT_EQ(location.AppendToLocal(IO::Name("lumra_Tiling")), NoError);
    EXPECT_EQ(Display(location), "/opt/addons/lumra_Tiling");

    IO::Location root("/");
    EXPECT_EQ(root.AppendToLocal(IO::Name("x y.pdf")), NoError);
    EXPECT_EQ(Display(root), "/x y.pdf");

    IO::Location empty;
    EXPECT_EQ(empty.AppendToLocal(IO::Name("a")), NoError);
    EXPECT_EQ(Display(empty), "a");
}

TEST(ShellLocation, RefusesWhatIsNotALocalName) {
    // The empty name, the dot names and names holding a slash are refused, and the location keeps
    // its text.
    for (const char* name : {"", ".", "..", "a/b", "/etc"}) {
        IO::Location location("/opt/addons");
        EXPECT_NE(location.AppendToLocal(IO::Name(name)), NoError) << name;
        EXPECT_EQ(Display(location), "/opt/addons") << name;
    }
}

TEST(ShellLocation, LastLocalName) {
    IO::Name name;
    // A trailing slash is skipped here too, so "/opt/addons/" gives "addons"; the root has no last
    // name, and a null output pointer is refused rather than written through.
    EXPECT_EQ(IO::Location("/opt/addons/LumraTiling.apx").GetLastLocalName(&name), NoError);
    EXPECT_EQ(name.ToString(), GS::UniString("LumraTiling.apx"));
    EXPECT_EQ(IO::Location("/opt/addons/").GetLastLocalName(&name), NoError);
    EXPECT_EQ(name.ToString(), GS::UniString("addons"));
    EXPECT_NE(IO::Location("/").GetLastLocalName(&name), NoError);
    EXPECT_NE(IO::Location("/a").GetLastLocalName(nullptr), NoError);
    EXPECT_NE(IO::Location("/a").ToDisplayText(nullptr), NoError);
}

TEST(ShellLocation, NameFromNullTextIsEmpty) {
    // A null text makes an empty name; accented text survives the round trip.
    EXPECT_TRUE(IO::Name(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_EQ(IO::Name("Kézikönyv.pdf").ToString(), GS::UniString("Kézikönyv.pdf"));
}

// ---- the dialog library

struct RecordingDialogHost : DG::Host {
    // Records each alert as one string with its texts joined by "|", so empty texts show as
    // nothing between bars, and answers 3 so the test can see the host's answer passed back.
    short Alert(Int32 alertType, const GS::UniString& title, const GS::UniString& mainText,
                const GS::UniString& secondaryText, const GS::UniString& button1,
                const GS::UniString& button2, const GS::UniString& button3) override {
        calls.push_back("alert " + std::to_string(alertType) + " " + title.ToUtf8() + "|" +
                        mainText.ToUtf8() + "|" + secondaryText.ToUtf8() + "|" + button1.ToUtf8() + "|" +
                        button2.ToUtf8() + "|" + button3.ToUtf8());
        return 3;
    }
    short ModalDialog(GSResModule module, short resID) override {
        // Records the module and resource ID and answers DG_OK.
        calls.push_back("dialog " + std::to_string(module) + " " + std::to_string(resID));
        return DG_OK;
    }
    void ResetDialogRectangles() override { calls.push_back("reset"); }
    std::vector<std::string> calls;
};

class ShellDialogHost : public ::testing::Test {
protected:
    // Installs no host once the test ends, so a host local to a test is never left installed after
    // it is destroyed.
    ~ShellDialogHost() override { DG::SetHost(nullptr); }
};

// With no host, an alert answers 0, a modal dialog answers DG_CANCEL, and resetting the rectangles
// simply returns.
TEST_F(ShellDialogHost, WithoutHostAlertsCloseAndDialogsCancel) {
    DG::SetHost(nullptr);
    EXPECT_EQ(DGAlert(DG_WARNING, GS::UniString("t"), GS::UniString("m"), GS::UniString(), GS::UniString("a"),
                      GS::UniString("b"), GS::UniString()),
              0);
    EXPECT_EQ(DGModalDialog(1, 32501, 1, nullptr, 0), DG_CANCEL);
    DGResetDialogRectangles();
}

TEST_F(ShellDialogHost, ForwardsToTheInstalledHost) {
    RecordingDialogHost host;
    DG::SetHost(&host);
    // The alert type, even the negative -2, and all texts reach the host unchanged.
    EXPECT_EQ(DGAlert(-2, GS::UniString("Figyelem!"), GS::UniString("main"), GS::UniString(),
                      GS::UniString("Frissítés"), GS::UniString("Mégse"), GS::UniString()),
              3);
    EXPECT_EQ(DGModalDialog(7, 32501, 7, nullptr, 0), DG_OK);
    DGResetDialogRectangles();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"alert -2 Figyelem!|main||Frissítés|Mégse|",
                                                    "dialog 7 32501", "reset"}));
}

// ---- the shell

struct RecordingShellHost : Shell::Host {
    HINSTANCE Open(HWND owner, const std::string& verb, const std::string& file, Int32 showCommand,
                   bool wide) override {
        // Answers 42 so the test can see ShellExecute pass the host's value back.
        opened.push_back({owner, verb, file, showCommand, wide});
        return 42;
    }
    struct Call {
        HWND owner;
        std::string verb, file;
        Int32 show;
        bool wide;
    };
    std::vector<Call> opened;
};

class ShellExecuteHost : public ::testing::Test {
protected:
    ~ShellExecuteHost() override { Shell::SetHost(nullptr); }
};

TEST_F(ShellExecuteHost, WithoutHostNothingOpens) {
    Shell::SetHost(nullptr);
    // Without a host, both the narrow and the wide call answer 2 and open nothing.
    EXPECT_EQ(ShellExecuteA(nullptr, "open", "/x.pdf", nullptr, nullptr, SW_SHOW), 2);
    EXPECT_EQ(ShellExecuteW(nullptr, u"open", u"https://x", nullptr, nullptr, SW_SHOWDEFAULT), 2);
}

TEST_F(ShellExecuteHost, NarrowCallReadsEachByteAsOneCharacter) {
    RecordingShellHost host;
    Shell::SetHost(&host);
    // "Kézikönyv" narrowed: é and ö are single bytes in the 8-bit text.
    EXPECT_EQ(ShellExecuteA(nullptr, "open", "/K\xE9zik\xF6nyv/a?.pdf", nullptr, nullptr, SW_SHOW), 42);
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0].verb, "open");
    // The host gets the text in UTF-8, with other characters such as ? kept as they are.
    EXPECT_EQ(host.opened[0].file, "/Kézikönyv/a?.pdf");
    EXPECT_EQ(host.opened[0].show, SW_SHOW);
    EXPECT_FALSE(host.opened[0].wide);
    EXPECT_EQ(host.opened[0].owner, nullptr);
}

TEST_F(ShellExecuteHost, WideCallPassesUnicode) {
    RecordingShellHost host;
    Shell::SetHost(&host);
    // Any address serves as an owner window; the host must get that same pointer.
    int window = 0;
    EXPECT_EQ(ShellExecuteW(&window, u"open", u"https://example.invalid/ő", nullptr, nullptr, SW_SHOWDEFAULT),
              42);
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0].file, "https://example.invalid/ő");
    EXPECT_EQ(host.opened[0].show, SW_SHOWDEFAULT);
    EXPECT_TRUE(host.opened[0].wide);
    EXPECT_EQ(host.opened[0].owner, &window);
}

TEST_F(ShellExecuteHost, NoFileIsFileNotFound) {
    RecordingShellHost host;
    Shell::SetHost(&host);
    // A null file answers 2 in both forms and never reaches the host.
    EXPECT_EQ(ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, SW_SHOW), 2);
    EXPECT_EQ(ShellExecuteW(nullptr, u"open", nullptr, nullptr, nullptr, SW_SHOW), 2);
    EXPECT_TRUE(host.opened.empty());
}

} // namespace
