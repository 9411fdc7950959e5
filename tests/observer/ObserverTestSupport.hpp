#ifndef LUMRA_TESTS_OBSERVERTESTSUPPORT_HPP
#define LUMRA_TESTS_OBSERVERTESTSUPPORT_HPP

// Helpers of the observer tests: a tiled project, the tiles a wall or slab holds in link order, the faces
// a wall side has now, and what the journal says happened during one notification.

#include "../tiling/TilingTestSupport.hpp"
#include "TilePlacement.hpp"
#include "WallData.hpp"
#include "operation.hpp"

#include "sim/scene/ScenePlayer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace observertest {

using tilingtest::ParamOf;
using tilingtest::ParamRows;
using tilingtest::Row;
using tilingtest::Rows;

inline std::string Num(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}

// A wall of the scene format from its two points and further fields ("" or `, "key": value...`).
inline std::string Wall(const std::string& id, API_Coord begin, API_Coord end, const std::string& more = "") {
    return R"({"id": ")" + id + R"(", "type": "wall", "begin": [)" + Num(begin.x) + ", " + Num(begin.y) +
           "], \"end\": [" + Num(end.x) + ", " + Num(end.y) + "]" + more + "}";
}

// The script step that tiles the selected walls, clicking at each point in turn (the wall tile's
// settings first); with `slabs` the slab tile's settings are accepted too.
inline std::string TileStep(const std::vector<API_Coord>& clicks, bool slabs = false) {
    std::string answers = R"([{"dialog": "settings", "ok": true})";
    for (const auto& c : clicks)
        answers += R"(, {"dialog": "point", "click": [)" + Num(c.x) + ", " + Num(c.y) + "]}";
    if (slabs)
        answers += R"(, {"dialog": "settings", "ok": true})";
    return R"({"do": "menu", "item": "Tile selected items", "answers": )" + answers + "]}";
}

inline std::string SelectStep(const std::vector<std::string>& ids) {
    std::string step = R"({"do": "select", "ids": [)";
    for (std::size_t i = 0; i < ids.size(); ++i)
        step += (i ? ", \"" : "\"") + ids[i] + "\"";
    return step + "]}";
}

// The tiles of an element in its link order, with the kind of the link to each.
struct LinkedTile {
    sim::Element* tile;
    UInt32 kind;
};

inline std::vector<LinkedTile> TilesOf(sim::Project& project, const API_Guid& owner) {
    std::vector<LinkedTile> tiles;
    for (const sim::Link& link : project.LinksFrom(owner)) {
        sim::Element* e = project.Find(link.to);
        if (e != nullptr && e->record.header.typeID == API_ObjectID)
            tiles.push_back({e, link.flags});
    }
    return tiles;
}

inline std::vector<sim::Element*> TilesOfKind(sim::Project& project, const API_Guid& owner, UInt32 kind) {
    std::vector<sim::Element*> tiles;
    for (const LinkedTile& t : TilesOf(project, owner))
        if (t.kind == kind)
            tiles.push_back(t.tile);
    return tiles;
}

inline Rows Coords(const sim::Element& tile) {
    return ParamRows(ParamOf(tile.params, "lt_coords"));
}

// The `lt_coords` each face of a wall side gives now, in face order: the faces as the wall model computes
// them (side 0 for tiles with lt_bSameDirection set, side 1 for the others), written as a tile gets them.
inline std::vector<Rows> FaceCoords(sim::Project& project, const API_Guid& wall, int side) {
    GS::Array<TilePolygon> polygons;
    {
        WallData wallData(wall);
        polygons = FacesToTilePolygons(wallData.GetSideFaces(side, 1, false));
    }
    const sim::LibraryPart* part = project.FindPartByUniqueId(wallTileLibPartId);
    std::vector<Rows> coords;
    for (const TilePolygon& polygon : polygons) {
        API_ElementMemo memo{};
        memo.params = sim::MakeParamHandle(part->params);
        polygon.WriteLtCoords(&memo);
        coords.push_back(ParamRows(ParamOf(sim::ReadParamHandle(memo.params), "lt_coords")));
        sim::DisposeParamHandle(&memo.params);
    }
    return coords;
}

// Runs add-on code inside a notification, where the host lets it change elements.
inline void InNotification(sim::SimHost& host, const std::function<void()>& body) {
    host.EnterNotification();
    body();
    host.LeaveNotification();
}

// Calls the observer directly with one notification, as the host would.
GSErrCode Notify(sim::SimHost& host, const API_Guid& element, Int32 code);

// The journal entries of kinds `kinds` between a notification of the element with this code and the next
// notification (entries of the add-on's own work during it), as "kind:id" texts; for a deletion the ids
// joined with "+".
std::vector<std::string> DuringNotification(sim::Journal& journal, const std::string& id, Int32 code,
                                            const std::vector<std::string>& kinds = {"changed", "created",
                                                                                     "deleted"});

// Plays script steps on any simulated host (JSON text of an array of steps).
void PlayOn(sim::SimHost& host, const std::string& scriptJson);

// The link's kind, 0 when there is none.
inline UInt32 LinkKind(sim::Project& project, const API_Guid& from, const API_Guid& to) {
    const sim::Link* link = project.FindLink(from, to);
    return link != nullptr ? link->flags : 0;
}

// A fresh project with the add-on started, and the ways the tests build and tile walls in it. The main
// wall runs from (0, 0) to (6, 0); branches end on its side that lies on the reference line (y = 0, tiled
// by a click above the wall), each dividing that side into one more face.
class ObserverProject {
public:
    static constexpr double kBranchThickness = 0.2;

    API_Guid G(const std::string& id) { return project.GuidOf(id); }
    sim::Element& E(const std::string& id) { return project.Get(id); }
    sim::Project& P() { return project.Project(); }
    sim::Journal& J() { return project.Journal(); }

    void AddMain() { project.Add(Wall("main", {0, 0}, {6, 0})); }
    void AddBranch(const std::string& id, double x) {
        project.Add(Wall(id, {x, 4}, {x, 0}, R"(, "thickness": )" + Num(kBranchThickness)));
    }
    // Branches named after where they stand: "b" and their x.
    void AddBranches(const std::vector<double>& xs) {
        for (double x : xs)
            AddBranch("b" + Num(x), x);
    }
    void RemoveBranches(const std::vector<double>& xs) {
        for (double x : xs)
            Remove("b" + Num(x));
    }
    // Tiles the walls, one click each.
    void TileWalls(const std::vector<std::string>& ids, const std::vector<API_Coord>& clicks) {
        project.Play("[" + SelectStep(ids) + ", " + TileStep(clicks) + "]");
    }
    void TileMainAbove() { TileWalls({"main"}, {{0.5, 0.6}}); }
    void TileMainBelow() { TileWalls({"main"}, {{0.5, -0.6}}); }
    void TileSlabs(const std::vector<std::string>& ids) {
        project.Play("[" + SelectStep(ids) + ", " + TileStep({}) + "]");
    }

    // Moves a wall's reference line without telling the add-on.
    void MoveWall(const std::string& id, double dx, double dy) {
        API_WallType& wall = E(id).record.wall;
        wall.begC = API_Coord{wall.begC.x + dx, wall.begC.y + dy};
        wall.endC = API_Coord{wall.endC.x + dx, wall.endC.y + dy};
    }
    void Remove(const std::string& id) { P().Remove(G(id)); }

    // The faces of the wall side that the tile names with its lt_bSameDirection, as `lt_coords`.
    std::vector<Rows> FacesFor(const std::string& wall, const sim::Element& tile) {
        return FaceCoords(P(), G(wall), ParamOf(tile.params, "lt_bSameDirection").real != 0.0 ? 0 : 1);
    }

    void Notify(const std::string& id, Int32 code) { observertest::Notify(project.Host(), G(id), code); }

    testkit::TestHost project;
};

class ObserverTest : public ::testing::Test, public ObserverProject {};

} // namespace observertest

#endif
