// The update query against servers of the test's own on 127.0.0.1: what the answers say, answers that
// cannot be read, and transfers that fail.

#include "LoopbackServer.hpp"
#include "StderrCapture.hpp"
#include "UpdateChecker.hpp"

#include <curl/curl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace updatetest;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The comma expression calls testkit::KeepRequestsOnLoopback during static initialization, before
// any test.
const bool kLoopbackOnly = (testkit::KeepRequestsOnLoopback(), true);

// Builds the expected stderr line from curl's own text for the code, so the test does not depend
// on the exact wording.
std::string FailureLine(CURLcode code) {
    return std::string("curl_easy_perform() failed: ") + curl_easy_strerror(code);
}

// Every query compares against version 3.1.1004 on the one shared checker. For example,
// Answer("3", "1", "1005") is newer by one patch.
UpdateResult Query(const std::string& url) {
    UpdateChecker& checker = GetUpdateChecker();
    checker.Setup(url, 3, 1, 1004);
    return checker.QueryLatestVersion();
}

// why labels the case in SCOPED_TRACE, and newer is the expected updateAvailable.
struct AnswerCase {
    const char* why;
    std::string body;
    bool newer;
};

// Besides plain comparisons, the expected flags fix edge cases: patch 1004.9 is not newer, major
// -1 is newer, and major 0.4e1 (that is, 4) is newer.
TEST(UpdateQuery, JudgesTheVersionTheServerNames) {
    const AnswerCase cases[] = {
        {"the same version", Answer("3", "1", "1004"), false},
        {"a newer patch", Answer("3", "1", "1005"), true},
        {"a newer minor", Answer("3", "2", "0"), true},
        {"a newer major", Answer("4", "0", "0"), true},
        {"an older minor", Answer("3", "0", "9999"), false},
        {"an older major", Answer("2", "99", "99999"), false},
        {"a fractional patch", Answer("3", "1", "1004.9"), false},
        {"a negative major", Answer("-1", "0", "0"), true},
        {"an exponent", Answer("0.4e1", "0", "0"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        LoopbackServer server(Answering(c.body));
        testkit::StderrCapture err;
        UpdateResult result = Query(server.Url());
        EXPECT_EQ(result.updateAvailable, c.newer);
        // The location is filled in even when the version is not newer.
        EXPECT_EQ(result.updateLocation, "https://lumra.example/download") << "read whether newer or not";
        EXPECT_THAT(err.Lines(), IsEmpty());
        // Each query sends exactly one GET, for the default path.
        EXPECT_THAT(server.Requests(), ElementsAre("GET /lumra_update/lumra_update.php?id=tiling HTTP/1.1"));
    }
}

// Extra members, trailing text, a second JSON value after the object and leading white space are
// all accepted, and the first object is read.
TEST(UpdateQuery, ReadsAnswersWithMoreThanItNeeds) {
    const std::string answer = Answer("4", "0", "0");
    const AnswerCase cases[] = {
        {"further members",
         R"({"product": "tiling", "version": {"major": 4, "minor": 0, "patch": 0, "build": "b7"},)"
         R"( "update_location": "https://lumra.example/download", "changelog": [{"v": "4.0.0"}], "size": 12})",
         true},
        {"text after the object", answer + "\n<html>trailing text</html>", true},
        {"a second value after the object", answer + R"({"version": {"major": 1}})", true},
        {"white space before the object", "\r\n\t  " + answer, true},
        {"an empty changelog",
         R"({"version": {"major": 4, "minor": 0, "patch": 0}, "update_location": "https://lumra.example/download",)"
         R"( "changelog": []})",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        LoopbackServer server(Answering(c.body));
        UpdateResult result = Query(server.Url());
        EXPECT_EQ(result.updateAvailable, c.newer);
        EXPECT_EQ(result.updateLocation, "https://lumra.example/download");
    }
}

// Wraps "1" in depth copies of open and close; for example, Nested("[", "]", 2) gives "[[1]]".
std::string Nested(const std::string& open, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += "1";
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Each body breaks the syntax, the root type, a required member's presence or type, the range of a
// double, or a depth limit. Every case must offer nothing and leave the location empty, without a
// stderr line.
TEST(UpdateQuery, AnAnswerThatCannotBeReadOffersNothing) {
    const std::string loc = R"("update_location": "https://lumra.example/download")";
    const std::string version = R"("version": {"major": 4, "minor": 0, "patch": 0})";
    const std::string log = R"("changelog": [])";
    const std::string full = Answer("4", "0", "0");
    const std::pair<const char*, std::string> cases[] = {
        {"an empty body", ""},
        {"white space only", "  \r\n"},
        {"not JSON", "Service temporarily unavailable"},
        {"an HTML page", "<html><body>404</body></html>"},
        {"a cut answer", full.substr(0, full.size() - 1)},
        {"a root array", "[" + full + "]"},
        {"a root text", R"("4.0.0")"},
        {"a root number", "4"},
        {"a root null", "null"},
        {"no version", "{" + loc + ", " + log + "}"},
        {"a version text", R"({"version": "4.0.0", )" + loc + ", " + log + "}"},
        {"a version array", R"({"version": [4, 0, 0], )" + loc + ", " + log + "}"},
        {"no major", R"({"version": {"minor": 0, "patch": 0}, )" + loc + ", " + log + "}"},
        {"a major text", R"({"version": {"major": "4", "minor": 0, "patch": 0}, )" + loc + ", " + log + "}"},
        {"a minor boolean",
         R"({"version": {"major": 4, "minor": true, "patch": 0}, )" + loc + ", " + log + "}"},
        {"a null patch", R"({"version": {"major": 4, "minor": 0, "patch": null}, )" + loc + ", " + log + "}"},
        {"no location", "{" + version + ", " + log + "}"},
        {"a location number", "{" + version + R"(, "update_location": 7, )" + log + "}"},
        {"a null location", "{" + version + R"(, "update_location": null, )" + log + "}"},
        {"no changelog", "{" + version + ", " + loc + "}"},
        {"a changelog object", "{" + version + ", " + loc + R"(, "changelog": {}})"},
        {"a changelog text", "{" + version + ", " + loc + R"(, "changelog": "fixes"})"},
        {"a number beyond double", Answer("1e999", "0", "0")},
        {"objects nested without end", Nested(R"({"a": )", "}", 100000)},
        {"arrays nested without end", Nested("[", "]", 100000)},
        {"a changelog nested without end",
         "{" + version + ", " + loc + R"(, "changelog": [)" + Nested(R"({"a": )", "}", 5000) + "]}"},
    };
    // Each case gets its own server, so Requests counts only that query.
    for (const auto& [why, body] : cases) {
        SCOPED_TRACE(why);
        LoopbackServer server(Answering(body));
        testkit::StderrCapture err;
        UpdateResult result = Query(server.Url());
        EXPECT_FALSE(result.updateAvailable);
        EXPECT_TRUE(result.updateLocation.empty()) << "as after a failed transfer";
        EXPECT_THAT(err.Lines(), IsEmpty()) << "the transfer itself went well";
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

// Depth 40 inside the changelog is read, while the depth of 5000 in the case above is rejected.
TEST(UpdateQuery, AnAnswerNestedWithinReasonIsRead) {
    const std::string body = R"({"version": {"major": 4, "minor": 0, "patch": 0}, )"
                             R"("update_location": "https://lumra.example/download", "changelog": [)" +
                             Nested(R"({"a": )", "}", 40) + "]}";
    LoopbackServer server(Answering(body));
    EXPECT_TRUE(Query(server.Url()).updateAvailable);
}

// One server answers three connections in order with a different reply each. The third reply is
// empty and must leave the location empty rather than repeat the second's.
TEST(UpdateQuery, TwoChecksEachJudgeTheirOwnAnswer) {
    LoopbackServer server({Answering(Answer("4", "0", "0", "https://lumra.example/4")),
                           Answering(Answer("3", "1", "1004", "https://lumra.example/3")), Answering("")});
    UpdateResult first = Query(server.Url());
    UpdateResult second = Query(server.Url());
    UpdateResult third = Query(server.Url());
    EXPECT_TRUE(first.updateAvailable);
    EXPECT_EQ(first.updateLocation, "https://lumra.example/4");
    EXPECT_FALSE(second.updateAvailable);
    EXPECT_EQ(second.updateLocation, "https://lumra.example/3");
    EXPECT_FALSE(third.updateAvailable) << "an empty answer is not read as the one before";
    EXPECT_TRUE(third.updateLocation.empty());
    EXPECT_EQ(server.Requests().size(), 3u);
}

// moved answers 302 pointing at target's /latest. target records just that path, which shows the
// redirect was followed; target is declared first, so it outlives moved.
TEST(UpdateQuery, FollowsARedirect) {
    LoopbackServer target(Answering(Answer("4", "0", "0")));
    LoopbackServer moved(Redirecting(target.Url("/latest")));
    UpdateResult result = Query(moved.Url());
    EXPECT_TRUE(result.updateAvailable);
    EXPECT_THAT(target.Requests(), ElementsAre("GET /latest HTTP/1.1"));
}

// Needs no server: the refused connection gives exactly one failure line and an empty result.
TEST(UpdateQuery, AClosedPortWritesOneLineAndOffersNothing) {
    testkit::StderrCapture err;
    UpdateResult result = Query("http://127.0.0.1:" + std::to_string(ClosedPort()) + kUpdatePath);
    EXPECT_FALSE(result.updateAvailable);
    EXPECT_TRUE(result.updateLocation.empty());
    EXPECT_THAT(err.Lines(), ElementsAre(FailureLine(CURLE_COULDNT_CONNECT)));
}

// The 3 s reply delay is beyond the query's time limit, so curl reports a timeout.
TEST(UpdateQuery, AServerSlowerThanOneSecondTimesOut) {
    LoopbackServer server(AnsweringAfter(3000, Answer("4", "0", "0")));
    testkit::StderrCapture err;
    UpdateResult result = Query(server.Url());
    EXPECT_FALSE(result.updateAvailable);
    EXPECT_THAT(err.Lines(), ElementsAre(FailureLine(CURLE_OPERATION_TIMEDOUT)));
}

// The server reads the request and then closes without sending a byte, which curl reports as
// CURLE_GOT_NOTHING.
TEST(UpdateQuery, AServerThatClosesWithoutAnAnswerIsAFailedTransfer) {
    LoopbackServer server(ClosingWithoutAnswer());
    testkit::StderrCapture err;
    EXPECT_FALSE(Query(server.Url()).updateAvailable);
    EXPECT_THAT(err.Lines(), ElementsAre(FailureLine(CURLE_GOT_NOTHING)));
}

// Names in the invalid domain, in upper case with a trailing dot and as the bare name, must each
// fail as a host that cannot be resolved.
TEST(UpdateQuery, NamesInTheInvalidDomainAreNeverLookedUp) {
    for (const char* url : {"https://updates.lumra.invalid/lumra_update/lumra_update.php?id=tiling",
                            "https://UPDATES.LUMRA.INVALID./x", "http://invalid/x"}) {
        testkit::StderrCapture err;
        EXPECT_FALSE(Query(url).updateAvailable) << url;
        EXPECT_THAT(err.Lines(), ElementsAre(FailureLine(CURLE_COULDNT_RESOLVE_HOST))) << url;
    }
}

// No authority the client trusts issued this certificate. Either a verification failure or a CA
// file error is accepted as the one line written.
TEST(UpdateQuery, ASelfSignedCertificateFailsVerification) {
    SelfSignedTlsServer server(Answer("4", "0", "0"));
    ASSERT_TRUE(server.HasCertificate());
    // Reading the system's certificates can use up the one-second transfer budget on a busy machine (the
    // more so under the sanitizers). A query that ran out of time shows nothing about verification, so it
    // is asked again, a few times at most.
    std::vector<std::string> lines;
    UpdateResult result;
    for (int attempt = 0; attempt < 3; ++attempt) {
        testkit::StderrCapture err;
        result = Query(server.Url());
        lines = err.Lines();
        // Only a lone timeout line leads to another attempt; any other outcome is kept for the
        // checks below.
        if (lines != std::vector<std::string>{FailureLine(CURLE_OPERATION_TIMEDOUT)})
            break;
    }
    EXPECT_FALSE(result.updateAvailable) << "an unverified server is not believed";
    EXPECT_TRUE(result.updateLocation.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0],
                AnyOf(FailureLine(CURLE_PEER_FAILED_VERIFICATION), FailureLine(CURLE_SSL_CACERT_BADFILE)));
    // No completed handshake shows that the client gave up during TLS setup, so the server never
    // read or recorded a request.
    EXPECT_EQ(server.CompletedHandshakes(), 0);
    EXPECT_THAT(server.Requests(), IsEmpty());
}

} // namespace
