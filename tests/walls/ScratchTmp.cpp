/*
 * Prints the side faces of one wall for inspection, without checking anything. A 6 m wall gets a
 * window and a door, and three walls are added near it; then both sides of the first wall are
 * dumped, with the third argument false and then true, the latter followed by its segment angles.
 */
#include "WallData.hpp"
#include "WallTestSupport.hpp"
#include <cstdio>
using namespace walltest;
// One line per face: its direction and side flag, then its points, with "|" after each point whose
// status is negative.
static void Dump(const std::vector<BodyFace>& faces) {
    for (const auto& f : faces) {
        printf("face dir=%g flag=%d:", f.direction, f.sideFlag);
        for (std::size_t i = 0; i < f.points.size(); ++i) printf(" (%g,%g)%s", f.points[i].x, f.points[i].y, f.status[i] < 0 ? "|" : "");
        printf("\n");
    }
}
TEST(WallScratch, Print) {
    testkit::TestHost h(false);
    const API_Guid a = h.Add(Wall("a", {0, 0}, {6, 0}, "\"offset\": 0.1"));
    h.Add(Opening("o", "window", "a", 1, 1.2, 1, 0.9));
    h.Add(Opening("d", "door", "a", 4.2, 0.9, 2.1, 0));
    h.Add(Wall("b", {3, -3}, {3, 0}, "\"thickness\": 0.2, \"height\": 2.5"));
    h.Add(Wall("r", {2, 3}, {2, 0}, "\"thickness\": 0.25"));
    h.Add(Wall("c", {6.1, 4}, {6.1, -0.2}, "\"offset\": 0.1, \"thickness\": 0.2, \"height\": 2"));
    for (int side : {0, 1}) { WallData w(a); Dump(w.GetSideFaces(side, 1, false)); }
    // A fresh WallData is read for each side.
    for (int side : {0, 1}) { WallData w(a); Dump(w.GetSideFaces(side, 1, true)); for (auto x : w.GetSegmentAngles()) printf("%g ", x); printf("\n"); }
}
