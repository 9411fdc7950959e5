// Wall relations (the five connection lists and the footprint outline) and the windows and doors of a
// wall, as the model cache keeps them. Every error answered here is journalled.

#include "sim/cache/ModelCache.hpp"
#include "sim/host/Refusals.hpp"
#include "sim/host/SimHost.hpp"
#include "sim/host/SimWalls.hpp"

#include "api/APIErrors.hpp"

namespace sim {

namespace {

// Allocates a zero-filled handle for count items. Its byte size is narrowed to Int32.
template <typename T> T** AllocateArray(std::size_t count) {
    return reinterpret_cast<T**>(BMAllocateHandle(static_cast<Int32>(count * sizeof(T)), ALLCLEAR, 0));
}

// An empty list has no handle.
API_ConnectionGuidItem** ListHandle(const std::vector<API_Guid>& guids, Int32* count) {
    *count = static_cast<Int32>(guids.size());
    // The count is written even for an empty list, so the caller sees 0 alongside the null handle.
    if (guids.empty())
        return nullptr;
    auto** handle = AllocateArray<API_ConnectionGuidItem>(guids.size());
    for (std::size_t i = 0; i < guids.size(); ++i)
        (*handle)[i].guid = guids[i];
    return handle;
}

// Coordinates from index 1; the closing point repeats the first.
void FillOutline(const Outline& outline, API_WallRelation* rel) {
    // Slot 0 stays zeroed, so n points need n + 1 slots. For example, a square closed with 5
    // points gives nCoords 5, a 6-slot handle filled at 1 to 5, and pends[1] = 5.
    const std::size_t n = outline.points.size();
    rel->nCoords = static_cast<Int32>(n);
    rel->coords = AllocateArray<API_Coord>(n + 1);
    for (std::size_t i = 0; i < n; ++i)
        (*rel->coords)[i + 1] = outline.points[i];
    rel->nSubPolys = 1;
    // There is one contour: pends[0] stays 0 and pends[1] is the index of its last point.
    rel->pends = AllocateArray<Int32>(2);
    (*rel->pends)[1] = static_cast<Int32>(n);
    rel->nArcs = static_cast<Int32>(outline.arcs.size());
    if (outline.arcs.empty())
        return;
    // Arc indices are shifted by one to match the 1-based coordinates, so an arc from point 0 to 1
    // becomes 1 to 2. With no arcs, no arc handle is allocated.
    rel->parcs = AllocateArray<API_PolyArc>(outline.arcs.size());
    for (std::size_t i = 0; i < outline.arcs.size(); ++i) {
        const API_PolyArc& arc = outline.arcs[i];
        (*rel->parcs)[i] = API_PolyArc{arc.begIndex + 1, arc.endIndex + 1, arc.arcAngle};
    }
}

GSErrCode RelationData(const Project& project, ModelCache& cache, const API_Guid& guid,
                       API_ElemTypeID otherType, API_WallRelation* rel) {
    const Element* element = project.Find(guid);
    if (element == nullptr)
        return APIERR_BADID;
    if (cache.IsLeaving(guid))
        return APIERR_DELETED; // it is being deleted: no longer part of the model
    if (element->record.header.typeID != API_WallID)
        return APIERR_BADELEMENTTYPE;
    if (otherType != API_WallID)
        return APIERR_NOTSUPPORTED; // only the walls a wall meets are known
    Outline outline;
    if (GSErrCode err = cache.OutlineOf(guid, &outline); err != NoError)
        return err;
    const std::optional<WallConnections> c = cache.Connections(guid);
    if (!c)
        return APIERR_BADID;
    // The five cache lists map in order to beginning, end, reference side, opposite side and other
    // connections.
    rel->conBeg = ListHandle(c->lists[0], &rel->nConBeg);
    rel->conEnd = ListHandle(c->lists[1], &rel->nConEnd);
    rel->conRef = ListHandle(c->lists[2], &rel->nConRef);
    rel->conOpp = ListHandle(c->lists[3], &rel->nConOpp);
    rel->conOther = ListHandle(c->lists[4], &rel->nConOther);
    FillOutline(outline, rel);
    return NoError;
}

// The token is checked inline rather than through SIM_TOKEN_OR_FAIL, so its APIERR_NOTINIT also
// goes through JournalRefusal. Every result, NoError included, passes through there, under the
// null GUID when none was given. The flags are ignored.
GSErrCode GetRelationData(API_Token token, const API_Guid* guid, API_ElemTypeID otherType,
                          API_WallRelation* rel, Int32 /*flags*/) {
    SIM_HOST_OR_FAIL(GetRelationData);
    GSErrCode err = NoError;
    if (!host->CheckToken(token))
        err = APIERR_NOTINIT;
    else if (guid == nullptr || rel == nullptr)
        err = APIERR_BADPARS;
    else
        err = RelationData(host->GetProject(), host->GetModel(), *guid, otherType, rel);
    return JournalRefusal(*host, guid != nullptr ? *guid : APINULLGuid, "GetRelationData", err);
}

// Releases all eight handles and zeroes every count, which leaves rel as an empty relation.
GSErrCode DisposeRelationData(API_WallRelation* rel) {
    SIM_HOST_OR_FAIL(DisposeRelationData);
    if (rel == nullptr)
        return APIERR_BADPARS;
    BMKillHandle(&rel->conBeg);
    BMKillHandle(&rel->conEnd);
    BMKillHandle(&rel->conRef);
    BMKillHandle(&rel->conOpp);
    BMKillHandle(&rel->conOther);
    BMKillHandle(&rel->coords);
    BMKillHandle(&rel->pends);
    BMKillHandle(&rel->parcs);
    rel->nConBeg = rel->nConEnd = rel->nConRef = rel->nConOpp = rel->nConOther = 0;
    rel->nCoords = rel->nSubPolys = rel->nArcs = 0;
    return NoError;
}

// Only the windows or doors of a wall are known; any other element or type gives
// APIERR_NOTSUPPORTED. Openings of the asked type are appended, without clearing, in the order the
// cache lists them.
GSErrCode ConnectedElements(const Project& project, ModelCache& cache, const API_Guid& guid,
                            API_ElemTypeID type, GS::Array<API_Guid>* result) {
    const Element* element = project.Find(guid);
    if (element == nullptr)
        return APIERR_BADID;
    if (cache.IsLeaving(guid))
        return APIERR_DELETED;
    if (element->record.header.typeID != API_WallID || (type != API_WindowID && type != API_DoorID))
        return APIERR_NOTSUPPORTED; // only the openings of walls are known
    for (const Element* opening : cache.OpeningsOf(guid))
        if (opening->record.header.typeID == type)
            result->Push(opening->record.header.guid);
    return NoError;
}

// The flags, filter and parent are ignored. The token and journal handling match GetRelationData.
GSErrCode GetConnectedElements(API_Token token, const API_Guid* guid, API_ElemTypeID type,
                               GS::Array<API_Guid>* result, Int32 /*flags*/, Int32 /*filter*/,
                               const API_Guid* /*parent*/) {
    SIM_HOST_OR_FAIL(GetConnectedElements);
    GSErrCode err = NoError;
    if (!host->CheckToken(token))
        err = APIERR_NOTINIT;
    else if (guid == nullptr || result == nullptr)
        err = APIERR_BADPARS;
    else
        err = ConnectedElements(host->GetProject(), host->GetModel(), *guid, type, result);
    return JournalRefusal(*host, guid != nullptr ? *guid : APINULLGuid, "GetConnectedElements", err);
}

} // namespace

// All three are plain function slots called with their own arguments, not selectors.
void InstallRelationOperations(SimHost& host) {
    host.SetSlot(HostSlot::GetRelationData, reinterpret_cast<void*>(&GetRelationData));
    host.SetSlot(HostSlot::DisposeRelationData, reinterpret_cast<void*>(&DisposeRelationData));
    host.SetSlot(HostSlot::GetConnectedElements, reinterpret_cast<void*>(&GetConnectedElements));
}

} // namespace sim
