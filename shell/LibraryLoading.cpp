// Loading the tiling library that lies beside the add-on, on the menu command and silently on the host's
// project event, and the interface language that the library's global object hands to the tile parts.

#include "LibraryLoading.hpp"

#include "BuildConfig.hpp"
#include "LumraTiling.hpp"
#include "UpdateChecker.hpp"
#include "operation.hpp"

#include "io/Location.hpp"

#include <cstring>
#include <exception>
#include <optional>
#include <string_view>

namespace {

constexpr const char* kTilingLibraryFolder = "lumra_Tiling";
constexpr Int32 kLibraryLoadedItem = 9;
constexpr Int32 kLibraryLoadFailedItem = 18;
constexpr std::size_t kMessageBufferSize = 256;

// The add-on file's folder, then the tiling library folder in it.
bool AddTilingLibraryFolder() {
    IO::Location folder;
    HostOwnLocation(&folder);
    folder.DeleteLastLocalName();
    IO::Name libName(kTilingLibraryFolder);
    folder.AppendToLocal(libName);
    return HostEnvironmentCall(APIEnv_AddLibrary, &folder, nullptr, nullptr) == NoError;
}

bool FindWallTilePart() {
    API_LibPart wallLibPart{};
    static_assert(sizeof wallTileLibPartId <= sizeof wallLibPart.ownUnID, "the identifier fits the record");
    std::memcpy(wallLibPart.ownUnID, wallTileLibPartId, sizeof wallTileLibPartId);
    GSErrCode err = HostSearchLibPart(&wallLibPart, false, false);
    delete wallLibPart.location;
    return err == NoError;
}

void ReportMessage(Int32 item) {
    GS::UniChar buffer[kMessageBufferSize] = {};
    HostGetResourceString(buffer, kMessagesStrResID, item, HostResourceModule());
    HostReport(GS::UniString(buffer), true);
}

// ---- the language parameters

struct LanguageValues {
    double code;         // iUi_Language
    const char* ownFlag; // the flag of the build's language
};

LanguageValues BuildLanguageValues() {
    switch (lumra::GetBuildConfig().language) {
    case lumra::Language::Hungarian:
        return {4.0, "ui_Language_HUN"};
    case lumra::Language::German:
        return {3.0, "ui_Language_GER"};
    default:
        return {2.0, "ui_Language_ENG"};
    }
}

// The value this build writes into the parameter of that name; none for the names it does not write.
std::optional<double> LanguageValueFor(std::string_view name, const LanguageValues& language) {
    if (name == "iUi_Language")
        return language.code;
    for (const char* flag : {"ui_Language_HUN", "ui_Language_GER", "ui_Language_ENG"})
        if (name == flag)
            return name == language.ownFlag ? 1.0 : 0.0;
    for (const char* flag : {"ui_Language_OTH", "ui_Language_ROM", "ui_Language_POL"})
        if (name == flag)
            return 0.0;
    return std::nullopt;
}

// A name need not be terminated within its field; it is read up to the field's end at most.
std::string_view ParamName(const API_AddParType& param) {
    return std::string_view(param.name, strnlen(param.name, sizeof param.name));
}

// Only a single number may take a number: an array's or a text's value field holds something else.
bool HoldsSingleNumber(const API_AddParType& param) {
    return param.typeMod == API_ParSimple && param.typeID != APIParT_CString;
}

void WriteLanguageParams(API_AddParType** params) {
    if (params == nullptr)
        return;
    const LanguageValues language = BuildLanguageValues();
    const Int32 count = BMGetHandleSize(params) / static_cast<Int32>(sizeof(API_AddParType));
    for (Int32 i = 0; i < count; ++i) {
        API_AddParType& param = (*params)[i];
        std::optional<double> value = LanguageValueFor(ParamName(param), language);
        if (value && HoldsSingleNumber(param))
            param.value.real = *value;
    }
}

// The options entry of the library global object, or null.
API_LibraryGlobalEntry* FindLibraryGlobal(const API_ModelViewOptions& viewOptions, const GS::Guid& mvoGuid) {
    API_LibraryGlobalEntry** entries = viewOptions.libraryGlobals;
    if (entries == nullptr)
        return nullptr;
    const Int32 count = BMGetHandleSize(entries) / static_cast<Int32>(sizeof(API_LibraryGlobalEntry));
    for (Int32 i = 0; i < count; ++i)
        if ((*entries)[i].guid == mvoGuid)
            return &(*entries)[i];
    return nullptr;
}

void RunLibraryGlobalScript(const GS::Guid& mvoGuid) {
    API_Elem_Head elementHead{};
    elementHead.guid = GSGuid2APIGuid(mvoGuid);
    HostGetElementHeader(&elementHead, 0);
    HostUtilityCall(APIUtil_RunParamScript, &elementHead, nullptr, nullptr, nullptr);
}

} // namespace

void LoadTilingLibrary(bool silent) {
    CheckForUpdate();
    if (!AddTilingLibraryFolder() || !FindWallTilePart()) {
        if (!silent)
            ReportMessage(kLibraryLoadFailedItem);
        return;
    }
    if (!silent)
        ReportMessage(kLibraryLoadedItem);
    SetLibraryGlobalParams(silent);
}

GSErrCode HandleProjectEvent(Int32 code, Int32 /*param*/) {
    if (code != kReloadLibraryEvent)
        return NoError;
    // The host calls through a C interface that no exception may cross.
    try {
        LoadTilingLibrary(true);
    } catch (const std::exception& e) {
        DBPrintf("Library reload failed: %s\n", e.what());
    } catch (...) {
        DBPrint("Library reload failed\n");
    }
    return NoError;
}

void SetLibraryGlobalParams(bool writeLanguage) {
    const GS::Guid mvoGuid(kLibraryGlobalGuid);
    API_ModelViewOptions viewOptions{};
    HostEnvironmentCall(APIEnv_GetViewOptions, &viewOptions, nullptr, nullptr);
    API_LibraryGlobalEntry* entry = FindLibraryGlobal(viewOptions, mvoGuid);
    if (entry == nullptr)
        return;
    if (writeLanguage)
        WriteLanguageParams(entry->params);
    HostEnvironmentCall(APIEnv_ChangeViewOptions, &viewOptions, nullptr, nullptr);
    HostDisposeAddParHandle(&entry->params);
    if (writeLanguage)
        RunLibraryGlobalScript(mvoGuid);
}
