// Scene files that once stopped the runner instead of being refused with one line.

#include "sim/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The JSON reader throws for a number beyond the range of a double; the runner ended in std::terminate.
TEST(SceneReaderRegression, NumberBeyondDoubleRangeIsRefused) {
    for (const char* text :
         {R"({"stories": [{"index": 0, "level": 1e999}]})",
          R"({"elements": [{"id": "w", "type": "wall", "begin": [0, -1e400], "end": [1, 0]}]})", "[1e999]"}) {
        sim::Scene scene;
        std::string error;
        bool read = true;
        EXPECT_NO_THROW(read = sim::ParseScene(text, "s.json", &scene, &error)) << text;
        EXPECT_FALSE(read) << text;
        EXPECT_NE(error.find("s.json: not valid JSON"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

} // namespace
