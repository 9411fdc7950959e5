// Library parts: search by unique ID, sizes and parameters, parameter handles, running a parameter script,
// and the parameter access of an element ('OPAR', 'GPAR', 'CPAR').

#include "sim/host/SimHost.hpp"

#include "api/APIErrors.hpp"
#include "api/HostFunctions.hpp"

#include <cstring>

namespace sim {

namespace {

// Looks the part up by its unique ID, read up to the first NUL or the array's end. Only parts of
// kind "object" are found; any other kind, or an unknown ID, gives APIERR_BADNAME with libPart
// unchanged. On success the index, object type, name and a newly allocated location are written.
// The host keeps no pointer to the location.
GSErrCode SearchLibPart(API_Token token, API_LibPart* libPart, bool /*wantPlaceable*/, bool /*wantDesign*/) {
    SIM_TOKEN_OR_FAIL(SearchLibPart, token);
    if (libPart == nullptr)
        return APIERR_BADPARS;
    std::string wanted(libPart->ownUnID, strnlen(libPart->ownUnID, sizeof libPart->ownUnID));
    const LibraryPart* part = host->GetProject().FindPartByUniqueId(wanted);
    if (part == nullptr || part->kind != "object")
        return APIERR_BADNAME;
    libPart->index = part->index;
    libPart->typeID = API_ObjectID;
    std::u16string name = GS::Utf8ToUtf16(part->name);
    // The name is cut to 127 UTF-16 units plus a terminator. For example, a 200-unit name copies
    // 127 units and writes 0 at index 127.
    std::size_t n = std::min<std::size_t>(name.size(), 127);
    std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n), libPart->docu_UName);
    libPart->docu_UName[n] = 0;
    libPart->location = new IO::Location(part->file.c_str());
    return NoError;
}

// Finds the part by index. Each output is written only when its pointer is non-null, and none is
// written for an unknown index. Every call with addPars builds a new handle from the part's
// parameters, to be released through DisposeAddParHandle.
GSErrCode GetLibPartParams(API_Token token, Int32 libInd, double* a, double* b, Int32* addParNum,
                           API_AddParType*** addPars) {
    SIM_TOKEN_OR_FAIL(GetLibPartParams, token);
    const LibraryPart* part = host->GetProject().FindPartByIndex(libInd);
    if (part == nullptr)
        return APIERR_BADINDEX;
    if (a != nullptr)
        *a = part->a;
    if (b != nullptr)
        *b = part->b;
    if (addParNum != nullptr)
        *addParNum = static_cast<Int32>(part->params.size());
    if (addPars != nullptr)
        *addPars = MakeParamHandle(part->params);
    return NoError;
}

GSErrCode DisposeAddParHandle(API_AddParType*** addPars) {
    // Needs a host, but no token is checked.
    SIM_HOST_OR_FAIL(DisposeAddParHandle);
    DisposeParamHandle(addPars);
    return NoError;
}

// No script is run. The call only counts a run on the matching element or library global and
// journals its ID. Elements are searched first. An unknown GUID returns APIERR_BADID and is not
// journalled.
GSErrCode RunParamScript(SimHost& host, void* p1, void*, void*, void*, void*) {
    auto* head = static_cast<API_Elem_Head*>(p1);
    if (head == nullptr)
        return APIERR_BADPARS;
    Project& project = host.GetProject();
    std::string id;
    if (Element* element = project.Find(head->guid)) {
        ++element->scriptRuns;
        id = element->id;
    } else {
        bool found = false;
        // The loop does not stop at the first match. If several globals share the GUID, each one's
        // count rises and the ID of the last one is journalled.
        for (auto& global : project.libraryGlobals) {
            // Library globals keep a GS::Guid, so it is converted before comparing.
            if (GSGuid2APIGuid(global.guid) == head->guid) {
                ++global.scriptRuns;
                id = global.uniqueId;
                found = true;
            }
        }
        if (!found)
            return APIERR_BADID;
    }
    JournalEntry& e = host.GetJournal().Add("paramScript");
    e.fields["id"] = JsonText(id);
    return NoError;
}

// Accepts only object elements and records the owner on the host for GetParams and CloseParams. It
// does not check paramsOpen, so a second open without a close simply replaces the owner.
GSErrCode OpenParams(SimHost& host, void* p1, void*, void*, void*, void*) {
    auto* owner = static_cast<API_ParamOwnerType*>(p1);
    if (owner == nullptr)
        return APIERR_BADPARS;
    const Element* element = host.GetProject().Find(owner->guid);
    if (element == nullptr || element->record.header.typeID != API_ObjectID)
        return APIERR_BADID;
    host.openParamsOwner = owner->guid;
    host.paramsOpen = true;
    return NoError;
}

// Works only between OpenParams and CloseParams. Each call reads a and b from the owner's record
// and builds a new handle from its parameters. If the owner was removed since the open, the result
// is APIERR_BADID.
GSErrCode GetParams(SimHost& host, void* p1, void*, void*, void*, void*) {
    auto* out = static_cast<API_GetParamsType*>(p1);
    if (out == nullptr)
        return APIERR_BADPARS;
    if (!host.paramsOpen)
        return APIERR_GENERAL;
    const Element* element = host.GetProject().Find(host.openParamsOwner);
    if (element == nullptr)
        return APIERR_BADID;
    out->a = element->record.object.a;
    out->b = element->record.object.b;
    out->params = MakeParamHandle(element->params);
    return NoError;
}

// Resetting the owner to the null GUID along with the flag means a later GetParams fails with
// APIERR_GENERAL until the next OpenParams.
GSErrCode CloseParams(SimHost& host, void*, void*, void*, void*, void*) {
    if (!host.paramsOpen)
        return APIERR_GENERAL;
    host.paramsOpen = false;
    host.openParamsOwner = APINULLGuid;
    return NoError;
}

} // namespace

// The first three are plain function slots that check their own token. The utility selectors share
// the host's paramsOpen state and are meant to be called in the order Open, Get, Close.
void InstallLibraryOperations(SimHost& host) {
    host.SetSlot(HostSlot::SearchLibPart, reinterpret_cast<void*>(&SearchLibPart));
    host.SetSlot(HostSlot::GetLibPartParams, reinterpret_cast<void*>(&GetLibPartParams));
    host.SetSlot(HostSlot::DisposeAddParHandle, reinterpret_cast<void*>(&DisposeAddParHandle));
    host.SetUtilitySelector(APIUtil_RunParamScript, RunParamScript);
    host.SetUtilitySelector(APIUtil_OpenParams, OpenParams);
    host.SetUtilitySelector(APIUtil_GetParams, GetParams);
    host.SetUtilitySelector(APIUtil_CloseParams, CloseParams);
}

} // namespace sim
