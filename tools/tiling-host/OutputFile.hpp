#ifndef TOOLS_TILING_HOST_OUTPUTFILE_HPP
#define TOOLS_TILING_HOST_OUTPUTFILE_HPP

// A file that a run writes (the JSON report, the debug output). It is opened before the scene plays, so
// that a path that cannot be written is refused with nothing run; its old content stays until the run
// starts, and a file that Open created is removed again when the run never starts. Text appended before
// Start waits in memory (nothing plays then); after Start it goes to the file in blocks as it comes.

#include <cstddef>
#include <string>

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
    // The run starts: the old content goes.
    void Start();
    void Append(const char* text, std::size_t size);
    // Writes what waits and closes; false with `error` set if any of the text could not be written.
    bool Close(std::string* error);

private:
    void Flush();
    void Fail(int errorNumber);

    std::string path;
    int fd = -1;
    bool created = false;
    bool started = false;
    int firstError = 0;
    std::string pending;
};

} // namespace runner

#endif
