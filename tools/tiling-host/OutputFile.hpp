#ifndef TOOLS_TILING_HOST_OUTPUTFILE_HPP
#define TOOLS_TILING_HOST_OUTPUTFILE_HPP

// A file that a run writes: the JSON report or the debug output. It is opened before the scene plays, so
// that a path that cannot be written is refused with nothing run. Text appended before Start waits in
// memory (nothing plays then); after Start it goes out in blocks as it comes, and what still waits when
// the object goes is written then, whichever way the run ends.
//
// Two ways of writing:
// - Streamed (the debug output): the file itself is written as the run goes, so that it holds what the
//   add-on said up to a crash. Its old content stays until the run starts; a file that Open created (also
//   the missing target of a link) is removed again when the run never starts.
// - Replaced (the report): a regular file is written as a new file beside it and moved over its path once
//   it is complete, so that the path holds the earlier file whole or the new one whole at every moment,
//   whether the run is refused, fails, or is stopped by a signal. Through links, the file at their end is
//   replaced and the links stay. The new file keeps the earlier one's permission bits. A device or a pipe
//   (/dev/null, a FIFO) is written directly.

#include <cstddef>
#include <string>
#include <sys/stat.h>

namespace runner {

class OutputFile {
public:
    enum class Kind { Streamed, Replaced };

    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // `error`: "cannot write PATH: reason".
    bool Open(const std::string& path, Kind kind, std::string* error);
    bool IsOpen() const { return fd >= 0; }
    // The file that the path names when it was opened (the one a replaced report takes the place of);
    // false when there was none, or the output is not open.
    bool Identify(struct stat* st) const;
    // The run starts: a streamed file's old content goes.
    void Start();
    // Never throws: it runs inside the add-on's calls (the debug output), and a failure here is the
    // runner's, reported by Close.
    void Append(const char* text, std::size_t size) noexcept;
    // Writes what waits and closes; a replaced file then takes its path. False with `error` set if any of
    // the text could not be written (a replaced file's path then keeps what it held).
    bool Close(std::string* error);

private:
    bool OpenStreamed(std::string* error);
    bool OpenReplaced(std::string* error);
    bool OpenNew(const std::string& file, int flags);
    bool MakeBeside(mode_t mode);
    void Flush();
    void Fail(int errorNumber);
    bool Refuse(int errorNumber, std::string* error) const;
    bool Refuse(const std::string& why, std::string* error) const;
    void Forget(); // the file this object made is no longer removed by a stop signal

    std::string path;
    std::string createdPath; // what Open created, to be removed if the run never starts or never ends
    std::string finalPath;   // a replaced file's place: the end of the path's links
    int fd = -1;
    int listed = -1; // createdPath's place on the list of files a stop signal removes
    bool replacing = false;
    bool started = false;
    bool identified = false;
    struct stat identity {};
    int firstError = 0;
    std::string pending;
};

} // namespace runner

#endif
