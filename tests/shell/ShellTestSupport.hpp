#ifndef LUMRA_TESTS_SHELLTESTSUPPORT_HPP
#define LUMRA_TESTS_SHELLTESTSUPPORT_HPP

// Helpers of the shell's tests: scratch folders and the files of the build.

#include "api/HostTable.hpp"
#include "gs/UniString.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace shelltest {

// A fresh folder that disappears with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumra-shell-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::string operator/(const std::string& name) const { return (path / name).string(); }

private:
    std::filesystem::path path;
};

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string AddOnDir() {
    return std::string(LUMRA_BUILD_DIR) + "/addons";
}
inline std::string AddOnPath(const std::string& build) {
    return AddOnDir() + "/" + build + ".apx";
}
inline std::string ResourcePath(const std::string& build) {
    return AddOnDir() + "/" + build + ".rsrc";
}
inline std::string SourcePath(const std::string& relative) {
    return std::string(LUMRA_SOURCE_DIR) + "/" + relative;
}

// The build that is linked into the test programs.
constexpr const char* kLinkedBuild = "LumraTiling_Release_AC25_INT";

// The path as the host's 8-bit shell call receives it: every character narrowed on its own (itself when it
// fits into 8 bits, '?' otherwise), read back as Latin-1.
inline std::string Narrowed(const std::string& utf8) {
    std::string latin1;
    for (char16_t c : GS::Utf8ToUtf16(utf8))
        latin1.push_back(c < 0x100 ? static_cast<char>(c) : '?');
    return GS::UniString(latin1.c_str(), GS::CC_Latin1).ToUtf8();
}

} // namespace shelltest

// The linked add-on's two exports.
extern "C" GSErrCode GetExportedFuncAddrs(API_ExportedFuncs* entry);
extern "C" GSErrCode SetImportedFuncAddrs(const HostFunctionTable* table);

#endif
