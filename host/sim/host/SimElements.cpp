// Element records and memos: read, create (objects and morphs), change (honouring the change mask), delete
// (a wall with its windows and doors); the default object and the morph defaults; the selection. Every
// change reaches the project, which keeps its indexes and the model cache in step.

#include "sim/bodies/MorphBody.hpp"
#include "sim/host/SimHost.hpp"

#include "api/APIErrors.hpp"

#include <cstring>

namespace sim {

namespace {

// Allocates a zero-cleared handle of count elements of T. The byte size is narrowed to Int32.
// Because every element starts zeroed, any place the caller never writes stays zero.
template <typename T> T** AllocateArray(std::size_t count) {
    return reinterpret_cast<T**>(BMAllocateHandle(static_cast<Int32>(count * sizeof(T)), ALLCLEAR, 0));
}

// The memo form of a polygon: coordinates from index 1, every contour closed by repeating its first vertex.
void FillPolygonMemo(const Polygon& polygon, API_ElementMemo* memo) {
    // The outline is the first contour and the holes follow it in their stored order.
    std::vector<const std::vector<API_Coord>*> contours{&polygon.outline};
    for (const auto& hole : polygon.holes)
        contours.push_back(&hole);
    // Index 0 of the coordinates is left unused, so counting starts at 1. Each contour then takes
    // its own points plus one for the repeated first vertex. For example, an outline of 4 points
    // and one hole of 3 need 1 + 5 + 4 = 10 coordinates.
    std::size_t total = 1;
    for (const auto* c : contours)
        total += c->size() + 1;
    memo->coords = AllocateArray<API_Coord>(total);
    memo->pends = AllocateArray<Int32>(contours.size() + 1);
    std::size_t at = 1;
    for (std::size_t k = 0; k < contours.size(); ++k) {
        const auto& c = *contours[k];
        for (const auto& p : c)
            (*memo->coords)[at++] = p;
        // An empty contour gets no closing vertex. Its reserved slot stays zero, and its end index
        // equals the end of the contour before it.
        if (!c.empty())
            (*memo->coords)[at++] = c.front();
        (*memo->pends)[k + 1] = static_cast<Int32>(at - 1);
    }
    // Arcs are copied as stored. A polygon with no arcs gets an empty handle.
    memo->parcs = AllocateArray<API_PolyArc>(polygon.arcs.size());
    for (std::size_t i = 0; i < polygon.arcs.size(); ++i)
        (*memo->parcs)[i] = polygon.arcs[i];
}

// Only reports whether the host is in a change scope. Each caller answers APIERR_NEEDSUNDOSCOPE
// when it is not.
bool ChangeScopeOrFail(SimHost* host) {
    return host->InChangeScope();
}

// Copies one field from source to target, byte for byte, when the mask marks that field. The macro
// relies on variables named mask, target and source being in scope where it is used.
#define APPLY(part, field)                                                                                   \
    if (ACAPI_ELEMENT_MASK_CHECK(*mask, part, field))                                                        \
    std::memcpy(&target.part.field, &source.part.field, sizeof(target.part.field))

// The floor and layer apply to every type. The type branch is chosen by the target's typeID, not
// the source's. Windows and doors share the window fields. Types not listed here take only the
// header fields, and fields not listed are never changed.
void ApplyMasked(API_Element& target, const API_Element& source, const API_Element* mask) {
    APPLY(header, floorInd);
    APPLY(header, layer);
    switch (target.header.typeID) {
    case API_WallID:
        APPLY(wall, begC);
        APPLY(wall, endC);
        APPLY(wall, thickness);
        APPLY(wall, offset);
        APPLY(wall, flipped);
        APPLY(wall, height);
        APPLY(wall, bottomOffset);
        APPLY(wall, slantAlpha);
        APPLY(wall, slantBeta);
        APPLY(wall, angle);
        APPLY(wall, composite);
        APPLY(wall, modelElemStructureType);
        break;
    case API_ObjectID:
        APPLY(object, libInd);
        APPLY(object, pos);
        APPLY(object, level);
        APPLY(object, reflected);
        APPLY(object, lockedAngle);
        APPLY(object, angle);
        APPLY(object, a);
        APPLY(object, b);
        break;
    case API_SlabID:
        APPLY(slab, level);
        APPLY(slab, offset);
        APPLY(slab, thickness);
        APPLY(slab, composite);
        APPLY(slab, modelElemStructureType);
        break;
    case API_ColumnID:
        APPLY(column, origoPos);
        APPLY(column, height);
        APPLY(column, bottomOffset);
        break;
    case API_WindowID:
    case API_DoorID:
        APPLY(window, objLoc);
        APPLY(window, width);
        APPLY(window, height);
        APPLY(window, lower);
        break;
    case API_MorphID:
        APPLY(morph, tranmat);
        APPLY(morph, level);
        break;
    default:
        break;
    }
}
#undef APPLY

// The mask is ignored: the whole stored record is copied over the caller's, found by the GUID in
// the caller's header.
GSErrCode GetElement(API_Token token, API_Element* element, UInt32 /*mask*/) {
    SIM_TOKEN_OR_FAIL(GetElement, token);
    if (element == nullptr)
        return APIERR_BADPARS;
    const Element* found = host->GetProject().Find(element->header.guid);
    if (found == nullptr)
        return APIERR_BADID;
    *element = found->record;
    return NoError;
}

GSErrCode GetElementHeader(API_Token token, API_Elem_Head* head, UInt32 /*mask*/) {
    SIM_TOKEN_OR_FAIL(GetElementHeader, token);
    if (head == nullptr)
        return APIERR_BADPARS;
    const Element* found = host->GetProject().Find(head->guid);
    if (found == nullptr) {
        // The library global objects are elements of their own to the host.
        for (const auto& global : host->GetProject().libraryGlobals) {
            // A library global object's GUID answers as an object. Only the typeID is written; the
            // rest of the caller's header stays as it was.
            if (GSGuid2APIGuid(global.guid) == head->guid) {
                head->typeID = API_ObjectID;
                return NoError;
            }
        }
        return APIERR_BADID;
    }
    *head = found->record.header;
    return NoError;
}

GSErrCode GetPreviousElement(API_Token token, API_Element* element) {
    SIM_TOKEN_OR_FAIL(GetPreviousElement, token);
    if (element == nullptr)
        return APIERR_BADPARS;
    const Element* found = host->GetProject().Find(element->header.guid);
    // An element with no stored previous record answers the same APIERR_BADID as an unknown GUID.
    if (found == nullptr || !found->previous)
        return APIERR_BADID;
    *element = *found->previous;
    return NoError;
}

// Fills only the polygon of a slab and the parameters of an object. Other mask bits and other
// types leave the memo untouched and still answer NoError. What is filled is released through
// DisposeMemo.
GSErrCode GetMemo(API_Token token, const API_Guid* guid, API_ElementMemo* memo, UInt64 mask) {
    SIM_TOKEN_OR_FAIL(GetMemo, token);
    if (guid == nullptr || memo == nullptr)
        return APIERR_BADPARS;
    const Element* found = host->GetProject().Find(*guid);
    if (found == nullptr)
        return APIERR_BADID;
    if ((mask & APIMemoMask_Polygon) != 0 && found->record.header.typeID == API_SlabID)
        FillPolygonMemo(found->polygon, memo);
    if ((mask & APIMemoMask_AddPars) != 0 && found->record.header.typeID == API_ObjectID)
        memo->params = MakeParamHandle(found->params);
    return NoError;
}

GSErrCode DisposeMemo(API_ElementMemo* memo) {
    SIM_HOST_OR_FAIL(DisposeMemo);
    if (memo == nullptr)
        return APIERR_BADPARS;
    FreeMemo(memo);
    return NoError;
}

// Gives an element the add-on made its id and GUID, hands the GUID back in the caller's record, journals
// it and adds it to the project.
GSErrCode AddCreated(SimHost& host, API_Element* element, Element created, const char* journalType) {
    // The GUID is derived from the new id and written back into the caller's record, so the add-on
    // can find the element it made. The journal entry comes before the element is added. A null
    // journalType leaves the type field out.
    Project& project = host.GetProject();
    created.id = project.NextCreatedId();
    created.record = *element;
    created.record.header.guid = Project::GuidForId(created.id);
    element->header.guid = created.record.header.guid;
    JournalEntry& e = host.GetJournal().Add("created");
    e.fields["id"] = JsonText(created.id);
    if (journalType != nullptr)
        e.fields["type"] = JsonText(journalType);
    project.Add(std::move(created));
    return NoError;
}

// A morph takes its body from the memo's morph body field (as the body-building calls finish it) and keeps
// a copy of its own; the record's transformation matrix places the body in the model.
GSErrCode CreateMorph(SimHost& host, API_Element* element, const API_ElementMemo* memo) {
    Project& project = host.GetProject();
    MorphBody body;
    // The body is parsed only to check that the handle holds one. The element keeps a copy of the
    // handle rather than the parsed body, so the caller still owns and releases its own memo.
    if (memo == nullptr || !ReadBodyHandle(memo->morphBody, &body))
        return APIERR_BADPARS;
    if (project.FindStory(element->header.floorInd) == nullptr)
        return APIERR_INVALFLOOR;
    Element created;
    created.morphBody = CopyHandle(memo->morphBody);
    return AddCreated(host, element, std::move(created), "morph");
}

// The checks run in this order: a null record, then the change scope, then the type. Morphs branch
// off before the object checks.
GSErrCode CreateElement(API_Token token, API_Element* element, API_ElementMemo* memo) {
    SIM_TOKEN_OR_FAIL(CreateElement, token);
    if (element == nullptr)
        return APIERR_BADPARS;
    if (!ChangeScopeOrFail(host))
        return APIERR_NEEDSUNDOSCOPE;
    Project& project = host->GetProject();
    if (element->header.typeID == API_MorphID)
        return CreateMorph(*host, element, memo);
    if (element->header.typeID != API_ObjectID)
        return APIERR_BADELEMENTTYPE;
    const LibraryPart* part = project.FindPartByIndex(element->object.libInd);
    // libInd must name a library part whose kind is object. Any other kind answers
    // APIERR_BADINDEX, just as an index with no part does.
    if (part == nullptr || part->kind != "object")
        return APIERR_BADINDEX;
    if (project.FindStory(element->header.floorInd) == nullptr)
        return APIERR_INVALFLOOR;
    Element created;
    created.partUniqueId = part->uniqueId;
    // Parameters come from the memo when it holds any. Otherwise the new object starts with the
    // part's own parameters.
    created.params =
        (memo != nullptr && memo->params != nullptr) ? ReadParamHandle(memo->params) : part->params;
    return AddCreated(*host, element, std::move(created), nullptr);
}

// The delete flag is ignored. With no mask, no record field changes, yet the element is still
// reported changed and journalled.
GSErrCode ChangeElement(API_Token token, API_Element* element, const API_Element* mask, API_ElementMemo* memo,
                        UInt64 memoMask, bool /*withDel*/) {
    SIM_TOKEN_OR_FAIL(ChangeElement, token);
    if (element == nullptr)
        return APIERR_BADPARS;
    if (!ChangeScopeOrFail(host))
        return APIERR_NEEDSUNDOSCOPE;
    Element* found = host->GetProject().Find(element->header.guid);
    if (found == nullptr)
        return APIERR_BADID;
    if (mask != nullptr)
        ApplyMasked(found->record, *element, mask);
    // Parameters are replaced only when the memo mask asks for them, the memo carries a handle and
    // the element is an object.
    if ((memoMask & APIMemoMask_AddPars) != 0 && memo != nullptr && memo->params != nullptr &&
        found->record.header.typeID == API_ObjectID)
        found->params = ReadParamHandle(memo->params);
    *element = found->record;
    host->GetProject().Changed(found->record.header.guid);
    JournalEntry& e = host->GetJournal().Add("changed");
    e.fields["id"] = JsonText(found->id);
    return NoError;
}

GSErrCode DeleteElements(API_Token token, const API_Guid* guids, Int32 count) {
    SIM_TOKEN_OR_FAIL(DeleteElements, token);
    if (guids == nullptr && count > 0)
        return APIERR_BADPARS;
    if (!ChangeScopeOrFail(host))
        return APIERR_NEEDSUNDOSCOPE;
    Project& project = host->GetProject();
    // Every GUID is checked before anything is removed or journalled, so one unknown GUID deletes
    // nothing. Null guids with a count of 0 or less passes and journals an empty deletion.
    for (Int32 i = 0; i < count; ++i)
        if (project.Find(guids[i]) == nullptr)
            return APIERR_BADID; // all or nothing
    JournalEntry& e = host->GetJournal().Add("deleted");
    picojson::array ids;
    for (Int32 i = 0; i < count; ++i) {
        const Element* found = project.Find(guids[i]);
        // A GUID listed twice is also skipped the second time, so its id is journalled only once.
        if (found == nullptr)
            continue; // went with a wall deleted before it
        ids.emplace_back(found->id);
        // A wall's windows and doors go with it.
        if (found->record.header.typeID == API_WallID)
            for (const Element* opening : project.OpeningsOf(guids[i]))
                ids.emplace_back(opening->id);
        project.Remove(guids[i]);
    }
    e.fields["ids"] = picojson::value(ids);
    return NoError;
}

// The morph tool's settings: on the first story, placed where its body is built. They cannot be changed.
GSErrCode MorphDefaults(API_Element* element) {
    // Everything but the variation is reset to zero, which leaves floorInd 0. The memo is not
    // touched.
    API_ElemVariationID variation = element->header.variationID;
    *element = API_Element{};
    element->header.typeID = API_MorphID;
    element->header.variationID = variation;
    IdentityMatrix(element->morph.tranmat);
    return NoError;
}

GSErrCode GetDefaults(API_Token token, API_Element* element, API_ElementMemo* memo) {
    SIM_TOKEN_OR_FAIL(GetDefaults, token);
    if (element == nullptr)
        return APIERR_BADPARS;
    Project& project = host->GetProject();
    // The type and variation are saved before the stored default overwrites the record, then put
    // back, so the caller's variation survives.
    API_ElemTypeID type = element->header.typeID;
    API_ElemVariationID variation = element->header.variationID;
    if (type == API_MorphID)
        return MorphDefaults(element);
    if (type != API_ObjectID)
        return APIERR_BADELEMENTTYPE;
    *element = project.defaultObject;
    element->header.typeID = type;
    element->header.variationID = variation;
    // Each call allocates a new parameter handle in the memo.
    if (memo != nullptr)
        memo->params = MakeParamHandle(project.defaultObjectParams);
    return NoError;
}

GSErrCode ChangeDefaults(API_Token token, API_Element* element, API_ElementMemo* memo,
                         const API_Element* mask) {
    SIM_TOKEN_OR_FAIL(ChangeDefaults, token);
    if (element == nullptr)
        return APIERR_BADPARS;
    if (element->header.typeID != API_ObjectID)
        return APIERR_BADELEMENTTYPE;
    Project& project = host->GetProject();
    if (mask != nullptr) {
        // The update is built on a copy with its type forced to object, so ApplyMasked takes the
        // object branch. A rejected library index leaves the defaults as they were, and the
        // parameters as well, because the function returns first.
        API_Element updated = project.defaultObject;
        updated.header.typeID = API_ObjectID;
        ApplyMasked(updated, *element, mask);
        // libInd 0 is accepted without a lookup. Any other index must resolve to a library part,
        // of whatever kind.
        if (updated.object.libInd != 0 && project.FindPartByIndex(updated.object.libInd) == nullptr)
            return APIERR_BADINDEX;
        project.defaultObject = updated;
    }
    // Parameters are replaced whether or not a mask was given.
    if (memo != nullptr && memo->params != nullptr)
        project.defaultObjectParams = ReadParamHandle(memo->params);
    return NoError;
}

// Any type not listed, such as a zone or a roof-like element the host does not name here, maps to
// APINeig_None.
API_NeigID NeigOfType(API_ElemTypeID type) {
    switch (type) {
    case API_WallID:
        return APINeig_Wall;
    case API_ColumnID:
        return APINeig_Colu;
    case API_BeamID:
        return APINeig_Beam;
    case API_WindowID:
        return APINeig_Wind;
    case API_DoorID:
        return APINeig_Door;
    case API_ObjectID:
        return APINeig_Symb;
    case API_SlabID:
        return APINeig_Slab;
    case API_RoofID:
        return APINeig_Roof;
    case API_MorphID:
        return APINeig_Morph;
    default:
        return APINeig_None;
    }
}

// The editable and partial-selection flags are ignored. Neigs are appended to the caller's array,
// which is not cleared first.
GSErrCode GetSelection(API_Token token, API_SelectionInfo* info, GS::Array<API_Neig>* selNeigs,
                       bool /*onlyEditable*/, bool /*ignorePartialSelection*/, Int32 /*reserved*/) {
    SIM_TOKEN_OR_FAIL(GetSelection, token);
    if (info == nullptr || selNeigs == nullptr)
        return APIERR_BADPARS;
    Project& project = host->GetProject();
    // An empty selection allocates no marquee and answers APIERR_NOSEL with the type set to empty.
    if (project.selection.empty()) {
        info->typeID = API_SelEmpty;
        return APIERR_NOSEL;
    }
    info->typeID = API_SelElems;
    info->sel_nElem = static_cast<Int32>(project.selection.size());
    // The marquee comes with every selection; the caller releases it.
    info->marquee.coords = AllocateArray<API_Coord>(1);
    info->marquee.nCoords = 0;
    for (const auto& guid : project.selection) {
        API_Neig neig{};
        neig.guid = guid;
        neig.neigID = NeigOfType(project.Find(guid)->record.header.typeID);
        selNeigs->Push(neig);
    }
    return NoError;
}

GSErrCode DeselectAll(API_Token token) {
    SIM_TOKEN_OR_FAIL(DeselectAll, token);
    host->GetProject().selection.clear();
    // The deselection is journalled even when nothing was selected.
    host->GetJournal().Add("deselect");
    return NoError;
}

} // namespace

// Releases every handle a memo can carry, the morph body and material map included. It sits
// outside the anonymous namespace so other files can release memos too.
void FreeMemo(API_ElementMemo* memo) {
    BMKillHandle(&memo->coords);
    BMKillHandle(&memo->pends);
    BMKillHandle(&memo->parcs);
    DisposeParamHandle(&memo->params);
    BMKillHandle(&memo->morphBody);
    BMKillHandle(&memo->morphMaterialMapTable);
}

// Puts each element function into its host slot.
void InstallElementOperations(SimHost& host) {
    host.SetSlot(HostSlot::GetElement, reinterpret_cast<void*>(&GetElement));
    host.SetSlot(HostSlot::GetElementHeader, reinterpret_cast<void*>(&GetElementHeader));
    host.SetSlot(HostSlot::GetPreviousElement, reinterpret_cast<void*>(&GetPreviousElement));
    host.SetSlot(HostSlot::GetMemo, reinterpret_cast<void*>(&GetMemo));
    host.SetSlot(HostSlot::DisposeMemo, reinterpret_cast<void*>(&DisposeMemo));
    host.SetSlot(HostSlot::CreateElement, reinterpret_cast<void*>(&CreateElement));
    host.SetSlot(HostSlot::ChangeElement, reinterpret_cast<void*>(&ChangeElement));
    host.SetSlot(HostSlot::DeleteElements, reinterpret_cast<void*>(&DeleteElements));
    host.SetSlot(HostSlot::GetDefaults, reinterpret_cast<void*>(&GetDefaults));
    host.SetSlot(HostSlot::ChangeDefaults, reinterpret_cast<void*>(&ChangeDefaults));
    host.SetSlot(HostSlot::GetSelection, reinterpret_cast<void*>(&GetSelection));
    host.SetSlot(HostSlot::DeselectAll, reinterpret_cast<void*>(&DeselectAll));
}

} // namespace sim
