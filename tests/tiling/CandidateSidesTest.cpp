// The candidate sides of a wall from its outline, by one rule for the side pick, the retile and the
// update: the four-corner rule for every outline of four corners, arcs or not; for outlines of more
// corners the longest straight edge along the reference line on each side, which for a straight wall gives
// what the four-corner rule gives; and no sides (the old ones kept) for an outline that cannot give them.

#include "CandidateSides.hpp"
#include "VectorHelpers.hpp"

#include "TilingTestSupport.hpp"

#include <gtest/gtest.h>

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

// The sides of the wall picked before, which an outline that does not qualify leaves as they were.
const API_Sector kOld[2] = {{{7, 7}, {8, 7}}, {{7, 8}, {8, 8}}};

struct Picked {
    bool qualified;
    API_Sector sides[2];
};

// The sides taken from the outline over those of the wall before.
Picked PickSides(const API_WallRelation& relData, const API_Coord& beg, const API_Coord& end) {
    Picked picked{false, {kOld[0], kOld[1]}};
    picked.qualified = CandidateSidesByCornersOrParallelEdges(relData, beg, end, picked.sides);
    return picked;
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
    // The corners of the four-cornered footprint: right (lo) and left (hi) at the begin and the end end.
    API_Coord BegRight() const { return At(0, lo); }
    API_Coord EndRight() const { return At(length, lo); }
    API_Coord EndLeft() const { return At(length + endSlant, hi); }
    API_Coord BegLeft() const { return At(begSlant, hi); }
    // How far the point of a pointed end reaches beyond the middle of the end's cut.
    static constexpr double kTip = 0.1;
    API_Coord Tip() const { return At(length + endSlant / 2 + kTip, (lo + hi) / 2); }
    // Counter-clockwise from the begin end's right corner, the end end pointed (where a third wall meets
    // it): five corners.
    Corners Corners5() const { return {BegRight(), EndRight(), Tip(), EndLeft(), BegLeft()}; }
};

// Flipped walls lie on the other side of their reference line; mitres lean either way; the reference line
// lies on a face, inside the wall, or on the other face.
std::vector<Footprint> StraightFootprints() {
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

// The corners from `start` on, counter-clockwise as given or clockwise.
Corners Listed(const Corners& ccw, std::size_t start, bool clockwise) {
    const std::size_t n = ccw.size();
    Corners corners;
    for (std::size_t k = 0; k < n; ++k)
        corners.push_back(ccw[(clockwise ? start + n - k : start + k) % n]);
    return corners;
}

Corners Without(const Corners& corners, const API_Coord& left) {
    Corners kept;
    for (const API_Coord& c : corners)
        if (!(c.x == left.x && c.y == left.y))
            kept.push_back(c);
    return kept;
}

std::string Name(const Footprint& print, std::size_t start, bool clockwise, bool reversed) {
    std::ostringstream name;
    name << "length " << print.length << ", faces " << print.lo << "/" << print.hi << ", slants "
         << print.begSlant << "/" << print.endSlant << ", turn " << print.turn << ", start " << start
         << (clockwise ? ", clockwise" : "") << (reversed ? ", line reversed" : "");
    return name.str();
}

// The outline without its tip gets the sides wanted by the four-corner rule, and the pointed outline gets
// the same by the rule of parallel edges.
void ExpectSidesWithAndWithoutTip(const Corners& pointed, const API_Coord& tip, const API_Coord& beg,
                                  const API_Coord& end, const API_Sector want[2], const std::string& name) {
    const Corners corners = Without(pointed, tip);
    for (const Corners& listed : {corners, pointed}) {
        Outline outline(listed);
        const Picked got = PickSides(outline.relData, beg, end);
        const std::string what = name + ", " + std::to_string(listed.size()) + " corners";
        ASSERT_TRUE(got.qualified) << what;
        ExpectSameSides(got.sides, want, what);
    }
}

TEST(CandidateSides, StraightWallsGetTheFourCornerSidesAlsoWhenAnEndTakesACornerMore) {
    // The host starts at the begin end's right corner; every other start (but the tip, where no
    // four-cornered outline starts), the clockwise order and the reference line drawn the other way must
    // give the wall's faces too. Side 1 is the face that holds the corner the outline starts at, from that
    // corner to the face's other end; side 2 is the other face, from the same end of the wall, also where
    // the wall leans so far that the other face's corner at that end lies farther from the first corner,
    // along the line, than the other face's other corner.
    for (const Footprint& print : StraightFootprints()) {
        const struct {
            std::size_t start; // in Corners5
            API_Sector sides[2];
        } firsts[] = {
            {0, {{print.BegRight(), print.EndRight()}, {print.BegLeft(), print.EndLeft()}}},
            {1, {{print.EndRight(), print.BegRight()}, {print.EndLeft(), print.BegLeft()}}},
            {3, {{print.EndLeft(), print.BegLeft()}, {print.EndRight(), print.BegRight()}}},
            {4, {{print.BegLeft(), print.EndLeft()}, {print.BegRight(), print.EndRight()}}},
        };
        for (const auto& first : firsts)
            for (bool clockwise : {false, true})
                for (bool reversed : {false, true})
                    ExpectSidesWithAndWithoutTip(Listed(print.Corners5(), first.start, clockwise),
                                                 print.Tip(), reversed ? print.End() : print.Beg(),
                                                 reversed ? print.Beg() : print.End(), first.sides,
                                                 Name(print, first.start, clockwise, reversed));
    }
}

// An outline with its arcs, and the reference line it is read against.
struct OutlineCase {
    const char* name;
    Corners corners;
    std::vector<API_PolyArc> arcs;
    API_Coord beg;
    API_Coord end;
};

// A four-cornered outline with its arcs, the reference line it is read against and the sides it gives.
struct FourCornerCase {
    const char* name;
    Corners corners;
    std::vector<API_PolyArc> arcs;
    API_Coord beg;
    API_Coord end;
    API_Sector side1;
    API_Sector side2;
};

TEST(CandidateSides, EveryFourCornerOutlineGoesByTheFourCornerRuleWhateverItsEdges) {
    // A wall curved from (0, 0) to (6, 0), 0.3 thick, its reference line (the chord) on its left face: its
    // sides are the chords of its faces.
    const Corners curved{{0, -0.3}, {6, -0.3}, {6, 0}, {0, 0}};
    const API_Sector rightChord{{0, -0.3}, {6, -0.3}};
    const API_Sector leftChord{{0, 0}, {6, 0}};
    const FourCornerCase cases[] = {
        {"mitred, the first edge along the line",
         {{-0.3, -0.3}, {5.3, -0.3}, {5, 0}, {0, 0}},
         {},
         {0, 0},
         {5, 0},
         {{-0.3, -0.3}, {5.3, -0.3}},
         {{0, 0}, {5, 0}}},
        {"mitred, listed from the begin end's left corner",
         {{0, 0}, {-0.3, -0.3}, {5.3, -0.3}, {5, 0}},
         {},
         {0, 0},
         {5, 0},
         {{0, 0}, {5, 0}},
         {{-0.3, -0.3}, {5.3, -0.3}}},
        {"a curved wall: both long edges are arcs",
         curved,
         {{1, 2, 0.3}, {3, 4, -0.3}},
         {0, 0},
         {6, 0},
         rightChord,
         leftChord},
        {"curved the other way", curved, {{1, 2, -0.3}, {3, 4, 0.3}}, {0, 0}, {6, 0}, rightChord, leftChord},
        {"one long edge an arc", curved, {{3, 4, 0.2}}, {0, 0}, {6, 0}, rightChord, leftChord},
        {"every edge an arc",
         curved,
         {{1, 2, 0.3}, {2, 3, 0.1}, {3, 4, -0.3}, {4, 5, -0.1}},
         {0, 0},
         {6, 0},
         rightChord,
         leftChord},
        {"the reference line drawn the other way",
         curved,
         {{1, 2, 0.3}, {3, 4, -0.3}},
         {6, 0},
         {0, 0},
         rightChord,
         leftChord},
        {"listed from an end corner: the edges leaving corners 1 and 2",
         {{6, -0.3}, {6, 0}, {0, 0}, {0, -0.3}},
         {{2, 3, -0.3}, {4, 5, 0.3}},
         {0, 0},
         {6, 0},
         {{6, -0.3}, {0, -0.3}},
         {{6, 0}, {0, 0}}},
        {"turned and mitred, the long edges arcs",
         {{0.3, 1.3}, {0.3, 7.0}, {0, 7.3}, {0, 1}},
         {{1, 2, -0.5}, {3, 4, 0.5}},
         {0, 1},
         {0, 7},
         {{0.3, 1.3}, {0.3, 7.0}},
         {{0, 1}, {0, 7.3}}},
        // Outlines no wall of the host has: the rule still reads their corners alone.
        {"no edge runs along the line",
         {{0, 0}, {3, -1}, {6, 0}, {3, 1}},
         {{1, 2, 0.2}},
         {0, 0},
         {6, 0},
         {{0, 0}, {3, 1}},
         {{3, -1}, {6, 0}}},
        // No direction to measure against: the first edge counts as running along it.
        {"a reference line without length", curved, {}, {2, 0}, {2, 0}, rightChord, leftChord},
        // Too long to measure an angle: the first edge counts as running across.
        {"coordinates whose squares overflow",
         {{0, -3e200}, {6e200, -3e200}, {6e200, 0}, {0, 0}},
         {},
         {0, 0},
         {6e200, 0},
         {{0, -3e200}, {0, 0}},
         {{6e200, -3e200}, {6e200, 0}}},
    };
    for (const auto& c : cases) {
        Outline outline(c.corners, c.arcs);
        const API_Sector want[2] = {c.side1, c.side2};
        const Picked got = PickSides(outline.relData, c.beg, c.end);
        ASSERT_TRUE(got.qualified) << c.name;
        ExpectSameSides(got.sides, want, c.name);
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
        const Picked got = PickSides(outline.relData, {0, 0}, {6, 0});
        ASSERT_TRUE(got.qualified) << c.name;
        ExpectSameSides(got.sides, want, c.name);
    }
}

TEST(CandidateSides, WithoutFourCornersOrAStraightEdgeAlongTheLineOnEachSideTheOldSidesStay) {
    // A wall from (0, 0) to (6, 0) with its faces at y = -0.3 and y = 0, pointed at its end.
    const Corners pointed{{0, -0.3}, {6, -0.3}, {6.15, -0.15}, {6, 0}, {0, 0}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const OutlineCase cases[] = {
        {"one long edge an arc", pointed, {{4, 5, 0.2}}, {0, 0}, {6, 0}},
        {"six corners, both long edges arcs",
         {{0, -0.3}, {6, -0.3}, {6.15, -0.15}, {6, 0}, {0, 0}, {-0.15, -0.15}},
         {{1, 2, 0.3}, {4, 5, -0.3}},
         {0, 0},
         {6, 0}},
        {"nothing runs along the line", {{0, 0}, {3, -1}, {6, 0}, {4, 1}, {1, 0.8}}, {}, {0, 0}, {6, 0}},
        {"edges along the line on one side only",
         {{0, -0.3}, {6, -0.3}, {6.15, -0.15}, {3, 1}, {-0.15, -0.15}},
         {},
         {0, 0},
         {6, 0}},
        {"five corners at one point", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, {}, {0, 0}, {6, 0}},
        {"a reference line without length", pointed, {}, {2, 0}, {2, 0}},
        {"a corner that is no number",
         {{0, -0.3}, {6, -0.3}, {6.15, -0.15}, {nan, 0}, {0, 0}},
         {},
         {0, 0},
         {6, 0}},
        {"a reference line that is no number", pointed, {}, {0, 0}, {nan, 0}},
        {"coordinates whose squares overflow",
         {{0, -3e200}, {6e200, -3e200}, {6.15e200, -1.5e200}, {6e200, 0}, {0, 0}},
         {},
         {0, 0},
         {6e200, 0}},
        // Fewer than four corners never qualify, even with an edge along the line on each side.
        {"three corners", {{0, 0}, {6, 0.005}, {0, 0.01}}, {}, {0, 0}, {6, 0}},
    };
    for (const auto& c : cases) {
        Outline outline(c.corners, c.arcs);
        const Picked got = PickSides(outline.relData, c.beg, c.end);
        EXPECT_FALSE(got.qualified) << c.name;
        ExpectSameSides(got.sides, kOld, c.name);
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
    for (const auto& c : cases) {
        std::vector<API_Coord> coords{{0, 0}, {0, -0.3}, {6, -0.3}, {6, 0}, {0, 0}, {0, -0.3}};
        coords.resize(c.coordinates);
        API_WallRelation relData{};
        if (!c.ends.empty())
            relData.pends = tilingtest::MakeHandle(c.ends);
        if (c.coordinates > 0)
            relData.coords = tilingtest::MakeHandle(coords);
        const Picked got = PickSides(relData, {0, 0}, {6, 0});
        EXPECT_FALSE(got.qualified) << c.name;
        ExpectSameSides(got.sides, kOld, c.name);
        BMKillHandle(&relData.coords);
        BMKillHandle(&relData.pends);
    }
}

} // namespace
