/*
 * Journals each refused host request once per step and turns host error codes into names.
 * JournalRefusal keeps the element, request and error of what it has journalled in one file-wide
 * memory. That memory is tied to a journal, its step and its entry count after the last write. A
 * different journal, a new step or fewer entries resets it, and ForgetRefusals clears it outright.
 * A repeated key returns the error without adding an entry.
 */
#include "sim/host/Refusals.hpp"

#include "sim/host/SimHost.hpp"

#include "api/APIErrors.hpp"

#include <cstdio>
#include <set>
#include <string>
#include <tuple>

namespace sim {

namespace {

struct ErrorName {
    GSErrCode code;
    const char* name;
};

// Pairs each code with its own spelling as text, so that HostErrorName answers the constant's
// name; the macro is undefined right after the table.
#define NAMED(code)                                                                                          \
    { code, #code }
constexpr ErrorName kErrorNames[] = {
    NAMED(APIERR_GENERAL),
    NAMED(APIERR_MEMFULL),
    NAMED(APIERR_CANCEL),
    NAMED(APIERR_BADID),
    NAMED(APIERR_BADINDEX),
    NAMED(APIERR_BADNAME),
    NAMED(APIERR_BADPARS),
    NAMED(APIERR_BADPOLY),
    NAMED(APIERR_BADDATABASE),
    NAMED(APIERR_BADWINDOW),
    NAMED(APIERR_BADKEYCODE),
    NAMED(APIERR_BADPLATFORMSIGN),
    NAMED(APIERR_BADPLANE),
    NAMED(APIERR_BADUSERID),
    NAMED(APIERR_BADVALUE),
    NAMED(APIERR_BADELEMENTTYPE),
    NAMED(APIERR_IRREGULARPOLY),
    NAMED(APIERR_NO3D),
    NAMED(APIERR_NOMORE),
    NAMED(APIERR_NOPLAN),
    NAMED(APIERR_NOLIB),
    NAMED(APIERR_NOLIBSECT),
    NAMED(APIERR_NOSEL),
    NAMED(APIERR_NOTEDITABLE),
    NAMED(APIERR_NOTSUBTYPEOF),
    NAMED(APIERR_NOTEQUALMAIN),
    NAMED(APIERR_NOTEQUALREVISION),
    NAMED(APIERR_NOTEAMWORKPROJECT),
    NAMED(APIERR_NOUSERDATA),
    NAMED(APIERR_MOREUSER),
    NAMED(APIERR_LINKEXIST),
    NAMED(APIERR_LINKNOTEXIST),
    NAMED(APIERR_WINDEXIST),
    NAMED(APIERR_WINDNOTEXIST),
    NAMED(APIERR_UNDOEMPTY),
    NAMED(APIERR_REFERENCEEXIST),
    NAMED(APIERR_NAMEALREADYUSED),
    NAMED(APIERR_ATTREXIST),
    NAMED(APIERR_DELETED),
    NAMED(APIERR_LOCKEDLAY),
    NAMED(APIERR_HIDDENLAY),
    NAMED(APIERR_INVALFLOOR),
    NAMED(APIERR_NOTMINE),
    NAMED(APIERR_NOACCESSRIGHT),
    NAMED(APIERR_BADPROPERTY),
    NAMED(APIERR_BADCLASSIFICATION),
    NAMED(APIERR_MODULNOTINSTALLED),
    NAMED(APIERR_MODULCMDMINE),
    NAMED(APIERR_MODULCMDNOTSUPPORTED),
    NAMED(APIERR_MODULCMDVERSNOTSUPPORTED),
    NAMED(APIERR_NOMODULEDATA),
    NAMED(APIERR_PAROVERLAP),
    NAMED(APIERR_PARMISSING),
    NAMED(APIERR_PAROVERFLOW),
    NAMED(APIERR_PARIMPLICIT),
    NAMED(APIERR_RUNOVERLAP),
    NAMED(APIERR_RUNMISSING),
    NAMED(APIERR_RUNOVERFLOW),
    NAMED(APIERR_RUNIMPLICIT),
    NAMED(APIERR_RUNPROTECTED),
    NAMED(APIERR_EOLOVERLAP),
    NAMED(APIERR_TABOVERLAP),
    NAMED(APIERR_NOTINIT),
    NAMED(APIERR_NESTING),
    NAMED(APIERR_NOTSUPPORTED),
    NAMED(APIERR_REFUSEDCMD),
    NAMED(APIERR_REFUSEDPAR),
    NAMED(APIERR_READONLY),
    NAMED(APIERR_SERVICEFAILED),
    NAMED(APIERR_COMMANDFAILED),
    NAMED(APIERR_NEEDSUNDOSCOPE),
    NAMED(APIERR_MISSINGCODE),
    NAMED(APIERR_MISSINGDEF),
};
#undef NAMED

using Key = std::tuple<API_Guid, std::string, GSErrCode>;

// What was journalled in the current step; forgotten when the step or the journal changes, or the journal
// was cleared.
struct Memory {
    const Journal* journal = nullptr;
    int step = -1;
    // The entry count just after this memory's last write; finding fewer entries later means the
    // journal was cleared, so what was said is forgotten.
    std::size_t journalSize = 0;
    std::set<Key> said;
};
Memory gMemory;

std::string IdOf(SimHost& host, const API_Guid& guid) {
    // The null GUID gives an empty id rather than its string form.
    if (guid == APINULLGuid)
        return std::string();
    const Element* e = host.GetProject().Find(guid);
    // An element the project no longer holds is named by its GUID text instead of its id.
    return e != nullptr ? e->id : APIGuidToString(guid);
}

} // namespace

std::string HostErrorName(GSErrCode err) {
    for (const ErrorName& n : kErrorNames)
        if (n.code == err)
            return n.name;
    // A code not in the table comes out as eight hex digits; for example -1 gives 0xFFFFFFFF.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(err));
    return hex;
}

void ForgetRefusals() {
    gMemory = Memory();
}

GSErrCode JournalRefusal(SimHost& host, const API_Guid& element, const char* request, GSErrCode err,
                         Int32 body) {
    // NoError passes straight through without touching the memory or the journal.
    if (err == NoError)
        return err;
    Journal& journal = host.GetJournal();
    if (gMemory.journal != &journal || gMemory.step != journal.Step() ||
        journal.Entries().size() < gMemory.journalSize) {
        gMemory.said.clear();
        gMemory.journal = &journal;
        gMemory.step = journal.Step();
    }
    // The key holds element, request and error together, so the same error for another request or
    // element is still journalled.
    if (!gMemory.said.insert(Key{element, request, err}).second)
        return err;
    JournalEntry& entry = journal.Add("refused");
    entry.fields["id"] = JsonText(IdOf(host, element));
    entry.fields["request"] = JsonText(request);
    entry.fields["error"] = JsonText(HostErrorName(err));
    // The body is written only when positive; zero or a negative value adds no field.
    if (body > 0)
        entry.fields["body"] = JsonNumber(body);
    // Taken after Add so that the entry just written counts; a later shrink below this size resets
    // the memory.
    gMemory.journalSize = journal.Entries().size();
    return err;
}

} // namespace sim
