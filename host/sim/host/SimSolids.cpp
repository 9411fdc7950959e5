// Solid element operations (HostSolidOperation).
//
// What the simulated host can do, and what it answers for the rest:
// - 'SSUB' only: the target's body minus the operator's. Any other operation: APIERR_NOTSUPPORTED.
// - Both elements must be morphs (the only elements whose bodies the host keeps as solids); other element
//   types: APIERR_NOTSUPPORTED. Unknown GUIDs: APIERR_BADID; the same element twice: APIERR_BADPARS.
// - The target must be a closed solid of flat faces (holes allowed), the operator a convex closed solid:
//   prisms with openings and boxes, as the add-on makes them. Open, inconsistently oriented or non-flat
//   bodies, a concave operator, and coordinates beyond about 4e10 (the limit of the polygon clipping):
//   APIERR_NOTSUPPORTED.
// - It changes the project, so it needs an undo scope: APIERR_NEEDSUNDOSCOPE outside one.
// The result is one new morph that holds the whole remaining solid in model coordinates (identity
// matrix), on the target's story; it is listed in the result array. When nothing of the target remains,
// the answer is NoError with an empty array. Target and operator stay as they are.

#include "sim/bodies/MorphBody.hpp"
#include "sim/bodies/SolidGeometry.hpp"
#include "sim/host/SimHost.hpp"

#include "api/APIErrors.hpp"
#include "api/HostFunctions.hpp"

#include <exception>

namespace sim {

namespace {

GSErrCode ReadSolid(const Element& element, Solid* solid) {
    if (element.record.header.typeID != API_MorphID)
        return APIERR_NOTSUPPORTED;
    MorphBody body;
    if (!ReadBodyHandle(element.morphBody, &body))
        return APIERR_NOTSUPPORTED;
    return SolidFromBody(body, element.record.morph.tranmat, solid);
}

API_Guid AddResult(SimHost& host, const Element& target, const MorphBody& body) {
    Project& project = host.GetProject();
    Element created;
    created.id = project.NextCreatedId();
    created.record = API_Element{};
    created.record.header = target.record.header;
    created.record.header.guid = Project::GuidForId(created.id);
    created.record.morph.level = target.record.morph.level;
    IdentityMatrix(created.record.morph.tranmat);
    created.morphBody = WriteBodyHandle(body);
    API_Guid guid = created.record.header.guid;
    project.Add(std::move(created));
    return guid;
}

GSErrCode Subtract(SimHost& host, const Element& target, const Element& op, GS::Array<API_Guid>* results) {
    Solid targetSolid, opSolid;
    if (GSErrCode err = ReadSolid(target, &targetSolid); err != NoError)
        return err;
    if (GSErrCode err = ReadSolid(op, &opSolid); err != NoError)
        return err;
    if (!IsConvex(opSolid))
        return APIERR_NOTSUPPORTED;
    MorphBody rest = BodyFromSolid(SubtractConvex(targetSolid, opSolid));
    JournalEntry& e = host.GetJournal().Add("solidOperation");
    e.fields["operation"] = JsonText("SSUB");
    e.fields["target"] = JsonText(target.id);
    e.fields["operator"] = JsonText(op.id);
    picojson::array ids;
    if (!rest.polygons.empty()) {
        API_Guid guid = AddResult(host, target, rest);
        results->Push(guid);
        ids.emplace_back(host.GetProject().Find(guid)->id);
    }
    e.fields["results"] = picojson::value(ids);
    return NoError;
}

GSErrCode SolidOperation(API_Token token, const API_Guid* target, const API_Guid* operatorElem,
                         UInt32 selector, GS::Array<API_Guid>* results) {
    SIM_TOKEN_OR_FAIL(SolidOperation, token);
    if (target == nullptr || operatorElem == nullptr || results == nullptr)
        return APIERR_BADPARS;
    if (selector != APISolid_Substract)
        return APIERR_NOTSUPPORTED;
    if (!host->InChangeScope())
        return APIERR_NEEDSUNDOSCOPE;
    Project& project = host->GetProject();
    const Element* t = project.Find(*target);
    const Element* o = project.Find(*operatorElem);
    if (t == nullptr || o == nullptr)
        return APIERR_BADID;
    if (t == o)
        return APIERR_BADPARS;
    try {
        return Subtract(*host, *t, *o, results);
    } catch (const std::exception&) {
        return APIERR_NOTSUPPORTED; // coordinates beyond what the polygon clipping can hold
    }
}

} // namespace

void InstallSolidOperations(SimHost& host) {
    host.SetSlot(HostSlot::SolidOperation, reinterpret_cast<void*>(&SolidOperation));
}

} // namespace sim
