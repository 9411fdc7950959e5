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

std::vector<API_Guid> WallsChangedWith(SimHost& host, const API_Guid& guid, const API_Element* before) {
    const WallListLookup after(CollectWalls(host.GetProject()));
    const WallInput* self = after.Find(guid);
    if (self == nullptr)
        return {};
    std::vector<WallInput> earlierWalls;
    for (const WallInput& w : after.Walls()) {
        if (w.guid != guid)
            earlierWalls.push_back(w);
        else if (before != nullptr)
            earlierWalls.push_back(WallInput{w.guid, before->wall, w.cleanup, w.order});
    }
    const WallListLookup earlier(std::move(earlierWalls));
    std::vector<API_Guid> changed;
    for (const WallInput& w : after.Walls()) {
        const WallInput* old = earlier.Find(w.guid);
        if (w.guid != guid && old != nullptr && CleanedPlan(after, w) != CleanedPlan(earlier, *old))
            changed.push_back(w.guid);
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
