// The shell's helpers: string erasing, the host's own path, resource texts without a host, and
// opening a path with the "open" program without a command processor.

#include "ShellTestSupport.hpp"

#include "ShellUtilities.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>

namespace {

using shelltest::ReadFile;
using shelltest::TempDir;
using shelltest::WriteFile;

// Each case removes the first match of `part` from `text` and expects `result`. For example,
// "abcabc" with "bc" gives "aabc": the match at index 1 goes and the one at index 4 stays. `name`
// becomes the test's suffix.
struct EraseCase {
    const char* name;
    const char* text;
    const char* part;
    const char* result;
};

// Used by gtest to print a failing case as its text and part, instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const EraseCase& c) {
    return out << "\"" << c.text << "\" - \"" << c.part << "\"";
}

class ShellEraseFirstOccurrence : public ::testing::TestWithParam<EraseCase> {};

// The text is copied into a std::string because EraseFirstOccurrence changes its argument in
// place.
TEST_P(ShellEraseFirstOccurrence, RemovesOnlyTheFirst) {
    std::string text = GetParam().text;
    EraseFirstOccurrence(text, GetParam().part);
    EXPECT_EQ(text, GetParam().result);
}

// Edge cases: an empty part or a part longer than the text leaves the text as it was. In "aaa"
// with "aa", only the match at index 0 goes, which leaves "a". The name lambda turns each case's
// name into the test name, so names must be valid identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, ShellEraseFirstOccurrence,
                         ::testing::Values(EraseCase{"Extension", "LumraTiling.apx", ".apx", "LumraTiling"},
                                           EraseCase{"FirstOfTwo", "abcabc", "bc", "aabc"},
                                           EraseCase{"Absent", "abc", "x", "abc"},
                                           EraseCase{"EmptyPart", "abc", "", "abc"},
                                           EraseCase{"EmptyText", "", "a", ""},
                                           EraseCase{"Whole", "abc", "abc", ""},
                                           EraseCase{"PartLongerThanText", "ab", "abc", "ab"},
                                           EraseCase{"MenuItemCodes", "Load library^ES^EE^EI^E3^ED^EW^EL^R",
                                                     "^ES^EE^EI^E3^ED^EW^EL^R", "Load library"},
                                           EraseCase{"Overlapping", "aaa", "aa", "a"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The result must equal the target of the /proc/self/exe link and must be no longer than 260
// characters.
TEST(ShellUtilities, HostExecutablePathIsThisProgram) {
    std::string path = GetHostExecutablePath();
    EXPECT_EQ(path, std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_LE(path.size(), 260u);
}

TEST(ShellUtilities, UnreadableResourceStringsGiveEmptyTexts) {
    // No host has handed the add-on a resource module here.
    char buffer[kResourceCStringSize] = "left over";
    // The buffer starts with "left over", so the check shows the call clears it rather than
    // leaving it untouched. The call with nullptr must simply return.
    GetResourceCString(buffer, 32600, 5);
    EXPECT_STREQ(buffer, "");
    GetResourceCString(nullptr, 32600, 5);

    // Same check for the GS::UniString form: a non-empty string must come back empty, and a null
    // pointer must be accepted.
    GS::UniString text("left over");
    GetResourceUniString(&text, 32600, 5);
    EXPECT_TRUE(text.IsEmpty());
    GetResourceUniString(nullptr, 32600, 5);
}

// A stand-in "open" program on the PATH that writes its arguments, one per line, and answers `status`.
class ShellOpenWithSystemCommand : public ::testing::Test {
protected:
    // PATH is saved because InstallOpen and MissingProgramIsAFailure overwrite it. If PATH was
    // unset, it is saved as "" and later restored as an empty value. The log sits inside `bin`.
    ShellOpenWithSystemCommand() {
        const char* oldPath = std::getenv("PATH");
        savedPath = oldPath != nullptr ? oldPath : "";
        log = bin / "arguments.log";
    }
    // Puts PATH back so that later tests do not resolve programs in this fixture's temporary
    // directory.
    ~ShellOpenWithSystemCommand() override { setenv("PATH", savedPath.c_str(), 1); }

    // The script prints each argument on its own line into `log`, then exits with `status`. For
    // example, InstallOpen(3) ends the script with "exit 3". The log path is single-quoted in the
    // script. chmod makes the file executable, and PATH then holds only `bin`, so "open" resolves
    // to this script.
    void InstallOpen(int status) {
        std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log +
                             "'\nexit " + std::to_string(status) + "\n";
        WriteFile(bin / "open", script);
        chmod((bin / "open").c_str(), 0755);
        setenv("PATH", bin.Path().c_str(), 1);
    }

    TempDir bin;
    TempDir work;
    std::string savedPath;
    std::string log;
};

// A path with spaces and non-ASCII letters must arrive as one argument, which is one line in the
// log.
TEST_F(ShellOpenWithSystemCommand, PassesThePathAsItsOnlyArgument) {
    InstallOpen(0);
    EXPECT_TRUE(OpenWithSystemCommand("/opt/Kézikönyv/user guide.pdf"));
    EXPECT_EQ(ReadFile(log), "/opt/Kézikönyv/user guide.pdf\n");
}

// Each path holds shell syntax that would create `marker` if a shell parsed it. The log must hold
// the path unchanged, and the marker must not exist afterwards.
TEST_F(ShellOpenWithSystemCommand, ShellCharactersRunNothing) {
    InstallOpen(0);
    const std::string marker = work / "ran";
    for (const std::string& path :
         {"a.pdf; touch " + marker, "$(touch " + marker + ")", "`touch " + marker + "`",
          "a.pdf && touch " + marker, "a.pdf | touch " + marker, "'; touch " + marker + "; '"}) {
        EXPECT_TRUE(OpenWithSystemCommand(path)) << path;
        EXPECT_EQ(ReadFile(log), path + "\n");
        EXPECT_FALSE(std::filesystem::exists(marker)) << path;
    }
}

// A path that begins with "-" reaches the program prefixed with "./", so it cannot be read as an
// option.
TEST_F(ShellOpenWithSystemCommand, PathLikeAnOptionStaysAPath) {
    InstallOpen(0);
    EXPECT_TRUE(OpenWithSystemCommand("-a Terminal.pdf"));
    EXPECT_EQ(ReadFile(log), "./-a Terminal.pdf\n");
}

TEST_F(ShellOpenWithSystemCommand, FailingProgramIsAFailure) {
    InstallOpen(3);
    EXPECT_FALSE(OpenWithSystemCommand("/a.pdf"));
}

// PATH names only the empty work directory, so no "open" program can be found and the call must
// return false.
TEST_F(ShellOpenWithSystemCommand, MissingProgramIsAFailure) {
    setenv("PATH", work.Path().c_str(), 1);
    EXPECT_FALSE(OpenWithSystemCommand("/a.pdf"));
}

} // namespace
