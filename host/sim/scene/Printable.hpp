#ifndef SIM_PRINTABLE_HPP
#define SIM_PRINTABLE_HPP

// Text that scenes, paths and the add-on put in what the runner writes, made fit for a terminal: every
// byte that is not printable text (a control character of either range, DEL, a byte that is not part of a
// whole valid UTF-8 character) written as \xNN, so that no raw byte reaches a terminal. One rule for the
// runner's messages and for its account.

#include <cstddef>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>

namespace sim {

// The text as a message may show it: escaped by the rule above, the line feed too, so that a message stays
// one line.
std::string PrintableText(const std::string& text);

// A stream buffer that passes what is written through it on to `target`, escaped by the rule above but
// with the line feed kept (it ends the account's lines). It holds a few kilobytes at most, however long
// the text: the bytes of a character that a write or a flush cut short wait for the rest of it, and
// Finish (or the destructor) escapes them byte by byte when nothing more comes. Once the target refuses a
// write or a flush, every later write and flush here fails too, so that the stream writing through it
// goes bad.
class PrintableOutput : public std::streambuf {
public:
    explicit PrintableOutput(std::streambuf* target);
    // Writes out what is still held, as Finish does; a failure then is not told.
    ~PrintableOutput() override;
    PrintableOutput(const PrintableOutput&) = delete;
    PrintableOutput& operator=(const PrintableOutput&) = delete;

    // Writes out everything written so far, a character left unfinished escaped byte by byte, and flushes
    // the target; false if the target failed, now or before.
    bool Finish();

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    static constexpr std::size_t kBufferBytes = 8192;

    bool Pass(bool final);
    bool FlushTarget();

    std::streambuf* target;
    char buffer[kBufferBytes];
    std::string escaped; // the buffer's text as it goes on, kept to reuse its room
    bool failed = false;
};

// Runs `print` on a stream that writes to `out`'s buffer through a PrintableOutput, with `out`'s format, and
// finishes it, so that the whole text is written and `out`'s buffer flushed when it returns. `out` goes bad
// if any of it could not be written (and keeps its buffer and everything else). The runner prints its
// account and its menu this way:
//     PrintPrintable(std::cout, [&](std::ostream& out) { report.Print(out); });
void PrintPrintable(std::ostream& out, const std::function<void(std::ostream& out)>& print);

} // namespace sim

#endif
