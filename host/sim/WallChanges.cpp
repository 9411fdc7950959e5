// Which walls change along with an element the user edited, created or deleted: the walls whose
// cleaned-up footprint differs between the project before and after the action, and the wall that holds
// an edited window or door.
//
// The script player asks after an edit or a creation has been made and before a deletion is carried
// out. For an edit it passes the element's record from before the edit; a creation and a deletion both
// compare the project with and without the element.
#include "SimHost.hpp"
#include "SimWalls.hpp"
#include "WallGeometry.hpp"

#include <cstring>
#include <map>
#include <memory>

namespace sim {

namespace {

std::size_t IndexOf(const std::vector<WallInput>& walls, const API_Guid& guid) {
    std::size_t i = 0;
    while (i < walls.size() && walls[i].guid != guid)
        ++i;
    return i;
}

std::vector<API_Guid> WallsChangedWith(SimHost& host, const API_Guid& guid, const API_Element* before) {
    const std::vector<WallInput> after = CollectWalls(host.GetProject());
    const std::size_t self = IndexOf(after, guid);
    if (self == after.size())
        return {};
    std::vector<WallInput> earlier = after;
    if (before != nullptr)
        earlier[self].wall = before->wall;
    else
        earlier.erase(earlier.begin() + static_cast<std::ptrdiff_t>(self));
    std::vector<API_Guid> changed;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::size_t j = IndexOf(earlier, after[i].guid);
        if (i != self && j < earlier.size() && !(CleanedFootprint(after, i) == CleanedFootprint(earlier, j)))
            changed.push_back(after[i].guid);
    }
    return changed;
}

std::vector<API_Guid> ChangedWith(SimHost& host, const API_Guid& guid, const API_Element* before) {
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
    return WallsChangedWith(host, guid, before);
}

} // namespace

SimHost::ChangedWithFn MakeWallChangeTracker(SimHost& host) {
    return
        [&host](const API_Guid& guid, const API_Element* before) { return ChangedWith(host, guid, before); };
}

} // namespace sim
