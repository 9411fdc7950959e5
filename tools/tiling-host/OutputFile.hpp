#ifndef TOOLS_TILING_HOST_OUTPUTFILE_HPP
#define TOOLS_TILING_HOST_OUTPUTFILE_HPP

// A file that a run writes (the JSON report, the debug output). It is opened before the scene plays, so
// that a path that cannot be written is refused with nothing run; its old content stays until the run
// starts, and a file that Open created (also the missing target of a link) is removed again when the run
// never starts. Text appended before Start waits in memory (nothing plays then); after Start it goes to
// the file in blocks as it comes, and what still waits when the object goes is written then, whichever
// way the run ends.

#include <cstddef>
#include <string>
#include <sys/stat.h>

namespace runner {

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // `error`: "cannot write PATH: reason".
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return fd >= 0; }
    const std::string& Path() const { return path; }
    // What the open file is; false when it is not open or the system cannot say.
    bool Identify(struct stat* st) const;
    // The run starts: the old content goes.
    void Start();
    // Never throws: it runs inside the add-on's calls (the debug output), and a failure here is the
    // runner's, reported by Close.
    void Append(const char* text, std::size_t size) noexcept;
    // Writes what waits and closes; false with `error` set if any of the text could not be written.
    bool Close(std::string* error);

private:
    void Flush();
    void Fail(int errorNumber);

    std::string path;
    std::string createdPath; // what Open created, to be removed if the run never starts; empty if none
    int fd = -1;
    bool started = false;
    int firstError = 0;
    std::string pending;
};

} // namespace runner

#endif
