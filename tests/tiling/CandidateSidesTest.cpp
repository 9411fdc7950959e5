// The candidate sides of a wall from its outline. For the side pick: the same sides as the plain
// four-cornered rule gives for every four-cornered outline of a straight wall, the longest edge along the
// reference line on each side for outlines of more corners, and no sides (the old ones kept) for an outline
// that cannot give them. For the upkeep of a tiled wall: the four-cornered rule itself for every outline of
// four corners, arcs or not, and the side pick's rule for outlines of more corners.

#include "CandidateSides.hpp"
#include "VectorHelpers.hpp"
#include "operation.hpp"

#include "TilingTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corners = std::vector<API_Coord>;

constexpr double kPi = 3.141592653589793;

// A relation record holding only an outline: the corners counted from 1 and closed, and its arcs.
class Outline {
public:
    explicit Outline(const Corners& corners, const std::vector<API_PolyArc>& arcs = {}) {
        std::vector<API_Coord> coords{{0, 0}};
        coords.insert(coords.end(), corners.begin(), corners.end());
        coords.push_back(corners.front());
        relData.coords = tilingtest::MakeHandle(coords);
        relData.pends = tilingtest::MakeHandle(std::vector<Int32>{0, static_cast<Int32>(corners.size() + 1)});
        if (!arcs.empty())
            relData.parcs = tilingtest::MakeHandle(arcs);
    }
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;
    ~Outline() {
        BMKillHandle(&relData.coords);
        BMKillHandle(&relData.pends);
        BMKillHandle(&relData.parcs);
    }
    API_WallRelation relData{};
};

// The rule for outlines of exactly four corners: the edge from the first corner when it runs along the
// reference line, with the edge facing it; otherwise the two edges that leave the first two corners.
void FourCornerRule(const Corners& p, const API_Coord& beg, const API_Coord& end, API_Sector sides[2]) {
    const double a = AngleBetween2D(Difference2D(beg, end), Difference2D(p[0], p[1]));
    if (a < 0.002 || std::fabs(a - kPi) < 0.002) {
        sides[0] = API_Sector{p[0], p[1]};
        sides[1] = API_Sector{p[3], p[2]};
    } else {
        sides[0] = API_Sector{p[0], p[3]};
        sides[1] = API_Sector{p[1], p[2]};
    }
}

std::string Text(const API_Sector& s) {
    std::ostringstream out;
    out.precision(17);
    out << "(" << s.c1.x << ", " << s.c1.y << ")-(" << s.c2.x << ", " << s.c2.y << ")";
    return out.str();
}

// Bit for bit: the sides are the outline's own points.
void ExpectSameSides(const API_Sector got[2], const API_Sector want[2], const std::string& name) {
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(got[i].c1.x, want[i].c1.x) << name << ", side " << i + 1 << ": " << Text(got[i]);
        EXPECT_EQ(got[i].c1.y, want[i].c1.y) << name << ", side " << i + 1 << ": " << Text(got[i]);
        EXPECT_EQ(got[i].c2.x, want[i].c2.x) << name << ", side " << i + 1 << ": " << Text(got[i]);
        EXPECT_EQ(got[i].c2.y, want[i].c2.y) << name << ", side " << i + 1 << ": " << Text(got[i]);
    }
}

// A straight wall's footprint in its own frame, turned by `turn` about the origin: the reference line runs
// from (0, 0) to (length, 0); the faces lie at the distances `lo` (right, negative) and `hi` (left) from
// it; each end is cut at its own slant (the x shift of the left corner against the right one).
struct Footprint {
    double length;
    double lo;
    double hi;
    double begSlant;
    double endSlant;
    double turn;

    API_Coord At(double x, double y) const { return RotateAroundOrigin(API_Coord{x, y}, turn); }
    API_Coord Beg() const { return At(0, 0); }
    API_Coord End() const { return At(length, 0); }
    // Counter-clockwise from the begin end's right corner.
    Corners Corners4() const {
        return {At(0, lo), At(length, lo), At(length + endSlant, hi), At(begSlant, hi)};
    }
};

// Flipped walls lie on the other side of their reference line; mitres lean either way; the reference line
// lies on a face, inside the wall, or on the other face.
std::vector<Footprint> FourCornerFootprints() {
    std::vector<Footprint> prints;
    const double faces[][2] = {{-0.3, 0.0}, {0.0, 0.3}, {-0.1, 0.2}, {-0.2, 0.1}, {-0.25, 0.05}};
    const double slants[][2] = {{0, 0}, {-0.3, 0.3}, {0.3, -0.3}, {0.2, 0.2}, {-0.2, -0.2}, {-0.3, 0.1}};
    const double turns[] = {0.0, kPi / 6, kPi / 2, kPi, -3 * kPi / 4, 2.0};
    for (const auto& f : faces)
        for (const auto& s : slants)
            for (double turn : turns)
                for (double length : {5.0, 0.7})
                    prints.push_back(Footprint{length, f[0], f[1], s[0], s[1], turn});
    // A short, thick wall leaning like a parallelogram: the left face's far end lies nearer the first
    // corner, along the reference line, than its near end; both sides still leave the begin end.
    prints.push_back(Footprint{1.0, -10.0, 0.0, -10.0, -10.0, 0.0});
    prints.push_back(Footprint{1.0, 0.0, 10.0, 9.5, 9.5, kPi / 3});
    return prints;
}

TEST(CandidateSides, FourCornerOutlinesGiveWhatTheFourCornerRuleGives) {
    for (const Footprint& print : FourCornerFootprints()) {
        const Corners ccw = print.Corners4();
        // The host starts at the begin end's right corner; every other start and the clockwise order
        // must agree too.
        for (bool clockwise : {false, true}) {
            for (std::size_t start = 0; start < 4; ++start) {
                Corners corners;
                for (std::size_t k = 0; k < 4; ++k)
                    corners.push_back(ccw[(clockwise ? start + 4 - k : start + k) % 4]);
                std::ostringstream name;
                name << "length " << print.length << ", faces " << print.lo << "/" << print.hi << ", slants "
                     << print.begSlant << "/" << print.endSlant << ", turn " << print.turn << ", start "
                     << start << (clockwise ? ", clockwise" : "");
                API_Sector want[2];
                FourCornerRule(corners, print.Beg(), print.End(), want);
                Outline outline(corners);
                API_Sector got[2] = {};
                ASSERT_TRUE(CandidateSidesOfOutline(outline.relData, print.Beg(), print.End(), got))
                    << name.str();
                ExpectSameSides(got, want, name.str());
            }
        }
    }
}

TEST(CandidateSides, TheReferenceLinesDirectionDoesNotTurnTheSides) {
    // Side 1 lies where the first corner is and both leave its end, whichever way the line runs.
    const Corners corners{{0, -0.3}, {5, -0.3}, {5, 0}, {0, 0}};
    Outline outline(corners);
    for (bool reversed : {false, true}) {
        API_Sector got[2] = {};
        const API_Coord beg = reversed ? API_Coord{5, 0} : API_Coord{0, 0};
        const API_Coord end = reversed ? API_Coord{0, 0} : API_Coord{5, 0};
        ASSERT_TRUE(CandidateSidesOfOutline(outline.relData, beg, end, got));
        const API_Sector want[2] = {{{0, -0.3}, {5, -0.3}}, {{0, 0}, {5, 0}}};
        ExpectSameSides(got, want, reversed ? "reversed" : "as drawn");
    }
}

struct ManyCornerCase {
    const char* name;
    Corners corners;
    API_Sector side1;
    API_Sector side2;
};

TEST(CandidateSides, OutlinesOfMoreCornersTakeTheLongestEdgeAlongTheLineOnEachSide) {
    // The wall runs from (0, 0) to (6, 0) with its faces at y = -0.3 and y = 0.
    const ManyCornerCase cases[] = {
        {"a pointed begin end (five corners)",
         {{0, -0.3}, {6, -0.3}, {6, 0}, {0, 0}, {-0.15, -0.15}},
         {{0, -0.3}, {6, -0.3}},
         {{0, 0}, {6, 0}}},
        {"both ends pointed (six corners)",
         {{0, -0.3}, {6, -0.3}, {6.15, -0.15}, {6, 0}, {0, 0}, {-0.15, -0.15}},
         {{0, -0.3}, {6, -0.3}},
         {{0, 0}, {6, 0}}},
        {"a pointed end with faces of different lengths",
         {{-0.3, -0.3}, {6.3, -0.3}, {6.15, -0.15}, {6, 0}, {0, 0}},
         {{-0.3, -0.3}, {6.3, -0.3}},
         {{0, 0}, {6, 0}}},
        {"six corners listed from the end end",
         {{6, 0}, {0, 0}, {-0.15, -0.15}, {0, -0.3}, {6, -0.3}, {6.15, -0.15}},
         {{6, 0}, {0, 0}},
         {{6, -0.3}, {0, -0.3}}},
        {"a step on the left: the longer of its two edges along the line",
         {{0, -0.3}, {6, -0.3}, {6, 0}, {2, 0}, {2, -0.1}, {0, -0.1}},
         {{0, -0.3}, {6, -0.3}},
         {{2, 0}, {6, 0}}},
        {"an edge 0.001 rad off the line counts, and the longest wins",
         {{0, -0.3}, {6, -0.3}, {6, 0}, {4, 0}, {0, 0.004}},
         {{0, -0.3}, {6, -0.3}},
         {{0, 0.004}, {4, 0}}},
        {"an edge 0.00204 rad off the line does not count, however long",
         {{0, -0.3}, {6, -0.3}, {6, 0}, {5, 0}, {0, 0.0102}},
         {{0, -0.3}, {6, -0.3}},
         {{5, 0}, {6, 0}}},
    };
    for (const auto& c : cases) {
        Outline outline(c.corners);
        const API_Sector want[2] = {c.side1, c.side2};
        API_Sector got[2] = {};
        ASSERT_TRUE(CandidateSidesOfOutline(outline.relData, {0, 0}, {6, 0}, got)) << c.name;
        ExpectSameSides(got, want, c.name);
        // The upkeep of a tiled wall takes the same rule for outlines of more than four corners.
        API_Sector kept[2] = {};
        ASSERT_TRUE(CandidateSidesOfTiledWall(outline.relData, {0, 0}, {6, 0}, kept)) << c.name;
        ExpectSameSides(kept, want, std::string(c.name) + ", tiled wall");
    }
}

struct RefusedCase {
    const char* name;
    Corners corners;
    std::vector<API_PolyArc> arcs;
    API_Coord beg;
    API_Coord end;
};

TEST(CandidateSides, AnOutlineWithoutAStraightEdgeAlongTheLineOnBothSidesKeepsTheOldSides) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const RefusedCase cases[] = {
        {"a curved wall: both long edges are arcs",
         {{0, -0.3}, {6, -0.3}, {6, 0}, {0, 0}},
         {{1, 2, 0.5}, {3, 4, -0.5}},
         {0, 0},
         {6, 0}},
        {"one long edge an arc",
         {{0, -0.3}, {6, -0.3}, {6.15, -0.15}, {6, 0}, {0, 0}},
         {{4, 5, 0.2}},
         {0, 0},
         {6, 0}},
        {"nothing runs along the line", {{0, 0}, {3, -1}, {6, 0}, {3, 1}}, {}, {0, 0}, {6, 0}},
        {"edges along the line on one side only", {{0, -0.3}, {6, -0.3}, {3, 1}}, {}, {0, 0}, {6, 0}},
        {"a reference line without length", {{0, -0.3}, {6, -0.3}, {6, 0}, {0, 0}}, {}, {2, 0}, {2, 0}},
        {"a corner that is no number", {{0, -0.3}, {6, -0.3}, {nan, 0}, {0, 0}}, {}, {0, 0}, {6, 0}},
        {"a reference line that is no number", {{0, -0.3}, {6, -0.3}, {6, 0}, {0, 0}}, {}, {0, 0}, {nan, 0}},
        {"coordinates whose squares overflow",
         {{0, -3e200}, {6e200, -3e200}, {6e200, 0}, {0, 0}},
         {},
         {0, 0},
         {6e200, 0}},
    };
    const API_Sector old[2] = {{{7, 7}, {8, 7}}, {{7, 8}, {8, 8}}};
    for (const auto& c : cases) {
        Outline outline(c.corners, c.arcs);
        candidateWallSides[0] = old[0];
        candidateWallSides[1] = old[1];
        EXPECT_FALSE(UpdateCandidateWallSides(outline.relData, c.beg, c.end)) << c.name;
        ExpectSameSides(candidateWallSides, old, c.name);
    }
}

TEST(CandidateSides, AnOutlineThatCannotBeReadKeepsTheOldSides) {
    struct Case {
        const char* name;
        std::vector<Int32> ends; // empty: no handle
        std::size_t coordinates; // entries of the coordinate handle, 0: none
    } cases[] = {
        {"no outline", {}, 0},
        {"no subpolygon ends", {}, 6},
        {"only the leading entry of the ends", {0}, 6},
        {"no coordinates", {0, 5}, 0},
        {"fewer coordinates than the first subpolygon names", {0, 5}, 5},
        {"a first subpolygon far beyond the coordinates", {0, 2147483647}, 6},
        {"a negative end", {0, -3}, 6},
        {"two corners", {0, 3}, 6},
    };
    const API_Sector old[2] = {{{7, 7}, {8, 7}}, {{7, 8}, {8, 8}}};
    for (const auto& c : cases) {
        std::vector<API_Coord> coords{{0, 0}, {0, -0.3}, {6, -0.3}, {6, 0}, {0, 0}, {0, -0.3}};
        coords.resize(c.coordinates);
        API_WallRelation relData{};
        if (!c.ends.empty())
            relData.pends = tilingtest::MakeHandle(c.ends);
        if (c.coordinates > 0)
            relData.coords = tilingtest::MakeHandle(coords);
        for (bool tiledWall : {false, true}) {
            candidateWallSides[0] = old[0];
            candidateWallSides[1] = old[1];
            EXPECT_FALSE(tiledWall ? UpdateCandidateSidesOfTiledWall(relData, {0, 0}, {6, 0})
                                   : UpdateCandidateWallSides(relData, {0, 0}, {6, 0}))
                << c.name << (tiledWall ? ", tiled wall" : "");
            ExpectSameSides(candidateWallSides, old, c.name);
        }
        BMKillHandle(&relData.coords);
        BMKillHandle(&relData.pends);
    }
}

TEST(CandidateSides, AQualifyingOutlineRewritesTheSidesOfTheWallBefore) {
    Outline outline({{0, -0.3}, {6, -0.3}, {6.15, -0.15}, {6, 0}, {0, 0}, {-0.15, -0.15}});
    candidateWallSides[0] = API_Sector{{7, 7}, {8, 7}};
    candidateWallSides[1] = API_Sector{{7, 8}, {8, 8}};
    EXPECT_TRUE(UpdateCandidateWallSides(outline.relData, {0, 0}, {6, 0}));
    const API_Sector want[2] = {{{0, -0.3}, {6, -0.3}}, {{0, 0}, {6, 0}}};
    ExpectSameSides(candidateWallSides, want, "six corners");
}

struct ArcOutlineCase {
    const char* name;
    Corners corners;
    std::vector<API_PolyArc> arcs;
    API_Coord beg;
    API_Coord end;
};

TEST(CandidateSides, FourCornerOutlinesOfTiledWallsGoByTheFourCornerRuleWhateverTheirEdges) {
    // A wall curved from (0, 0) to (6, 0), 0.3 thick, its reference line (the chord) on its left face.
    const Corners curved{{0, -0.3}, {6, -0.3}, {6, 0}, {0, 0}};
    const ArcOutlineCase cases[] = {
        {"a curved wall: both long edges are arcs", curved, {{1, 2, 0.3}, {3, 4, -0.3}}, {0, 0}, {6, 0}},
        {"curved the other way", curved, {{1, 2, -0.3}, {3, 4, 0.3}}, {0, 0}, {6, 0}},
        {"one long edge an arc", curved, {{3, 4, 0.2}}, {0, 0}, {6, 0}},
        {"every edge an arc", curved, {{1, 2, 0.3}, {2, 3, 0.1}, {3, 4, -0.3}, {4, 5, -0.1}}, {0, 0}, {6, 0}},
        {"the reference line drawn the other way", curved, {{1, 2, 0.3}, {3, 4, -0.3}}, {6, 0}, {0, 0}},
        {"listed from an end corner: the edges leaving corners 1 and 2",
         {{6, -0.3}, {6, 0}, {0, 0}, {0, -0.3}},
         {{2, 3, -0.3}, {4, 5, 0.3}},
         {0, 0},
         {6, 0}},
        {"turned and mitred, the long edges arcs",
         {{0.3, 1.3}, {0.3, 7.0}, {0, 7.3}, {0, 1}},
         {{1, 2, -0.5}, {3, 4, 0.5}},
         {0, 1},
         {0, 7}},
        {"no edge runs along the line", {{0, 0}, {3, -1}, {6, 0}, {3, 1}}, {{1, 2, 0.2}}, {0, 0}, {6, 0}},
    };
    const API_Sector old[2] = {{{7, 7}, {8, 7}}, {{7, 8}, {8, 8}}};
    for (const auto& c : cases) {
        Outline outline(c.corners, c.arcs);
        API_Sector want[2];
        FourCornerRule(c.corners, c.beg, c.end, want);
        candidateWallSides[0] = old[0];
        candidateWallSides[1] = old[1];
        ASSERT_TRUE(UpdateCandidateSidesOfTiledWall(outline.relData, c.beg, c.end)) << c.name;
        ExpectSameSides(candidateWallSides, want, c.name);
    }
}

TEST(CandidateSides, OutlinesOfMoreCornersOfTiledWallsStillNeedAStraightEdgeAlongTheLineOnBothSides) {
    const RefusedCase cases[] = {
        {"five corners, one long edge an arc",
         {{0, -0.3}, {6, -0.3}, {6.15, -0.15}, {6, 0}, {0, 0}},
         {{4, 5, 0.2}},
         {0, 0},
         {6, 0}},
        {"six corners, both long edges arcs",
         {{0, -0.3}, {6, -0.3}, {6.15, -0.15}, {6, 0}, {0, 0}, {-0.15, -0.15}},
         {{1, 2, 0.3}, {4, 5, -0.3}},
         {0, 0},
         {6, 0}},
        {"three corners", {{0, -0.3}, {6, -0.3}, {3, 1}}, {}, {0, 0}, {6, 0}},
    };
    const API_Sector old[2] = {{{7, 7}, {8, 7}}, {{7, 8}, {8, 8}}};
    for (const auto& c : cases) {
        Outline outline(c.corners, c.arcs);
        candidateWallSides[0] = old[0];
        candidateWallSides[1] = old[1];
        EXPECT_FALSE(UpdateCandidateSidesOfTiledWall(outline.relData, c.beg, c.end)) << c.name;
        ExpectSameSides(candidateWallSides, old, c.name);
    }
}

} // namespace
