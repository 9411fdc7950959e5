// The object settings dialog ('OBJS') and the toolbox selection ('STBX').
//
// 'OBJS' opens on the default object (the object tool's settings); the user's answer, dialog
// "objectSettings" in the answer queue, may pick another library part and set parameter values. On OK the
// record gets the object's element record and a new parameter handle, which the caller disposes; the
// defaults themselves stay as they were. With no answer, or a cancelling one, it answers APIERR_CANCEL and
// hands out nothing; parameters that no handle can hold answer APIERR_MEMFULL. 'STBX' selects a tool: the
// host has no toolbox of its own, so it only checks the element type and writes the choice to the journal.

#include "sim/host/SimHost.hpp"

#include "api/APIErrors.hpp"
#include "api/HostFunctions.hpp"

#include <cstring>

namespace sim {

namespace {

std::string OfferedPart(const API_ObjectSettingsPars& pars) {
    return std::string(pars.partUnID, strnlen(pars.partUnID, sizeof pars.partUnID));
}

GSErrCode ObjectSettings(SimHost& host, void* p1, void*, void*, void*, void*) {
    auto* pars = static_cast<API_ObjectSettingsPars*>(p1);
    if (pars == nullptr)
        return APIERR_BADPARS;
    if (pars->elemDef.header.typeID != API_ObjectID)
        return APIERR_BADELEMENTTYPE;
    JournalEntry& e = host.GetJournal().Add("objectSettings");
    e.fields["offered"] = JsonText(OfferedPart(*pars));
    auto answer = host.GetAnswers().Take("objectSettings");
    if (!answer || !answer->ok) {
        e.fields["cancelled"] = picojson::value(true);
        return APIERR_CANCEL;
    }
    Project& project = host.GetProject();
    API_Element record = project.defaultObject;
    record.header.typeID = API_ObjectID;
    ParamList params = project.defaultObjectParams;
    if (!answer->part.empty()) {
        const LibraryPart* part = project.FindPartByUniqueId(answer->part);
        if (part == nullptr) {
            e.fields["unknownPart"] = JsonText(answer->part);
        } else {
            record.object.libInd = part->index;
            record.object.a = part->a;
            record.object.b = part->b;
            params = part->params;
            e.fields["part"] = JsonText(part->uniqueId);
        }
    }
    picojson::array refused;
    for (const auto& name : ApplyAnswerParams(params, answer->params))
        refused.push_back(JsonText(name));
    if (!refused.empty())
        e.fields["refusedParams"] = picojson::value(refused);
    API_AddParType** handle = MakeParamHandle(params);
    if (handle == nullptr) {
        e.fields["error"] = JsonText("the parameters do not fit in a handle");
        return APIERR_MEMFULL;
    }
    pars->elemDef = record;
    pars->addPars = handle;
    e.fields["ok"] = picojson::value(true);
    return NoError;
}

GSErrCode Toolbox(SimHost& host, void* p1, void*, void*, void*, void*) {
    auto* item = static_cast<API_ToolBoxItem*>(p1);
    if (item == nullptr)
        return APIERR_BADPARS;
    if (item->typeID <= API_ZombieElemID || item->typeID > API_LastElemType)
        return APIERR_BADELEMENTTYPE;
    JournalEntry& e = host.GetJournal().Add("toolbox");
    e.fields["tool"] = JsonNumber(item->typeID);
    e.fields["variation"] = JsonNumber(item->variationID);
    return NoError;
}

} // namespace

void InstallObjectSettingsOperations(SimHost& host) {
    host.SetInterfaceSelector(APIIo_ObjectSettings, ObjectSettings);
    host.SetEnvironmentSelector(APIEnv_Toolbox, Toolbox);
}

} // namespace sim
