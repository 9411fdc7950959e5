/*
 * Asks the host for every answer about an element's tile links: its linked elements, each link's
 * kind, and whether any of those kinds is a tile kind.
 */
#include "TileLinkQueries.hpp"

#include "api/HostFunctions.hpp"

GS::Array<API_Guid> GetLinkedGuids(const API_Guid& element) {
    GS::Array<API_Guid> links;
    // A failed query answers an empty list, whatever the host left in the array.
    if (HostGetLinks(element, &links) != NoError)
        links.Clear();
    return links;
}

UInt32 GetLinkKind(const API_Guid& from, const API_Guid& to) {
    UInt32 kind = 0;
    HostGetLinkFlags(from, to, &kind);
    return kind;
}

bool IsTileLinkKind(UInt32 kind) {
    return kind == LinkTileFirstSide || kind == LinkTileSecondSide || kind == LinkSlabTile;
}

bool HoldsTileLink(const API_Guid& element) {
    for (const API_Guid& target : GetLinkedGuids(element))
        if (IsTileLinkKind(GetLinkKind(element, target)))
            return true;
    return false;
}
