// The wall index answers the same walls near a box as a search through every wall, in creation order,
// while walls are added, moved and removed.

#include "sim/walls/WallIndex.hpp"

#include <gtest/gtest.h>

#include <random>

namespace {

using sim::PlanBox;
using sim::WallInput;

WallInput RandomWall(std::mt19937& rng, std::uint64_t order) {
    std::uniform_real_distribution<double> at(0.0, 40.0), len(-6.0, 6.0), thick(0.05, 0.5);
    std::uniform_int_distribution<int> story(0, 1), kind(0, 9);
    WallInput w;
    w.guid = sim::Project::GuidForId("w" + std::to_string(order));
    w.order = order;
    w.wall.head.floorInd = static_cast<Int16>(story(rng));
    w.wall.begC = {at(rng), at(rng)};
    // Some walls share end points or run along an axis, as in drawn plans.
    const int k = kind(rng);
    w.wall.endC = k < 3   ? API_Coord{w.wall.begC.x + len(rng), w.wall.begC.y}
                  : k < 6 ? API_Coord{w.wall.begC.x, w.wall.begC.y + len(rng)}
                          : API_Coord{w.wall.begC.x + len(rng), w.wall.begC.y + len(rng)};
    w.wall.thickness = thick(rng);
    w.wall.offset = w.wall.thickness / 2;
    w.wall.height = 3.0;
    w.wall.slantAlpha = w.wall.slantBeta = 1.5707963267948966;
    w.wall.angle = k == 9 ? 0.8 : 0.0;
    return w;
}

std::vector<API_Guid> Guids(const std::vector<const WallInput*>& walls) {
    std::vector<API_Guid> out;
    for (const WallInput* w : walls)
        out.push_back(w->guid);
    return out;
}

// The boxes asked for: each wall's own bounds, the points of its reference line, and boxes placed at random.
std::vector<std::pair<Int16, PlanBox>> Questions(const std::vector<WallInput>& walls, std::mt19937& rng) {
    std::vector<std::pair<Int16, PlanBox>> boxes;
    std::uniform_real_distribution<double> at(-2.0, 42.0), size(0.0, 3.0);
    for (const WallInput& w : walls) {
        boxes.emplace_back(w.wall.head.floorInd, sim::DrawnBounds(w.wall));
        boxes.emplace_back(w.wall.head.floorInd, PlanBox{w.wall.endC, w.wall.endC});
        const API_Coord lo{at(rng), at(rng)};
        boxes.emplace_back(w.wall.head.floorInd, PlanBox{lo, {lo.x + size(rng), lo.y + size(rng)}});
    }
    return boxes;
}

void ExpectSameAnswers(const sim::WallIndex& index, const std::vector<WallInput>& walls, std::mt19937& rng) {
    const sim::WallListLookup list(walls);
    for (const auto& [story, box] : Questions(walls, rng))
        ASSERT_EQ(Guids(index.Near(story, box)), Guids(list.Near(story, box)));
    for (const WallInput& w : walls)
        ASSERT_EQ(index.Find(w.guid)->order, w.order);
}

TEST(WallIndex, AnswersAsASearchThroughEveryWallWhileWallsComeMoveAndGo) {
    std::mt19937 rng(12);
    std::vector<WallInput> walls;
    sim::WallIndex index;
    // Added out of creation order: answers still come in creation order.
    for (std::uint64_t i = 300; i >= 1; --i)
        walls.insert(walls.begin(), RandomWall(rng, i));
    for (auto it = walls.rbegin(); it != walls.rend(); ++it)
        index.Put(*it);
    ExpectSameAnswers(index, walls, rng);

    for (std::size_t i = 0; i < walls.size(); i += 3) {
        const std::uint64_t order = walls[i].order;
        const API_Guid guid = walls[i].guid;
        walls[i] = RandomWall(rng, order);
        walls[i].guid = guid;
        index.Put(walls[i]);
    }
    ExpectSameAnswers(index, walls, rng);

    for (std::size_t i = walls.size(); i-- > 0;)
        if (i % 4 == 1) {
            EXPECT_TRUE(index.Erase(walls[i].guid));
            walls.erase(walls.begin() + static_cast<std::ptrdiff_t>(i));
        }
    EXPECT_FALSE(index.Erase(sim::Project::GuidForId("never")));
    ExpectSameAnswers(index, walls, rng);
}

TEST(WallIndex, BoundsThatTouchOrComeWithinTheToleranceMeet) {
    sim::WallIndex index;
    WallInput w;
    w.guid = sim::Project::GuidForId("w");
    w.wall.begC = {0, 0};
    w.wall.endC = {5, 0};
    w.wall.thickness = 0.3;
    index.Put(w);
    const struct {
        double x;
        bool meets;
    } cases[] = {
        {5.0, true}, {5.0 + 0.5 * sim::kJoinTolerance, true}, {5.0 + 2 * sim::kJoinTolerance, false}};
    for (const auto& c : cases)
        EXPECT_EQ(index.Near(0, PlanBox{{c.x, 0}, {c.x + 1, 1}}).size(), c.meets ? 1u : 0u) << c.x;
    EXPECT_TRUE(index.Near(1, PlanBox{{0, 0}, {5, 0}}).empty()) << "another story";
    // Just below a power of two, growing the box by the tolerance rounds otherwise than growing the
    // wall's bounds; the index answers as PlanBox::Meets (and every other lookup) does, to the last bit.
    WallInput edge = w;
    edge.guid = sim::Project::GuidForId("edge");
    edge.wall.endC = {1.999991329245241, 0};
    index.Put(edge);
    const PlanBox beyond{{2.000091329245241, 0}, {3, 1}};
    ASSERT_TRUE(sim::DrawnBounds(edge.wall).Meets(beyond, sim::kJoinTolerance));
    EXPECT_EQ(Guids(index.Near(0, beyond)), (std::vector<API_Guid>{w.guid, edge.guid}));
    EXPECT_TRUE(index.Erase(edge.guid));
    w.wall.begC = w.wall.endC = {std::nan(""), std::nan("")};
    index.Put(w);
    EXPECT_TRUE(index.Near(0, PlanBox{{-100, -100}, {100, 100}}).empty()) << "no finite bounds, never near";
    EXPECT_NE(index.Find(w.guid), nullptr);
    EXPECT_TRUE(index.Near(0, PlanBox{{std::nan(""), 0}, {1, 1}}).empty())
        << "nothing is near a box without bounds";
}

} // namespace
