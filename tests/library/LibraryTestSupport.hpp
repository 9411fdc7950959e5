#ifndef TESTS_LIBRARYTESTSUPPORT_HPP
#define TESTS_LIBRARYTESTSUPPORT_HPP

// An add-on build installed into a scratch folder of its own, with or without the tiling library beside it,
// loaded into a fresh simulated host and started. The international build is the one linked into the test
// program; the others are loaded from their built files.

#include "TestHost.hpp"

#include "sim/project/Parameters.hpp"

#include <curl/curl.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>

namespace librarytest {

namespace fs = std::filesystem;

// What differs between the builds in loading the library.
struct LanguageBuild {
    const char* name;       // the build's file name without extension
    bool linked;            // the build linked into the test program
    double languageCode;    // written to iUi_Language
    const char* ownFlag;    // the flag written as 1
    const char* loadedText; // message 9
    const char* failedText; // message 18
};

inline void PrintTo(const LanguageBuild& build, std::ostream* out) {
    *out << build.name;
}

inline const LanguageBuild kInternational{"LumraTiling_Release_AC25_INT",
                                          true,
                                          2,
                                          "ui_Language_ENG",
                                          "Tiling library loaded successfully!",
                                          "Error while loading library!\nPlease check if the 'lumra_tiling' "
                                          "\nlibrary is located next to the Add-On."};
inline const LanguageBuild kGerman25{
    "LumraTiling_Release_AC25_GER",
    false,
    3,
    "ui_Language_GER",
    "Die Fliesenbibliothek wurde erfolgreich geladen!",
    "Fehler beim Laden der Bibliothek!\nBitte prüfen Sie, ob sich die Bibliothek 'lumra_tiling' \nneben dem "
    "Add-On befindet."};
inline const LanguageBuild kGerman24{
    "LumraTiling_Release_AC24_GER",
    false,
    3,
    "ui_Language_GER",
    "Die Fliesenbibliothek wurde erfolgreich geladen!",
    "Fehler beim Laden der Bibliothek!\nBitte prüfen Sie, ob sich die Bibliothek 'lumra_tiling' \nneben dem "
    "Add-On befindet."};
inline const LanguageBuild kHungarian{
    "LumraTiling_Release_AC24_HUN",
    false,
    4,
    "ui_Language_HUN",
    "A csempéző könyvtár betöltése sikeres volt!",
    "Hiba a könyvtár betöltése közben!\nKérem ellenőrizze, hogy a 'lumra_tiling' \nkönyvtár a kiegészítő "
    "mellett található-e."};

// What lies beside the add-on.
enum class LibraryFolder { Complete, WithoutWallTile, Missing };

constexpr Int32 kReloadEvent = 0x200000;
constexpr Int16 kLoadLibraryItem = 1;
constexpr const char* kGlobalGuid = "{2DCAFC99-093C-4B1E-9894-B68B8BC6DA02}";
constexpr const char* kLanguageNames[] = {"iUi_Language",    "ui_Language_HUN", "ui_Language_GER",
                                          "ui_Language_ENG", "ui_Language_OTH", "ui_Language_ROM",
                                          "ui_Language_POL"};

// Whether the build's update server lies in the reserved "invalid" domain (the default), whose names the
// update check never looks up.
inline bool UpdateServerIsInInvalidDomain() {
    std::string host = LUMRA_UPDATE_HOST;
    if (!host.empty() && host[0] != '[')
        host = host.substr(0, host.find(':')); // without a port
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!host.empty() && host.back() == '.')
        host.pop_back();
    const std::string domain = ".invalid";
    return host == "invalid" || (host.size() > domain.size() &&
                                 host.compare(host.size() - domain.size(), domain.size(), domain) == 0);
}

// The line the update check of a load writes, whatever server the build names: an "invalid" name cannot
// be resolved; any other server is asked through the tests' proxy on the loopback interface
// (testkit::KeepRequestsOnLoopback), where nothing listens.
inline std::string FailedUpdateCheckLine() {
    const CURLcode failure =
        UpdateServerIsInInvalidDomain() ? CURLE_COULDNT_RESOLVE_HOST : CURLE_COULDNT_CONNECT;
    return std::string("curl_easy_perform() failed: ") + curl_easy_strerror(failure);
}

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "lumra-library-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path; }

private:
    fs::path path;
};

class InstalledBuild {
public:
    InstalledBuild(const LanguageBuild& build, LibraryFolder folder) {
        fs::path built = testkit::AddOnDir();
        fs::path apx = dir.Path() / (std::string(build.name) + ".apx");
        fs::copy_file(built / (std::string(build.name) + ".rsrc"),
                      dir.Path() / (std::string(build.name) + ".rsrc"));
        InstallLibrary(built / "lumra_Tiling", folder);
        host = std::make_unique<sim::SimHost>();
        std::string error;
        bool loaded = false;
        if (build.linked) {
            loaded =
                host->LoadLinkedAddOn(&GetExportedFuncAddrs, &SetImportedFuncAddrs, apx.string(), &error);
        } else {
            fs::copy_file(built / apx.filename(), apx);
            loaded = host->LoadAddOn(apx.string(), &error);
        }
        if (!loaded)
            ADD_FAILURE() << error;
        host->Start();
    }
    ~InstalledBuild() { host.reset(); }

    sim::SimHost& Host() { return *host; }
    sim::Journal& Journal() { return host->GetJournal(); }
    std::string LibraryPath() const { return (dir.Path() / "lumra_Tiling").string(); }

    // The library global object's parameters as the host keeps them.
    sim::ParamList& GlobalParams() { return host->GetProject().libraryGlobals.at(0).params; }
    sim::LibraryGlobal& Global() { return host->GetProject().libraryGlobals.at(0); }

private:
    void InstallLibrary(const fs::path& source, LibraryFolder folder) {
        if (folder == LibraryFolder::Missing)
            return;
        fs::create_directory(dir.Path() / "lumra_Tiling");
        for (const auto& file : fs::directory_iterator(source)) {
            if (folder == LibraryFolder::WithoutWallTile && file.path().filename() == "lumra_wall_tile.gsm")
                continue;
            fs::copy_file(file.path(), dir.Path() / "lumra_Tiling" / file.path().filename());
        }
    }

    ScratchFolder dir; // outlives the host, which unloads the add-on from it
    std::unique_ptr<sim::SimHost> host;
};

} // namespace librarytest

#endif
