// Which walls change along with an element the user edited, created or deleted: the walls whose
// cleaned-up footprint differs between the project before and after the action, and the wall that holds
// an edited window or door.
//
// The script player asks after an edit or a creation has been made and before a deletion is carried
// out, and says nothing of which of the three it was. The tracker tells them apart by the wall records
// it saw at its last answer: a wall it knew with another record was edited; a wall it knew with the same
// record is being deleted; a wall it has not seen yet was edited when it carries a previous record that
// differs, else it was created or is being deleted, which both compare the project with and without it.

#include "SimHost.hpp"
#include "SimWalls.hpp"
#include "WallGeometry.hpp"

#include <cstring>
#include <map>
#include <memory>

namespace sim {

namespace {

bool SameWall(const WallInput& a, const WallInput& b) {
    return a.cleanup == b.cleanup && std::memcmp(&a.wall, &b.wall, sizeof a.wall) == 0;
}

std::size_t IndexOf(const std::vector<WallInput>& walls, const API_Guid& guid) {
    std::size_t i = 0;
    while (i < walls.size() && walls[i].guid != guid)
        ++i;
    return i;
}

class WallChangeTracker {
public:
    explicit WallChangeTracker(SimHost& h) : host(h) {}
    std::vector<API_Guid> ChangedWith(const API_Guid& guid);

private:
    std::vector<API_Guid> WallsChangedWith(const Element& wall);

    SimHost& host;
    std::map<API_Guid, WallInput> known; // the walls as they were at the last answer
};

std::vector<API_Guid> WallChangeTracker::ChangedWith(const API_Guid& guid) {
    const Element* element = host.GetProject().Find(guid);
    if (element == nullptr)
        return {};
    const API_ElemTypeID type = element->record.header.typeID;
    if (type == API_WindowID || type == API_DoorID) {
        const API_Guid owner = element->record.window.owner;
        if (host.GetProject().Find(owner) != nullptr)
            return {owner};
        return {};
    }
    if (type != API_WallID)
        return {};
    return WallsChangedWith(*element);
}

std::vector<API_Guid> WallChangeTracker::WallsChangedWith(const Element& element) {
    const API_Guid guid = element.record.header.guid;
    const std::vector<WallInput> after = CollectWalls(host.GetProject());
    std::vector<WallInput> before = after;
    const std::size_t self = IndexOf(after, guid);
    const WallInput now = after[self];
    auto seen = known.find(guid);
    bool staysKnown = true;
    if (seen != known.end() && !SameWall(seen->second, now)) {
        before[self] = seen->second;
    } else if (seen == known.end() && element.previous &&
               std::memcmp(&element.previous->wall, &now.wall, sizeof now.wall) != 0) {
        before[self].wall = element.previous->wall;
    } else {
        before.erase(before.begin() + static_cast<std::ptrdiff_t>(self));
        staysKnown = false;
    }
    std::vector<API_Guid> changed;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::size_t j = IndexOf(before, after[i].guid);
        if (i != self && j < before.size() && !(CleanedFootprint(after, i) == CleanedFootprint(before, j)))
            changed.push_back(after[i].guid);
    }
    for (const WallInput& w : after)
        known[w.guid] = w;
    if (!staysKnown)
        known.erase(guid);
    return changed;
}

} // namespace

std::function<std::vector<API_Guid>(const API_Guid&)> MakeWallChangeTracker(SimHost& host) {
    auto tracker = std::make_shared<WallChangeTracker>(host);
    return [tracker](const API_Guid& guid) { return tracker->ChangedWith(guid); };
}

} // namespace sim
