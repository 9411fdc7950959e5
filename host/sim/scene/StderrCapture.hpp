#ifndef SIM_STDERRCAPTURE_HPP
#define SIM_STDERRCAPTURE_HPP

// What the add-on writes to the standard error stream (file descriptor 2) while the object lives: into a
// scratch file, read back line by line. The runner reports these lines; the tests read them.
//
// A sanitizer's report is not the add-on's output: a report ends the process, and written into the
// scratch file it would die with it. While the capture runs, every sanitizer runtime in the process
// writes its reports to the stream that was the standard error before (the terminal, CI's log), unless
// the sanitizer options send them to a log file of their own.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace sim {

namespace sanitizer {

using SetReportFd = void (*)(void*);

// Every loaded copy of the sanitizer runtimes' entry that chooses where reports go. g++ links
// AddressSanitizer and UndefinedBehaviorSanitizer as two shared runtimes, each with a report stream and
// an entry of its own, so a plain call would reach only the first. None in a build without sanitizers.
inline std::vector<SetReportFd> FindReportFdEntries() {
    std::vector<std::string> objects;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* names) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(names)->push_back(info->dlpi_name);
            return 0;
        },
        &objects);
    std::vector<SetReportFd> entries;
    const auto add = [&entries](void* symbol) {
        const auto entry = reinterpret_cast<SetReportFd>(symbol);
        if (entry != nullptr && std::find(entries.begin(), entries.end(), entry) == entries.end())
            entries.push_back(entry);
    };
    add(dlsym(RTLD_DEFAULT, "__sanitizer_set_report_fd")); // a runtime linked into the program itself
    for (const std::string& name : objects) {
        // Looked up from each object, its own definition comes first.
        void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle == nullptr)
            continue;
        add(dlsym(handle, "__sanitizer_set_report_fd"));
        dlclose(handle);
    }
    return entries;
}

// The runtimes are loaded before anything else runs, so they are looked up once.
inline const std::vector<SetReportFd>& ReportFdEntries() {
    static const std::vector<SetReportFd> entries = FindReportFdEntries();
    return entries;
}

// Whether the sanitizer options name a log file: reports already go there and stay there.
inline bool OptionsNameLogFile() {
    for (const char* variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        const char* options = std::getenv(variable);
        if (options != nullptr && std::strstr(options, "log_path=") != nullptr)
            return true;
    }
    return false;
}

// Sends the reports of every sanitizer runtime to `fd`, each through a descriptor of its own; answers
// those descriptors (none in a build without sanitizers). Each runtime gets its own because
// UndefinedBehaviorSanitizer sets itself up only at its first report, and there resets the report stream
// of AddressSanitizer (whose entry stands first among the process's symbols), closing its descriptor:
// its own report still reaches the terminal through the descriptor it was given.
inline std::vector<int> SendReportsTo(int fd) {
    std::vector<int> given;
    if (OptionsNameLogFile())
        return given;
    for (SetReportFd entry : ReportFdEntries()) {
        const int own = dup(fd);
        if (own < 0)
            continue;
        entry(reinterpret_cast<void*>(static_cast<std::intptr_t>(own)));
        given.push_back(own);
    }
    return given;
}

// Sends the reports back to the standard error stream and closes the descriptors given to the runtimes.
// (A runtime that closed its descriptor itself did so in a report that ended the process: the builds
// stop at the first finding.)
inline void SendReportsBack(std::vector<int>* given) {
    for (SetReportFd entry : ReportFdEntries())
        entry(reinterpret_cast<void*>(static_cast<std::intptr_t>(STDERR_FILENO)));
    for (int fd : *given)
        close(fd);
    given->clear();
}

} // namespace sanitizer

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
        if (saved >= 0)
            reportFds = sanitizer::SendReportsTo(saved);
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
        if (!reportFds.empty())
            sanitizer::SendReportsBack(&reportFds);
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
    std::vector<int> reportFds; // given to the sanitizer runtimes while the capture runs
    std::vector<std::string> lines;
};

} // namespace sim

#endif
