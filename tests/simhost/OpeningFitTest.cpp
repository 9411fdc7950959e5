// A wall edited so that its windows and doors no longer fit: the host removes an opening left wholly
// outside the wall and cuts one left partly outside at the wall's end or top; the journal says which.

#include "TestHost.hpp"

#include <gtest/gtest.h>

namespace {

using testkit::TestHost;

struct FitCase {
    const char* name;
    const char* set; // the wall's edit
    double at;       // the window's place and size before the edit
    double width;
    double sill;
    double height;
    bool kept;
    double keptWidth; // afterwards, when kept
    double keptHeight;
    const char* journal; // the entry about the window, "" for none
};

TEST(OpeningFit, AWallEditRemovesOrCutsTheOpeningsItLeavesOutside) {
    const FitCase cases[] = {
        {"inside after shortening", R"({"end": [4, 0]})", 1, 1, 0.9, 1, true, 1, 1, ""},
        {"ending at the new end", R"({"end": [3, 0]})", 1, 2, 0.9, 1, true, 2, 1, ""},
        {"partly beyond the new end", R"({"end": [3, 0]})", 2.5, 1, 0.9, 1, true, 0.5, 1, "openingCut"},
        {"wholly beyond the new end", R"({"end": [3, 0]})", 3.5, 1, 0.9, 1, false, 0, 0, "userDeleted"},
        {"starting at the new end", R"({"end": [3, 0]})", 3, 1, 0.9, 1, false, 0, 0, "userDeleted"},
        {"partly above the new top", R"({"height": 1.5})", 1, 1, 0.9, 1, true, 1, 0.6, "openingCut"},
        {"wholly above the new top", R"({"height": 0.8})", 1, 1, 0.9, 1, false, 0, 0, "userDeleted"},
        {"a move that keeps the length", R"({"begin": [1, 1], "end": [6, 1]})", 3.5, 1, 0.9, 1, true, 1, 1,
         ""},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost t;
        t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
        const API_Guid window =
            t.Add(R"({"id": "win", "type": "window", "wall": "w", "at": )" + std::to_string(c.at) +
                  R"(, "width": )" + std::to_string(c.width) + R"(, "sill": )" + std::to_string(c.sill) +
                  R"(, "height": )" + std::to_string(c.height) + "}");
        t.Play(R"([{"do": "edit", "id": "w", "set": )" + std::string(c.set) + "}]");
        const sim::Element* kept = t.Project().Find(window);
        ASSERT_EQ(kept != nullptr, c.kept);
        if (kept != nullptr) {
            EXPECT_NEAR(kept->record.window.width, c.keptWidth, 1e-12);
            EXPECT_NEAR(kept->record.window.height, c.keptHeight, 1e-12);
            EXPECT_EQ(kept->record.window.objLoc, c.at);
        }
        EXPECT_EQ(t.Project().OpeningsOf(t.GuidOf("w")).size(), c.kept ? 1u : 0u);
        const std::string kind = c.journal;
        for (const char* k : {"openingCut", "userDeleted"}) {
            const auto entries = t.Journal().OfKind(k);
            ASSERT_EQ(entries.size(), kind == k ? 1u : 0u) << k;
            if (!entries.empty()) {
                EXPECT_EQ(entries[0].Text("id"), "win");
                EXPECT_EQ(entries[0].Text("with"), "w");
            }
        }
    }
}

} // namespace
