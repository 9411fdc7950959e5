// Slab memos that once made the tile polygon compute out of range: a subpolygon end at the top of the
// index range (a signed overflow when the next subpolygon's first index was formed), and arcs whose
// angle gives more segments than a 16-bit count holds, or none at all (an undefined conversion). The
// answer must be sound: vertices only from the memo, finite coordinates, a bounded number of points.

#include "TilePolygon.hpp"

#include "gs/MemoryHandles.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The most points one arc can add: its segment count is held in 16 bits.
constexpr USize MaxArcPoints = 65535;

// A memo of one closed square (memo indices 1 to 5, 5 repeating 1), with the given subpolygon ends and
// arcs. Entry 0 holds no vertex; it is set far away, so a point taken from it shows. The handles are
// released with the memo.
class SquareMemo {
public:
    SquareMemo(const std::vector<Int32>& ends, const std::vector<API_PolyArc>& arcs) {
        const std::vector<API_Coord> coords = {{99, 99}, {1, 1}, {3, 1}, {3, 2}, {1, 2}, {1, 1}};
        memo.coords = Handle<API_Coord>(coords);
        memo.pends = Handle<Int32>(ends);
        memo.parcs = Handle<API_PolyArc>(arcs);
    }
    ~SquareMemo() {
        BMKillHandle(&memo.coords);
        BMKillHandle(&memo.pends);
        BMKillHandle(&memo.parcs);
    }
    SquareMemo(const SquareMemo&) = delete;
    SquareMemo& operator=(const SquareMemo&) = delete;

    API_ElementMemo memo{};

private:
    template <typename T> static T** Handle(const std::vector<T>& items) {
        T** h = reinterpret_cast<T**>(BMAllocateHandle(static_cast<Int32>(items.size() * sizeof(T)), 0, 0));
        for (std::size_t i = 0; i < items.size(); ++i)
            (*h)[i] = items[i];
        return h;
    }
};

bool AllFinite(const GS::Array<API_Coord>& points) {
    for (const API_Coord& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

TEST(TilePolygonRegression, SubpolygonEndAtTheTopOfTheIndexRange) {
    const Int32 top = std::numeric_limits<Int32>::max();
    SquareMemo square({0, 5, top, 7}, {});
    TilePolygon polygon;
    polygon.PolygonFromMemo(square.memo);
    EXPECT_EQ(polygon.ContourPointCount(), 4u);
    // Both holes name memo vertices that do not exist: none of their points can come from the memo.
    for (UIndex h = 0; h < polygon.HoleCount(); ++h)
        EXPECT_EQ(polygon.HolePointCount(h), 0u) << "hole " << h;
}

// Moved to the origin, the square lies in [0, 2] x [0, 1].
bool InSquare(const GS::Array<API_Coord>& points) {
    for (const API_Coord& p : points)
        if (!(p.x >= 0.0 && p.x <= 2.0 && p.y >= 0.0 && p.y <= 1.0))
            return false;
    return true;
}

TEST(TilePolygonRegression, SubpolygonStartingBeforeTheFirstVertex) {
    SquareMemo square({-1, 5}, {});
    TilePolygon polygon;
    polygon.PolygonFromMemo(square.memo);
    EXPECT_EQ(polygon.ContourPointCount(), 4u);
    EXPECT_TRUE(InSquare(polygon.contour));
}

TEST(TilePolygonRegression, ArcFirstIndexAtTheTopOfTheIndexRange) {
    SquareMemo square({0, 5}, {});
    TilePolygon polygon;
    GS::Array<API_Coord> target;
    polygon.AppendContourWithArcs(square.memo.coords, std::numeric_limits<Int32>::max(),
                                  std::numeric_limits<Int32>::min(), square.memo.parcs, target);
    EXPECT_TRUE(target.IsEmpty());
}

TEST(TilePolygonRegression, ArcAngleWithoutASixteenBitSegmentCount) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double angle : {1e6, -1e6, 1e300, inf, -inf, nan}) {
        SquareMemo square({0, 5}, {API_PolyArc{2, 3, angle}});
        TilePolygon polygon;
        polygon.PolygonFromMemo(square.memo);
        EXPECT_GE(polygon.ContourPointCount(), 4u) << "angle " << angle;
        EXPECT_LE(polygon.ContourPointCount(), 4u + MaxArcPoints) << "angle " << angle;
        EXPECT_TRUE(AllFinite(polygon.contour)) << "angle " << angle;
    }
}

} // namespace
