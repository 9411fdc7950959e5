// The update check's parts that need no server: the version comparison, the result's moves, the write
// callback, the checker's creation, the service's address and what the shell may open.

#include "StderrCapture.hpp"
#include "TestHost.hpp"
#include "UpdateChecker.hpp"
#include "UpdateUrlForTesting.hpp"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

// The comma expression calls KeepRequestsOnLoopback during static initialisation, before any test
// in this file runs; the stored true only gives the call a variable to initialise.
const bool kLoopbackOnly = (testkit::KeepRequestsOnLoopback(), true);

// The numbers are doubles so the table can feed fractions, negatives and values beyond the 64-bit
// range; `newer` is the expected answer, and `why` is printed when a case fails.
struct VersionCase {
    double major, minor, patch;
    bool newer;
    const char* why;
};

// Against the own version 3.1.1004.
const VersionCase kVersions[] = {
    {3, 1, 1004, false, "the same version"},
    {3, 1, 1005, true, "a newer patch"},
    {3, 2, 0, true, "a newer minor"},
    {4, 0, 0, true, "a newer major"},
    {3, 0, 9999, false, "an older minor with a larger patch"},
    {2, 99, 99999, false, "an older major with larger numbers"},
    {3, 1, 1003, false, "an older patch"},
    {3, 1, 1004.9, false, "a fraction counts by its integer part"},
    {3, 1, 1005.0, true, "a whole number written with a fraction"},
    {3, 1.99, 1004, false, "a fractional minor"},
    {3.999, 1, 1004, false, "a fractional major"},
    {-1, 0, 0, true, "a negative major counts as a very large one"},
    {3, -1, 0, true, "a negative minor counts as a very large one"},
    {3, 1, -1, true, "a negative patch counts as a very large one"},
    {-0.5, 9, 9, false, "a fraction above -1 truncates to 0"},
    {4294967299.0, 1, 1004, false, "only the low 32 bits count: 2^32 + 3 is 3"},
    {4294967299.0, 1, 1005, true, "2^32 + 3 is 3, and the patch is newer"},
    {4294967295.0, 0, 0, true, "the largest 32-bit number"},
    {1e30, 0, 0, false, "outside the 64-bit range: low bits 0"},
    {-1e30, 0, 0, false, "far below the 64-bit range: low bits 0"},
    {9223372036854775807.0, 0, 0, false, "2^63 itself is outside the range"},
    {-9223372036854775808.0, 9, 9, false, "-2^63 is inside: low bits 0"},
};

TEST(UpdateVersion, ComparesMajorThenMinorThenPatch) {
    // Each row is compared against 3.1.1004, passed as the last three arguments. For example,
    // 4294967299 is 2^32 + 3, so it counts as major 3, and 3.1.1005 with that major is newer.
    for (const auto& c : kVersions)
        EXPECT_EQ(IsNewerVersion(c.major, c.minor, c.patch, 3, 1, 1004), c.newer)
            << c.why << ": " << c.major << "." << c.minor << "." << c.patch;
}

// This moves the own version instead: with an own patch of 1003, 1004 is newer and an equal
// version is not.
TEST(UpdateVersion, TheGermanArchicad24BuildComparesWithItsOwnPatch) {
    EXPECT_TRUE(IsNewerVersion(3, 1, 1004, 3, 1, 1003));
    EXPECT_FALSE(IsNewerVersion(3, 1, 1003, 3, 1, 1003));
}

// The location is too long for the small-string buffer, so the move has to hand over storage. It
// is copied first because the source is expected to be emptied.
TEST(UpdateResultMove, TakesTheLocationAndLeavesTheSourceEmpty) {
    UpdateResult source;
    EXPECT_FALSE(source.updateAvailable);
    EXPECT_TRUE(source.updateLocation.empty());
    source.updateAvailable = true;
    source.updateLocation = "https://lumra.example/download/a-location-too-long-for-the-short-string-buffer";
    const std::string location = source.updateLocation;

    // The flag must be reset as well as the string; a plain memberwise move would leave
    // updateAvailable true in the source.
    UpdateResult moved(std::move(source));
    EXPECT_TRUE(moved.updateAvailable);
    EXPECT_EQ(moved.updateLocation, location);
    EXPECT_FALSE(source.updateAvailable); // NOLINT(bugprone-use-after-move): the emptied source is the point
    EXPECT_TRUE(source.updateLocation.empty());

    // Move assignment keeps the same rule as the move constructor: the target takes both members
    // and the source ends empty.
    UpdateResult assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(assigned.updateAvailable);
    EXPECT_EQ(assigned.updateLocation, location);
    EXPECT_FALSE(moved.updateAvailable); // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(moved.updateLocation.empty());
}

// The callback returns size times count when it keeps every byte. Here 1×5 bytes, including an
// embedded NUL, grow "{" to 6 bytes; 5×1 more make 11; a count of 0 returns 0 and leaves 11.
TEST(UpdateResponseBody, AppendsEveryByteAndTakesThemAll) {
    std::string body = "{";
    char data[] = {'"', 'a', '\0', 'b', '"'};
    EXPECT_EQ(AppendResponseBody(data, 1, sizeof data, &body), sizeof data);
    // The length 6 is given so the comparison includes the NUL and the byte after it.
    EXPECT_EQ(body, std::string("{\"a\0b\"", 6));
    EXPECT_EQ(AppendResponseBody(data, 5, 1, &body), 5u);
    EXPECT_EQ(body.size(), 11u);
    EXPECT_EQ(AppendResponseBody(data, 1, 0, &body), 0u);
    EXPECT_EQ(body.size(), 11u);
}

// A return below size times count tells the caller to stop. A null target gives 0, and SIZE_MAX×2
// wraps around, so it gives 0 with nothing appended.
TEST(UpdateResponseBody, StopsOnlyWhenTheBytesCannotBeKept) {
    char data[] = {'x'};
    EXPECT_EQ(AppendResponseBody(data, 1, 1, nullptr), 0u);
    std::string body;
    EXPECT_EQ(AppendResponseBody(data, SIZE_MAX, 2, &body), 0u) << "a size that overflows";
    EXPECT_TRUE(body.empty());
}

// Eight threads make their first call at once. A set of one address means every thread got the
// same instance, and a later call still returns it.
TEST(UpdateCheckerCreation, EveryCallerGetsTheSameCheckerEvenWhenFirstCallsRace) {
    std::vector<UpdateChecker*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &GetUpdateChecker(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(std::set<UpdateChecker*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(seen[0], &GetUpdateChecker());
}

// A default-built checker is disabled and has no URL. Querying it yields an empty result and
// writes nothing to stderr, which is captured from here on.
TEST(UpdateCheckerCreation, ANewCheckerAsksNothing) {
    UpdateChecker checker;
    EXPECT_FALSE(checker.IsEnabled());
    EXPECT_TRUE(checker.Url().empty());
    testkit::StderrCapture err;
    UpdateResult result = checker.QueryLatestVersion();
    EXPECT_FALSE(result.updateAvailable);
    EXPECT_TRUE(result.updateLocation.empty());
    EXPECT_TRUE(err.Lines().empty());
}

TEST(UpdateUrl, AsksTheBuildsServerOverTls) {
    const std::string url = UpdateUrl();
    const std::string path = "/lumra_update/lumra_update.php?id=tiling";
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    ASSERT_GT(url.size(), path.size() + 8);
    EXPECT_EQ(url.substr(url.size() - path.size()), path);
    EXPECT_EQ(url.find('/', 8), url.size() - path.size()) << "one host name between scheme and path";
}

TEST(UpdateUrl, TheTestHookTakesOnlyLoopbackAddresses) {
    const char* refused[] = {"https://lumra.example/x",
                             "http://localhost:8080/x",
                             "http://127.0.0.2/x",
                             "ftp://127.0.0.1/x",
                             "file:///etc/passwd",
                             "127.0.0.1:80/x",
                             "not a url",
                             "https://127.0.0.1.example/x"};
    for (const char* url : refused)
        EXPECT_FALSE(SetUpdateUrlForTesting(url)) << url;
    EXPECT_TRUE(SetUpdateUrlForTesting("http://127.0.0.1:8/x"));
    EXPECT_TRUE(SetUpdateUrlForTesting("https://127.0.0.1:8/x"));
    EXPECT_TRUE(SetUpdateUrlForTesting(""));
}

struct ShellCase {
    const char* target;
    bool opened;
};

// Targets are UTF-8 bytes. Scheme case does not matter, and non-ASCII letters and a no-break space
// pass. A missing host, a leading or inner space, a quote, a line break, DEL and C1 control
// characters all refuse the target.
const ShellCase kShellTargets[] = {
    {"https://lumra.example/download", true},
    {"http://lumra.example/download?v=3.2", true},
    {"HTTPS://LUMRA.EXAMPLE/", true},
    {"https://lumra.example/t\xc3\xb6lt\xc3\xa9s", true},
    {"https://", false},
    {"http:/lumra.example", false},
    {"file:///etc/passwd", false},
    {"C:\\Windows\\System32\\calc.exe", false},
    {"/usr/bin/xterm", false},
    {"lumra_tiling_3_1_userguide_ENG.pdf", false},
    {"javascript:alert(1)", false},
    {"mailto:support@lumra.example", false},
    {" https://lumra.example/", false},
    {"https://lumra.example/a b", false},
    {"https://lumra.example/\" --new-window file:///etc", false},
    {"https://lumra.example/\ncalc", false},
    {"https://lumra.example/\x7f", false},
    {"https://lumra.example/\u0085calc", false},
    {"https://lumra.example/\xc2\x9f", false},
    {"https://lumra.example/\xc2\xa0", true},
    {"", false},
};

// Each target goes through both OpenWithShell and IsOpenableWebUrl, so the predicate and the
// actual shell call must agree.
TEST(UpdateShellOpen, OnlyWebPagesAreOpened) {
    testkit::TestHost t;
    for (const auto& c : kShellTargets) {
        // Cleared per case so the shellOpen count belongs to this target alone.
        t.Journal().Clear();
        OpenWithShell(GS::UniString(c.target, GS::CC_UTF8));
        EXPECT_EQ(IsOpenableWebUrl(GS::UniString(c.target, GS::CC_UTF8)), c.opened) << c.target;
        const auto opens = t.Journal().OfKind("shellOpen");
        // ASSERT stops before opens[0] is read when nothing was recorded.
        ASSERT_EQ(opens.size(), c.opened ? 1u : 0u) << c.target;
        if (!c.opened)
            continue;
        EXPECT_EQ(opens[0].Text("verb"), "open");
        // The shell gets the target exactly as given, not a rewritten form.
        EXPECT_EQ(opens[0].Text("file"), c.target);
        EXPECT_EQ(opens[0].Number("show"), 10.0) << "SW_SHOWDEFAULT";
        EXPECT_TRUE(opens[0].Bool("wide"));
        EXPECT_TRUE(opens[0].Bool("owner")) << "the host's main window owns it";
    }
}

} // namespace
