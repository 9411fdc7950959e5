/*
 * Turns host codes into readable text and wraps a few host utility calls. Error names sit in fixed
 * arrays, one per run of consecutive codes. ApiErrorName walks a table of run starts to index into
 * those arrays. The other functions each make one host call and return what it filled in, or a
 * fallback value.
 */
#include "ErrorNames.hpp"

#include "api/HostFunctions.hpp"

#include <cstdint>

namespace {

// The host's codes come in runs of consecutive values; a run lists its names in code order.
constexpr const char* kGeneralNames[] = {"APIERR_GENERAL", "APIERR_MEMFULL", "APIERR_CANCEL"};
constexpr const char* kBadNames[] = {"APIERR_BADID",          "APIERR_BADINDEX",     "APIERR_BADNAME",
                                     "APIERR_BADPARS",        "APIERR_BADPOLY",      "APIERR_BADDATABASE",
                                     "APIERR_BADWINDOW",      "APIERR_BADKEYCODE",   "APIERR_BADPLATFORMSIGN",
                                     "APIERR_BADPLANE",       "APIERR_BADUSERID",    "APIERR_BADVALUE",
                                     "APIERR_BADELEMENTTYPE", "APIERR_IRREGULARPOLY"};
// One entry carries a message after its name; ApiErrorName returns the whole entry as it stands.
constexpr const char* kNoNames[] = {"APIERR_NO3D",
                                    "APIERR_NOMORE",
                                    "APIERR_NOPLAN",
                                    "APIERR_NOLIB",
                                    "APIERR_NOLIBSECT",
                                    "APIERR_NOSEL - The selection was empty!",
                                    "APIERR_NOTEDITABLE",
                                    "APIERR_NOTSUBTYPEOF",
                                    "APIERR_NOTEQUALMAIN",
                                    "APIERR_NOTEQUALREVISION",
                                    "APIERR_NOTEAMWORKPROJECT"};
constexpr const char* kUserNames[] = {
    "APIERR_NOUSERDATA",   "APIERR_MOREUSER",       "APIERR_LINKEXIST",
    "APIERR_LINKNOTEXIST", "APIERR_WINDEXIST",      "APIERR_WINDNOTEXIST",
    "APIERR_UNDOEMPTY",    "APIERR_REFERENCEEXIST", "APIERR_NAMEALREADYUSED"};
constexpr const char* kAttributeNames[] = {
    "APIERR_ATTREXIST",     "APIERR_DELETED",     "APIERR_LOCKEDLAY",
    "APIERR_HIDDENLAY",     "APIERR_INVALFLOOR",  "APIERR_NOTMINE",
    "APIERR_NOACCESSRIGHT", "APIERR_BADPROPERTY", "APIERR_BADCLASSIFICATION"};
constexpr const char* kModuleNames[] = {"APIERR_MODULNOTINSTALLED", "APIERR_MODULCMDMINE",
                                        "APIERR_MODULCMDNOTSUPPORTED", "APIERR_MODULCMDVERSNOTSUPPORTED",
                                        "APIERR_NOMODULEDATA"};
constexpr const char* kParameterNames[] = {"APIERR_PAROVERLAP", "APIERR_PARMISSING", "APIERR_PAROVERFLOW",
                                           "APIERR_PARIMPLICIT"};
constexpr const char* kRunNames[] = {"APIERR_RUNOVERLAP", "APIERR_RUNMISSING", "APIERR_RUNOVERFLOW",
                                     "APIERR_RUNIMPLICIT", "APIERR_RUNPROTECTED"};
constexpr const char* kEndOfLineNames[] = {"APIERR_EOLOVERLAP"};
constexpr const char* kTabNames[] = {"APIERR_TABOVERLAP"};
constexpr const char* kInterfaceNames[] = {
    "APIERR_NOTINIT",       "APIERR_NESTING",       "APIERR_NOTSUPPORTED",
    "APIERR_REFUSEDCMD",    "APIERR_REFUSEDPAR",    "APIERR_READONLY",
    "APIERR_SERVICEFAILED", "APIERR_COMMANDFAILED", "APIERR_NEEDSUNDOSCOPE"};
constexpr const char* kMissingNames[] = {"APIERR_MISSINGCODE", "APIERR_MISSINGDEF"};

// A run holds the code of its first name and its names in code order; count is the run's length.
struct ErrorRun {
    UInt32 firstCode;
    const char* const* names;
    std::size_t count;
};

// Count is taken from the array's own size, so a run's length can never disagree with its name
// list.
template <std::size_t N> constexpr ErrorRun Run(UInt32 firstCode, const char* const (&names)[N]) {
    return ErrorRun{firstCode, names, N};
}

// Run starts rise and no run reaches the next one, so at most one run contains a given code and
// the order of the loop does not change the answer.
constexpr ErrorRun kErrorRuns[] = {
    Run(0x81060001, kGeneralNames),   Run(0x81060065, kBadNames),       Run(0x810600C9, kNoNames),
    Run(0x810600DC, kUserNames),      Run(0x8106012D, kAttributeNames), Run(0x81060191, kModuleNames),
    Run(0x810601F5, kParameterNames), Run(0x810601FE, kRunNames),       Run(0x81060208, kEndOfLineNames),
    Run(0x81060212, kTabNames),       Run(0x81060385, kInterfaceNames), Run(0x810603E9, kMissingNames),
};

} // namespace

const char* ApiErrorName(GSErrCode code) {
    // The code is compared as an unsigned value, matching the UInt32 run starts of the table.
    const UInt32 value = static_cast<UInt32>(code);
    for (const ErrorRun& run : kErrorRuns) {
        // Checking value >= firstCode first keeps the unsigned subtraction from wrapping. For
        // example, the first run's start plus 2 gives index 2, "APIERR_CANCEL", while plus 3 fails
        // the count of 3 and moves on to the next run.
        if (value >= run.firstCode && value - run.firstCode < run.count)
            return run.names[value - run.firstCode];
    }
    // Any code in a gap between runs, before the first run or after the last, lands here.
    return "???";
}

GS::UniString ElementTypeName(API_ElemTypeID type) {
    GS::UniString name;
    // The utility call takes untyped parameters, so the type id travels as a pointer-sized
    // integer, not as a pointer to a variable.
    void* typeParam = reinterpret_cast<void*>(static_cast<std::intptr_t>(type));
    // The call's answer is not looked at; name starts empty and keeps that unless the host writes
    // into it.
    HostUtilityCall(APIUtil_ElemTypeName, typeParam, &name, nullptr, nullptr);
    return name;
}

GSErrCode ReportWithDialog(const GS::UniString& text) {
    return HostReport(text, true);
}

API_ElemTypeID NeigToElemType(API_NeigID neigType) {
    API_ElemTypeID type = API_ZombieElemID;
    // Any answer but NoError gives API_ZombieElemID, whatever the call may have left in type.
    if (HostUtilityCall(APIUtil_NeigToElemType, &neigType, &type, nullptr, nullptr) != NoError)
        return API_ZombieElemID;
    return type;
}

GS::UniString AddOnsFolderName() {
    GS::HashTable<GS::UniString, GS::UniString> folderNames;
    // The keys are the host's language codes, and only these two have a folder name.
    folderNames.Add(GS::UniString("HUN"), GS::UniString("Kiegészítők"));
    folderNames.Add(GS::UniString("INT"), GS::UniString("Add-Ons"));

    API_ServerApplicationInfo appInfo{};
    // appInfo is value-initialized, so its fields are defined even where the call writes nothing.
    HostEnvironmentCall(APIEnv_Application, &appInfo, nullptr, nullptr);
    return folderNames.Get(appInfo.language);
}
