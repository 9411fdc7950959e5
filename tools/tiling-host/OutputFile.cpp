#include "OutputFile.hpp"

#include "Interruption.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace runner {

namespace {

constexpr std::size_t kBlockBytes = 1 << 16;
// As many links in a row as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;
// Room left in a file name for the new file's marks: a leading dot and ".XXXXXX".
constexpr std::size_t kMaxBaseBytes = NAME_MAX - 8;

// Where a chain of links ends: the first path in it that is not a link (it may not exist), each link's
// target read from the folder of that link. Fails with errno set when the chain is too long.
bool EndOfLinks(std::string path, std::string* end) {
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return false;
            *end = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            *end = path;
            return true;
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

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What a new file gets when nothing says otherwise: everything the process's mask allows.
mode_t DefaultMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

OutputFile::~OutputFile() {
    if (fd < 0)
        return;
    if (started && !replacing)
        Flush();
    close(fd);
    // A replaced file's new text is only ever complete through Close; a streamed file made for a run that
    // never started holds nothing of it.
    if (!createdPath.empty() && (replacing || !started))
        unlink(createdPath.c_str());
    Forget();
}

bool OutputFile::Open(const std::string& file, Kind kind, std::string* error) {
    path = file;
    return kind == Kind::Replaced ? OpenReplaced(error) : OpenStreamed(error);
}

bool OutputFile::Refuse(int errorNumber, std::string* error) const {
    return Refuse(std::strerror(errorNumber), error);
}

bool OutputFile::Refuse(const std::string& why, std::string* error) const {
    *error = "cannot write " + path + ": " + why;
    return false;
}

// Opens for writing without truncating; a file this call makes is listed to be removed by a signal
// until the run starts.
bool OutputFile::OpenStreamed(std::string* error) {
    constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
    if (!OpenNew(path, kFlags)) {
        if (errno != EEXIST)
            return Refuse(errno, error);
        fd = open(path.c_str(), kFlags);
        if (fd < 0 && errno != ENOENT)
            return Refuse(errno, error);
        // A link to a file that does not exist yet: the file is made where the link points (the link
        // itself stays), exclusively, so that what is removed on a refusal is only ever what this run
        // made.
        std::string target;
        if (fd < 0 && (!EndOfLinks(path, &target) || !OpenNew(target, kFlags)))
            return Refuse(errno, error);
    }
    identified = fstat(fd, &identity) == 0;
    return true;
}

// Makes the file, exclusively; it is removed by a stop signal until the run starts.
bool OutputFile::OpenNew(const std::string& file, int flags) {
    InterruptionsHeld held;
    fd = open(file.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return false;
    createdPath = file;
    listed = RemoveOnInterruption(createdPath);
    return true;
}

bool OutputFile::OpenReplaced(std::string* error) {
    // Opening the path itself follows every kind of link the system knows (/dev/stdout among them) and
    // tells whether an existing file may be written at all; its content is not touched.
    const int existing = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (existing < 0 && errno != ENOENT)
        return Refuse(errno, error);
    if (existing >= 0) {
        identified = fstat(existing, &identity) == 0;
        if (!identified || !S_ISREG(identity.st_mode)) {
            fd = existing; // a device or a pipe keeps nothing to replace
            return true;
        }
        close(existing);
    }
    if (!EndOfLinks(path, &finalPath))
        return Refuse(errno, error);
    if (identified) {
        struct stat atEnd {};
        if (stat(finalPath.c_str(), &atEnd) != 0 || !SameFile(atEnd, identity))
            return Refuse("the file it opens has no name of its own to be replaced by", error);
    }
    replacing = true;
    if (!MakeBeside(identified ? identity.st_mode & 07777 : DefaultMode()))
        return Refuse(errno, error);
    return true;
}

// The new file, in the folder of the one it replaces so that moving it there is one rename.
bool OutputFile::MakeBeside(mode_t mode) {
    const std::size_t slash = finalPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : finalPath.substr(0, slash + 1);
    const std::string base = finalPath.substr(slash == std::string::npos ? 0 : slash + 1);
    std::string name = folder + "." + base.substr(0, kMaxBaseBytes) + ".XXXXXX";
    InterruptionsHeld held;
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    createdPath = name;
    listed = RemoveOnInterruption(createdPath);
    if (fchmod(fd, mode) != 0)
        Fail(errno);
    return true;
}

bool OutputFile::Identify(struct stat* st) const {
    if (fd < 0 || !identified)
        return false;
    *st = identity;
    return true;
}

void OutputFile::Start() {
    if (fd < 0 || started)
        return;
    started = true;
    if (!replacing) {
        Forget(); // from now on the file holds the run's own text
        struct stat st {};
        // Devices and pipes have no content to drop.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0)
            Fail(errno);
    }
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

void OutputFile::Forget() {
    KeepOnInterruption(listed);
    listed = -1;
}

bool OutputFile::Close(std::string* error) {
    if (fd < 0)
        return true;
    Start();
    Flush();
    // The new text reaches the disk before it takes the path, so that a crash of the machine cannot
    // leave the path naming a file whose blocks were never written.
    if (replacing && firstError == 0 && fsync(fd) != 0)
        Fail(errno);
    if (close(fd) != 0)
        Fail(errno);
    fd = -1;
    if (replacing) {
        InterruptionsHeld held;
        if (firstError == 0 && rename(createdPath.c_str(), finalPath.c_str()) != 0)
            Fail(errno);
        if (firstError != 0)
            unlink(createdPath.c_str());
        Forget();
    }
    if (firstError == 0)
        return true;
    return Refuse(firstError, error);
}

} // namespace runner
