#ifndef SIM_STDERRCAPTURE_HPP
#define SIM_STDERRCAPTURE_HPP

// What the add-on writes to the standard error stream (file descriptor 2) while the object lives: into a
// scratch file, read back line by line. The runner reports these lines; the tests read them.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace sim {

class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        char name[] = "/tmp/lumra-stderr-XXXXXX";
        fd = mkstemp(name);
        if (fd < 0)
            return;
        unlink(name);
        saved = dup(STDERR_FILENO);
        dup2(fd, STDERR_FILENO);
    }
    ~StderrCapture() { Lines(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture (the first call) and answers the lines written, without their line ends.
    const std::vector<std::string>& Lines() {
        if (fd < 0)
            return lines;
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        lseek(fd, 0, SEEK_SET);
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        close(fd);
        fd = -1;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        if (start < text.size())
            lines.push_back(text.substr(start));
        return lines;
    }

private:
    int fd = -1;
    int saved = -1;
    std::vector<std::string> lines;
};

} // namespace sim

#endif
