// Array parameters whose sizes once wrapped: a settings answer with one long row among many short ones made
// the host fill every row up to the longest, and the handle's byte count, cut to 32 bits, came out small
// while the copy wrote every value (a heap overflow); below the wrap a 24 KB scene took 574 MB.

#include "sim/host/Answers.hpp"
#include "sim/project/Parameters.hpp"
#include "sim/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rows of the answer: one of `width` values and `rows` - 1 of one value.
std::string LongAndShortRows(std::size_t rows, std::size_t width) {
    std::string text = "[[";
    for (std::size_t c = 0; c < width; ++c)
        text += c ? ",0" : "0";
    text += "]";
    for (std::size_t r = 1; r < rows; ++r)
        text += ",[0]";
    return text + "]";
}

std::string SceneWithAnswer(const std::string& rows) {
    return R"({"script": [{"do": "menu", "item": 4, "answers": [{"dialog": "settings", "ok": true},
        {"dialog": "objectSettings", "params": {"lt_coords": )" +
           rows + "}}]}]}";
}

TEST(ParameterSizeRegression, TheSceneReaderRefusesAnAnswerBeyondAMillionValues) {
    sim::Scene scene;
    std::string error;
    EXPECT_FALSE(sim::ParseScene(SceneWithAnswer(LongAndShortRows(1000, 1001)), "s.json", &scene, &error));
    EXPECT_EQ(
        error,
        "s.json: script[0].answers[1]: 'params.lt_coords' would hold 1001000 values, more than 1000000");
    error.clear();
    EXPECT_TRUE(sim::ParseScene(SceneWithAnswer(LongAndShortRows(1000, 1000)), "s.json", &scene, &error))
        << error;
}

TEST(ParameterSizeRegression, AnArrayAnswerCountsItsRowsFilledUpToTheLongest) {
    picojson::value rows;
    ASSERT_EQ(picojson::parse(rows, LongAndShortRows(3, 4)), "");
    EXPECT_EQ(sim::ArrayAnswerValues(rows.get<picojson::array>()), 12u);
    ASSERT_EQ(picojson::parse(rows, "[1, [1, 2], []]"), "");
    EXPECT_EQ(sim::ArrayAnswerValues(rows.get<picojson::array>()), 6u);
}

TEST(ParameterSizeRegression, AnAnswerBeyondTheLimitLeavesTheParameterAsItWas) {
    sim::ParamList params(1);
    params[0].name = "lt_coords";
    params[0].isArray = true;
    params[0].dim1 = 1;
    params[0].dim2 = 2;
    params[0].values = {7, 8};
    picojson::value rows;
    ASSERT_EQ(picojson::parse(rows, LongAndShortRows(1001, 1000)), "");
    EXPECT_EQ(sim::ApplyAnswerParams(params, {{"lt_coords", rows}}), std::vector<std::string>{"lt_coords"});
    EXPECT_EQ(params[0].dim1, 1);
    EXPECT_EQ(params[0].dim2, 2);
    EXPECT_EQ(params[0].values, (std::vector<double>{7, 8}));
}

// Sizes whose byte count passes what a handle can hold, with and without wrapping in 32 bits.
TEST(ParameterSizeRegression, AHandleIsNotMadeForAnArrayNoHandleCanHold) {
    const Int32 shapes[][2] = {{1 << 16, 1 << 16}, {1 << 14, 1 << 14}, {0x7FFFFFFF, 0x7FFFFFFF}};
    for (const auto& shape : shapes) {
        sim::ParamList list(2);
        list[0].name = "lt_wall_length";
        list[0].real = 5;
        list[1].name = "lt_coords";
        list[1].isArray = true;
        list[1].dim1 = shape[0];
        list[1].dim2 = shape[1];
        list[1].values = {1, 2, 3};
        const Int64 before = BMLiveHandleCount();
        API_AddParType** handle = sim::MakeParamHandle(list);
        EXPECT_EQ(handle, nullptr) << shape[0] << " x " << shape[1];
        sim::DisposeParamHandle(&handle);
        EXPECT_EQ(BMLiveHandleCount(), before) << "nothing is left behind";
    }
}

} // namespace
