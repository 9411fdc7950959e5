// The resource library reading resource files: texts exactly as written, every resource type, and
// refusal of files that break the format.

#include "ShellTestSupport.hpp"

#include "rs/RS.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <cctype>

namespace {

using shelltest::TempDir;
using shelltest::WriteFile;

// Writes resource text into numbered files in a scratch folder and loads each one with
// RS::LoadModule. The fixture keeps every handle that loaded and unloads them all when the test
// ends. The tests cover the resource types: STRS strings with escapes and counts, comments, a
// byte-order mark and CRLF line endings, GSDG dialogs, FLDR folders with verbatim FILE contents,
// MDID identifiers and ICON images. They also cover several modules loaded side by side, handles
// that are never reused, and a missing file. The parameterised cases feed malformed files and
// require the error text to name the failing line as ".rsrc:N:". Text returns UTF-16, so non-ASCII
// strings are compared exactly.
class ResourceModule : public ::testing::Test {
protected:
    ~ResourceModule() override {
        for (GSResModule m : modules)
            RS::UnloadModule(m);
    }

    GSResModule Load(const std::string& text, std::string* error = nullptr) {
        // Only loaded modules are counted, so after a refused load the next Load writes over the
        // same file name, e.g. module0.rsrc again.
        std::string path = dir / ("module" + std::to_string(modules.size()) + ".rsrc");
        WriteFile(path, text);
        GSResModule module = RS::LoadModule(path, error);
        if (module != InvalidResModule)
            modules.push_back(module);
        return module;
    }

    // A missing string counts as a failure and yields an empty result.
    static std::u16string Text(GSResModule module, Int32 resID, Int32 index) {
        GS::UniString text;
        EXPECT_TRUE(RS::GetString(module, resID, index, &text)) << resID << "/" << index;
        return text.Utf16();
    }

    TempDir dir;
    std::vector<GSResModule> modules;
};

TEST_F(ResourceModule, StringsKeepTrailingBlanksEscapesAndNonAsciiText) {
    GSResModule m = Load("STRS 100\n"
                         "1 \"Date: 15/06/2022 \"\n"
                         "2 \"first \\nsecond\"\n"
                         "3 \"say \\\"Update\\\" \\\\ done\\t.\"\n"
                         "4 \"Töltsd be a könyvtárat^ES^R\"\n"
                         "5 \"  \"\n"
                         "END\n");
    ASSERT_NE(m, InvalidResModule);
    EXPECT_EQ(Text(m, 100, 1), u"Date: 15/06/2022 ");
    EXPECT_EQ(Text(m, 100, 2), u"first \nsecond");
    EXPECT_EQ(Text(m, 100, 3), u"say \"Update\" \\ done\t.");
    EXPECT_EQ(Text(m, 100, 4), u"Töltsd be a könyvtárat^ES^R");
    EXPECT_EQ(Text(m, 100, 5), u"  ");
}

TEST_F(ResourceModule, MissingStringLeavesResultUntouched) {
    GSResModule m = Load("STRS 100\n2 \"two\"\n5 \"five\"\nEND\n");
    ASSERT_NE(m, InvalidResModule);
    // Covers a gap below an item (1), a gap between items (3), an index past the last (6), index 0
    // and an absent resource ID.
    for (auto [resID, index] : {std::pair<Int32, Int32>{100, 1}, {100, 3}, {100, 6}, {100, 0}, {101, 1}}) {
        GS::UniString text("unchanged");
        EXPECT_FALSE(RSGetIndString_ParamAdapter(&text, resID, index, m)) << resID << "/" << index;
        EXPECT_EQ(text, GS::UniString("unchanged"));
    }
    // A null output pointer is refused, even for an item that exists.
    EXPECT_FALSE(RS::GetString(m, 100, 2, nullptr));
}

TEST_F(ResourceModule, StringCountIsTheHighestIndex) {
    // Resource 100 holds two items but counts 5. An absent ID and an invalid module both count 0.
    GSResModule m = Load("STRS 100\n2 \"two\"\n5 \"five\"\nEND\nSTRS 200\n1 \"a\"\n2 \"b\"\nEND\n");
    EXPECT_EQ(RS::GetStringCount(m, 100), 5);
    EXPECT_EQ(RS::GetStringCount(m, 200), 2);
    EXPECT_EQ(RS::GetStringCount(m, 300), 0);
    EXPECT_EQ(RS::GetStringCount(InvalidResModule, 100), 0);
}

TEST_F(ResourceModule, CommentsAndBlankLinesBetweenAndInsideBlocks) {
    // Starts with a UTF-8 byte-order mark and mixes comments (indented ones too) and blank lines,
    // all with CRLF endings. The blank before the CRLF must stay in the text.
    GSResModule m = Load("\xEF\xBB\xBF# a comment\r\n\r\n  # indented comment\r\nSTRS 7\r\n# inside\r\n\r\n"
                         "1 \"crlf \"\r\nEND\r\n");
    ASSERT_NE(m, InvalidResModule);
    EXPECT_EQ(Text(m, 7, 1), u"crlf ");
}

TEST_F(ResourceModule, DialogWithItems) {
    // A dialog block holds a title, "size width height", and item lines of the form kind, x, y,
    // width, height, text.
    GSResModule m = Load("GSDG 32501\ntitle \"About\"\nsize 320 150\n"
                         "item Icon 16 16 32 32 \"32510\"\n"
                         "item StaticText 64 44 240 20 \"Version: 1.2.3  Date: 15/06/2022 \"\n"
                         "item Button 224 110 80 24 \"OK\"\nEND\n");
    RS::Dialog dialog;
    ASSERT_TRUE(RS::GetDialog(m, 32501, &dialog));
    EXPECT_EQ(dialog.resID, 32501);
    EXPECT_EQ(dialog.title, GS::UniString("About"));
    EXPECT_EQ(dialog.width, 320);
    EXPECT_EQ(dialog.height, 150);
    ASSERT_EQ(dialog.items.size(), 3u);
    EXPECT_EQ(dialog.items[0].kind, "Icon");
    EXPECT_EQ(dialog.items[0].text, GS::UniString("32510"));
    EXPECT_EQ(dialog.items[1].kind, "StaticText");
    EXPECT_EQ(dialog.items[1].x, 64);
    EXPECT_EQ(dialog.items[1].y, 44);
    EXPECT_EQ(dialog.items[1].width, 240);
    EXPECT_EQ(dialog.items[1].height, 20);
    EXPECT_EQ(dialog.items[1].text, GS::UniString("Version: 1.2.3  Date: 15/06/2022 "));
    EXPECT_EQ(dialog.items[2].kind, "Button");
    // An absent dialog ID is reported as false.
    EXPECT_FALSE(RS::GetDialog(m, 32502, &dialog));
}

TEST_F(ResourceModule, FileContentsAreVerbatim) {
    // The contents include lines that look like a comment or a block end: neither "  END" nor "END
    // " closes a FILE block, and the '#' line is kept as content.
    const std::string contents =
        "# a comment of the file\n\nunique-id: {X}\n  END\nEND \nparam: s String a \n";
    GSResModule m = Load("FLDR 128\n32500 \"part.gsm\"\n32501 \"other part.gsm\"\nEND\n"
                         "FILE 32500\n" +
                         contents + "END\nFILE 32501\nEND\n");
    std::vector<RS::LibraryFile> files;
    ASSERT_TRUE(RS::GetLibraryFolder(m, 128, &files));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].fileResID, 32500);
    EXPECT_EQ(files[0].name, "part.gsm");
    EXPECT_EQ(files[0].contents, contents);
    EXPECT_EQ(files[1].name, "other part.gsm");
    // An empty FILE block gives empty contents.
    EXPECT_EQ(files[1].contents, "");
    EXPECT_FALSE(RS::GetLibraryFolder(m, 129, &files));
}

TEST_F(ResourceModule, FolderNamingAMissingFileIsNotAFolder) {
    // The folder names FILE 32500, which the file lacks. The module still loads, but the folder
    // cannot be read.
    GSResModule m = Load("FLDR 128\n32500 \"part.gsm\"\nEND\n");
    ASSERT_NE(m, InvalidResModule);
    std::vector<RS::LibraryFile> files;
    EXPECT_FALSE(RS::GetLibraryFolder(m, 128, &files));
}

TEST_F(ResourceModule, AddOnIdsAndIcons) {
    // MDID takes hexadecimal and decimal numbers up to the UInt32 maximum. An ICON block's lines
    // are kept verbatim.
    GSResModule m = Load("MDID 32500 0x4C554D52 4294967295\nICON 9\n/* XPM */\n\"1 1 1 1\"\nEND\n");
    UInt32 developer = 0, local = 0;
    ASSERT_TRUE(RS::GetAddOnId(m, 32500, &developer, &local));
    EXPECT_EQ(developer, 0x4C554D52u);
    EXPECT_EQ(local, 4294967295u);
    EXPECT_FALSE(RS::GetAddOnId(m, 32501, &developer, &local));
    std::string image;
    ASSERT_TRUE(RS::GetIcon(m, 9, &image));
    EXPECT_EQ(image, "/* XPM */\n\"1 1 1 1\"\n");
    EXPECT_FALSE(RS::GetIcon(m, 10, &image));
}

TEST_F(ResourceModule, SeveralModulesAtOnceEachWithItsOwnTexts) {
    GSResModule a = Load("STRS 1\n1 \"A\"\nEND\n");
    GSResModule b = Load("STRS 1\n1 \"B\"\nEND\n");
    ASSERT_NE(a, InvalidResModule);
    ASSERT_NE(b, InvalidResModule);
    EXPECT_NE(a, b);
    // The first handle is at least 1.
    EXPECT_GE(a, 1);
    EXPECT_EQ(Text(a, 1, 1), u"A");
    EXPECT_EQ(Text(b, 1, 1), u"B");
}

TEST_F(ResourceModule, UnloadedIdIsNeverGivenAgain) {
    GSResModule first = Load("STRS 1\n1 \"first\"\nEND\n");
    // Unloaded here, before the destructor's pass over modules.
    RS::UnloadModule(first);
    GS::UniString text;
    EXPECT_FALSE(RS::GetString(first, 1, 1, &text));
    GSResModule second = Load("STRS 1\n1 \"second\"\nEND\n");
    // A later load gets a different handle, and the unloaded one keeps failing.
    EXPECT_NE(second, first);
    EXPECT_FALSE(RS::GetString(first, 1, 1, &text));
    RS::UnloadModule(InvalidResModule); // harmless
}

TEST_F(ResourceModule, MissingFileIsRefused) {
    std::string error;
    EXPECT_EQ(RS::LoadModule(dir / "absent.rsrc", &error), InvalidResModule);
    // The error text names the missing file.
    EXPECT_NE(error.find("absent.rsrc"), std::string::npos) << error;
    // The error pointer is optional.
    EXPECT_EQ(RS::LoadModule(dir / "absent.rsrc"), InvalidResModule);
}

// A malformed file: a name for the case, the file's text, and the 1-based line its error must
// name.
struct BrokenFile {
    const char* what;
    const char* text;
    int line;
};

std::ostream& operator<<(std::ostream& out, const BrokenFile& c) {
    return out << c.what;
}

class BrokenResourceFile : public ResourceModule, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenResourceFile, IsRefusedNamingTheLine) {
    std::string error;
    EXPECT_EQ(Load(GetParam().text, &error), InvalidResModule);
    std::string where = ".rsrc:" + std::to_string(GetParam().line) + ":";
    EXPECT_NE(error.find(where), std::string::npos) << error;
}

// A missing END is reported at the file's last line (2 for "no END"). A dialog without size is
// reported at its END line. 4294967297 and 0x100000000 both exceed UInt32.
INSTANTIATE_TEST_SUITE_P(
    ResourceModule, BrokenResourceFile,
    ::testing::Values(
        BrokenFile{"unknown type", "STRS 1\n1 \"a\"\nEND\nTEXT 5\nEND\n", 4},
        BrokenFile{"no END", "STRS 1\n1 \"a\"\n", 2}, BrokenFile{"file without END", "FILE 1\nabc\n", 2},
        BrokenFile{"id twice", "STRS 1\nEND\nSTRS 1\nEND\n", 3},
        BrokenFile{"index twice", "STRS 1\n1 \"a\"\n1 \"b\"\nEND\n", 3},
        BrokenFile{"index 0", "STRS 1\n0 \"a\"\nEND\n", 2}, BrokenFile{"id 0", "STRS 0\nEND\n", 1},
        BrokenFile{"negative id", "STRS -4\nEND\n", 1},
        BrokenFile{"id too large", "STRS 4294967297\nEND\n", 1},
        BrokenFile{"unknown escape", "STRS 1\n1 \"a\\qb\"\nEND\n", 2},
        BrokenFile{"unclosed quote", "STRS 1\n1 \"abc\nEND\n", 2},
        BrokenFile{"text glued to a word", "STRS 1\n1 \"a\"b\nEND\n", 2},
        BrokenFile{"unquoted text", "STRS 1\n1 abc\nEND\n", 2},
        BrokenFile{"invalid UTF-8", "STRS 1\n1 \"\xC3\x28\"\nEND\n", 2},
        BrokenFile{"unknown dialog item", "GSDG 1\nsize 1 1\nitem Slider 0 0 1 1 \"x\"\nEND\n", 3},
        BrokenFile{"icon item without icon id", "GSDG 1\nsize 1 1\nitem Icon 0 0 1 1 \"x\"\nEND\n", 3},
        BrokenFile{"dialog without size", "GSDG 1\ntitle \"t\"\nEND\n", 3},
        BrokenFile{"MDID missing an id", "MDID 1 2\n", 1},
        BrokenFile{"MDID id too large", "MDID 1 2 0x100000000\n", 1},
        BrokenFile{"folder entry without name", "FLDR 1\n5\nEND\n", 2},
        BrokenFile{"quoted type", "\"STRS\" 1\nEND\n", 1}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) {
        std::string name;
        // Every character other than a letter or digit becomes '_', e.g. "MDID id too large"
        // becomes "MDID_id_too_large". The cast to unsigned char keeps std::isalnum defined for
        // non-ASCII bytes.
        for (const char* p = info.param.what; *p; ++p)
            name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
        return name;
    });

} // namespace
