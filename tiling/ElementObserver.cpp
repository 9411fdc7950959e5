#include "ElementObserver.hpp"

#include "Retile.hpp"
#include "TileLinkQueries.hpp"
#include "TilingCommands.hpp"
#include "UpdateWallTiles.hpp"
#include "WallData.hpp"

#include "BuildConfig.hpp"

#include "api/HostFunctions.hpp"
#include "gs/DBPrint.hpp"

#include <exception>

namespace {

// The host's notification codes that the observer acts on; the code of a change the user did not make
// to the element itself differs between host versions.
enum ElementEventCode : Int32 {
    NewElementCode = 1,
    ChangedCodeAC24 = 2,
    ChangedCodeAC25 = 3,
    EditedCode = 4,
    DeletedCode = 5,
    RetileCode = 12,
};
constexpr Int32 kFirstAC25Version = 25000;

// The walls of the wall's relation record that hold any link, list after list.
GS::Array<API_Guid> RelatedWallsHoldingLinks(const API_Element& wall) {
    GS::Array<API_Guid> allGuids;
    for (const API_Guid& connectedWallGuid : WallData(wall).GetConnectedWalls())
        if (!GetLinkedGuids(connectedWallGuid).IsEmpty())
            allGuids.Push(connectedWallGuid);
    return allGuids;
}

void HandleNewElement(const API_Elem_Head& head) {
    if (head.typeID != API_WallID)
        return;
    bool tiled = false;
    const GS::Array<API_Guid> relGuids = CollectTiledNeighbours(head.guid, tiled);
    for (const API_Guid& neighbour : relGuids) {
        UpdateWallTiles(neighbour);
        HostLinkElements(head.guid, neighbour, LinkNeighbour);
    }
    // Every new wall is watched, so that it reaches the tiles it may come to touch.
    HostAttachObserver(head.guid, 0);
}

void HandleChangedElement(const API_Guid& element) {
    bool isTiledElement = false;
    const GS::Array<API_Guid> relGuids = CollectTiledNeighbours(element, isTiledElement);
    RefreshConnectedWalls(element, relGuids);
    // Its own tiles first: the neighbours' faces are measured against its new body.
    if (isTiledElement)
        RetileElement(element);
    for (const API_Guid& neighbour : relGuids) {
        UpdateWallTiles(neighbour);
        LinkToTiledWall(element, neighbour);
    }
}

// What the walk over a deleted element's links found: whether it carried tiles, and, when it was a tile
// itself, its owner. The walk updates the tiled walls the element stood next to, up to its first tile.
struct DeletedElementLinks {
    bool tiled = false;
    bool ownerSeen = false;
    API_Guid owner = APINULLGuid;
};

DeletedElementLinks WalkDeletedElementLinks(const API_Guid& element) {
    DeletedElementLinks found;
    for (const API_Guid& target : GetLinkedGuids(element)) {
        const UInt32 kind = GetLinkKind(element, target);
        if (IsTileLinkKind(kind)) {
            found.tiled = true;
            break;
        }
        if (kind == LinkTileOwner && !found.ownerSeen) {
            found.owner = target;
            found.ownerSeen = true;
        } else if (kind == LinkNeighbour) {
            UpdateWallTiles(target);
        }
    }
    return found;
}

// The host still answers the element's links while it tells of the deletion.
void HandleDeletedElement(const API_Guid& element) {
    const DeletedElementLinks found = WalkDeletedElementLinks(element);
    if (found.tiled)
        DeleteLinkedTiles(element);
    if (found.ownerSeen) {
        HostUnlinkElements(found.owner, element);
        UnlinkUntiledWall(found.owner);
    }
}

void DispatchElementEvent(const API_NotifyElementType& event) {
    const API_Guid& element = event.elemHead.guid;
    switch (RoleOfElementEvent(event.notifID, lumra::GetBuildConfig().hostVersion)) {
    case ElementEventRole::NewElement:
        HandleNewElement(event.elemHead);
        break;
    case ElementEventRole::Changed:
        HandleChangedElement(element);
        break;
    case ElementEventRole::Deleted:
        HandleDeletedElement(element);
        break;
    case ElementEventRole::Retile:
        RetileElement(element);
        break;
    case ElementEventRole::Ignored:
        break;
    }
}

} // namespace

ElementEventRole RoleOfElementEvent(Int32 code, Int32 hostVersion) {
    const Int32 changedCode = hostVersion >= kFirstAC25Version ? ChangedCodeAC25 : ChangedCodeAC24;
    if (code == NewElementCode)
        return ElementEventRole::NewElement;
    if (code == changedCode || code == EditedCode)
        return ElementEventRole::Changed;
    if (code == DeletedCode)
        return ElementEventRole::Deleted;
    if (code == RetileCode)
        return ElementEventRole::Retile;
    return ElementEventRole::Ignored;
}

// Nothing may reach the host from here: whatever stops the upkeep is written to the debug output, and
// the host is answered as always.
GSErrCode HandleElementEvent(const API_NotifyElementType* elemType) {
    if (elemType == nullptr)
        return NoError;
    try {
        DispatchElementEvent(*elemType);
    } catch (const std::exception& e) {
        DBPrintf("Element notification %d stopped: %s\n", static_cast<int>(elemType->notifID), e.what());
    } catch (...) {
        DBPrintf("Element notification %d stopped by an unknown exception\n",
                 static_cast<int>(elemType->notifID));
    }
    return NoError;
}

GS::Array<API_Guid> CollectTiledNeighbours(const API_Guid& elemGuid, bool& isTiledElement) {
    isTiledElement = HoldsTileLink(elemGuid);
    API_Element element{};
    element.header.guid = elemGuid;
    if (HostGetElement(&element, 0) != NoError || element.header.typeID != API_WallID)
        return {};
    GS::Array<API_Guid> guids;
    for (const API_Guid& wall : RelatedWallsHoldingLinks(element))
        if (HoldsTileLink(wall))
            guids.Push(wall);
    return guids;
}

void RefreshConnectedWalls(const API_Guid& elemGuid, GS::Array<API_Guid> tiledNeighbours) {
    for (const API_Guid& target : GetLinkedGuids(elemGuid)) {
        if (GetLinkKind(elemGuid, target) != LinkNeighbour || tiledNeighbours.Contains(target))
            continue;
        if (HoldsTileLink(target))
            UpdateWallTiles(target);
        HostUnlinkElements(elemGuid, target);
    }
}

void DeleteLinkedTiles(const API_Guid& elemGuid) {
    GS::Array<API_Guid> linkedTileGuids;
    for (const API_Guid& target : GetLinkedGuids(elemGuid))
        if (IsTileLinkKind(GetLinkKind(elemGuid, target)))
            linkedTileGuids.Push(target);
    if (!linkedTileGuids.IsEmpty())
        HostDeleteElements(linkedTileGuids);
}

void UnlinkUntiledWall(const API_Guid& wallGuid) {
    if (HoldsTileLink(wallGuid))
        return;
    // The walls related to this one may still hold neighbour links to it. They stay: the next change of
    // such a wall finds this one without tiles, and RefreshConnectedWalls removes the link then, without
    // an update. So there is nothing to look up here.
}
