/*
 * Builds the benchmark building as scene JSON text plus a matching list of wall reference lines,
 * and derives the storm's edit steps from the same per-unit geometry. UnitWalls computes a unit's
 * ten walls from its grid origin. MakeBuilding writes those walls and the unit's openings into one
 * elements array. StormEdit recomputes a unit's walls from its number to pick the wall it edits
 * and the value it sets. Every id is built from the unit number, so scene ids and edit targets
 * agree without shared state.
 */
#include "BenchBuilding.hpp"

#include <sstream>

namespace bench {

namespace {

constexpr double RoomWidth = 5.0;
constexpr double RoomDepth = 4.0;
// How far the garden wall runs on past the north-west corner.
constexpr double GardenLength = 1.2;
// Grid pitch of the units: wide enough that no two units meet.
constexpr double PitchX = 8.0;
constexpr double PitchY = 7.0;
constexpr int UnitsPerRow = 20;

constexpr double OuterThickness = 0.3;
constexpr double PartitionThickness = 0.15;
constexpr double GardenThickness = 0.2;

// How much an edit of the storm thickens a partition, and how far it moves a partition's end.
constexpr double ThickenStep = 0.02;
constexpr double MoveStep = 0.05;

struct UnitWall {
    WallLine line;
    double thickness;
};

std::string Point(double x, double y) {
    std::ostringstream out;
    // Seventeen significant digits let every double in the scene text read back as the same value.
    out.precision(17);
    out << "[" << x << ", " << y << "]";
    return out.str();
}

struct Origin {
    double x, y;
};

// Units fill rows of UnitsPerRow from left to right: unit 45 gets origin (5 * 8, 2 * 7) = (40,
// 14).
Origin UnitOrigin(int unit) {
    return {(unit % UnitsPerRow) * PitchX, (unit / UnitsPerRow) * PitchY};
}

// The unit's walls in selection order (see the header's drawing).
std::vector<UnitWall> UnitWalls(int unit) {
    const auto [ox, oy] = UnitOrigin(unit);
    const std::string n = std::to_string(unit);
    const double px = ox + RoomWidth / 2.0; // the vertical partition's line
    const double my = oy + RoomDepth / 2.0; // the horizontal partition's line
    const double ex = ox + RoomWidth, ny = oy + RoomDepth;
    // Ten entries, matching WallsPerUnit; the unit number in each id keeps ids distinct across
    // units.
    return {
        {{"s1_" + n, ox, oy, px, oy}, OuterThickness},
        {{"s2_" + n, px, oy, ex, oy}, OuterThickness},
        {{"e" + n, ex, oy, ex, ny}, OuterThickness},
        {{"n" + n, ex, ny, ox, ny}, OuterThickness},
        {{"w" + n, ox, ny, ox, oy}, OuterThickness},
        {{"g" + n, ox, ny + GardenLength, ox, ny}, GardenThickness},
        {{"p1_" + n, px, oy, px, my}, PartitionThickness},
        {{"p2_" + n, px, my, px, ny}, PartitionThickness},
        {{"h1_" + n, ox, my, px, my}, PartitionThickness},
        {{"h2_" + n, px, my, ex, my}, PartitionThickness},
    };
}

void WriteOpening(std::ostringstream& out, const char* type, const std::string& id, const std::string& wall,
                  double at, double width, double height, double sill) {
    // Each opening begins with a comma, so it relies on the unit's walls having been written
    // before it.
    out << R"(, {"id": ")" << id << R"(", "type": ")" << type << R"(", "wall": ")" << wall << R"(", "at": )"
        << at << R"(, "width": )" << width << R"(, "height": )" << height << R"(, "sill": )" << sill << "}";
}

void WriteUnitOpenings(std::ostringstream& out, int unit) {
    const std::string n = std::to_string(unit);
    WriteOpening(out, "door", "d" + n, "s1_" + n, 0.6, 0.9, 2.1, 0.0);
    WriteOpening(out, "window", "t" + n, "s1_" + n, 0.6, 0.9, 0.5, 2.1); // the transom on the door
    WriteOpening(out, "window", "ws" + n, "s2_" + n, 0.8, 1.0, 1.2, 0.9);
    WriteOpening(out, "window", "wn" + n, "n" + n, 3.2, 1.2, 1.0, 0.9);
    WriteOpening(out, "door", "dh" + n, "h2_" + n, 1.0, 0.9, 2.1, 0.0);
}

const WallLine& Named(const std::vector<UnitWall>& walls, const std::string& id) {
    for (const UnitWall& w : walls)
        if (w.line.id == id)
            return w.line;
    // An unknown id falls back to the unit's first wall; UnitWalls never returns an empty list, so
    // front() is valid.
    return walls.front().line;
}

picojson::value PointValue(double x, double y) {
    return picojson::value(picojson::array{picojson::value(x), picojson::value(y)});
}

} // namespace

Building MakeBuilding(int wallCount) {
    Building b;
    std::ostringstream elements;
    // Rounds up to whole units: 25 walls give 3 units (30 walls), and 0 gives none.
    b.units = (wallCount + WallsPerUnit - 1) / WallsPerUnit;
    for (int u = 0; u < b.units; ++u) {
        for (const UnitWall& w : UnitWalls(u)) {
            const WallLine& l = w.line;
            elements << (b.walls.empty() ? "" : ",\n") << R"({"id": ")" << l.id
                     << R"(", "type": "wall", "thickness": )" << w.thickness << R"(, "begin": )"
                     << Point(l.x0, l.y0) << ", \"end\": " << Point(l.x1, l.y1) << "}";
            b.walls.push_back(l);
        }
        WriteUnitOpenings(elements, u);
    }
    // Trims the list to exactly wallCount: with 25, walls keeps the first 25 while the scene still
    // holds all 30.
    b.walls.resize(static_cast<std::size_t>(wallCount));
    b.sceneJson = "{\"elements\": [" + elements.str() + "]}";
    return b;
}

sim::SceneStep StormEdit(const Building& building, int index) {
    // Two consecutive edits go to each unit. With 5 units, index 12 edits unit 1 in round 1 + 12 /
    // 10 = 2.
    const int unit = (index / 2) % building.units;
    const int round = 1 + index / (2 * building.units);
    const std::vector<UnitWall> walls = UnitWalls(unit);
    const std::string n = std::to_string(unit);
    sim::SceneStep step;
    step.action = "edit";
    step.place = "storm";
    // Both changes are computed from the unit's original geometry, not from earlier edits: round 2
    // sets p1 to 0.15 + 0.04 and moves h2's end 0.1 above its drawn position.
    if (index % 2 == 0) {
        step.id = "p1_" + n;
        step.fields["thickness"] = picojson::value(PartitionThickness + ThickenStep * round);
    } else {
        const WallLine& h2 = Named(walls, "h2_" + n);
        step.id = h2.id;
        step.fields["end"] = PointValue(h2.x1, h2.y1 + MoveStep * round);
    }
    return step;
}

} // namespace bench
