// The host's debug output kept, counted or streamed: whichever, the count of lines is the same, and a
// stream gets every byte in order, also the last text that no line feed ends.

#include "gs/DBPrint.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes pieces that end inside a line, carry several lines, are empty, and leave a pending text.
void WriteSample() {
    DBPrint("Vertices: 3\t");
    DBPrintf("%d\t%s\n", 7, "done");
    DBPrint("");
    DBPrint("a\nb\n\nc");
    DBPrint(nullptr);
    DBPrintf("%s", "");
    DBPrintf(" pending");
}

const std::string kSample = "Vertices: 3\t7\tdone\na\nb\n\nc pending";
constexpr std::size_t kSampleLines = 4;

class DebugOutputModes : public ::testing::Test {
protected:
    void TearDown() override { GS::DebugOutput::KeepText(); } // the default, for whatever runs next
};

TEST_F(DebugOutputModes, KeptTextIsReadBackWithItsLines) {
    GS::DebugOutput::KeepText();
    WriteSample();
    EXPECT_EQ(GS::DebugOutput::Text(), kSample);
    EXPECT_EQ(GS::DebugOutput::LineCount(), kSampleLines);
    EXPECT_EQ(GS::DebugOutput::Lines(), (std::vector<std::string>{"Vertices: 3\t7\tdone", "a", "b", ""}));
}

TEST_F(DebugOutputModes, CountedTextIsNotKept) {
    GS::DebugOutput::KeepText();
    DBPrint("before\n");
    GS::DebugOutput::CountOnly();
    EXPECT_EQ(GS::DebugOutput::LineCount(), 0u) << "a switch starts afresh";
    WriteSample();
    EXPECT_EQ(GS::DebugOutput::LineCount(), kSampleLines);
    EXPECT_EQ(GS::DebugOutput::Text(), "");
    EXPECT_TRUE(GS::DebugOutput::Lines().empty());
    GS::DebugOutput::Clear();
    EXPECT_EQ(GS::DebugOutput::LineCount(), 0u);
}

TEST_F(DebugOutputModes, StreamedTextReachesTheSinkAsItComes) {
    std::string streamed;
    std::size_t calls = 0;
    GS::DebugOutput::StreamTo([&](const char* text, std::size_t size) {
        streamed.append(text, size);
        ++calls;
    });
    DBPrint("first\n");
    EXPECT_EQ(streamed, "first\n") << "not held back until the run ends";
    streamed.clear();
    WriteSample();
    EXPECT_EQ(streamed, kSample) << "the text without a final line feed comes out too";
    EXPECT_EQ(GS::DebugOutput::LineCount(), kSampleLines + 1);
    EXPECT_EQ(GS::DebugOutput::Text(), "");
    GS::DebugOutput::CountOnly();
    const std::size_t before = calls;
    DBPrint("after\n");
    EXPECT_EQ(calls, before) << "a switch away ends the stream";
}

} // namespace
