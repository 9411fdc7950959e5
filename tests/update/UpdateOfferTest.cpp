// The update offer as the user meets it: every library load asks first, a newer version brings the alert,
// "Update" opens the download page, and the load goes on whatever the check found.

#include "LoopbackServer.hpp"
#include "StderrCapture.hpp"
#include "TestHost.hpp"
#include "UpdateUrlForTesting.hpp"

#include <curl/curl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using namespace updatetest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The comma expression calls testkit::KeepRequestsOnLoopback during static initialization, before
// any test runs, and stores true.
const bool kLoopbackOnly = (testkit::KeepRequestsOnLoopback(), true);

// Points the library load's update check at a test server for the life of the object.
class UpdateServerForTest {
public:
    // The URL is set in the constructor and undone in the destructor. Because each test declares
    // its server first and this object second, the redirect is dropped before the server stops;
    // the URL is also streamed into any failure message.
    explicit UpdateServerForTest(const std::string& url) { EXPECT_TRUE(SetUpdateUrlForTesting(url)) << url; }
    ~UpdateServerForTest() { SetUpdateUrlForTesting(""); }
    UpdateServerForTest(const UpdateServerForTest&) = delete;
    UpdateServerForTest& operator=(const UpdateServerForTest&) = delete;
};

// Keeps only the entry kinds that mark load steps, in journal order. This lets a test compare the
// sequence of alert, shellOpen, addLibrary, report, view-option and paramScript entries while
// ignoring everything else.
std::vector<std::string> LoadSteps(const sim::Journal& journal) {
    static const std::set<std::string> kinds = {"alert",          "shellOpen",         "addLibrary", "report",
                                                "getViewOptions", "changeViewOptions", "paramScript"};
    std::vector<std::string> steps;
    for (const auto& e : journal.Entries())
        if (kinds.count(e.kind) != 0)
            steps.push_back(e.kind);
    return steps;
}

// A button of 0 leaves the alert unanswered: the user closes it.
std::string MenuLoad(int button) {
    // Button 0 sends the menu action with no answers list, so nothing presses a button.
    if (button == 0)
        return R"([{"do": "menu", "item": "Load library"}])";
    return R"([{"do": "menu", "item": "Load library", "answers": [{"dialog": "alert", "button": )" +
           std::to_string(button) + "}]}]";
}

// The same alert answer, but the load is started by a project event whose code is passed on as
// given.
std::string SilentLoad(int button) {
    return R"([{"do": "projectEvent", "code": 2097152, "answers": [{"dialog": "alert", "button": )" +
           std::to_string(button) + "}]}]";
}

// The host behaves as version 3.1.1004, since TheSameVersionShowsNothing offers nothing for it, so
// 3.2.0 is newer. Button 2 is Cancel, which is why no shellOpen appears between the alert and
// addLibrary.
TEST(UpdateOffer, ANewerVersionBringsTheAlertBeforeTheLibraryIsAdded) {
    LoopbackServer server(Answering(Answer("3", "2", "0")));
    UpdateServerForTest redirect(server.Url());
    testkit::TestHost t(false);
    t.Play(MenuLoad(2));
    EXPECT_THAT(LoadSteps(t.Journal()),
                ElementsAre("alert", "addLibrary", "report", "getViewOptions", "changeViewOptions"));
    const sim::JournalEntry* alert = t.Journal().LastOfKind("alert");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Number("type"), -2.0);
    EXPECT_EQ(alert->Text("title"), "Warning!");
    EXPECT_EQ(alert->Text("text"),
              "The Tiling add-on you are using is not up to date. Click the \"Update\" button "
              "to download the latest update and install it.");
    EXPECT_EQ(alert->Text("text2"), "");
    EXPECT_EQ(alert->fields.at("buttons").serialize(), R"(["Update","Cancel",""])");
    EXPECT_EQ(t.Journal().LastOfKind("report")->Text("text"), "Tiling library loaded successfully!");
}

// Button 1 is "Update": the location from the answer is opened exactly as given, before the
// library is added.
TEST(UpdateOffer, UpdateOpensTheDownloadPage) {
    LoopbackServer server(Answering(Answer("4", "0", "0", "https://lumra.example/tiling/3.2?from=3.1.1004")));
    UpdateServerForTest redirect(server.Url());
    testkit::TestHost t(false);
    t.Play(MenuLoad(1));
    EXPECT_THAT(LoadSteps(t.Journal()), ElementsAre("alert", "shellOpen", "addLibrary", "report",
                                                    "getViewOptions", "changeViewOptions"));
    const sim::JournalEntry* open = t.Journal().LastOfKind("shellOpen");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->Text("verb"), "open");
    EXPECT_EQ(open->Text("file"), "https://lumra.example/tiling/3.2?from=3.1.1004");
    EXPECT_EQ(open->Number("show"), 10.0);
    EXPECT_TRUE(open->Bool("owner"));
}

TEST(UpdateOffer, CancelOrClosingTheAlertOpensNothingAndTheLoadGoesOn) {
    // Cancel (2) and an unanswered alert (0) must both produce the same steps, with no shellOpen.
    for (int button : {2, 0}) {
        SCOPED_TRACE(button);
        LoopbackServer server(Answering(Answer("4", "0", "0")));
        UpdateServerForTest redirect(server.Url());
        testkit::TestHost t(false);
        t.Play(MenuLoad(button));
        EXPECT_THAT(LoadSteps(t.Journal()),
                    ElementsAre("alert", "addLibrary", "report", "getViewOptions", "changeViewOptions"));
    }
}

// 3.1.1005 is one patch above 3.1.1004. The silent load has no report step and ends with
// paramScript; with button 1, shellOpen comes right after the alert.
TEST(UpdateOffer, TheSilentReloadShowsTheAlertToo) {
    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        LoopbackServer server(Answering(Answer("3", "1", "1005")));
        UpdateServerForTest redirect(server.Url());
        testkit::TestHost t(false);
        t.Play(SilentLoad(button));
        std::vector<std::string> expected = {"alert", "addLibrary", "getViewOptions", "changeViewOptions",
                                             "paramScript"};
        if (button == 1)
            expected.insert(expected.begin() + 1, "shellOpen");
        EXPECT_EQ(LoadSteps(t.Journal()), expected) << "no message of the load, and the language is written";
        // The library's script ran exactly once, whether or not the alert led to opening a page.
        EXPECT_EQ(t.Project().libraryGlobals.at(0).scriptRuns, 1);
    }
}

// An equal version gives no alert and no stderr line, and the server saw exactly one request.
TEST(UpdateOffer, TheSameVersionShowsNothing) {
    LoopbackServer server(Answering(Answer("3", "1", "1004")));
    UpdateServerForTest redirect(server.Url());
    testkit::TestHost t(false);
    testkit::StderrCapture err;
    t.Play(R"([{"do": "menu", "item": "Load library"}])");
    EXPECT_THAT(LoadSteps(t.Journal()),
                ElementsAre("addLibrary", "report", "getViewOptions", "changeViewOptions"));
    EXPECT_THAT(err.Lines(), IsEmpty());
    EXPECT_EQ(server.Requests().size(), 1u);
}

// Locations that are not web pages, contain a space, or carry JSON-escaped control characters,
// plus the empty string. Update is pressed each time, yet no shellOpen may follow.
TEST(UpdateOffer, ALocationThatIsNoWebPageIsNotOpened) {
    const char* locations[] = {"file:///etc/passwd",
                               "C:\\\\Windows\\\\System32\\\\calc.exe",
                               "/usr/bin/xterm",
                               "javascript:alert(1)",
                               "https://lumra.example/a b",
                               "https://lumra.example/\\u0000 file:///etc/passwd",
                               "https://lumra.example/\\u0085calc",
                               ""};
    for (const char* location : locations) {
        SCOPED_TRACE(location);
        LoopbackServer server(Answering(Answer("4", "0", "0", location)));
        UpdateServerForTest redirect(server.Url());
        testkit::TestHost t(false);
        t.Play(MenuLoad(1));
        EXPECT_THAT(LoadSteps(t.Journal()),
                    ElementsAre("alert", "addLibrary", "report", "getViewOptions", "changeViewOptions"));
    }
}

// The server delays its answer 3 s, so the check times out first. The load then reports success
// with no alert, and Stop in the server's destructor cuts the rest of the wait short.
TEST(UpdateOffer, ASlowServerTimesOutAndTheLoadGoesOn) {
    LoopbackServer server(AnsweringAfter(3000, Answer("4", "0", "0")));
    UpdateServerForTest redirect(server.Url());
    testkit::TestHost t(false);
    testkit::StderrCapture err;
    t.Play(R"([{"do": "menu", "item": "Load library"}])");
    EXPECT_THAT(err.Lines(), ElementsAre(std::string("curl_easy_perform() failed: ") +
                                         curl_easy_strerror(CURLE_OPERATION_TIMEDOUT)));
    EXPECT_THAT(LoadSteps(t.Journal()),
                ElementsAre("addLibrary", "report", "getViewOptions", "changeViewOptions"));
    EXPECT_EQ(t.Journal().LastOfKind("report")->Text("text"), "Tiling library loaded successfully!");
}

// Empty, non-JSON, incomplete or wrongly rooted bodies give no stderr line, because the transfer
// itself succeeded; the silent load simply goes on.
TEST(UpdateOffer, AnUnreadableAnswerOffersNothingAndTheLoadGoesOn) {
    for (const char* body : {"", "not json", R"({"version": {"major": 4}})", "[4, 0, 0]"}) {
        SCOPED_TRACE(body);
        LoopbackServer server(Answering(body));
        UpdateServerForTest redirect(server.Url());
        testkit::TestHost t(false);
        testkit::StderrCapture err;
        t.Play(R"([{"do": "projectEvent", "code": 2097152}])");
        EXPECT_THAT(err.Lines(), IsEmpty());
        EXPECT_THAT(LoadSteps(t.Journal()),
                    ElementsAre("addLibrary", "getViewOptions", "changeViewOptions", "paramScript"));
    }
}

// ClosedPort gives a port nobody listens on, so curl's connection is refused and it writes one
// line.
TEST(UpdateOffer, AnUnreachableServerLeavesOneLineAndTheLoadGoesOn) {
    UpdateServerForTest redirect("http://127.0.0.1:" + std::to_string(ClosedPort()) + kUpdatePath);
    testkit::TestHost t(false);
    testkit::StderrCapture err;
    t.Play(R"([{"do": "menu", "item": "Load library"}])");
    EXPECT_THAT(err.Lines(), ElementsAre(std::string("curl_easy_perform() failed: ") +
                                         curl_easy_strerror(CURLE_COULDNT_CONNECT)));
    EXPECT_THAT(LoadSteps(t.Journal()),
                ElementsAre("addLibrary", "report", "getViewOptions", "changeViewOptions"));
}

} // namespace
