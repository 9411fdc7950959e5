// Edits of each wall field that shapes footprints, outlines, relations or bodies, played as user edits
// on a tiled corner: the host tells exactly the walls whose answers the edit changed, and afterwards
// every wall answers what the same walls answer in a project opened fresh with the edited scene (the
// host's kept answers hold nothing of the walls as they were). The same holds through a long run of
// random edits among walls crowded together.

#include "WallTestSupport.hpp"

#include "sim/cache/ModelCache.hpp"
#include "sim/walls/WallPlanEnds.hpp"

#include "picojson.h"

#include <map>
#include <ostream>
#include <random>

using namespace walltest;

namespace sim::plan {

// A cut as a failed comparison shows it: every digit, since cuts compare exactly.
void PrintTo(const EndCut& cut, std::ostream* out) {
    const std::streamsize precision = out->precision(17);
    *out << "{qLo " << cut.qLo << ", qHi " << cut.qHi << ", middle [";
    for (std::size_t i = 0; i < cut.middle.size(); ++i)
        *out << (i == 0 ? "" : ", ") << "(" << cut.middle[i].x << ", " << cut.middle[i].y << ")";
    *out << "]}";
    out->precision(precision);
}

} // namespace sim::plan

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

// A crowd of walls between a few points of a grid (1.5 m apart, so that some points lie on walls drawn
// between others: T junctions), and the run of random steps played on it.
struct Crowd {
    const char* name;
    std::uint32_t seed;
    int grid; // points to a side
    int points;
    int walls;
    int steps;
    // Some steps create a wall between two of the points, or delete a wall, instead of editing one.
    bool createAndDelete;
};

// The walls whose footprint a step changed, and those whose answers it changed (the acted-on wall left out).
void ChangedBetween(const std::vector<KeptAnswers>& before, const std::vector<KeptAnswers>& after,
                    const std::vector<std::string>& ids, const std::string& acted,
                    std::vector<std::string>* footprints, std::vector<std::string>* answers) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == acted)
            continue;
        if (before[i].plan != after[i].plan)
            footprints->push_back(ids[i]);
        if (!(before[i] == after[i]))
            answers->push_back(ids[i]);
    }
}

struct Step {
    enum Kind { Edit, Create, Delete } kind = Edit;
    std::string script;
    std::string id; // of the wall it acts on
};

// One step: an edit of a random wall, or (with createAndDelete) now and then a new wall or a deletion.
Step RandomStep(std::mt19937& rng, const Crowd& c, int step, testkit::TestHost& t,
                const std::vector<P2>& points, const std::vector<API_Guid>& walls) {
    const std::uint32_t kind = c.createAndDelete ? rng() % 6 : 5;
    if (kind == 0) {
        const P2 a = points[rng() % points.size()], b = points[rng() % points.size()];
        if (a.x != b.x || a.y != b.y) {
            const std::string id = "n" + std::to_string(step);
            return {Step::Create, R"({"do": "create", "element": )" + Wall(id, a, b) + "}", id};
        }
    }
    sim::Element& wall = *t.Project().Find(walls[rng() % walls.size()]);
    if (kind == 1 && walls.size() > 4)
        return {Step::Delete, R"({"do": "delete", "ids": [")" + wall.id + R"("]})", wall.id};
    return {Step::Edit,
            R"({"do": "edit", "id": ")" + wall.id + R"(", "set": )" + RandomEdit(rng, wall, points) + "}",
            wall.id};
}

// A host of walls whose every answer has been asked for, with the walls its change tracker tells of
// each step kept.
class CrowdHost {
public:
    CrowdHost() {
        t.SetStories(kStories);
        const sim::SimHost::ChangedWithFn changedWith = t.Host().changedWith;
        t.Host().changedWith = [this, changedWith](const API_Guid& g, const sim::Element* before) {
            told = changedWith(g, before);
            return told;
        };
    }
    CrowdHost(const CrowdHost&) = delete;
    CrowdHost& operator=(const CrowdHost&) = delete;

    void Add(const std::string& wallJson) { walls.push_back(t.Add(wallJson)); }
    void AskEveryWall() {
        for (const API_Guid& g : walls)
            Kept(t.Model(), g);
    }

    // Plays a step; every wall then answers as in a project opened fresh with the same walls. Answers the
    // walls told of it, and in `changed` the walls whose answers (an edit) or footprint (a creation) it
    // changed, the acted-on wall left out. A deletion tells its neighbours without the change tracker:
    // neither is answered for it.
    void Play(const Step& step, std::vector<std::string>* toldIds, std::vector<std::string>* changed) {
        const std::vector<KeptAnswers> before = FreshAnswers(t.Project(), walls);
        std::vector<std::string> ids;
        for (const API_Guid& g : walls)
            ids.push_back(t.Project().Find(g)->id);
        told.clear();
        t.Play("[" + step.script + "]");
        if (step.kind == Step::Create)
            walls.push_back(t.Project().FindById(step.id)->record.header.guid);
        if (step.kind == Step::Delete)
            walls.erase(walls.begin() + (std::find(ids.begin(), ids.end(), step.id) - ids.begin()));
        std::vector<KeptAnswers> after = FreshAnswers(t.Project(), walls);
        for (std::size_t w = 0; w < walls.size(); ++w)
            EXPECT_TRUE(Kept(t.Model(), walls[w]) == after[w])
                << "stale answers of " << t.Project().Find(walls[w])->id;
        if (step.kind == Step::Delete)
            return;
        after.resize(before.size()); // a new wall is not among the walls it tells
        std::vector<std::string> footprints, answers;
        ChangedBetween(before, after, ids, step.id, &footprints, &answers);
        *changed = step.kind == Step::Edit ? answers : footprints;
        for (const API_Guid& g : told)
            toldIds->push_back(t.Project().Find(g)->id);
    }

    testkit::TestHost t{false};
    std::vector<API_Guid> walls; // in creation order

private:
    std::vector<API_Guid> told;
};

// Plays the crowd's steps: each tells exactly the walls it changed, and leaves no stale answer.
void PlayRandomSteps(const Crowd& c) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(c.seed);
    std::vector<P2> points;
    for (int i = 0; i < c.points; ++i)
        points.push_back({1.5 * static_cast<double>(rng() % static_cast<std::uint32_t>(c.grid)),
                          1.5 * static_cast<double>(rng() % static_cast<std::uint32_t>(c.grid))});
    CrowdHost host;
    for (int i = 0; static_cast<int>(host.walls.size()) < c.walls; ++i) {
        const P2 a = points[rng() % points.size()], b = points[rng() % points.size()];
        if (a.x != b.x || a.y != b.y)
            host.Add(Wall("w" + std::to_string(i), a, b));
    }
    host.AskEveryWall();
    for (int i = 0; i < c.steps; ++i) {
        const Step step = RandomStep(rng, c, i, host.t, points, host.walls);
        SCOPED_TRACE("step " + std::to_string(i) + ": " + step.script);
        std::vector<std::string> told, changed;
        host.Play(step, &told, &changed);
        EXPECT_EQ(told, changed);
    }
}

TEST(WallChanges, KeptAnswersAndNotificationsFollowRandomStepsAmongCrowdedWalls) {
    const Crowd crowds[] = {
        {"24 walls between 8 points", 16, 5, 8, 24, 60, false},
        {"40 walls between 5 points: more walls to a joint", 7, 5, 5, 40, 80, false},
        {"30 walls between 6 points, created and deleted too", 29, 5, 6, 30, 100, true},
        {"40 walls between 20 points of a wider grid: fewer walls near each", 7, 16, 20, 40, 60, false},
    };
    for (const Crowd& c : crowds)
        PlayRandomSteps(c);
}

// A wall's relation lists hold each wall near it with its footprint cleaned with the walls near the
// listing wall only. So an edit changes the lists of a wall whose own footprint stays where it changes the
// footprint of a wall it lists (as cleaned so), and not where it changes only walls the listing wall is
// not near. Each scene is a crowd's step cut down to the walls that show it.
TEST(WallChanges, AnEditTellsTheWallsThatListAWallWhoseFootprintItChanges) {
    const struct {
        const char* name;
        std::vector<std::string> walls;
        Step edit;
        std::vector<std::string> told;
    } cases[] = {
        {"d moves its face under the joint of b, c and a: a lists c anew, as cleaned",
         {Wall("a", {0, 0}, {1.5, 6}), Wall("b", {6, 1.5}, {1.5, 4.5}), Wall("c", {1.5, 4.5}, {0, 0}),
          Wall("d", {1.5, 6}, {1.5, 4.5})},
         {Step::Edit, R"({"do": "edit", "id": "d", "set": {"offset": 0.15}})", "d"},
         {"a", "b"}},
        {"e made thicker: far from c, b's lists see e without c's joint and stay",
         {Wall("e", {18, 13.5}, {4.5, 4.5}), Wall("b", {4.5, 4.5}, {10.5, 9}),
          Wall("c", {10.5, 10.5}, {21, 15})},
         {Step::Edit, R"({"do": "edit", "id": "e", "set": {"thickness": 0.5}})", "e"},
         {}},
        {"e bent: each wall sees e cleaned with the walls near it",
         {Wall("e", {18, 13.5}, {4.5, 4.5}, R"("thickness": 0.5)"), Wall("f", {21, 15}, {10.5, 10.5}),
          Wall("b", {4.5, 4.5}, {10.5, 9}), Wall("c", {10.5, 10.5}, {21, 15})},
         {Step::Edit, R"({"do": "edit", "id": "e", "set": {"arc": 0.4}})", "e"},
         {"f", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrowdHost host;
        for (const std::string& wall : c.walls)
            host.Add(wall);
        host.AskEveryWall();
        std::vector<std::string> told, changed;
        host.Play(c.edit, &told, &changed);
        EXPECT_EQ(told, changed) << "against projects opened fresh";
        EXPECT_EQ(told, c.told);
    }
}

// ---- what a footprint is made from

// The answers of a lookup without the walls that take no part in cutting an end at the point asked.
class PartsOnly : public sim::WallLookup {
public:
    explicit PartsOnly(const sim::WallLookup& walls) : walls(walls) {}
    const sim::WallInput* Find(const API_Guid& guid) const override { return walls.Find(guid); }
    std::vector<const sim::WallInput*> Near(Int16 story, const sim::PlanBox& box) const override {
        std::vector<const sim::WallInput*> near = walls.Near(story, box);
        near.erase(std::remove_if(near.begin(), near.end(),
                                  [&](const sim::WallInput* w) {
                                      return !sim::plan::TakesPartAt(sim::plan::WallShape(w->wall), box.lo);
                                  }),
                   near.end());
        return near;
    }

private:
    const sim::WallLookup& walls;
};

// The change tracker and the model cache take a wall's footprint as made from the walls that take part
// at its ends alone: every end of crowded walls of all kinds (straight and curved, thick and thin, flipped,
// with the reference line on a face or inside, clean-up on and off, on two stories) is cut the same
// when the walls there that take no part are left out.
TEST(WallChanges, AnEndIsCutFromTheWallsTakingPartThereAlone) {
    std::mt19937 rng(5);
    std::vector<sim::WallInput> inputs;
    for (std::uint64_t i = 0; inputs.size() < 160; ++i) {
        sim::WallInput w;
        w.guid = sim::Project::GuidForId("w" + std::to_string(i));
        w.order = i;
        w.cleanup = rng() % 8 != 0;
        w.wall.head.floorInd = static_cast<Int16>(rng() % 6 == 0 ? 1 : 0);
        w.wall.begC = {1.5 * static_cast<double>(rng() % 5), 1.5 * static_cast<double>(rng() % 5)};
        w.wall.endC = {1.5 * static_cast<double>(rng() % 5), 1.5 * static_cast<double>(rng() % 5)};
        w.wall.thickness = 0.1 * static_cast<double>(1 + rng() % 5);
        w.wall.offset = w.wall.thickness * static_cast<double>(rng() % 3) / 2.0;
        w.wall.flipped = rng() % 4 == 0;
        w.wall.angle = rng() % 6 == 0 ? (rng() % 2 == 0 ? 0.4 : -0.4) : 0.0;
        w.wall.height = 3.0;
        w.wall.slantAlpha = w.wall.slantBeta = Pi / 2;
        if (w.wall.begC.x != w.wall.endC.x || w.wall.begC.y != w.wall.endC.y)
            inputs.push_back(w);
    }
    const sim::WallListLookup walls(inputs);
    const PartsOnly parts(walls);
    int joints = 0;
    for (const sim::WallInput& w : walls.Walls()) {
        const sim::plan::WallShape shape(w.wall);
        for (bool atEnd : {false, true}) {
            SCOPED_TRACE(APIGuidToString(w.guid) + (atEnd ? " end" : " begin"));
            sim::plan::EndCut all, partsOnly;
            const bool made = sim::plan::CutEnd(walls, w, shape, atEnd, &all);
            ASSERT_EQ(sim::plan::CutEnd(parts, w, shape, atEnd, &partsOnly), made);
            EXPECT_EQ(partsOnly, all);
            const API_Coord p = atEnd ? w.wall.endC : w.wall.begC;
            joints += parts.Near(w.wall.head.floorInd, sim::PlanBox{p, p}).size() > 2 ? 1 : 0;
        }
    }
    EXPECT_GT(joints, 100) << "ends where several walls take part";
}

} // namespace
