// The runner's account goes to the standard output through a filter that escapes what a terminal would
// take for its own (escape sequences, control characters, broken UTF-8), as its messages are escaped, but
// keeps the line feeds that end the account's lines. It is written as it comes, a character cut between
// two writes waits for its rest, and a write that fails makes the stream fail.

#include "sim/scene/Printable.hpp"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

namespace {

// What comes out of the filter when `text` is written to it in two writes, cut at `cut`, with a flush
// between them.
std::string ThroughTheFilter(const std::string& text, std::size_t cut) {
    std::stringbuf sink;
    {
        sim::PrintableOutput filter(&sink);
        std::ostream out(&filter);
        out << text.substr(0, cut) << std::flush << text.substr(cut);
        EXPECT_TRUE(out.good());
        EXPECT_TRUE(filter.Finish());
    }
    return sink.str();
}

struct Case {
    const char* what;
    std::string text;
    std::string shown;
};

const Case kCases[] = {
    {"plain text and line feeds", "door d1\n  width 0.9\n", "door d1\n  width 0.9\n"},
    {"an escape sequence", "door \x1B[31mred\x1B[0m", "door \\x1B[31mred\\x1B[0m"},
    {"a control character of the second range", "a\xC2\x9Bm", "a\\xC2\\x9Bm"},
    {"delete, tab and carriage return", "a\x7F\tb\r\n", "a\\x7F\\x09b\\x0D\n"},
    {"characters of two, three and four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n",
     "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n"},
    {"bytes of no character", "\xFF\x80x\xC0\xAF", "\\xFF\\x80x\\xC0\\xAF"},
    {"a surrogate and a code point beyond the last", "\xED\xA0\x80\xF4\x90\x80\x80",
     "\\xED\\xA0\\x80\\xF4\\x90\\x80\\x80"},
    {"a character broken off by another", "\xE2\x82x\xF0\x9F\xC3\xA9", "\\xE2\\x82x\\xF0\\x9F\xC3\xA9"},
    {"a character broken off by a line feed", "\xF0\x9F\x98\n", "\\xF0\\x9F\\x98\n"},
    {"a character cut short at the end", "ab\xF0\x9F\x98", "ab\\xF0\\x9F\\x98"},
};

// Every case cut at every byte, so that each character is split across two writes at each of its places:
// the filter gives what the one rule gives the whole text, but for the line feeds it keeps.
TEST(PrintableOutput, EscapesAsMessagesAreEscapedWhereverTheWritesAreCut) {
    for (const Case& c : kCases) {
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut)
            EXPECT_EQ(ThroughTheFilter(c.text, cut), c.shown) << c.what << ", cut at " << cut;
        std::string message = c.shown;
        for (std::size_t at = message.find('\n'); at != std::string::npos; at = message.find('\n', at))
            message.replace(at, 1, "\\x0A");
        EXPECT_EQ(sim::PrintableText(c.text), message) << c.what;
    }
}

// A flush keeps the first bytes of a character until its rest comes, rather than escaping them.
TEST(PrintableOutput, ACharacterCutByAFlushWaitsForItsRest) {
    std::stringbuf sink;
    sim::PrintableOutput filter(&sink);
    std::ostream out(&filter);
    out << "a\xF0\x9F" << std::flush;
    EXPECT_EQ(sink.str(), "a");
    out << "\x98" << std::flush << "\x80\n" << std::flush;
    EXPECT_EQ(sink.str(), "a\xF0\x9F\x98\x80\n");
}

// What is still held when the filter goes is written out, a character cut short escaped byte by byte.
TEST(PrintableOutput, WhatIsHeldIsWrittenWhenTheFilterGoes) {
    std::stringbuf sink;
    {
        sim::PrintableOutput filter(&sink);
        std::ostream out(&filter);
        out << "door\n\xE2\x82";
    }
    EXPECT_EQ(sink.str(), "door\n\\xE2\\x82");
}

// A long account is passed on as it is written, never held whole; characters and escapes fall across the
// filter's own buffer at every place.
TEST(PrintableOutput, ALongTextIsPassedOnAsItComes) {
    const std::string piece = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x1B\n";
    const std::string shown = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\\x1B\n";
    constexpr int kPieces = 100000;
    std::stringbuf sink;
    sim::PrintableOutput filter(&sink);
    std::ostream out(&filter);
    std::string expected;
    for (int i = 0; i < kPieces; ++i) {
        out << piece;
        expected += shown;
    }
    EXPECT_GT(sink.str().size() + 65536, expected.size()); // a few kilobytes at most still held
    EXPECT_TRUE(filter.Finish());
    EXPECT_EQ(sink.str(), expected);
}

// A sink that takes `room` bytes, then refuses every write; its flush fails if asked.
class FailingSink : public std::streambuf {
public:
    FailingSink(std::size_t room, bool flushFails) : room(room), flushFails(flushFails) {}

protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        const std::size_t taken = std::min(static_cast<std::size_t>(size), room);
        room -= taken;
        written.append(text, taken);
        return static_cast<std::streamsize>(taken);
    }
    int_type overflow(int_type ch) override {
        const char c = traits_type::to_char_type(ch);
        return xsputn(&c, 1) == 1 ? traits_type::not_eof(ch) : traits_type::eof();
    }
    int sync() override { return flushFails ? -1 : 0; }

private:
    std::size_t room;
    bool flushFails;
    std::string written;
};

// However the sink fails, the stream the account is printed on goes bad, so that the runner can say it
// could not write the standard output.
TEST(PrintableOutput, ASinkThatFailsMakesTheStreamFail) {
    struct Failure {
        const char* what;
        std::size_t room;
        bool flushFails;
        int lines;
    };
    const Failure failures[] = {
        {"refuses every write", 0, false, 1},
        {"fills up in the middle of a long text", 1000, false, 10000},
        {"takes only a part of the last write", 20, false, 2},
        {"fails to flush", std::string::npos, true, 1},
    };
    for (const Failure& f : failures) {
        FailingSink sink(f.room, f.flushFails);
        std::ostream out(&sink);
        sim::PrintPrintable(out, [&](std::ostream& account) {
            for (int i = 0; i < f.lines; ++i)
                account << "door \x1B[31m\n";
        });
        EXPECT_TRUE(out.bad()) << f.what;
    }
}

// Once the sink refuses, the filter refuses every later write and flush, even one the sink would take.
TEST(PrintableOutput, AFailedWriteFailsEveryLaterOne) {
    FailingSink sink(0, false);
    sim::PrintableOutput filter(&sink);
    std::ostream out(&filter);
    out << "door" << std::flush;
    EXPECT_TRUE(out.bad());
    out.clear();
    out << "" << std::flush;
    EXPECT_TRUE(out.bad());
    EXPECT_FALSE(filter.Finish());
}

// The account is printed with the stream's own format onto its own buffer, which it keeps.
TEST(PrintableOutput, PrintingThroughTheFilterKeepsTheStream) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2);
    std::streambuf* own = out.rdbuf();
    sim::PrintPrintable(out, [](std::ostream& account) { account << "door \x1B[2J" << 1.0 / 3 << "\n"; });
    EXPECT_TRUE(out.good());
    EXPECT_EQ(out.rdbuf(), own);
    EXPECT_EQ(out.str(), "door \\x1B[2J0.33\n");
    out << "after\n";
    EXPECT_EQ(out.str(), "door \\x1B[2J0.33\nafter\n");
}

} // namespace
