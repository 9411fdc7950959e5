#ifndef LUMRA_UPDATECHECKER_HPP
#define LUMRA_UPDATECHECKER_HPP

// The update check that every library load runs first: one GET to the maker's update service, whose JSON
// answer names the latest version and the page to download it from. A newer version is offered in an alert.

#include "gs/GSRoot.hpp"

#include <cstddef>
#include <string>

// The outcome of one query. Moving it hands over the location and leaves the source as new.
class UpdateResult {
public:
    UpdateResult() = default;
    UpdateResult(UpdateResult&& other) noexcept;
    UpdateResult& operator=(UpdateResult&& other) noexcept;
    UpdateResult(const UpdateResult&) = delete;
    UpdateResult& operator=(const UpdateResult&) = delete;
    ~UpdateResult() = default;

    bool updateAvailable = false;
    std::string updateLocation; // the page that "Update" opens
};

// The add-on's one update client.
class UpdateChecker {
public:
    // Stores where to ask and the version to compare with; a query before this asks nothing.
    void Setup(const std::string& url, Int32 major, Int32 minor, Int32 patch);

    // Asks the service and judges its answer. A transport failure writes one line to the standard error
    // stream; an answer that cannot be read ends like a transport failure, with no update offered. Never
    // throws.
    UpdateResult QueryLatestVersion();

    bool IsEnabled() const { return enabled; }
    const std::string& Url() const { return url; }

private:
    bool enabled = false;
    Int32 major = 0;
    Int32 minor = 0;
    Int32 patch = 0;
    std::string url;
    std::string responseBody;
};

// The transfer's write callback: appends `size` x `count` bytes to the std::string at `target`. It only
// stops the transfer (answers 0) when the bytes cannot be kept, since no exception may cross the C library.
std::size_t AppendResponseBody(char* data, std::size_t size, std::size_t count, void* target);

// Created on first use (safe when first calls race), destroyed when the add-on is unloaded.
UpdateChecker& GetUpdateChecker();

// The update service's address, from the build's update server name.
std::string UpdateUrl();

// Asks the update service and, when a newer version exists, offers to open its download page.
void CheckForUpdate();

// Opens a web page with the system's default handler. Only an "http://" or "https://" URL is opened: the
// target comes from the update server, which must not be able to start a local file or program.
void OpenWithShell(GS::UniString target);

// Whether OpenWithShell would open the target.
bool IsOpenableWebUrl(const GS::UniString& target);

// Whether the version the server named is newer than our own. Each server number counts by its integer
// part (truncated toward zero to 64 bits), whose low 32 bits are compared as an unsigned number.
bool IsNewerVersion(double serverMajor, double serverMinor, double serverPatch, Int32 ownMajor,
                    Int32 ownMinor, Int32 ownPatch);

#endif
