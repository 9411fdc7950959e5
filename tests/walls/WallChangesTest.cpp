// Edits of each wall field that shapes footprints, outlines, relations or bodies, played as user edits
// on a tiled corner: the host tells exactly the walls whose answers the edit changed, and afterwards
// every wall answers what the same walls answer in a project opened fresh with the edited scene (the
// host's kept answers hold nothing of the walls as they were). The same holds through a long run of
// random edits among walls crowded together.

#include "WallTestSupport.hpp"

#include "sim/cache/ModelCache.hpp"

#include "picojson.h"

#include <map>
#include <random>

using namespace walltest;

namespace {

// A mitred corner (a, b) and a partition c whose end stands on a's inner face; a second story for the
// walls to move to.
const std::vector<std::string> kCorner = {
    Wall("a", {0, 0}, {5, 0}, R"("thickness": 0.3)"),
    Wall("b", {5, 0}, {5, 4}, R"("thickness": 0.3)"),
    Wall("c", {2.5, 3}, {2.5, 0}, R"("thickness": 0.1)"),
};
const std::vector<std::string> kWallIds = {"a", "b", "c"};
const std::vector<sim::Story> kStories = {{0, 0.0}, {1, 3.0}};

// Tiles one side of each wall of the corner, so that the add-on watches them.
const char* const kTileCorner = R"([
    {"do": "select", "ids": ["a", "b", "c"]},
    {"do": "menu", "item": "Tile selected items",
     "answers": [{"dialog": "settings", "ok": true}, {"dialog": "point", "click": [1.0, 0.6]},
                 {"dialog": "point", "click": [4.5, 2.0]}, {"dialog": "point", "click": [3.0, 1.5]}]}])";

// Everything the host hands out about one wall, with nothing that depends on the order of requests
// (body and component indices): its relation lists and outline, and its bodies' numbers.
struct WallAnswers {
    GSErrCode relationStatus = NoError;
    std::vector<std::vector<API_Guid>> lists;
    std::vector<double> outline; // coordinates, sub-polygon ends, arcs
    GSErrCode bodyStatus = NoError;
    std::vector<std::vector<double>> bodies;
};

std::vector<API_Guid> ListOf(API_ConnectionGuidItem** handle, Int32 count) {
    std::vector<API_Guid> out;
    for (Int32 i = 0; i < count; ++i)
        out.push_back((*handle)[i].guid);
    return out;
}

void ReadRelations(const API_Guid& wall, WallAnswers* out) {
    API_WallRelation rel{};
    out->relationStatus = HostGetRelationData(wall, API_WallID, &rel, 0);
    if (out->relationStatus != NoError)
        return;
    out->lists = {ListOf(rel.conBeg, rel.nConBeg), ListOf(rel.conEnd, rel.nConEnd),
                  ListOf(rel.conRef, rel.nConRef), ListOf(rel.conOpp, rel.nConOpp),
                  ListOf(rel.conOther, rel.nConOther)};
    for (Int32 i = 1; i <= rel.nCoords; ++i)
        out->outline.insert(out->outline.end(), {(*rel.coords)[i].x, (*rel.coords)[i].y});
    for (Int32 i = 0; i <= rel.nSubPolys; ++i)
        out->outline.push_back((*rel.pends)[i]);
    for (Int32 i = 0; i < rel.nArcs; ++i)
        out->outline.insert(out->outline.end(), {double((*rel.parcs)[i].begIndex),
                                                 double((*rel.parcs)[i].endIndex), (*rel.parcs)[i].arcAngle});
    EXPECT_EQ(HostDisposeRelationData(&rel), NoError);
}

std::vector<double> Numbers(const HostBody& b) {
    std::vector<double> n = {double(b.body.nPgon), double(b.body.nPedg), double(b.body.nEdge),
                             double(b.body.nVert), double(b.body.nVect)};
    n.insert(n.end(), std::begin(b.body.tranmat), std::end(b.body.tranmat));
    for (const API_VertType& v : b.vertices)
        n.insert(n.end(), {v.x, v.y, v.z});
    for (const API_EdgeType& e : b.edges)
        n.insert(n.end(), {double(e.vert1), double(e.vert2), double(e.pgon1), double(e.pgon2)});
    for (const API_VectType& v : b.normals)
        n.insert(n.end(), {v.x, v.y, v.z});
    n.insert(n.end(), b.refs.begin(), b.refs.end());
    for (const API_PgonType& p : b.polygons)
        n.insert(n.end(), {double(p.iVect), double(p.fpedg), double(p.lpedg)});
    return n;
}

void ReadBodies(const API_Guid& wall, WallAnswers* out) {
    API_ElemInfo3D info{};
    out->bodyStatus = Info3D(wall, &info);
    if (out->bodyStatus != NoError)
        return;
    for (Int32 i = info.fbody; i <= info.lbody; ++i) {
        HostBody body;
        EXPECT_EQ(ReadHostBody(i, &body), NoError);
        out->bodies.push_back(Numbers(body));
    }
}

// Every wall's answers in the current host, by id.
std::map<std::string, WallAnswers> AnswersOf(testkit::TestHost& t) {
    std::map<std::string, WallAnswers> out;
    for (const std::string& id : kWallIds) {
        ReadRelations(t.GuidOf(id), &out[id]);
        ReadBodies(t.GuidOf(id), &out[id]);
    }
    return out;
}

void ExpectSameAnswers(const WallAnswers& edited, const WallAnswers& fresh) {
    EXPECT_EQ(edited.relationStatus, fresh.relationStatus);
    EXPECT_EQ(edited.lists, fresh.lists) << "relation lists";
    EXPECT_EQ(edited.outline, fresh.outline) << "outline";
    EXPECT_EQ(edited.bodyStatus, fresh.bodyStatus);
    EXPECT_EQ(edited.bodies, fresh.bodies) << "bodies";
}

struct Edit {
    std::string id;
    std::string set; // the fields the user sets, JSON object text
};

struct FieldCase {
    const char* field;
    std::vector<Edit> edits;          // played in turn; only the last one's notifications are looked at
    std::vector<std::string> changed; // the other walls told of the last edit, in creation order
};

std::string EditStep(const Edit& e) {
    return R"({"do": "edit", "id": ")" + e.id + R"(", "set": )" + e.set + "}";
}

// The corner's element descriptions with the edits' fields put in.
std::vector<std::string> EditedScene(const std::vector<Edit>& edits) {
    std::vector<std::string> scene;
    for (const std::string& text : kCorner) {
        picojson::value element;
        EXPECT_TRUE(picojson::parse(element, text).empty());
        picojson::object& fields = element.get<picojson::object>();
        for (const Edit& e : edits) {
            if (fields["id"].get<std::string>() != e.id)
                continue;
            picojson::value set;
            EXPECT_TRUE(picojson::parse(set, e.set).empty());
            for (const auto& [key, value] : set.get<picojson::object>())
                fields[key] = value;
        }
        scene.push_back(element.serialize());
    }
    return scene;
}

// The walls told of a change during the step just played: the edited one (code 4) and the others (code 3).
std::vector<std::string> NotifiedWalls(testkit::TestHost& t, Int32 code) {
    std::vector<std::string> out;
    for (const sim::JournalEntry& e : t.Journal().OfKind("notify"))
        if (std::find(kWallIds.begin(), kWallIds.end(), e.Text("id")) != kWallIds.end() &&
            static_cast<Int32>(e.fields.at("code").get<double>()) == code)
            out.push_back(e.Text("id"));
    return out;
}

TEST(WallChanges, EachFieldTellsTheWallsWhoseAnswersItChangesAndLeavesNoStaleAnswers) {
    constexpr double RightAngle = Pi / 2;
    const FieldCase cases[] = {
        {"clean-up off: a's mitre becomes a square end", {{"b", R"({"cleanup": false})"}}, {"a"}},
        {"clean-up on again: the mitre is back",
         {{"b", R"({"cleanup": false})"}, {"b", R"({"cleanup": true})"}},
         {"a"}},
        {"story", {{"b", R"({"story": 1})"}}, {"a"}},
        {"reference line begin: b leaves the joint", {{"b", R"({"begin": [5, 0.5]})"}}, {"a"}},
        {"reference line end: the joint turns", {{"b", R"({"end": [6, 4]})"}}, {"a"}},
        {"reference line end: c's end leaves a's face (a's relations only)",
         {{"c", R"({"end": [2.5, 1]})"}},
         {"a"}},
        {"thickness", {{"b", R"({"thickness": 0.5})"}}, {"a"}},
        {"thickness of the wall c stands on (its face stays)", {{"a", R"({"thickness": 0.5})"}}, {"b"}},
        {"offset: a's inner face moves under c's end", {{"a", R"({"offset": 0.3})"}}, {"b", "c"}},
        {"flip", {{"a", R"({"flipped": true})"}}, {"b", "c"}},
        {"arc: a bends away from c's end", {{"a", R"({"arc": 0.2})"}}, {"b", "c"}},
        // Height, base offset and slant take no part in any footprint: walls join by their footprints at
        // the base whatever their heights, so no neighbour's answers change with them.
        {"slant", {{"b", R"({"slant": [1.4, )" + Number(RightAngle) + "]}"}}, {}},
        {"height", {{"b", R"({"height": 4})"}}, {}},
        {"base offset", {{"b", R"({"baseOffset": 0.5})"}}, {}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.field);
        std::map<std::string, WallAnswers> edited, fresh;
        {
            testkit::TestHost t;
            t.SetStories(kStories);
            for (const std::string& wall : kCorner)
                t.Add(wall);
            t.Play(kTileCorner);
            AnswersOf(t); // every wall's answers kept by the host before the edits
            for (std::size_t i = 0; i + 1 < c.edits.size(); ++i)
                t.Play("[" + EditStep(c.edits[i]) + "]");
            t.Journal().Clear();
            t.Play("[" + EditStep(c.edits.back()) + "]");
            EXPECT_EQ(NotifiedWalls(t, t.Host().EditedElementCode()),
                      std::vector<std::string>{c.edits.back().id});
            EXPECT_EQ(NotifiedWalls(t, t.Host().ChangedElementCode()), c.changed);
            edited = AnswersOf(t);
        }
        {
            testkit::TestHost t;
            t.SetStories(kStories);
            for (const std::string& wall : EditedScene(c.edits))
                t.Add(wall);
            fresh = AnswersOf(t);
        }
        for (const std::string& id : kWallIds) {
            SCOPED_TRACE("wall " + id);
            ExpectSameAnswers(edited[id], fresh[id]);
        }
    }
}

// ---- a crowded cluster under random edits

// What a project's model answers about one wall.
struct KeptAnswers {
    std::optional<sim::WallPlan> plan;
    GSErrCode outlineStatus = NoError;
    sim::Outline outline;
    std::optional<sim::WallConnections> connections;
    GSErrCode bodyStatus = NoError;
    std::vector<sim::Mesh3D> bodies;

    bool operator==(const KeptAnswers& o) const {
        return plan == o.plan && outlineStatus == o.outlineStatus && outline == o.outline &&
               (connections ? o.connections && connections->lists == o.connections->lists : !o.connections) &&
               bodyStatus == o.bodyStatus && bodies == o.bodies;
    }
};

KeptAnswers Kept(sim::ModelCache& model, const API_Guid& wall) {
    KeptAnswers a;
    a.plan = model.Plan(wall);
    a.outlineStatus = model.OutlineOf(wall, &a.outline);
    a.connections = model.Connections(wall);
    const sim::ModelCache::BodySet set = model.Bodies(wall);
    a.bodyStatus = set.status;
    if (set.meshes)
        a.bodies = *set.meshes;
    return a;
}

// Every wall's answers in a project opened afresh with copies of the walls, in their creation order.
std::vector<KeptAnswers> FreshAnswers(sim::Project& project, const std::vector<API_Guid>& walls) {
    sim::Project fresh;
    sim::ModelCache cache(fresh);
    fresh.stories = project.stories;
    for (const API_Guid& g : walls)
        fresh.Add(*project.Find(g));
    std::vector<KeptAnswers> out;
    for (const API_Guid& g : walls)
        out.push_back(Kept(cache, g));
    return out;
}

// A random edit of one field of a wall that the scene reader takes.
std::string RandomEdit(std::mt19937& rng, const sim::Element& wall, const std::vector<P2>& points) {
    const API_WallType& w = wall.record.wall;
    const std::vector<double> thicknesses = {0.1, 0.2, 0.3, 0.5};
    switch (rng() % 9) {
    case 0: { // one end to another point of the cluster
        const bool begin = rng() % 2 == 0;
        const API_Coord other = begin ? w.endC : w.begC;
        const P2 p = points[rng() % points.size()];
        if (p.x == other.x && p.y == other.y)
            return R"({"height": 3.5})";
        return std::string(begin ? R"({"begin": )" : R"({"end": )") + Point(p) + "}";
    }
    case 1: {
        const double t = thicknesses[rng() % thicknesses.size()];
        return R"({"thickness": )" + Number(t) + R"(, "offset": )" + Number(std::min(w.offset, t)) + "}";
    }
    case 2:
        return R"({"offset": )" + Number(w.thickness * static_cast<double>(rng() % 3) / 2.0) + "}";
    case 3:
        return std::string(R"({"cleanup": )") + (wall.cleanup ? "false" : "true") + "}";
    case 4:
        return std::string(R"({"flipped": )") + (w.flipped ? "false" : "true") + "}";
    case 5:
        return R"({"arc": )" + Number(w.angle != 0.0 ? 0.0 : (rng() % 2 == 0 ? 0.4 : -0.4)) + "}";
    case 6:
        return R"({"story": )" + std::to_string(w.head.floorInd == 0 ? 1 : 0) + "}";
    case 7:
        return R"({"slant": [)" + Number(w.slantAlpha == Pi / 2 ? 1.3 : Pi / 2) + ", " + Number(Pi / 2) +
               "]}";
    default:
        return R"({"baseOffset": )" + Number(static_cast<double>(rng() % 3) / 2.0) + "}";
    }
}

TEST(WallChanges, KeptAnswersAndNotificationsFollowRandomEditsAmongCrowdedWalls) {
    std::mt19937 rng(16);
    std::vector<P2> points;
    for (int i = 0; i < 8; ++i)
        points.push_back({1.5 * static_cast<double>(rng() % 5), 1.5 * static_cast<double>(rng() % 5)});
    testkit::TestHost t(false);
    t.SetStories(kStories);
    std::vector<API_Guid> walls;
    for (int i = 0; static_cast<int>(walls.size()) < 24; ++i) {
        const P2 a = points[rng() % points.size()], b = points[rng() % points.size()];
        if (a.x != b.x || a.y != b.y)
            walls.push_back(t.Add(Wall("w" + std::to_string(i), a, b)));
    }
    std::vector<API_Guid> told;
    const sim::SimHost::ChangedWithFn changedWith = t.Host().changedWith;
    t.Host().changedWith = [&](const API_Guid& g, const sim::Element* before) {
        told = changedWith(g, before);
        return told;
    };
    for (const API_Guid& g : walls)
        Kept(t.Model(), g);
    for (int step = 0; step < 60; ++step) {
        sim::Element& wall = *t.Project().Find(walls[rng() % walls.size()]);
        const std::string edit = RandomEdit(rng, wall, points);
        SCOPED_TRACE("edit " + std::to_string(step) + ": " + wall.id + " " + edit);
        const API_Guid edited = wall.record.header.guid;
        const std::vector<KeptAnswers> before = FreshAnswers(t.Project(), walls);
        told.clear();
        t.Play(R"([{"do": "edit", "id": ")" + wall.id + R"(", "set": )" + edit + "}]");
        const std::vector<KeptAnswers> after = FreshAnswers(t.Project(), walls);
        std::vector<std::string> changed, toldIds;
        for (std::size_t i = 0; i < walls.size(); ++i) {
            const std::string& id = t.Project().Find(walls[i])->id;
            EXPECT_TRUE(Kept(t.Model(), walls[i]) == after[i]) << "stale answers of " << id;
            if (walls[i] != edited && !(before[i] == after[i]))
                changed.push_back(id);
        }
        for (const API_Guid& g : told)
            toldIds.push_back(t.Project().Find(g)->id);
        EXPECT_EQ(toldIds, changed);
    }
}

} // namespace
