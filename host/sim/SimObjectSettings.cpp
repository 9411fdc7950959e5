// The object settings dialog ('OBJS') and the toolbox selection ('STBX').
//
// 'OBJS' opens on the default object (the object tool's settings); the user's answer, dialog
// "objectSettings" in the answer queue, may pick another library part and set parameter values. On OK the
// record gets the object's element record and a new parameter handle, which the caller disposes; the
// defaults themselves stay as they were. With no answer, or a cancelling one, it answers APIERR_CANCEL and
// hands out nothing. 'STBX' selects a tool: the host has no toolbox of its own, so it only checks the
// element type and writes the choice to the journal.

#include "SimHost.hpp"

#include "api/APIErrors.hpp"
#include "api/HostFunctions.hpp"

#include <cstring>

namespace sim {

namespace {

std::vector<double> ArrayAnswer(const picojson::array& rows, Int32* dim1, Int32* dim2) {
    std::vector<double> flat;
    *dim1 = 0;
    for (const auto& row : rows) {
        const bool nested = row.is<picojson::array>();
        const picojson::array cells = nested ? row.get<picojson::array>() : picojson::array{row};
        for (const auto& v : cells)
            flat.push_back(v.is<double>() ? v.get<double>() : 0.0);
        *dim2 = static_cast<Int32>(cells.size());
        ++*dim1;
    }
    return flat;
}

// Sets the parameter values the user typed into the dialog; names the object does not have are ignored.
void ApplyAnswerValues(ParamList& params, const std::map<std::string, picojson::value>& values) {
    for (const auto& [name, value] : values) {
        Param* p = FindParam(params, name);
        if (p == nullptr)
            continue;
        if (value.is<double>())
            p->real = value.get<double>();
        else if (value.is<bool>())
            p->real = value.get<bool>() ? 1.0 : 0.0;
        else if (value.is<std::string>())
            p->text = value.get<std::string>();
        else if (value.is<picojson::array>() && p->isArray)
            p->values = ArrayAnswer(value.get<picojson::array>(), &p->dim1, &p->dim2);
    }
}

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
    ApplyAnswerValues(params, answer->params);
    pars->elemDef = record;
    pars->addPars = MakeParamHandle(params);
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
