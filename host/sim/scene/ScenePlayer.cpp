#include "sim/scene/ScenePlayer.hpp"

#include "sim/cache/WallChanges.hpp"
#include "sim/host/SimHost.hpp"

#include "api/APIErrors.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace sim {

namespace {

bool IsCreatedId(const std::string& id) {
    return id.rfind("tile-", 0) == 0;
}

bool Fail(std::string* error, const SceneStep& step, const std::string& why) {
    *error = step.place + ": " + why;
    return false;
}

Element* FindOrFail(SimHost& host, const SceneStep& step, const std::string& id, std::string* error) {
    Element* e = host.GetProject().FindById(id);
    if (e == nullptr)
        Fail(error, step, "no element '" + id + "'");
    return e;
}

// Tells the watched elements that changed along with `changed` (the one the user acted on).
void NotifyChangedNeighbours(SimHost& host, const std::vector<API_Guid>& neighbours) {
    for (const auto& guid : neighbours)
        if (host.GetProject().Find(guid) != nullptr)
            host.NotifyElement(guid, host.ChangedElementCode());
}

bool PlayMenu(SimHost& host, const SceneStep& step, std::string* error) {
    if (step.menuPosition > 0) {
        host.ChooseMenuItem(static_cast<Int16>(step.menuPosition));
        return true;
    }
    bool found = false;
    host.ChooseMenuItem(step.menuText, &found);
    if (!found)
        return Fail(error, step, "the menu has no item '" + step.menuText + "'");
    return true;
}

// The GUIDs of the step's ids; false when one names no element.
bool GuidsOf(SimHost& host, const SceneStep& step, std::vector<API_Guid>* guids, std::string* error) {
    for (const auto& id : step.ids) {
        Element* e = FindOrFail(host, step, id, error);
        if (e == nullptr)
            return false;
        guids->push_back(e->record.header.guid);
    }
    return true;
}

// A user who names an element twice still deletes it once: it is told once and removed once.
std::vector<API_Guid> WithoutRepeats(const std::vector<API_Guid>& guids) {
    std::vector<API_Guid> once;
    for (const auto& g : guids)
        if (std::find(once.begin(), once.end(), g) == once.end())
            once.push_back(g);
    return once;
}

bool PlaySelect(SimHost& host, const SceneStep& step, std::string* error) {
    std::vector<API_Guid> guids;
    if (!GuidsOf(host, step, &guids, error))
        return false;
    host.Select(guids);
    return true;
}

void JournalUserDeleted(SimHost& host, const Element& e, const Element* wall, const char* why) {
    JournalEntry& entry = host.GetJournal().Add("userDeleted");
    entry.fields["id"] = JsonText(e.id);
    if (wall != nullptr)
        entry.fields["with"] = JsonText(wall->id);
    if (why != nullptr)
        entry.fields["why"] = JsonText(why);
}

// An opening this little beyond its wall still counts as inside (as the scene reader takes it).
constexpr double kFitTolerance = 1e-9;

double ReferenceLength(const API_WallType& w) {
    return std::hypot(w.endC.x - w.begC.x, w.endC.y - w.begC.y);
}

// After an edit of a wall, as a host does: a window or door left wholly outside the wall is removed,
// and one left partly outside is cut at the wall's end (or top). The journal says which.
void FitOpenings(SimHost& host, const Element& wall) {
    Project& project = host.GetProject();
    const double length = ReferenceLength(wall.record.wall);
    const double height = wall.record.wall.height;
    std::vector<API_Guid> outside;
    for (const Element* opening : project.OpeningsOf(wall.record.header.guid)) {
        const API_OpeningType& o = opening->record.window;
        if (o.objLoc >= length - kFitTolerance || o.lower >= height - kFitTolerance) {
            outside.push_back(opening->record.header.guid);
            continue;
        }
        if (o.objLoc + o.width <= length + kFitTolerance && o.lower + o.height <= height + kFitTolerance)
            continue;
        Element* cut = project.Find(opening->record.header.guid);
        cut->record.window.width = std::min(o.width, length - o.objLoc);
        cut->record.window.height = std::min(o.height, height - o.lower);
        project.Changed(cut->record.header.guid);
        JournalEntry& entry = host.GetJournal().Add("openingCut");
        entry.fields["id"] = JsonText(cut->id);
        entry.fields["with"] = JsonText(wall.id);
        entry.fields["width"] = JsonNumber(cut->record.window.width);
        entry.fields["height"] = JsonNumber(cut->record.window.height);
    }
    for (const API_Guid& guid : outside) {
        JournalUserDeleted(host, *project.Find(guid), &wall, "outside its wall");
        project.Remove(guid);
    }
}

bool PlayEdit(SimHost& host, const SceneStep& step, std::string* error) {
    Element* e = FindOrFail(host, step, step.id, error);
    if (e == nullptr)
        return false;
    const Element before = *e;
    if (!EditElement(*e, step.fields, host.GetProject(), step.place + ".set", error))
        return false;
    const API_Guid guid = e->record.header.guid;
    host.GetProject().Changed(guid);
    if (e->record.header.typeID == API_WallID)
        FitOpenings(host, *e);
    // The state before the change can be read while the add-on is told of it, and only then.
    e->previous = before.record;
    std::vector<API_Guid> neighbours = ElementsChangedWith(host, guid, &before);
    host.NotifyElement(guid, host.EditedElementCode());
    NotifyChangedNeighbours(host, neighbours);
    if (Element* edited = host.GetProject().Find(guid))
        edited->previous.reset();
    return true;
}

bool PlayCreate(SimHost& host, const SceneStep& step, std::string* error) {
    Element e;
    if (!MakeElement(step.fields, host.GetProject(), step.place + ".element", &e, error))
        return false;
    API_Guid guid = e.record.header.guid;
    host.GetProject().Add(std::move(e));
    std::vector<API_Guid> neighbours = ElementsChangedWith(host, guid, nullptr);
    host.NotifyElement(guid, host.NewElementCode());
    NotifyChangedNeighbours(host, neighbours);
    return true;
}

// The named elements and the windows and doors of the named walls, each once.
std::vector<API_Guid> WithOpenings(const Project& project, const std::vector<API_Guid>& named) {
    std::vector<API_Guid> all = named;
    for (const API_Guid& guid : named) {
        const Element* e = project.Find(guid);
        if (e == nullptr || e->record.header.typeID != API_WallID)
            continue;
        for (const Element* opening : project.OpeningsOf(guid))
            if (std::find(all.begin(), all.end(), opening->record.header.guid) == all.end())
                all.push_back(opening->record.header.guid);
    }
    return all;
}

// The elements leave the model first: while the add-on is told of their deletion, they are out of every
// other element's relations, 3D model and footprint, and only their own records, links and previous
// state answer. Then they go, and the walls that changed with them are told.
bool PlayDelete(SimHost& host, const SceneStep& step, std::string* error) {
    std::vector<API_Guid> named;
    if (!GuidsOf(host, step, &named, error))
        return false;
    Project& project = host.GetProject();
    const std::vector<API_Guid> guids = WithOpenings(project, WithoutRepeats(named));
    const std::vector<API_Guid> neighbours = LeaveAndFindChanged(project, host.GetModel(), guids);
    for (const auto& guid : guids)
        if (project.Find(guid) != nullptr)
            host.NotifyElement(guid, host.DeletedElementCode());
    for (const auto& guid : guids) {
        const Element* e = project.Find(guid);
        if (e == nullptr)
            continue; // the add-on deleted it while it was told
        const bool isNamed = std::find(named.begin(), named.end(), guid) != named.end();
        JournalUserDeleted(host, *e, isNamed ? nullptr : project.Find(e->record.window.owner), nullptr);
    }
    for (const auto& guid : guids)
        project.Remove(guid);
    NotifyChangedNeighbours(host, neighbours);
    return true;
}

} // namespace

std::vector<API_Guid> ElementsChangedWith(SimHost& host, const API_Guid& guid, const Element* before) {
    if (!host.changedWith)
        return {};
    return host.changedWith(guid, before);
}

bool CheckScriptIds(const Scene& scene, std::string* error) {
    std::set<std::string> known;
    for (const auto& e : scene.elements) {
        auto it = e.find("id");
        if (it != e.end() && it->second.is<std::string>())
            known.insert(it->second.get<std::string>());
    }
    for (const auto& step : scene.script) {
        std::vector<std::string> named = step.ids;
        if (!step.id.empty())
            named.push_back(step.id);
        for (const auto& id : named) {
            if (known.count(id) == 0 && !IsCreatedId(id)) {
                *error = scene.file + ": " + step.place + ": no element '" + id + "'";
                return false;
            }
        }
        if (step.action == "create") {
            auto it = step.fields.find("id");
            if (it != step.fields.end() && it->second.is<std::string>())
                known.insert(it->second.get<std::string>());
        }
    }
    return true;
}

bool CheckMenuItems(const Scene& scene, const std::vector<std::string>& commands, std::string* error) {
    for (const auto& step : scene.script) {
        if (step.action != "menu" || step.menuPosition > 0)
            continue;
        if (std::find(commands.begin(), commands.end(), step.menuText) == commands.end()) {
            *error = scene.file + ": " + step.place + ": the menu has no item '" + step.menuText + "'";
            return false;
        }
    }
    return true;
}

bool PlayStep(SimHost& host, const SceneStep& step, std::string* error) {
    host.GetJournal().SetStep(step.number);
    host.GetAnswers().Clear();
    for (const auto& a : step.answers)
        host.GetAnswers().Push(a);
    bool ok = true;
    if (step.action == "menu")
        ok = PlayMenu(host, step, error);
    else if (step.action == "select")
        ok = PlaySelect(host, step, error);
    else if (step.action == "edit")
        ok = PlayEdit(host, step, error);
    else if (step.action == "create")
        ok = PlayCreate(host, step, error);
    else if (step.action == "delete")
        ok = PlayDelete(host, step, error);
    else if (step.action == "notify") {
        Element* e = FindOrFail(host, step, step.id, error);
        ok = e != nullptr;
        if (ok && host.NotifyElement(e->record.header.guid, step.code) == APIERR_GENERAL) {
            JournalEntry& entry = host.GetJournal().Add("notWatched");
            entry.fields["id"] = JsonText(step.id);
        }
    } else if (step.action == "projectEvent")
        host.NotifyProjectEvent(step.code, 0);
    // Answers the step did not use are the user's unused clicks; the journal says so.
    if (ok && !host.GetAnswers().Empty()) {
        JournalEntry& entry = host.GetJournal().Add("unusedAnswers");
        entry.fields["count"] = JsonNumber(static_cast<double>(host.GetAnswers().Size()));
    }
    return ok;
}

} // namespace sim
