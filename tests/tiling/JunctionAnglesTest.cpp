// The junction angles of the walls connected to a tiled side, with the exact doubles the tile parts
// receive. The connection lists are given by hand here, so that every list can be tried on its own;
// the scenes of the end-to-end tests take them from the host's wall geometry.

#include "JunctionAngles.hpp"
#include "TileLinks.hpp"

#include "TilingTestSupport.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

namespace {

using Lists = std::array<std::vector<API_Guid>, 5>;

// Shared by the fixture and the host callback: each wall GUID maps to its five connection lists,
// indexed 0 to 4 as begin, end, reference side, opposite side and other contacts, the order in
// which GivenRelations hands them out.
std::map<API_Guid, Lists>& Relations() {
    static std::map<API_Guid, Lists> relations;
    return relations;
}

// An empty list gives nullptr instead of an empty handle, and its count is then set to zero beside
// it. Each item carries the GUID with a zeroed second field.
API_ConnectionGuidItem** ListHandle(const std::vector<API_Guid>& guids) {
    std::vector<API_ConnectionGuidItem> items;
    for (const auto& g : guids)
        items.push_back(API_ConnectionGuidItem{g, {0, 0}});
    return guids.empty() ? nullptr : tilingtest::MakeHandle(items);
}

// Installed as the host's relation-data slot. A GUID with no entry in Relations() answers
// APIERR_BADID, which is how the unlisted wall in
// AnUnreadableTiledWallOrRelationLeavesTheListAlone gets no relation. Each count is the size of
// the vector its handle was built from.
GSErrCode GivenRelations(API_Token, const API_Guid* guid, API_ElemTypeID, API_WallRelation* relData, Int32) {
    auto it = Relations().find(*guid);
    if (it == Relations().end())
        return APIERR_BADID;
    const Lists& l = it->second;
    relData->conBeg = ListHandle(l[0]);
    relData->conEnd = ListHandle(l[1]);
    relData->conRef = ListHandle(l[2]);
    relData->conOpp = ListHandle(l[3]);
    relData->conOther = ListHandle(l[4]);
    relData->nConBeg = static_cast<Int32>(l[0].size());
    relData->nConEnd = static_cast<Int32>(l[1].size());
    relData->nConRef = static_cast<Int32>(l[2].size());
    relData->nConOpp = static_cast<Int32>(l[3].size());
    relData->nConOther = static_cast<Int32>(l[4].size());
    return NoError;
}

// Installed as the dispose slot, so the five handles made by GivenRelations are released through
// the same host call the code under test uses.
GSErrCode DisposeGivenRelations(API_WallRelation* relData) {
    BMKillHandle(&relData->conBeg);
    BMKillHandle(&relData->conEnd);
    BMKillHandle(&relData->conRef);
    BMKillHandle(&relData->conOpp);
    BMKillHandle(&relData->conOther);
    return NoError;
}

// The double nearest to pi/2. It is kept apart from kDefaultJunctionAngle, the ten-digit
// 1.5707963268, so tests can tell a measured right angle from a default.
constexpr double kHalfPi = 1.5707963267948966;

// A project whose host answers the relation data from the lists above.
class JunctionAngles : public ::testing::Test {
protected:
    // Every test starts with an empty map. The tiled wall runs from (0, 0) to (5, 0) and is
    // registered with five empty lists. EnterUndo here is paired with LeaveUndo in the destructor,
    // so every test body runs inside one undo scope.
    JunctionAngles()
        : project({{HostSlot::GetRelationData, reinterpret_cast<void*>(&GivenRelations)},
                   {HostSlot::DisposeRelationData, reinterpret_cast<void*>(&DisposeGivenRelations)}},
                  false) {
        Relations().clear();
        tiled = Wall(R"({"id": "tiled", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
        Relations()[tiled] = Lists{};
        project.host.EnterUndo();
    }
    ~JunctionAngles() override { project.host.LeaveUndo(); }

    API_Guid Wall(const std::string& json) { return project.Add(json); }

    // The default side is the full length of the tiled wall. The GS::Array is copied into a
    // std::vector so that EXPECT_EQ compares the exact doubles.
    std::vector<double> Collect(const API_Sector& side = {{0, 0}, {5, 0}}) {
        GS::Array<double> angles;
        CollectConnectedWallAngles(tiled, angles, side);
        return std::vector<double>(angles.begin(), angles.end());
    }

    tilingtest::CustomHost project;
    API_Guid tiled{};
};

TEST_F(JunctionAngles, DefaultsUseTheTenDigitRightAngle) {
    EXPECT_EQ(kDefaultJunctionAngle, 1.5707963268);
    EXPECT_NE(kDefaultJunctionAngle, kHalfPi);
    EXPECT_EQ(kJunctionAngleOffset, 0.7853981634);
}

TEST_F(JunctionAngles, NothingConnectedGivesTheTwoDefaults) {
    EXPECT_EQ(Collect(), (std::vector<double>{1.5707963268, 1.5707963268}));
}

struct OneWallCase {
    const char* name;
    int list;             // 0 to 4
    const char* wallJson; // the connected wall
    std::vector<double> expected;
};

// Opposite-side example: the wall meets the tiled wall at a right angle, so the pair is kHalfPi ±
// kJunctionAngleOffset, that is 1.5707963267948966 + 0.7853981634 = 2.3561944901948966 and
// 1.5707963267948966 − 0.7853981634 = 0.7853981633948965.
TEST_F(JunctionAngles, OneConnectedWallPerList) {
    const OneWallCase cases[] = {
        {"begin list, right angle: replaces the front default",
         0,
         R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [0, 4]})",
         {0.7853981633974483, 1.5707963268}},
        {"end list, basic, same direction: replaces the end default",
         1,
         R"({"id": "w", "type": "wall", "begin": [5, 0], "end": [9, 0]})",
         {1.5707963268, 0.0}},
        {"end list, composite: the end default stays",
         1,
         R"({"id": "w", "type": "wall", "begin": [5, 0], "end": [5, 4], "structure": "composite"})",
         {1.5707963268, kHalfPi + kHalfPi / 2, 1.5707963268}},
        {"reference-side list, right angle, away from the ends",
         2,
         R"({"id": "w", "type": "wall", "begin": [2, 4], "end": [2, 0.3]})",
         {1.5707963268, 1.5707963267974483, 1.5707963268}},
        {"opposite-side list, right angle: a pair",
         3,
         R"({"id": "w", "type": "wall", "begin": [2, -4], "end": [2, -0.3]})",
         {1.5707963268, 2.3561944901948966, 0.7853981633948965, 1.5707963268}},
        {"other contacts, parallel: a pair around 0",
         4,
         R"({"id": "w", "type": "wall", "begin": [0, 0.3], "end": [5, 0.3]})",
         {1.5707963268, 0.0 + 0.7853981634, 0.0 - 0.7853981634, 1.5707963268}},
        {"a connected wall shorter than the guard measures 0",
         0,
         R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [0.000009, 0]})",
         {0.0, 1.5707963268}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case has a connected wall of its own; the tiled wall lists only that one.
        picojson::value v;
        picojson::parse(v, c.wallJson);
        // All cases add walls to one project, so the id from the JSON is replaced with w0, w1 and
        // so on to keep the ids distinct.
        v.get<picojson::object>()["id"] = picojson::value("w" + std::to_string(n++));
        API_Guid w = Wall(v.serialize());
        // The tiled wall's lists are reset, so the walls of earlier cases stay in the project but
        // are no longer listed.
        Relations()[tiled] = Lists{};
        Relations()[tiled][static_cast<std::size_t>(c.list)].push_back(w);
        EXPECT_EQ(Collect(), c.expected) << c.name;
        // Every connected wall that was read is linked to the tiled wall as its neighbour.
        UInt32 kind = 0;
        EXPECT_EQ(HostGetLinkFlags(w, tiled, &kind), NoError) << c.name;
        EXPECT_EQ(kind, LinkNeighbour) << c.name;
    }
}

TEST_F(JunctionAngles, ReferenceSideWallsAtTheSideEndsTakeThePlaceOfTheDefaults) {
    // Only the x coordinates are compared, exactly.
    API_Guid atStart = Wall(R"({"id": "s", "type": "wall", "begin": [0, 4], "end": [1, 0.3]})");
    API_Guid atEnd = Wall(R"({"id": "e", "type": "wall", "begin": [4, 4], "end": [5, 0.3]})");
    // Both walls go into the reference-side list. A size of 2 means they took the two default
    // slots instead of being added between them.
    Relations()[tiled][2] = {atStart, atEnd};
    std::vector<double> angles = Collect();
    ASSERT_EQ(angles.size(), 2u);
    // Neither default: the begin of s lies at x = 0, the end of e at x = 5.
    EXPECT_NE(angles.front(), 1.5707963268);
    EXPECT_NE(angles.back(), 1.5707963268);
}

TEST_F(JunctionAngles, ListsComeInTheirOrderWithTheDefaultsAround) {
    API_Guid other = Wall(R"({"id": "o", "type": "wall", "begin": [2, 1], "end": [2, 5]})");
    API_Guid opposite = Wall(R"({"id": "p", "type": "wall", "begin": [3, -4], "end": [3, -0.3]})");
    API_Guid ref = Wall(R"({"id": "r", "type": "wall", "begin": [1, 4], "end": [1, 0.3]})");
    Relations()[tiled][4] = {other};
    Relations()[tiled][3] = {opposite};
    Relations()[tiled][2] = {ref};
    // Expected order: the front default, then the reference-side value, then the opposite-side
    // pair, then the other-contact pair, then the end default. Both perpendicular walls give the
    // same kHalfPi ± offset pair.
    EXPECT_EQ(Collect(), (std::vector<double>{1.5707963268, (kHalfPi + 1.5707963268) / 2,
                                              kHalfPi + 0.7853981634, kHalfPi - 0.7853981634,
                                              kHalfPi + 0.7853981634, kHalfPi - 0.7853981634, 1.5707963268}));
}

TEST_F(JunctionAngles, UnreadableWallsStillCountAtTheEnds) {
    // A GUID that names no element: no angle and no link, but it counts for the begin list and, as a
    // basic wall, for the end list.
    API_Guid missing = APIGuidFromString("{00000000-0000-0000-0000-0000000000AA}");
    Relations()[tiled][0] = {missing};
    Relations()[tiled][1] = {missing};
    // Both defaults are gone because the begin and end lists are not empty, yet no angle is read
    // for the missing wall, so nothing is left.
    EXPECT_TRUE(Collect().empty());
}

TEST_F(JunctionAngles, AnUnreadableTiledWallOrRelationLeavesTheListAlone) {
    GS::Array<double> angles;
    // Seeding 7.0 shows that the function appends to the list it is given. Where the relation
    // can't be read, it appends nothing and leaves the list as it was.
    angles.Push(7.0);
    CollectConnectedWallAngles(APIGuidFromString("{00000000-0000-0000-0000-0000000000BB}"), angles,
                               API_Sector{{0, 0}, {5, 0}});
    API_Guid unrelated = Wall(R"({"id": "u", "type": "wall", "begin": [50, 0], "end": [55, 0]})");
    // The unrelated wall exists in the project but has no entry in Relations(), so the relation
    // query fails.
    CollectConnectedWallAngles(unrelated, angles, API_Sector{{0, 0}, {5, 0}});
    ASSERT_EQ(angles.GetSize(), 1u);
    EXPECT_EQ(angles[0], 7.0);
}

TEST_F(JunctionAngles, LinkingRunsOnEveryCallAndStaysSingle) {
    API_Guid w = Wall(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [0, 4]})");
    Relations()[tiled][0] = {w};
    // Two collections over the same list must still leave one link from w and one observer
    // attached, not one per call.
    Collect();
    Collect();
    EXPECT_EQ(project.host.GetProject().LinksFrom(w).size(), 1u);
    EXPECT_EQ(project.Get("w").observerAttaches, 1);
}

} // namespace
