// The update check: one GET to the maker's update service with a one-second limit, the JSON answer read
// with picojson, and the alert that offers the download page.

#include "UpdateChecker.hpp"

#include "BuildConfig.hpp"
#include "IntegerConversion.hpp"
#include "LumraTiling.hpp"
#include "UpdateUrlForTesting.hpp"

#include "dg/DG.hpp"
#include "rs/RS.hpp"
#include "shell/Shell.hpp"

#include "picojson.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>

#ifndef LUMRA_UPDATE_HOST
#error "LUMRA_UPDATE_HOST names the update server; the build passes it"
#endif

namespace {

constexpr const char* kUpdatePathAndQuery = "lumra_update/lumra_update.php?id=tiling";
constexpr long kTransferTimeoutSeconds = 1;

// The alert that offers the update: its texts in the messages resource, and the button that accepts.
constexpr Int32 kUpdateTitleItem = 24;
constexpr Int32 kUpdateTextItem = 25;
constexpr Int32 kUpdateButtonItem = 26;
constexpr Int32 kCancelButtonItem = 27;
constexpr Int32 kUpdateAlertType = -2;
constexpr short kUpdateButton = 1;

// The JSON reader limits the nesting of arrays but not of objects, and recurses once per level: an answer
// nested deeper than this is refused before it is read, so that no answer can exhaust the host's stack.
constexpr int kMaxAnswerNesting = 64;

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCleanup>;

struct CurlUrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct CurlFree {
    void operator()(char* text) const { curl_free(text); }
};

std::string Lowercase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// One part of a URL as curl reads it, in lowercase; empty when the URL cannot be read.
std::string UrlPart(const std::string& url, CURLUPart part) {
    std::unique_ptr<CURLU, CurlUrlCleanup> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::string();
    char* raw = nullptr;
    if (curl_url_get(parsed.get(), part, &raw, 0) != CURLUE_OK)
        return std::string();
    std::unique_ptr<char, CurlFree> text(raw);
    return Lowercase(text.get());
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Names under the reserved "invalid" domain never resolve, so they are not handed to the system's resolver,
// which would send the query off this machine; the outcome is the same: the name cannot be resolved.
bool NamesInvalidDomain(const std::string& url) {
    std::string host = UrlPart(url, CURLUPART_HOST);
    if (EndsWith(host, "."))
        host.pop_back();
    return host == "invalid" || EndsWith(host, ".invalid");
}

std::string& TestUrl() {
    static std::string url;
    return url;
}

void SetTransferOptions(CURL* curl, const std::string& url, std::string* responseBody) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendResponseBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<void*>(responseBody));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
}

CURLcode Perform(CURL* curl, const std::string& url) {
    if (NamesInvalidDomain(url))
        return CURLE_COULDNT_RESOLVE_HOST;
    return curl_easy_perform(curl);
}

// Whether the first JSON value of the body nests no deeper than the limit (text after it is not read).
bool NestingWithinLimit(const std::string& body) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : body) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxAnswerNesting)
                return false;
        } else if ((c == '}' || c == ']') && --depth <= 0) {
            return true;
        }
    }
    return true;
}

// What the answer says, once every member has passed its type test.
struct ServerAnswer {
    double major = 0.0;
    double minor = 0.0;
    double patch = 0.0;
    std::string updateLocation;
};

bool ReadVersion(const picojson::value& version, ServerAnswer* answer) {
    if (!version.is<picojson::object>())
        return false;
    const picojson::value& major = version.get("major");
    const picojson::value& minor = version.get("minor");
    const picojson::value& patch = version.get("patch");
    if (!major.is<double>() || !minor.is<double>() || !patch.is<double>())
        return false;
    answer->major = major.get<double>();
    answer->minor = minor.get<double>();
    answer->patch = patch.get<double>();
    return true;
}

// Reads the first JSON value of the body; a body that is not JSON, or whose members fail their type tests,
// gives no answer.
bool ReadAnswer(const std::string& body, ServerAnswer* answer) {
    if (!NestingWithinLimit(body))
        return false;
    picojson::value root;
    std::string error;
    picojson::parse(root, body.begin(), body.end(), &error);
    if (!error.empty() || !root.is<picojson::object>())
        return false;
    if (!ReadVersion(root.get("version"), answer))
        return false;
    const picojson::value& location = root.get("update_location");
    if (!location.is<std::string>())
        return false;
    answer->updateLocation = location.get<std::string>();
    return root.get("changelog").is<picojson::array>();
}

// The low 32 bits of the number's integer part. A number outside the 64-bit range has no integer part
// there; it reads as the processor's conversion gives it (0x8000000000000000), whose low bits are 0.
UInt32 LowBitsOfWholePart(double number) {
    constexpr Int64 kIndefinite = std::numeric_limits<Int64>::lowest(); // 0x8000000000000000
    const Int64 whole =
        lumra::WholePartFits<Int64>(number) ? lumra::TruncateToInteger<Int64>(number) : kIndefinite;
    return static_cast<UInt32>(static_cast<UInt64>(whole));
}

void OfferUpdate(const UpdateResult& result) {
    GSResModule module = HostResourceModule();
    GS::UniString title, text, updateButton, cancelButton;
    RSGetIndString_ParamAdapter(&title, kMessagesStrResID, kUpdateTitleItem, module);
    RSGetIndString_ParamAdapter(&text, kMessagesStrResID, kUpdateTextItem, module);
    RSGetIndString_ParamAdapter(&updateButton, kMessagesStrResID, kUpdateButtonItem, module);
    RSGetIndString_ParamAdapter(&cancelButton, kMessagesStrResID, kCancelButtonItem, module);
    short answer =
        DGAlert(kUpdateAlertType, title, text, GS::UniString(), updateButton, cancelButton, GS::UniString());
    // The conversion ends at a NUL, which would leave a shorter address than the server named; a NUL is a
    // control character, which OpenWithShell refuses, so the location is refused whole.
    if (answer == kUpdateButton && result.updateLocation.find('\0') == std::string::npos)
        OpenWithShell(GS::UniString(result.updateLocation.c_str(), GS::CC_Default));
}

bool StartsWithIgnoringCase(const std::u16string& text, const std::u16string& start) {
    if (text.size() < start.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != start[i])
            return false;
    }
    return true;
}

// Spaces, quotes and control characters (C0, DEL and C1) never stand unescaped in a URL; refusing them keeps
// the target from reaching the handler's command line as more than one argument.
bool HasUnsafeCharacter(const std::u16string& text) {
    for (char16_t c : text)
        if (c <= u' ' || c == u'"' || (c >= 0x7F && c <= 0x9F))
            return true;
    return false;
}

} // namespace

UpdateResult::UpdateResult(UpdateResult&& other) noexcept
    : updateAvailable(other.updateAvailable), updateLocation(std::move(other.updateLocation)) {
    other.updateAvailable = false;
    other.updateLocation.clear();
}

UpdateResult& UpdateResult::operator=(UpdateResult&& other) noexcept {
    if (this != &other) {
        updateAvailable = other.updateAvailable;
        updateLocation = std::move(other.updateLocation);
        other.updateAvailable = false;
        other.updateLocation.clear();
    }
    return *this;
}

void UpdateChecker::Setup(const std::string& newUrl, Int32 newMajor, Int32 newMinor, Int32 newPatch) {
    url = newUrl;
    major = newMajor;
    minor = newMinor;
    patch = newPatch;
    enabled = true;
}

UpdateResult UpdateChecker::QueryLatestVersion() {
    UpdateResult result;
    if (!enabled)
        return result;
    try {
        CurlHandle curl(curl_easy_init());
        if (!curl)
            return result;
        responseBody.clear();
        SetTransferOptions(curl.get(), url, &responseBody);
        CURLcode code = Perform(curl.get(), url);
        if (code != CURLE_OK) {
            std::fprintf(stderr, "curl_easy_perform() failed: %s\n", curl_easy_strerror(code));
            return result;
        }
        ServerAnswer answer;
        if (!ReadAnswer(responseBody, &answer))
            return result;
        result.updateLocation = answer.updateLocation;
        result.updateAvailable =
            IsNewerVersion(answer.major, answer.minor, answer.patch, major, minor, patch);
        return result;
    } catch (...) {
        // An answer that cannot be kept or read offers nothing, as a failed transfer does.
        return UpdateResult();
    }
}

std::size_t AppendResponseBody(char* data, std::size_t size, std::size_t count, void* target) {
    if (target == nullptr || (count != 0 && size > SIZE_MAX / count))
        return 0;
    std::size_t bytes = size * count;
    try {
        static_cast<std::string*>(target)->append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

UpdateChecker& GetUpdateChecker() {
    static UpdateChecker checker;
    return checker;
}

std::string UpdateUrl() {
    return std::string("https://") + LUMRA_UPDATE_HOST + "/" + kUpdatePathAndQuery;
}

bool SetUpdateUrlForTesting(const std::string& url) {
    if (url.empty()) {
        TestUrl().clear();
        return true;
    }
    std::string scheme = UrlPart(url, CURLUPART_SCHEME);
    if ((scheme != "http" && scheme != "https") || UrlPart(url, CURLUPART_HOST) != "127.0.0.1")
        return false;
    TestUrl() = url;
    return true;
}

void CheckForUpdate() {
    // The library load goes on whatever happens here.
    try {
        const lumra::BuildConfig& config = lumra::GetBuildConfig();
        UpdateChecker& checker = GetUpdateChecker();
        checker.Setup(TestUrl().empty() ? UpdateUrl() : TestUrl(), config.versionMajor, config.versionMinor,
                      config.versionPatch);
        UpdateResult result = checker.QueryLatestVersion();
        if (result.updateAvailable)
            OfferUpdate(result);
    } catch (const std::exception& e) {
        DBPrintf("Update check failed: %s\n", e.what());
    } catch (...) {
        DBPrint("Update check failed\n");
    }
}

bool IsOpenableWebUrl(const GS::UniString& target) {
    const std::u16string& text = target.Utf16();
    if (HasUnsafeCharacter(text))
        return false;
    for (const std::u16string scheme : {u"http://", u"https://"})
        if (StartsWithIgnoringCase(text, scheme) && text.size() > scheme.size())
            return true;
    return false;
}

void OpenWithShell(GS::UniString target) {
    if (!IsOpenableWebUrl(target))
        return;
    ShellExecuteW(static_cast<HWND>(HostMainWindow()), u"open", target.ToUStr(), nullptr, nullptr,
                  SW_SHOWDEFAULT);
}

bool IsNewerVersion(double serverMajor, double serverMinor, double serverPatch, Int32 ownMajor,
                    Int32 ownMinor, Int32 ownPatch) {
    const UInt32 server[] = {LowBitsOfWholePart(serverMajor), LowBitsOfWholePart(serverMinor),
                             LowBitsOfWholePart(serverPatch)};
    const UInt32 own[] = {static_cast<UInt32>(ownMajor), static_cast<UInt32>(ownMinor),
                          static_cast<UInt32>(ownPatch)};
    for (int i = 0; i < 3; ++i)
        if (server[i] != own[i])
            return server[i] > own[i];
    return false;
}
