// Scene texts that the JSON reader once took in a way the runner could not live with: a nesting deep
// enough to exhaust the stack (the runner died with a signal), text after the scene's value and a key given
// twice (both silently read as something else than the file says).

#include "sim/scene/Printable.hpp"
#include "sim/scene/Scene.hpp"
#include "sim/scene/SceneJson.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Nested writes `levels` copies of open, then inner, then `levels` copies of close. For example,
// Nested(2, "[", "1", "]") gives "[[1]]". An empty close leaves the text unclosed.
std::string Nested(int levels, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < levels; ++i)
        text += close;
    return text;
}

// name is used as the test instance's name, so it must be a valid gtest test name. expected only
// has to occur somewhere in the message.
struct BadText {
    const char* name;
    std::string text;
    const char* expected; // a part of the one-line message
};

class SceneJsonRefusal : public ::testing::TestWithParam<BadText> {};

// For every bad text, ParseScene returns false with a message that begins with the file name and
// "not valid JSON: ". The rfind at position 0 is a prefix test. The message must contain the
// expected part and hold no line feed.
TEST_P(SceneJsonRefusal, IsOneLineNamingTheFile) {
    sim::Scene scene;
    std::string error;
    EXPECT_FALSE(sim::ParseScene(GetParam().text, "s.json", &scene, &error));
    EXPECT_EQ(error.rfind("s.json: not valid JSON: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

const BadText kBadTexts[] = {
    {"DeepArrays", "{\"libraries\": " + Nested(50000, "[", "", "]") + "}",
     "nested deeper than 64 levels (line 1)"},
    {"DeepObjects", "{\"libraries\": " + Nested(50000, "{\"a\": ", "1", "}") + "}",
     "nested deeper than 64 levels"},
    {"DeepMixed", Nested(25000, "{\"a\": [", "1", "]}"), "nested deeper than 64 levels"},
    {"DeepUnclosed", Nested(50000, "[", "", ""), "nested deeper than 64 levels"},
    {"TextAfterTheValue", "{\"libraries\": []} x", "text after the scene's value (line 1)"},
    {"SecondValue", "{\"libraries\": []}\n\n{\"libraries\": [\"x\"]}",
     "text after the scene's value (line 3)"},
    {"KeyTwiceAtTheTop", "{\"libraries\": [],\n \"libraries\": [\"x\"]}",
     "the key 'libraries' is given twice in one object (line 2)"},
    {"KeyTwiceInAnElement",
     R"({"elements": [{"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0], "end": [9, 0]}]})",
     "the key 'end' is given twice in one object"},
    {"NumberBeyondADouble", "{\"stories\": [{\"index\": 0,\n \"level\": 1e999}]}",
     "a number out of range (line 2)"},
    // picojson says "syntax error at line N near: " with nothing after it for these.
    {"Empty", "", "the file is empty"},
    {"OnlyWhiteSpace", " \n\t\r\n", "the file holds only white space"},
    {"EndsInsideAnArray", "{\"libraries\": [\n", "the file ends early, inside the scene's value (line 2)"},
    {"EndsInsideAText", "{\"libraries\": [\"lumra", "the file ends early, inside the scene's value (line 1)"},
    {"EndsInsideAWord", "{\"cleanup\": tru", "the file ends early"},
    {"EndsInsideANumber", "{\"level\": -", "the file ends early"},
    {"EndsAfterAKey", "{\n\"libraries\"", "the file ends early, inside the scene's value (line 2)"},
    {"LineFeedInAText", "{\"li\nbraries\": []}", "syntax error at the end of line 1"},
    // picojson drops control characters and copies other bytes raw.
    {"RawBytesNearTheError", "{\"libraries\": [] \xff\x1b[2J\t}",
     "syntax error at line 1 near: \\xFF\\x1B[2J\\x09}"},
    {"ControlCharacterInAKeyGivenTwice", "{\"a\\u001b\": 1, \"a\\u001b\": 2}",
     "the key 'a\\x1B' is given twice in one object (line 1)"},
};

// The lambda gives each instance its BadText name, such as DeepArrays.
INSTANTIATE_TEST_SUITE_P(Texts, SceneJsonRefusal, ::testing::ValuesIn(kBadTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// Exactly kMaxSceneNesting levels are accepted and one more is refused. The mixed form opens two
// levels per repetition, so half the limit in repetitions reaches the limit itself.
TEST(SceneJson, NestingUpToTheLimitIsRead) {
    picojson::value root;
    std::string error;
    EXPECT_TRUE(sim::ReadSceneJson(Nested(sim::kMaxSceneNesting, "[", "1", "]"), &root, &error)) << error;
    EXPECT_TRUE(sim::ReadSceneJson(Nested(sim::kMaxSceneNesting / 2, "{\"a\": [", "1", "]}"), &root, &error))
        << error;
    EXPECT_FALSE(sim::ReadSceneJson(Nested(sim::kMaxSceneNesting + 1, "[", "1", "]"), &root, &error));
}

// The duplicate-key check works per object: "a" appears in four different objects here and is
// accepted. White space, including tabs and carriage returns, may follow the value.
TEST(SceneJson, WhitespaceAfterTheValueAndEqualKeysInDifferentObjectsAreFine) {
    picojson::value root;
    std::string error;
    ASSERT_TRUE(
        sim::ReadSceneJson("{\"a\": {\"a\": 1}, \"b\": [{\"a\": 2}, {\"a\": 3}]} \n\t\r\n", &root, &error))
        << error;
    // Each object keeps its own "a": the second array entry reads 3, the inner object 1.
    EXPECT_EQ(root.get("b").get(1).get("a").get<double>(), 3.0);
    EXPECT_EQ(root.get("a").get("a").get<double>(), 1.0);
}

// Messages quote the scene's own bytes: printable text stays as it is, and every other byte shows as \xNN.
TEST(SceneJson, TextOutsidePrintableUtf8IsEscapedInMessages) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    // Well-formed printable UTF-8 passes unchanged. Tab, line feed, escape, delete and the
    // two-byte control range ending before C2 A0 are shown as \xNN, while printable bytes such as
    // "[31m" stay as they are. Malformed sequences are escaped byte by byte: a lone continuation,
    // a cut-short character, overlong forms, surrogates and code points past the last one. A bad
    // byte is escaped alone, and a valid character after it is kept.
    const Case cases[] = {
        {"plain text", "wall 'w1' at [0, 0]", "wall 'w1' at [0, 0]"},
        {"characters of two, three and four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"the first character after the second control range", "\xC2\xA0", "\xC2\xA0"},
        {"tab, line feed, escape and delete", "a\tb\n\x1B[31m\x7F", "a\\x09b\\x0A\\x1B[31m\\x7F"},
        {"a control character of the second range", "\xC2\x9B", "\\xC2\\x9B"},
        {"a continuation byte alone", "\x80x", "\\x80x"},
        {"a character cut short", "\xE2\x82", "\\xE2\\x82"},
        {"overlong forms", "\xC0\xAF \xE0\x80\xAF", "\\xC0\\xAF \\xE0\\x80\\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"beyond the last code point", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"a bad byte before a good character", "\xFF\xC3\xA9", "\\xFF\xC3\xA9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sim::PrintableText(c.text), c.shown) << c.what;
}

} // namespace
