// The resource files written beside the four add-on builds: names, menu and message texts exactly as
// each language has them, the About box with the build's version, the icon, the add-on identifiers and
// the built-in library with its global object.

#include "ShellTestSupport.hpp"

#include "rs/RS.hpp"
#include "sim/project/LibraryPart.hpp"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace {

using shelltest::ReadFile;
using shelltest::ResourcePath;
using shelltest::SourcePath;

// Loads each of the four built resource files and checks them against the tables below: the fixed
// name strings, the six menu items, the per-language message strings, the About dialog, the add-on
// identifiers and the built-in library part. Each BuildTexts row in kBuilds pairs a build with its
// version, its menu, its fixed messages and the items that must differ from English. Every test
// runs once per row: SetUp loads that build's module and TearDown unloads it. Controlled appends
// this control suffix to some menu items, which store it as part of their text.
constexpr const char* kMenuControls = "^ES^EE^EI^E3^ED^EW^EL^R";

// One row per build. The menu holds items in order, so menu[0] is item 1.
struct BuildTexts {
    const char* build;
    const char* version;
    std::vector<std::string> menu;         // STRS 32700 items 1 to 6, as stored
    std::map<Int32, std::string> messages; // STRS 32600 items whose text is fixed for the language
    std::vector<Int32> ownTranslations;    // items that must differ from the English text
};

// Lets GoogleTest print a failing parameter as its build name.
std::ostream& operator<<(std::ostream& out, const BuildTexts& b) {
    return out << b.build;
}

// Also serves as the reference for OwnTranslationsDifferFromEnglish through kEnglish.at, which
// throws for any item not listed here. Every entry of kTranslated is therefore a key of this map.
const std::map<Int32, std::string> kEnglish = {
    {5, "lumra_tiling_3_1_userguide_ENG.pdf"},
    {9, "Tiling library loaded successfully!"},
    {10, "No Archicad element selected!"},
    {13, "This Archicad add-on does not \nsupport the selected element type."},
    {14, "LUMRA Tiling library not found. \nPlease make sure the library is loaded!"},
    {16, "The selected object is \nnot a wall or slab tile."},
    {17, "Error! \nThis Archicad add-on does not \nsupport the selected element type."},
    {18, "Error while loading library!\nPlease check if the 'lumra_tiling' \nlibrary is located next to the "
         "Add-On."},
    {19, "Lumra Tiling software does not support slanted walls."},
    {20, "Lumra Tiling software does not support curved walls."},
    {24, "Warning!"},
    {25,
     "The Tiling add-on you are using is not up to date. Click the \"Update\" button to download the latest "
     "update and install it."},
    {26, "Update"},
    {27, "Cancel"},
};

// Lists only items whose German text is fixed. The items in kTranslated are only required to
// differ from English, and item 5 keeps the English guide's file name.
const std::map<Int32, std::string> kGerman = {
    {5, "lumra_tiling_3_1_userguide_ENG.pdf"},
    {10, "Keine Archicad-Objekte ausgewählt!"},
    {13, "Dieses Archicad-Add-On unterstützt \nden ausgewählten Elementtyp nicht!"},
    {14, "Kein geladenes LUMRA-Kachelverzeichnis \ngefunden. Bitte laden Sie die Bibliothek!"},
    {16, "Das ausgewählte Objekt ist \nkeine Wand- oder Plattenkachel."},
    {17, "Fehler! Nicht unterstütztes Archicad-Element."},
    {19, "Diese Fliesensoftware unterstützt keine schrägen Wände."},
    {20, "Diese Fliesensoftware unterstützt keine gekrümmten Wände."},
};

// Item 5 names a different guide file from the other builds.
const std::map<Int32, std::string> kHungarian = {
    {5, "lumra_tiling_3_1_userguide_HUN.pdf"},
    {10, "Nincs Archicad elem kiválasztva!"},
    {13, "Ez az Archicad kiegészítő \nnem támogatja a kiválasztott elem típust."},
    {14, "Nem található betöltött LUMRA csempéző könyvtár. Kérem töltse be a könyvtárat!"},
    {16, "A kiválasztott objektum nem \nfal vagy födém csempe."},
    {17, "Hiba! \nNem támogatott Archicad elem."},
    {19, "Ez a csempéző szoftver nem támogatja \na döntött falak burkolását."},
    {20, "Ez a csempéző szoftver nem támogatja \naz íves falak burkolását."},
};

// Produces the stored form of a menu item that carries the control suffix.
std::string Controlled(const std::string& text) {
    return text + kMenuControls;
}

// No English item carries the control suffix.
const std::vector<std::string> kEnglishMenu = {"LUMRA Solutions", "Tiling",   "Load library",
                                               "User's manual",   "About...", "Tile selected items"};
const std::vector<std::string> kGermanMenu = {"LUMRA Solutions",
                                              "Fliesen",
                                              Controlled("Bibliothek laden"),
                                              Controlled("Handbuch"),
                                              Controlled("About..."),
                                              "Kacheln Sie ausgewählte Elemente"};
const std::vector<std::string> kHungarianMenu = {"LUMRA Solutions",
                                                 "Csempéző",
                                                 Controlled("Töltsd be a könyvtárat"),
                                                 Controlled("Felhasználói kézikönyv"),
                                                 Controlled("Névjegy..."),
                                                 "Kijelölt elemek csempézése"};

// Items the German and Hungarian builds must translate, without their exact text being fixed.
const std::vector<Int32> kTranslated = {9, 18, 24, 25, 26, 27};

// The builds' versions are not all the same, and the About box's version line is built from this
// column.
const BuildTexts kBuilds[] = {
    {"LumraTiling_Release_AC25_INT", "3.1.1004", kEnglishMenu, kEnglish, {}},
    {"LumraTiling_Release_AC25_GER", "3.1.1004", kGermanMenu, kGerman, kTranslated},
    {"LumraTiling_Release_AC24_GER", "3.1.1003", kGermanMenu, kGerman, kTranslated},
    {"LumraTiling_Release_AC24_HUN", "3.1.1004", kHungarianMenu, kHungarian, kTranslated},
};

// Holds the same keys as kEnglish; every build must have a non-empty text for each.
const Int32 kMessageItems[] = {5, 9, 10, 13, 14, 16, 17, 18, 19, 20, 24, 25, 26, 27};

class ResourceFiles : public ::testing::TestWithParam<BuildTexts> {
protected:
    // A failed assert here skips the test body. TearDown still runs with module set to
    // InvalidResModule.
    void SetUp() override {
        std::string error;
        module = RS::LoadModule(ResourcePath(GetParam().build), &error);
        ASSERT_NE(module, InvalidResModule) << error;
    }
    void TearDown() override { RS::UnloadModule(module); }

    // A missing item counts as a failure and yields an empty string.
    std::string Text(Int32 resID, Int32 index) const {
        GS::UniString text;
        EXPECT_TRUE(RSGetIndString_ParamAdapter(&text, resID, index, module)) << resID << "/" << index;
        return text.ToUtf8();
    }

    GSResModule module = InvalidResModule;
};

TEST_P(ResourceFiles, NamesAreTheSameInEveryLanguage) {
    EXPECT_EQ(Text(32000, 1), "Tiling");
    EXPECT_EQ(Text(32000, 2), "LumraTiling");
}

TEST_P(ResourceFiles, MenuInTheBuildsLanguage) {
    // The count is the highest index, so 6 also rules out any item beyond 6.
    ASSERT_EQ(RS::GetStringCount(module, 32700), 6);
    for (Int32 i = 1; i <= 6; ++i)
        EXPECT_EQ(Text(32700, i), GetParam().menu[i - 1]) << "item " << i;
}

TEST_P(ResourceFiles, EveryMessageIsThere) {
    for (Int32 item : kMessageItems)
        EXPECT_FALSE(Text(32600, item).empty()) << "item " << item;
}

TEST_P(ResourceFiles, MessagesAsTheLanguageHasThem) {
    for (const auto& [item, text] : GetParam().messages)
        EXPECT_EQ(Text(32600, item), text) << "item " << item;
}

TEST_P(ResourceFiles, OwnTranslationsDifferFromEnglish) {
    for (Int32 item : GetParam().ownTranslations)
        EXPECT_NE(Text(32600, item), kEnglish.at(item)) << "item " << item;
}

TEST_P(ResourceFiles, AboutBoxShowsTheBuildsVersionAndTheIcon) {
    RS::Dialog dialog;
    ASSERT_TRUE(RS::GetDialog(module, 32501, &dialog));
    EXPECT_FALSE(dialog.title.IsEmpty());
    // Matched exactly, including the two inner spaces and the trailing blank.
    std::string versionLine = std::string("Version: ") + GetParam().version + "  Date: 15/06/2022 ";
    int versionLines = 0, buttons = 0;
    const RS::DialogItem* icon = nullptr;
    for (const RS::DialogItem& item : dialog.items) {
        // Each comparison adds 1 when it holds, so these count matching items.
        versionLines += item.kind == "StaticText" && item.text == GS::UniString(versionLine);
        buttons += item.kind == "Button";
        if (item.kind == "Icon")
            icon = &item;
        // Every item must lie within the dialog's width and height.
        EXPECT_LE(item.x + item.width, dialog.width) << item.text.ToUtf8();
        EXPECT_LE(item.y + item.height, dialog.height) << item.text.ToUtf8();
    }
    EXPECT_EQ(versionLines, 1);
    EXPECT_EQ(buttons, 1);
    ASSERT_NE(icon, nullptr);
    std::string image;
    // The icon item's text holds the icon's resource ID in decimal. std::stoi throws if it is not
    // a number.
    ASSERT_TRUE(RS::GetIcon(module, std::stoi(icon->text.ToUtf8()), &image));
    // Compared byte for byte with the XPM file in the source tree.
    EXPECT_EQ(image, ReadFile(SourcePath("resources/icons/lumra_tiling.xpm")));
}

TEST_P(ResourceFiles, AddOnIdentifiers) {
    UInt32 developer = 0, local = 0;
    ASSERT_TRUE(RS::GetAddOnId(module, 32500, &developer, &local));
    EXPECT_EQ(developer, 0x4C554D52u);
    EXPECT_EQ(local, 0x54494C45u);
}

TEST_P(ResourceFiles, BuiltInLibraryHoldsTheGlobalObject) {
    std::vector<RS::LibraryFile> files;
    // Folder 128 must list exactly one file, stored as FILE resource 32500.
    ASSERT_TRUE(RS::GetLibraryFolder(module, 128, &files));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].fileResID, 32500);
    EXPECT_EQ(files[0].name, "tiling_libglobal.gsm");
    EXPECT_EQ(files[0].contents, ReadFile(SourcePath("resources/library/tiling_libglobal.gsm")));

    sim::LibraryPart part;
    std::string error;
    ASSERT_TRUE(sim::ParseLibraryPart(files[0].contents, &part, &error)) << error;
    EXPECT_EQ(part.uniqueId, "{2DCAFC99-093C-4B1E-9894-B68B8BC6DA02}");
    EXPECT_EQ(part.name, "tiling_libglobal");
    EXPECT_EQ(part.kind, "libglobal");
    // Parameters are compared by position, so their order in the part matters as well as their
    // names and types.
    const std::pair<const char*, API_AddParID> expected[] = {
        {"iUi_Language", APIParT_Integer},    {"ui_Language_HUN", APIParT_Boolean},
        {"ui_Language_GER", APIParT_Boolean}, {"ui_Language_ENG", APIParT_Boolean},
        {"ui_Language_OTH", APIParT_Boolean}, {"ui_Language_ROM", APIParT_Boolean},
        {"ui_Language_POL", APIParT_Boolean}};
    ASSERT_EQ(part.params.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(part.params[i].name, expected[i].first);
        EXPECT_EQ(part.params[i].type, expected[i].second) << expected[i].first;
        EXPECT_FALSE(part.params[i].isArray) << expected[i].first;
        // The real field must be 2 for the first parameter and 0 for all the others.
        EXPECT_EQ(part.params[i].real, i == 0 ? 2.0 : 0.0) << expected[i].first;
    }
}

// Each test's name is taken from the build string, which uses only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Builds, ResourceFiles, ::testing::ValuesIn(kBuilds),
                         [](const ::testing::TestParamInfo<BuildTexts>& info) { return info.param.build; });

} // namespace
