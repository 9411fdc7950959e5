#include "ShellUtilities.hpp"

#include "api/HostFunctions.hpp"
#include "rs/RS.hpp"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The longest path the host's 8-bit path calls take.
constexpr std::size_t kMaxPathLength = 260;

bool WaitForSuccess(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

void GetResourceCString(char* buffer, Int32 resID, Int32 index) {
    if (buffer == nullptr)
        return;
    if (HostGetResourceString(buffer, resID, index, HostResourceModule()) != NoError)
        buffer[0] = '\0';
}

void GetResourceUniString(GS::UniString* text, Int32 resID, Int32 index) {
    if (text == nullptr)
        return;
    if (!RSGetIndString_ParamAdapter(text, resID, index, HostResourceModule()))
        text->Clear();
}

std::string GetHostExecutablePath() {
    char buffer[kMaxPathLength + 1];
    // readlink cuts a longer path silently, so a full buffer means the path did not fit.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) > kMaxPathLength)
        return std::string();
    return std::string(buffer, static_cast<std::size_t>(length));
}

void EraseFirstOccurrence(std::string& text, const std::string& part) {
    std::size_t at = text.find(part);
    if (at != std::string::npos)
        text.erase(at, part.size());
}

bool OpenWithSystemCommand(const std::string& path) {
    // No command processor sees the path, so its characters cannot run commands. A path that starts
    // with '-' would read as an option of "open"; "./" in front names the same file.
    std::string argument = (!path.empty() && path[0] == '-') ? "./" + path : path;
    std::string program = "open";
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    return WaitForSuccess(pid);
}
