#include "OutputFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runner {

namespace {

constexpr std::size_t kBlockBytes = 1 << 16;

// Opens for writing without truncating; `created` tells whether the file is new.
int OpenForWriting(const std::string& path, bool* created) {
    constexpr int kFlags = O_WRONLY | O_CLOEXEC;
    int fd = open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    *created = fd >= 0;
    if (fd < 0 && errno == EEXIST) {
        fd = open(path.c_str(), kFlags);
        if (fd < 0 && errno == ENOENT) // a link to a file that does not exist yet
            fd = open(path.c_str(), kFlags | O_CREAT, 0666);
    }
    return fd;
}

} // namespace

OutputFile::~OutputFile() {
    if (fd < 0)
        return;
    close(fd);
    if (created && !started)
        unlink(path.c_str());
}

bool OutputFile::Open(const std::string& file, std::string* error) {
    path = file;
    fd = OpenForWriting(path, &created);
    if (fd < 0) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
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

void OutputFile::Append(const char* text, std::size_t size) {
    if (fd < 0)
        return;
    pending.append(text, size);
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
