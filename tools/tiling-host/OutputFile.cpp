#include "OutputFile.hpp"

#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace runner {

namespace {

constexpr std::size_t kBlockBytes = 1 << 16;
// As many links in a row as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

// Where a chain of links ends that points to nothing: the last link's target, read from the folder of
// that link. Fails with errno set when the chain is too long or something else now stands at its end.
bool MissingTarget(std::string path, std::string* target) {
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return false;
            *target = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            errno = EEXIST;
            return false;
        }
        char link[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), link, sizeof link);
        if (n < 0)
            return false;
        if (n == 0 || static_cast<std::size_t>(n) == sizeof link) {
            errno = n == 0 ? ENOENT : ENAMETOOLONG;
            return false;
        }
        std::string next(link, static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        if (next[0] != '/' && slash != std::string::npos)
            next = path.substr(0, slash + 1) + next;
        path = next;
    }
    errno = ELOOP;
    return false;
}

// Opens for writing without truncating; `createdPath` names the file if this call made it.
int OpenForWriting(const std::string& path, std::string* createdPath) {
    constexpr int kFlags = O_WRONLY | O_CLOEXEC;
    int fd = open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
        *createdPath = path;
        return fd;
    }
    if (errno != EEXIST)
        return -1;
    fd = open(path.c_str(), kFlags);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    // A link to a file that does not exist yet: the file is made where the link points (the link itself
    // stays), exclusively, so that what is removed on a refusal is only ever what this run made.
    std::string target;
    if (!MissingTarget(path, &target))
        return -1;
    fd = open(target.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0)
        *createdPath = target;
    return fd;
}

} // namespace

OutputFile::~OutputFile() {
    if (fd < 0)
        return;
    if (started)
        Flush();
    close(fd);
    if (!started && !createdPath.empty())
        unlink(createdPath.c_str());
}

bool OutputFile::Open(const std::string& file, std::string* error) {
    path = file;
    fd = OpenForWriting(path, &createdPath);
    if (fd < 0) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool OutputFile::Identify(struct stat* st) const {
    return fd >= 0 && fstat(fd, st) == 0;
}

void OutputFile::Start() {
    if (fd < 0 || started)
        return;
    started = true;
    struct stat st {};
    // Devices and pipes have no content to drop.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0)
        Fail(errno);
    if (pending.size() >= kBlockBytes)
        Flush();
}

void OutputFile::Append(const char* text, std::size_t size) noexcept {
    if (fd < 0)
        return;
    try {
        pending.append(text, size);
    } catch (const std::exception&) {
        Fail(ENOMEM);
        return;
    }
    if (started && pending.size() >= kBlockBytes)
        Flush();
}

void OutputFile::Flush() {
    std::size_t done = 0;
    while (done < pending.size() && firstError == 0) {
        const ssize_t n = write(fd, pending.data() + done, pending.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Fail(n < 0 ? errno : EIO);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    pending.clear();
}

void OutputFile::Fail(int errorNumber) {
    if (firstError == 0)
        firstError = errorNumber;
}

bool OutputFile::Close(std::string* error) {
    if (fd < 0)
        return true;
    Start();
    Flush();
    if (close(fd) != 0)
        Fail(errno);
    fd = -1;
    if (firstError == 0)
        return true;
    *error = "cannot write " + path + ": " + std::strerror(firstError);
    return false;
}

} // namespace runner
