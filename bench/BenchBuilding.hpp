#ifndef BENCH_BENCHBUILDING_HPP
#define BENCH_BENCHBUILDING_HPP

// A building for the benchmarks, laid out as ordinary plans are: units of ten walls on a grid far enough
// apart that units do not touch. Each unit is a room of outer walls (0.3) split into four by two
// partitions (0.15) that cross in its middle; each wall's body lies to the right of its reference line,
// the room's walls run counter-clockwise:
//
//      g
//      |
//   NW +------n------+ NE    - the corners NE, SE and SW are mitred corners of two walls;
//      |      p2     |       - a garden wall g (0.2), drawn towards the NW corner, continues the west wall
//      w--h1--+--h2--e         past it: three walls at one point;
//      |      p1     |       - the south wall is drawn as two walls s1 and s2, and the partition p1 starts
//   SW +--s1--+--s2--+ SE      where they meet: a T drawn as three walls;
//                            - the partitions p1, p2, h1 and h2 meet in the middle: a cross of four;
//                            - p2 ends on the north wall's side, h1 starts on the west wall's side and h2
//                              ends on the east wall's side: T junctions.
//
// Openings: a door in s1 with a transom window standing on it, a window in s2 and in n, a door in h2.

#include "sim/scene/ScenePlayer.hpp"

#include <string>
#include <vector>

namespace bench {

struct WallLine {
    std::string id;
    double x0, y0, x1, y1;
};

struct Building {
    std::string sceneJson;
    std::vector<WallLine> walls; // every wall, in selection order
    int units = 0;
};

constexpr int WallsPerUnit = 10;

// A building of at least `wallCount` walls (whole units); the walls beyond `wallCount` are left out of
// `walls`, not out of the scene.
Building MakeBuilding(int wallCount);

// Edit `index` of a storm of edits next to tiled walls, one unit after the other, alternating:
// - the partition p1 made thicker, so that the T drawn as three walls and the cross are cut anew;
// - the end of h2 moved along the east wall, so that the cross turns and the T junction slides.
// Every edit keeps the unit's joints; a unit edited again gets a larger change.
sim::SceneStep StormEdit(const Building& building, int index);

} // namespace bench

#endif
