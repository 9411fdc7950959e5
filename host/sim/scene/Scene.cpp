/*
 * Reads scene files into Scene values and turns their element descriptions into project elements.
 * ParseScene checks the top level, stories, composites and script steps with Fields, a reader that
 * checks each member's type and range and, through Unknown, refuses any member that no check asked
 * for. Element descriptions are kept as raw objects at that stage. OpenSceneProject then sets the
 * project's stories and composites, loads the libraries and builds each element through
 * MakeElement, so element checks can consult stories, library parts and earlier elements.
 * EditElement applies field changes with the same per-type readers, marked as not creating. Only
 * the first error is kept, prefixed with a place such as "script[2].answers[0]".
 */
#include "sim/scene/Scene.hpp"

#include "sim/host/SimHost.hpp"
#include "sim/project/ElementRules.hpp"
#include "sim/scene/Printable.hpp"
#include "sim/scene/SceneJson.hpp"

#include <cmath>
#include <set>

namespace sim {

namespace {

// π/2, the creation default for both of a wall's slant angles.
constexpr double kHalfPi = 1.5707963267948966;

// Reads the members of one JSON object, checking types, and refuses members it was not asked for.
class Fields {
public:
    // `error` belongs to the caller, and several Fields may write into one string.
    Fields(const picojson::object& obj, std::string place, std::string* error)
        : obj(obj), place(std::move(place)), error(error) {}

    // Keeps only the first failure, prefixed with the place. It returns false so that readers can
    // write 'return Fail(...)'.
    bool Fail(const std::string& why) {
        if (error->empty())
            *error = place + ": " + why;
        return false;
    }
    // Every key asked for is marked seen, present or not; Unknown refuses the rest.
    bool Has(const std::string& key) {
        seen.insert(key);
        return obj.count(key) != 0;
    }
    // at() throws for a missing key, so callers ask Has first.
    const picojson::value& Get(const std::string& key) { return obj.at(key); }

    // Lengths, coordinates, levels and angles: no model holds a value beyond kMaxModelLength.
    bool Number(const std::string& key, double* out) {
        // An absent key keeps *out, and the ±kMaxModelLength limit is then checked on the kept
        // value.
        double d = *out;
        if (!AnyNumber(key, &d))
            return false;
        if (std::fabs(d) > kMaxModelLength)
            return Fail("'" + key + "' must lie between -1e7 and 1e7");
        *out = d;
        return true;
    }
    bool Integer(const std::string& key, Int32* out, Int32 lo = -1000000, Int32 hi = 1000000) {
        // The range check runs even when the key is absent, on the kept value: a kept 0 with lo =
        // 1 fails, so such keys are required in effect. A value of 2.5 fails as not whole. Both
        // bounds are inclusive.
        double d = *out;
        if (!AnyNumber(key, &d))
            return false;
        if (d != std::floor(d) || d < lo || d > hi)
            return Fail("'" + key + "' must be a whole number from " + std::to_string(lo) + " to " +
                        std::to_string(hi));
        *out = static_cast<Int32>(d);
        return true;
    }
    // An absent key keeps *out; a present one must be a JSON boolean.
    bool Bool(const std::string& key, bool* out) {
        if (!Has(key))
            return true;
        if (!Get(key).is<bool>())
            return Fail("'" + key + "' must be true or false");
        *out = Get(key).get<bool>();
        return true;
    }
    bool Text(const std::string& key, std::string* out) {
        if (!Has(key))
            return true;
        if (!Get(key).is<std::string>())
            return Fail("'" + key + "' must be a text");
        *out = Get(key).get<std::string>();
        return true;
    }
    // Needs exactly two finite numbers. It neither marks keys seen nor sets an error, so each
    // caller words its own failure.
    static bool PointOf(const picojson::value& v, API_Coord* out) {
        if (!v.is<picojson::array>())
            return false;
        const auto& a = v.get<picojson::array>();
        if (a.size() != 2 || !a[0].is<double>() || !a[1].is<double>() || !std::isfinite(a[0].get<double>()) ||
            !std::isfinite(a[1].get<double>()))
            return false;
        *out = API_Coord{a[0].get<double>(), a[1].get<double>()};
        return true;
    }
    static bool InModel(const API_Coord& c) {
        return std::fabs(c.x) <= kMaxModelLength && std::fabs(c.y) <= kMaxModelLength;
    }
    // The point is read into a local first, so *out is untouched on failure.
    bool Point(const std::string& key, API_Coord* out) {
        if (!Has(key))
            return true;
        API_Coord c{};
        if (!PointOf(Get(key), &c))
            return Fail("'" + key + "' must be a point [x, y]");
        if (!InModel(c))
            return Fail("'" + key + "' must have coordinates between -1e7 and 1e7");
        *out = c;
        return true;
    }
    bool Points(const std::string& key, std::vector<API_Coord>* out) {
        if (!Has(key))
            return true;
        return PointList(Get(key), "'" + key + "'", out);
    }
    // Clears *out before reading, so a given list replaces the old one. On a failure *out holds
    // the points read so far.
    bool PointList(const picojson::value& v, const std::string& what, std::vector<API_Coord>* out) {
        if (!v.is<picojson::array>())
            return Fail(what + " must be a list of points");
        out->clear();
        for (const auto& p : v.get<picojson::array>()) {
            API_Coord c{};
            if (!PointOf(p, &c))
                return Fail(what + " must be a list of points [x, y]");
            if (!InModel(c))
                return Fail(what + " must have coordinates between -1e7 and 1e7");
            out->push_back(c);
        }
        return true;
    }
    // Appends to *out without clearing it.
    bool TextList(const std::string& key, std::vector<std::string>* out) {
        if (!Has(key))
            return true;
        if (!Get(key).is<picojson::array>())
            return Fail("'" + key + "' must be a list of texts");
        for (const auto& v : Get(key).get<picojson::array>()) {
            if (!v.is<std::string>())
                return Fail("'" + key + "' must be a list of texts");
            out->push_back(v.get<std::string>());
        }
        return true;
    }
    // Must run after all reads: a member that no reader asked for, such as 'part' on a wall, fails
    // with its name.
    bool Unknown() {
        for (const auto& [key, value] : obj) {
            (void)value;
            if (seen.count(key) == 0)
                return Fail("unknown field '" + key + "'");
        }
        return true;
    }
    const std::string& Place() const { return place; }

private:
    bool AnyNumber(const std::string& key, double* out) {
        if (!Has(key))
            return true;
        const auto& v = Get(key);
        if (!v.is<double>() || !std::isfinite(v.get<double>()))
            return Fail("'" + key + "' must be a number");
        *out = v.get<double>();
        return true;
    }

    // A reference to the caller's object, which must outlive this Fields.
    const picojson::object& obj;
    std::string place;
    std::string* error;
    std::set<std::string> seen;
};

// Unlike Fail, this overwrites *error rather than keeping an earlier message.
bool ObjectAt(const picojson::value& v, const std::string& place, std::string* error,
              const picojson::object** out) {
    if (!v.is<picojson::object>()) {
        *error = place + ": must be an object";
        return false;
    }
    *out = &v.get<picojson::object>();
    return true;
}

// An absent 'story' keeps the current one, but that story must still lie within -100..1000 and
// exist in the project.
bool ReadStory(Fields& f, Project& project, Int16* story) {
    Int32 s = *story;
    if (!f.Integer("story", &s, -100, 1000))
        return false;
    if (project.FindStory(static_cast<Int16>(s)) == nullptr)
        return f.Fail("story " + std::to_string(s) + " does not exist");
    *story = static_cast<Int16>(s);
    return true;
}

double WallLength(const API_WallType& w) {
    return std::hypot(w.endC.x - w.begC.x, w.endC.y - w.begC.y);
}

// Creation defaults are set first, so given fields override them. The checks after reading apply
// to the final values, so an edit is also checked against fields it left alone: raising the offset
// above the existing thickness fails.
bool WallFields(Fields& f, Project& project, Element& e, bool creating) {
    API_WallType& w = e.record.wall;
    if (creating) {
        w.thickness = 0.3;
        w.height = 3.0;
        w.slantAlpha = w.slantBeta = kHalfPi;
    }
    // The current structure as text, so an edit without 'structure' keeps it.
    std::string structure = w.modelElemStructureType == API_CompositeStructure ? "composite"
                            : w.modelElemStructureType == API_ProfileStructure ? "profile"
                                                                               : "basic";
    // Read into an Int32 and checked against 0..32767 before it is narrowed to the Int16 field.
    Int32 composite = w.composite;
    if (!f.Point("begin", &w.begC) || !f.Point("end", &w.endC) || !f.Number("thickness", &w.thickness) ||
        !f.Number("offset", &w.offset) || !f.Bool("flipped", &w.flipped) || !f.Number("height", &w.height) ||
        !f.Number("baseOffset", &w.bottomOffset) || !ReadStory(f, project, &w.head.floorInd) ||
        !f.Number("arc", &w.angle) || !f.Bool("cleanup", &e.cleanup) || !f.Text("structure", &structure) ||
        !f.Integer("composite", &composite, 0, 32767))
        return false;
    // The two slant angles reuse the point reader, so 'slant' must be exactly two finite numbers.
    if (f.Has("slant")) {
        std::vector<API_Coord> unused;
        const auto& v = f.Get("slant");
        API_Coord pair{};
        if (!Fields::PointOf(v, &pair))
            return f.Fail("'slant' must be two angles [alpha, beta]");
        w.slantAlpha = pair.x;
        w.slantBeta = pair.y;
    }
    // Only creation needs both ends; an edit may move just one.
    if (creating && (!f.Has("begin") || !f.Has("end")))
        return f.Fail("a wall needs 'begin' and 'end'");
    // A wall from [0,0] to [3,4] has length 5; ends closer than kModelPointTolerance are refused.
    if (WallLength(w) <= kModelPointTolerance)
        return f.Fail("a wall's begin and end must not be the same point");
    if (!(w.thickness > 0.0))
        return f.Fail("a wall's thickness must be above 0");
    if (!(w.height > 0.0))
        return f.Fail("a wall's height must be above 0");
    if (w.offset < 0.0 || w.offset > w.thickness)
        return f.Fail("a wall's offset must lie between 0 and its thickness");
    // Both angles must lie strictly between 0 and π; the creation default π/2 passes.
    if (w.slantAlpha <= 0.0 || w.slantAlpha >= M_PI || w.slantBeta <= 0.0 || w.slantBeta >= M_PI)
        return f.Fail("slant angles must lie between 0 and pi");
    if (std::fabs(w.angle) >= 2 * M_PI)
        return f.Fail("'arc' must lie between -2pi and 2pi");
    if (structure == "basic")
        w.modelElemStructureType = API_BasicStructure;
    else if (structure == "composite")
        w.modelElemStructureType = API_CompositeStructure;
    else if (structure == "profile")
        w.modelElemStructureType = API_ProfileStructure;
    else
        return f.Fail("'structure' must be basic, composite or profile");
    w.composite = static_cast<Int16>(composite);
    return true;
}

// Windows and doors share the window record, and their creation defaults differ by type.
bool OpeningFields(Fields& f, Project& project, Element& e, bool creating) {
    API_OpeningType& o = e.record.window;
    bool door = e.record.header.typeID == API_DoorID;
    if (creating) {
        o.width = door ? 0.9 : 1.2;
        o.height = door ? 2.1 : 1.0;
        o.lower = door ? 0.0 : 0.9;
    }
    std::string wallId;
    if (!f.Text("wall", &wallId) || !f.Number("at", &o.objLoc) || !f.Number("width", &o.width) ||
        !f.Number("height", &o.height) || !f.Number("sill", &o.lower))
        return false;
    // On creation the wall must already be in the project, so in a scene it must be listed before
    // its openings. The opening takes the wall's GUID as its owner and the wall's story as its
    // own.
    if (creating) {
        const Element* wall = project.FindById(wallId);
        if (wallId.empty() || wall == nullptr || wall->record.header.typeID != API_WallID)
            return f.Fail("'wall' must name a wall of the scene");
        o.owner = wall->record.header.guid;
        o.head.floorInd = wall->record.header.floorInd;
    } else if (f.Has("wall")) {
        return f.Fail("an opening cannot move to another wall");
    }
    // The owner is looked up from the record, so edits are checked against the wall too.
    const Element* wall = project.Find(o.owner);
    if (!(o.width > 0.0) || !(o.height > 0.0))
        return f.Fail("an opening's width and height must be above 0");
    if (wall != nullptr) {
        const API_WallType& w = wall->record.wall;
        // A 1e-9 slack allows an exact fit. On a wall 5 long, 'at' 4 with width 1.2 reaches 5.2
        // and fails, while 'at' 3.8 reaches 5 and passes. Sill plus height must likewise stay
        // within the wall's height.
        if (o.objLoc < 0.0 || o.objLoc + o.width > WallLength(w) + 1e-9 || o.lower < 0.0 ||
            o.lower + o.height > w.height + 1e-9)
            return f.Fail("the opening lies outside its wall");
    }
    return true;
}

// A given 'holes' replaces all holes; an absent one keeps them.
bool ReadSlabHoles(Fields& f, Element& e) {
    if (!f.Has("holes"))
        return true;
    const auto& v = f.Get("holes");
    if (!v.is<picojson::array>())
        return f.Fail("'holes' must be a list of point lists");
    e.polygon.holes.clear();
    for (const auto& h : v.get<picojson::array>()) {
        std::vector<API_Coord> hole;
        if (!f.PointList(h, "each hole", &hole))
            return false;
        e.polygon.holes.push_back(hole);
    }
    return true;
}

// Arcs name memo indices; whether they fit the contours is checked with the whole polygon.
bool ReadSlabArcs(Fields& f, Element& e) {
    if (!f.Has("arcs"))
        return true;
    const auto& v = f.Get("arcs");
    if (!v.is<picojson::array>())
        return f.Fail("'arcs' must be a list");
    e.polygon.arcs.clear();
    for (const auto& a : v.get<picojson::array>()) {
        const picojson::object* arc = nullptr;
        std::string err;
        if (!ObjectAt(a, f.Place() + ".arcs", &err, &arc))
            return f.Fail("each arc must be an object {from, to, angle}");
        // The nested reader's message begins with 'place.arcs: '. Everything after the first ': '
        // is reported again through f, so 'elements[2].arcs: ...' becomes 'elements[2]: ...'.
        Fields af(*arc, f.Place() + ".arcs", &err);
        Int32 from = 0, to = 0;
        double angle = 0;
        // A missing 'from' or 'to' stays 0, below the lower bound 1, so both are required.
        if (!af.Integer("from", &from, 1, 0x7FFFFFFF) || !af.Integer("to", &to, 1, 0x7FFFFFFF) ||
            !af.Number("angle", &angle) || !af.Unknown())
            return f.Fail(err.substr(err.find(": ") + 2));
        e.polygon.arcs.push_back(API_PolyArc{from, to, angle});
    }
    return true;
}

// Story, level, offset, thickness and contours are all read before any check, so the checks see
// the final polygon.
bool SlabFields(Fields& f, Project& project, Element& e, bool creating) {
    API_SlabType& s = e.record.slab;
    if (creating)
        s.thickness = 0.2;
    if (!ReadStory(f, project, &s.head.floorInd) || !f.Number("level", &s.level) ||
        !f.Number("offset", &s.offset) || !f.Number("thickness", &s.thickness) ||
        !f.Points("outline", &e.polygon.outline) || !ReadSlabHoles(f, e) || !ReadSlabArcs(f, e))
        return false;
    if (e.polygon.outline.size() < 3)
        return f.Fail("a slab's outline needs at least three points");
    if (!(s.thickness > 0.0))
        return f.Fail("a slab's thickness must be above 0");
    // SlabPolygonProblem returns an empty text for an acceptable polygon; otherwise its text
    // becomes the error.
    const std::string problem = SlabPolygonProblem(e.polygon);
    if (!problem.empty())
        return f.Fail(problem);
    // Each contour counts its points plus a closing point: a 4-point outline with one 3-point hole
    // gives 5 + 4 = 9 coordinates and 2 sub-polygons.
    std::size_t coordCount = e.polygon.outline.size() + 1;
    for (const auto& h : e.polygon.holes)
        coordCount += h.size() + 1;
    s.nCoords = static_cast<Int32>(coordCount); // at most kMaxSlabPoints and a closing point per contour
    s.nSubPolys = static_cast<Int32>(1 + e.polygon.holes.size());
    s.nArcs = static_cast<Int32>(e.polygon.arcs.size());
    return true;
}

// Position, story, height and width; absent ones keep the creation defaults or the current values.
bool ColumnFields(Fields& f, Project& project, Element& e, bool creating) {
    API_ColumnType& c = e.record.column;
    if (creating) {
        c.height = 3.0;
        c.width = 0.3;
    }
    return f.Point("at", &c.origoPos) && ReadStory(f, project, &c.head.floorInd) &&
           f.Number("height", &c.height) && f.Number("width", &c.width);
}

// Starts from the current part, so an edit without 'part' keeps it.
bool ObjectFields(Fields& f, Project& project, Element& e, bool creating) {
    API_ObjectType& o = e.record.object;
    std::string part = e.partUniqueId;
    if (!f.Text("part", &part) || !f.Point("at", &o.pos) || !ReadStory(f, project, &o.head.floorInd) ||
        !f.Number("angle", &o.angle) || !f.Number("level", &o.level))
        return false;
    // Setting a part, on creation or in an edit, takes the part's index, sizes and parameters,
    // which replaces the element's earlier parameter values.
    if (creating || f.Has("part")) {
        const LibraryPart* lp = project.FindPartByUniqueId(part);
        if (lp == nullptr || lp->kind != "object")
            return f.Fail("'part' must name a library part of the scene's libraries");
        o.libInd = lp->index;
        o.a = lp->a;
        o.b = lp->b;
        e.partUniqueId = lp->uniqueId;
        e.params = lp->params;
    }
    return true;
}

// A roof reads only its story and level.
bool RoofFields(Fields& f, Project& project, Element& e, bool) {
    return ReadStory(f, project, &e.record.roof.head.floorInd) && f.Number("level", &e.record.roof.level);
}

// API_ZombieElemID marks an unknown name. Morphs have a name in ElementTypeText but cannot be
// created here.
API_ElemTypeID TypeFromText(const std::string& t) {
    if (t == "wall")
        return API_WallID;
    if (t == "window")
        return API_WindowID;
    if (t == "door")
        return API_DoorID;
    if (t == "slab")
        return API_SlabID;
    if (t == "column")
        return API_ColumnID;
    if (t == "object")
        return API_ObjectID;
    if (t == "roof")
        return API_RoofID;
    return API_ZombieElemID;
}

// Dispatches on the record's type, which MakeElement sets before calling; any other type is
// refused.
bool TypeFields(Fields& f, Project& project, Element& e, bool creating) {
    switch (e.record.header.typeID) {
    case API_WallID:
        return WallFields(f, project, e, creating);
    case API_WindowID:
    case API_DoorID:
        return OpeningFields(f, project, e, creating);
    case API_SlabID:
        return SlabFields(f, project, e, creating);
    case API_ColumnID:
        return ColumnFields(f, project, e, creating);
    case API_ObjectID:
        return ObjectFields(f, project, e, creating);
    case API_RoofID:
        return RoofFields(f, project, e, creating);
    default:
        return f.Fail("elements of this type cannot be edited");
    }
}

// 'dialog' is read first and decides which fields are read. Unknown at the end refuses fields that
// belong to another dialog.
bool ReadAnswer(const picojson::value& v, const std::string& place, Answer* answer, std::string* error) {
    const picojson::object* obj = nullptr;
    if (!ObjectAt(v, place, error, &obj))
        return false;
    Fields f(*obj, place, error);
    if (!f.Text("dialog", &answer->dialog))
        return false;
    const std::string& d = answer->dialog;
    if (d == "settings" || d == "objectSettings") {
        if (!f.Bool("ok", &answer->ok) || !f.Text("part", &answer->part))
            return false;
        if (f.Has("params")) {
            if (!f.Get("params").is<picojson::object>())
                return f.Fail("'params' must be an object of parameter values");
            for (const auto& [k, val] : f.Get("params").get<picojson::object>()) {
                // An array value counts its values through ArrayAnswerValues; any other value
                // counts as one.
                const std::size_t values =
                    val.is<picojson::array>() ? ArrayAnswerValues(val.get<picojson::array>()) : 1;
                if (values > kMaxArrayAnswerValues)
                    return f.Fail("'params." + k + "' would hold " + std::to_string(values) +
                                  " values, more than " + std::to_string(kMaxArrayAnswerValues));
                // Values are stored as JSON, with no check on their type.
                answer->params[k] = val;
            }
        }
    } else if (d == "point") {
        // A point answer needs 'click' unless it cancels; 'cursor' points are optional.
        if (!f.Bool("cancel", &answer->cancel))
            return false;
        if (f.Has("cursor") && !f.PointList(f.Get("cursor"), "'cursor'", &answer->cursor))
            return false;
        if (f.Has("click")) {
            API_Coord c{};
            if (!f.Point("click", &c))
                return false;
            answer->click = c;
        } else if (!answer->cancel) {
            return f.Fail("a point answer needs 'click' or \"cancel\": true");
        }
    } else if (d == "alert") {
        // 'button' must be 0 to 3; an absent one reads 0.
        Int32 button = 0;
        if (!f.Integer("button", &button, 0, 3))
            return false;
        answer->button = button;
    } else if (d == "about") {
    } else {
        return f.Fail("'dialog' must be settings, objectSettings, point, alert or about");
    }
    return f.Unknown();
}

// `number` counts from 1 and the place from 0, so step 3 is 'script[2]'.
bool ReadStep(const picojson::value& v, int number, SceneStep* step, std::string* error) {
    step->number = number;
    step->place = "script[" + std::to_string(number - 1) + "]";
    const picojson::object* obj = nullptr;
    if (!ObjectAt(v, step->place, error, &obj))
        return false;
    Fields f(*obj, step->place, error);
    if (!f.Text("do", &step->action))
        return false;
    const std::string& a = step->action;
    // Answers are read for every action, before the action itself is checked.
    if (f.Has("answers")) {
        if (!f.Get("answers").is<picojson::array>())
            return f.Fail("'answers' must be a list");
        int k = 0;
        for (const auto& av : f.Get("answers").get<picojson::array>()) {
            Answer answer;
            if (!ReadAnswer(av, step->place + ".answers[" + std::to_string(k++) + "]", &answer, error))
                return false;
            step->answers.push_back(answer);
        }
    }
    if (a == "menu") {
        if (!f.Has("item"))
            return f.Fail("a menu step needs 'item'");
        const auto& item = f.Get("item");
        // A text item names the menu entry; any other value must be a whole position from 1 to 4.
        if (item.is<std::string>()) {
            step->menuText = item.get<std::string>();
        } else {
            Int32 pos = 0;
            if (!f.Integer("item", &pos, 1, 4))
                return false;
            step->menuPosition = pos;
        }
    } else if (a == "select" || a == "delete") {
        if (!f.TextList("ids", &step->ids))
            return false;
    } else if (a == "edit") {
        if (!f.Text("id", &step->id))
            return false;
        if (!f.Has("set") || !f.Get("set").is<picojson::object>())
            return f.Fail("an edit needs 'set', an object of fields");
        // Kept unchecked here; EditElement and MakeElement are this file's readers for such
        // objects.
        step->fields = f.Get("set").get<picojson::object>();
    } else if (a == "create") {
        if (!f.Has("element") || !f.Get("element").is<picojson::object>())
            return f.Fail("a create step needs 'element', an object");
        step->fields = f.Get("element").get<picojson::object>();
    } else if (a == "notify" || a == "projectEvent") {
        // Only notify carries an element id. 'code' is tested with Has because Integer would read
        // a missing code as the kept value.
        if (a == "notify" && !f.Text("id", &step->id))
            return false;
        if (!f.Has("code"))
            return f.Fail("'code' is missing");
        if (!f.Integer("code", &step->code, 0, 0x7FFFFFFF))
            return false;
    } else {
        return f.Fail("unknown step '" + a + "'");
    }
    return f.Unknown();
}

// Sections are read in a fixed order, and the first error ends the read.
bool ReadTopLevel(const picojson::object& root, Scene* scene, std::string* error) {
    Fields f(root, "scene", error);
    if (!f.TextList("libraries", &scene->libraries))
        return false;
    if (f.Has("stories")) {
        if (!f.Get("stories").is<picojson::array>())
            return f.Fail("'stories' must be a list");
        int k = 0;
        for (const auto& sv : f.Get("stories").get<picojson::array>()) {
            const picojson::object* so = nullptr;
            std::string place = "stories[" + std::to_string(k++) + "]";
            if (!ObjectAt(sv, place, error, &so))
                return false;
            Fields sf(*so, place, error);
            Int32 index = 0;
            double level = 0;
            // A missing index or level reads 0.
            if (!sf.Integer("index", &index, -100, 1000) || !sf.Number("level", &level) || !sf.Unknown())
                return false;
            // Each index must be one above the previous one: -1, 0, 1 passes, while 0, 2 fails.
            if (!scene->stories.empty() && index != scene->stories.back().index + 1)
                return sf.Fail("stories must be listed with consecutive indices");
            scene->stories.push_back(Story{static_cast<Int16>(index), level});
        }
        // The first index must be 0 or below.
        if (!scene->stories.empty() && scene->stories.front().index > 0)
            return f.Fail("the first story's index must not be above 0");
    }
    if (f.Has("elements")) {
        if (!f.Get("elements").is<picojson::array>())
            return f.Fail("'elements' must be a list");
        int k = 0;
        for (const auto& ev : f.Get("elements").get<picojson::array>()) {
            const picojson::object* eo = nullptr;
            if (!ObjectAt(ev, "elements[" + std::to_string(k++) + "]", error, &eo))
                return false;
            // Elements are copied unchecked; OpenSceneProject builds them once the project has its
            // stories, composites and libraries.
            scene->elements.push_back(*eo);
        }
    }
    if (f.Has("composites")) {
        if (!f.Get("composites").is<picojson::array>())
            return f.Fail("'composites' must be a list");
        int k = 0;
        for (const auto& cv : f.Get("composites").get<picojson::array>()) {
            std::string place = "composites[" + std::to_string(k++) + "]";
            const picojson::object* co = nullptr;
            if (!ObjectAt(cv, place, error, &co))
                return false;
            Fields cf(*co, place, error);
            Composite c;
            // The index range matches what a wall's 'composite' field accepts.
            if (!cf.Integer("index", &c.index, 1, 32767) || !cf.Text("name", &c.name))
                return false;
            if (cf.Has("skins")) {
                if (!cf.Get("skins").is<picojson::array>())
                    return cf.Fail("'skins' must be a list");
                for (const auto& skv : cf.Get("skins").get<picojson::array>()) {
                    const picojson::object* sk = nullptr;
                    if (!ObjectAt(skv, place + ".skins", error, &sk))
                        return false;
                    Fields skf(*sk, place + ".skins", error);
                    Skin skin;
                    // Skin flags must be 0 to 0xFFFF.
                    if (!skf.Integer("flag", &skin.flags, 0, 0xFFFF) ||
                        !skf.Number("thickness", &skin.thickness) || !skf.Unknown())
                        return false;
                    c.skins.push_back(skin);
                }
            }
            if (!cf.Unknown())
                return false;
            scene->composites.push_back(c);
        }
    }
    if (f.Has("script")) {
        if (!f.Get("script").is<picojson::array>())
            return f.Fail("'script' must be a list");
        int n = 0;
        for (const auto& sv : f.Get("script").get<picojson::array>()) {
            SceneStep step;
            if (!ReadStep(sv, ++n, &step, error))
                return false;
            scene->script.push_back(step);
        }
    }
    return f.Unknown();
}

} // namespace

// Type names for the report; any other type reads 'element'.
const char* ElementTypeText(API_ElemTypeID type) {
    switch (type) {
    case API_WallID:
        return "wall";
    case API_WindowID:
        return "window";
    case API_DoorID:
        return "door";
    case API_SlabID:
        return "slab";
    case API_ColumnID:
        return "column";
    case API_ObjectID:
        return "object";
    case API_RoofID:
        return "roof";
    case API_MorphID:
        return "morph";
    default:
        return "element";
    }
}

// Builds into a local Scene, so *scene changes only on success. Messages from the field checks can
// quote scene text and are made printable; the JSON reader's message is passed on unchanged.
bool ParseScene(const std::string& text, const std::string& name, Scene* scene, std::string* error) {
    picojson::value root;
    std::string why;
    if (!ReadSceneJson(text, &root, &why)) {
        *error = name + ": " + why;
        return false;
    }
    if (!root.is<picojson::object>()) {
        *error = name + ": the scene must be a JSON object";
        return false;
    }
    Scene result;
    result.file = name;
    why.clear();
    if (!ReadTopLevel(root.get<picojson::object>(), &result, &why)) {
        *error = name + ": " + PrintableText(why);
        return false;
    }
    *scene = std::move(result);
    return true;
}

// The path names the scene in errors, and `file` is handed on to ReadSceneFile.
bool LoadScene(const std::string& path, Scene* scene, std::string* error, struct stat* file) {
    std::string text;
    return ReadSceneFile(path, &text, error, file) && ParseScene(text, path, scene, error);
}

bool MakeElement(const picojson::object& description, Project& project, const std::string& place,
                 Element* element, std::string* error) {
    std::string why;
    Fields f(description, place, &why);
    std::string id, type;
    // An absent id reads empty and is refused next; ids must also be unique in the project.
    if (!f.Text("id", &id) || !f.Text("type", &type)) {
        *error = why;
        return false;
    }
    if (id.empty()) {
        *error = place + ": every element needs an 'id'";
        return false;
    }
    if (project.FindById(id) != nullptr) {
        *error = place + ": the id '" + id + "' is used twice";
        return false;
    }
    API_ElemTypeID typeID = TypeFromText(type);
    if (typeID == API_ZombieElemID) {
        *error = place + ": unknown element type '" + type + "'";
        return false;
    }
    Element e;
    e.id = id;
    e.record.header.typeID = typeID;
    // The GUID comes from Project::GuidForId of the id.
    e.record.header.guid = Project::GuidForId(id);
    // Unknown runs after the type's reader, so a field that belongs to another type is refused by
    // name.
    if (!TypeFields(f, project, e, true) || !f.Unknown()) {
        *error = why;
        return false;
    }
    *element = std::move(e);
    return true;
}

bool EditElement(Element& element, const picojson::object& fields, Project& project, const std::string& place,
                 std::string* error) {
    std::string why;
    Fields f(fields, place, &why);
    // Has marks id and type as seen; either one being present fails the edit.
    if (f.Has("id") || f.Has("type")) {
        *error = place + ": an edit cannot change an element's id or type";
        return false;
    }
    // Readers write into the record as they go, so they work on a copy, and the element changes
    // only when every field passed.
    Element changed = element;
    if (!TypeFields(f, project, changed, false) || !f.Unknown()) {
        *error = why;
        return false;
    }
    element = std::move(changed);
    return true;
}

bool OpenSceneProject(const Scene& scene, SimHost& host, const std::string& addonFolder, std::string* error) {
    Project& project = host.GetProject();
    // Stories are replaced only when the scene lists some; a composite replaces any held under the
    // same index.
    if (!scene.stories.empty())
        project.stories = scene.stories;
    for (const auto& c : scene.composites)
        project.composites[c.index] = c;
    for (std::size_t i = 0; i < scene.libraries.size(); ++i) {
        const std::string& name = scene.libraries[i];
        // A name starting with '/' is used as it is; any other name is joined to the add-on's
        // folder, so 'lib' becomes addonFolder + '/lib'.
        std::string folder = !name.empty() && name[0] == '/' ? name : addonFolder + "/" + name;
        std::vector<std::string> problems;
        int parts = project.LoadLibraryFolder(folder, &problems);
        // A negative count means the folder was not found. Otherwise the first reported problem
        // fails the scene.
        if (parts < 0) {
            *error = scene.file + ": libraries[" + std::to_string(i) + "]: no library folder " + folder;
            return false;
        }
        if (!problems.empty()) {
            *error = scene.file + ": libraries[" + std::to_string(i) + "]: " + problems.front();
            return false;
        }
    }
    // Elements are added one at a time in listed order, so each can refer to earlier ones (an
    // opening to its wall), and a repeated id is caught against those already added.
    for (std::size_t i = 0; i < scene.elements.size(); ++i) {
        Element e;
        std::string why;
        if (!MakeElement(scene.elements[i], project, "elements[" + std::to_string(i) + "]", &e, &why)) {
            *error = scene.file + ": " + why;
            return false;
        }
        project.Add(std::move(e));
    }
    return true;
}

} // namespace sim
