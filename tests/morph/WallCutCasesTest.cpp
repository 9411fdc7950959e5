// More cases of the wall cut: the segment angles a cut face takes on a wall joined to others, where the
// cut lies on a wall that is not flipped, and hosts that make no morph for it.

#include "MorphTestSupport.hpp"

#include "MorphCreation.hpp"
#include "WallData.hpp"

#include "api/APIErrors.hpp"

#include <cmath>

namespace {

using morphtest::Reports;
using morphtest::SideYs;
using morphtest::UndoNames;

constexpr double kTolerance = 1e-9;

// A wall from (0, 0) to (5, 0), 3 high, 0.3 thick, its reference line 0.1 from its side 1 face.
constexpr char kWall[] = R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0], "thickness": 0.3,
                             "offset": 0.1, "height": 3)";

// ---- angles

// The wall is joined at its begin end to a wall at a right angle and at its end end to one at about 59°,
// and a door through its whole height splits each side in two. The side before the cut and the cut side
// have as many faces with as many points each, so the running position of a vertex over all faces gives
// each cut face the angles of the face with its own number; those angles differ from face to face.
TEST(WallCutAngles, EachCutFaceTakesTheAnglesOfItsOwnPlaceInTheSide) {
    InsideUndoableCommand() = 0;
    testkit::TestHost t(false);
    const API_Guid guid =
        t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [6, 0], "thickness": 0.3,
                                    "offset": 0.1})");
    t.Add(R"({"id": "east", "type": "wall", "begin": [6, 0], "end": [8, 3]})");
    t.Add(R"({"id": "west", "type": "wall", "begin": [0, 4], "end": [0, 0]})");
    t.Add(R"({"id": "door", "type": "door", "wall": "w", "at": 2, "width": 1, "height": 3, "sill": 0})");
    std::vector<BodyFace> uncut;
    {
        WallData wall(guid);
        uncut = wall.GetSideFaces(1, 0, true);
    }
    WallData wall(guid);
    const std::vector<BodyFace> cut = wall.SubtractBoxMorphs(4, 0.02, 0, true);
    ASSERT_EQ(uncut.size(), 2u);
    ASSERT_EQ(cut.size(), 2u);
    ASSERT_NE(uncut[0].angles, uncut[1].angles) << "the case must tell the faces apart";
    for (std::size_t f = 0; f < 2; ++f) {
        ASSERT_EQ(cut[f].points.size(), uncut[f].points.size()) << "face " << f;
        EXPECT_EQ(cut[f].angles, uncut[f].angles) << "face " << f;
        double turned = 0.0;
        for (double a : cut[f].angles)
            turned += std::fabs(a);
        EXPECT_GT(turned, 1.0) << "face " << f << " meets a joined wall";
    }
}

// ---- placement on a wall that is not flipped

struct UnflippedCase {
    const char* name;
    int cut;
    int frameMode;
    double boxCentreY;
    std::size_t faces;
    double planeY; // of the side polygons, when there are faces
    double faceMinX;
    double faceMaxX;
};

// The cut position and plane are those of a flipped wall, whatever the flag: on this wall the side 1 cuts
// land on its side 0 part, the side 0 cuts beyond its faces (no face), and the box, centred at half the
// side's reach, covers only half of a side that frame mode 1 turns to negative x.
TEST(WallCutPlacement, AWallThatIsNotFlippedIsCutWhereAFlippedOneWouldBe) {
    const UnflippedCase cases[] = {
        {"cut 4, frame mode 0", 4, 0, -0.58, 1, -0.08, 0.0, 5.0},
        {"cut 5, frame mode 0", 5, 0, -0.53, 1, -0.03, 0.0, 5.0},
        {"cut 6, frame mode 0", 6, 0, 0.63, 0, 0.0, 0.0, 0.0},
        {"cut 7, frame mode 0", 7, 0, 0.68, 0, 0.0, 0.0, 0.0},
        {"cut 4, frame mode 1", 4, 1, 0.58, 1, 0.08, 0.0, 2.5},
        {"cut 5, frame mode 1", 5, 1, 0.53, 1, 0.03, 0.0, 2.5},
        {"cut 6, frame mode 1", 6, 1, 0.63, 0, 0.0, 0.0, 0.0},
        {"cut 7, frame mode 1", 7, 1, 0.68, 0, 0.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        InsideUndoableCommand() = 0;
        testkit::TestHost t(false);
        t.Project().composites[1] = sim::Composite{1, "c", {{0, 0.05}, {2, 0.2}, {0, 0.05}}};
        const API_Guid guid = t.Add(std::string(kWall) + R"(, "structure": "composite", "composite": 1})");
        WallData wall(guid);
        ASSERT_FALSE(wall.IsFlipped());
        const std::vector<BodyFace> faces = wall.SubtractBoxMorphs(c.cut, 0.02, c.frameMode, false);
        const sim::Element* box = t.Project().Find(t.Project().Order().at(1));
        ASSERT_NE(box, nullptr) << c.name;
        const double* m = box->record.morph.tranmat;
        EXPECT_NEAR(m[3], 2.5, kTolerance) << c.name;
        EXPECT_NEAR(m[7], c.boxCentreY, kTolerance) << c.name;
        EXPECT_NEAR(m[11], 1.5, kTolerance) << c.name;
        ASSERT_EQ(faces.size(), c.faces) << c.name;
        for (double y : SideYs(wall))
            EXPECT_NEAR(y, c.planeY, kTolerance) << c.name;
        for (const BodyFace& face : faces) {
            double minX = 1e9, maxX = -1e9;
            for (const auto& p : face.points)
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            EXPECT_NEAR(minX, c.faceMinX, kTolerance) << c.name;
            EXPECT_NEAR(maxX, c.faceMaxX, kTolerance) << c.name;
            EXPECT_EQ(face.planeOffset, 0.02) << c.name;
        }
    }
}

// ---- hosts that make no morph

// Runs every undo step but those that would make a morph of the wall's bodies.
GSErrCode NoUndoStepForBodyMorphs(API_Token, const GS::UniString* name, APICommandProc body, void* userData) {
    if (name == nullptr || body == nullptr || name->ToUtf8() == "cmd")
        return APIERR_NOTSUPPORTED;
    sim::SimHost::Current()->GetJournal().Add("undo").fields["name"] = sim::JsonText(name->ToUtf8());
    sim::SimHost::Current()->EnterUndo();
    const GSErrCode err = body(userData);
    sim::SimHost::Current()->LeaveUndo();
    return err;
}

struct NoMorphCase {
    const char* name;
    std::function<void(sim::SimHost&)> alter;
    bool insideUndoStep;
    std::size_t elementsAfter; // the wall, and the box when the host made it
};

TEST(WallCutWithoutMorphs, AHostThatRunsNoCreatingCommandGetsNoFacesAndNoSolidOperation) {
    const NoMorphCase cases[] = {
        {"called inside an undo step: the host refuses a second one", [](sim::SimHost&) {}, true, 1},
        {"a host without undoable commands",
         [](sim::SimHost& host) { host.ClearSlot(HostSlot::UndoableCommand); }, false, 1},
        {"a host that makes the box but no morph of the wall",
         [](sim::SimHost& host) {
             host.SetSlot(HostSlot::UndoableCommand, reinterpret_cast<void*>(&NoUndoStepForBodyMorphs));
         },
         false, 2},
    };
    for (const auto& c : cases) {
        InsideUndoableCommand() = 0;
        morphtest::AlteredHost a(c.alter);
        picojson::value v;
        picojson::parse(v, std::string(kWall) + R"(, "flipped": true})");
        sim::Element e;
        std::string error;
        ASSERT_TRUE(sim::MakeElement(v.get<picojson::object>(), a.host.GetProject(), "w", &e, &error))
            << error;
        const API_Guid guid = e.record.header.guid;
        a.host.GetProject().Add(std::move(e));
        if (c.insideUndoStep)
            a.host.EnterUndo();
        std::vector<BodyFace> faces;
        {
            WallData wall(guid);
            faces = wall.SubtractBoxMorphs(4, 0.02, 0, false);
        }
        if (c.insideUndoStep)
            a.host.LeaveUndo();
        EXPECT_TRUE(faces.empty()) << c.name;
        EXPECT_EQ(a.host.GetProject().Order().size(), c.elementsAfter) << c.name;
        EXPECT_EQ(a.host.CallCount(HostSlot::SolidOperation), 0u) << c.name;
        EXPECT_TRUE(Reports(a.host.GetJournal()).empty()) << c.name;
        EXPECT_EQ(InsideUndoableCommand(), 0) << c.name;
    }
}

} // namespace
