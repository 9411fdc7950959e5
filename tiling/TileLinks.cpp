/*
 * Tells whether an element holds any typed link, and adds the neighbour link from an element to a
 * tiled wall, reading the links from the host on each call.
 */
#include "TileLinks.hpp"

#include "api/HostFunctions.hpp"

namespace {

// A link whose kind the host does not deliver counts as kind 0.
UInt32 LinkKind(const API_Guid& from, const API_Guid& to) {
    UInt32 kind = 0;
    HostGetLinkFlags(from, to, &kind);
    return kind;
}

} // namespace

bool IsTiled(const API_Guid& element) {
    GS::Array<API_Guid> links;
    HostGetLinks(element, &links);
    for (const API_Guid& target : links)
        if (LinkKind(element, target) != 0)
            return true;
    return false;
}

void LinkToTiledWall(const API_Guid& element, const API_Guid& tiledWall) {
    GS::Array<API_Guid> links;
    HostGetLinks(element, &links);
    bool holdsLink = false;
    for (const API_Guid& target : links) {
        // A link to the tiled wall of any kind counts as the neighbour link and ends the call
        // before any observer or link is added.
        if (target == tiledWall)
            return;
        holdsLink = holdsLink || LinkKind(element, target) != 0;
    }
    if (!holdsLink)
        HostAttachObserver(element, 0);
    HostLinkElements(element, tiledWall, LinkNeighbour);
}
