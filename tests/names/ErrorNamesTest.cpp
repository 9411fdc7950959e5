// Names of host error codes: every code of the host's table, and "???" for everything around it.

#include "ErrorNames.hpp"

#include "api/APIErrors.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

// Pairs a host error code with the exact text ApiErrorName must give for it; the table below is
// both the expected names and, by its size, the whole set of named codes.
struct NamedCode {
    GSErrCode code;
    const char* name;
};

// Builds an entry whose expected name is the constant's own spelling, made by the preprocessor's
// stringizing, so NAMED(APIERR_BADID) expects "APIERR_BADID".
#define NAMED(code)                                                                                          \
    NamedCode {                                                                                              \
        code, #code                                                                                          \
    }

// Holds 73 entries, one per name. APIERR_NOSEL is written out by hand because its expected text
// carries a message after the constant's spelling, which stringizing cannot give.
const NamedCode kNamedCodes[] = {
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
    NamedCode{APIERR_NOSEL, "APIERR_NOSEL - The selection was empty!"},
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

// Lets the tests write codes as unsigned hex patterns such as 0x81060000 and loop over them with a
// UInt32 counter, converting to GSErrCode only at the call.
GSErrCode Code(UInt32 value) {
    return static_cast<GSErrCode>(value);
}

TEST(ErrorNames, EveryHostCodeHasItsName) {
    // On a mismatch the failure message shows the code in hex, the same way the scans below write
    // them.
    for (const NamedCode& c : kNamedCodes)
        EXPECT_STREQ(ApiErrorName(c.code), c.name) << std::hex << static_cast<UInt32>(c.code);
}

TEST(ErrorNames, TableHoldsSeventyThreeCodes) {
    // A set drops duplicates, so a size of 73 for a 73-entry table also shows that no two entries
    // share a code.
    std::set<GSErrCode> codes;
    for (const NamedCode& c : kNamedCodes)
        codes.insert(c.code);
    EXPECT_EQ(codes.size(), 73u);

    // Nothing else in the host's range has a name.
    std::size_t named = 0;
    // Scans every value from 0x81060000 through 0x81060400, 1025 in all. Each value must have a
    // name exactly when the table holds it, and the count of names must again be 73, which also
    // places every table code inside this range.
    for (UInt32 v = 0x81060000; v <= 0x81060400; ++v) {
        bool hasName = std::strcmp(ApiErrorName(Code(v)), "???") != 0;
        named += hasName;
        EXPECT_EQ(hasName, codes.count(Code(v)) == 1) << std::hex << v;
    }
    EXPECT_EQ(named, 73u);
}

// Two checks by raw value: 0x81060387 must give APIERR_NOTSUPPORTED, and 0x810600CE must give the
// full NOSEL text with its message, not the bare constant.
TEST(ErrorNames, EmptySlotAndEmptySelection) {
    EXPECT_STREQ(ApiErrorName(Code(0x81060387)), "APIERR_NOTSUPPORTED");
    EXPECT_STREQ(ApiErrorName(Code(0x810600CE)), "APIERR_NOSEL - The selection was empty!");
}

class ErrorNamesAroundRuns : public ::testing::TestWithParam<UInt32> {};

TEST_P(ErrorNamesAroundRuns, CodesNextToARunHaveNoName) {
    EXPECT_STREQ(ApiErrorName(Code(GetParam())), "???");
}

// The codes just before and just after each run of consecutive codes.
INSTANTIATE_TEST_SUITE_P(Neighbours, ErrorNamesAroundRuns,
                         ::testing::Values(0x81060000, 0x81060004, 0x81060064, 0x81060073, 0x810600C8,
                                           0x810600D4, 0x810600DB, 0x810600E5, 0x8106012C, 0x81060136,
                                           0x81060190, 0x81060196, 0x810601F4, 0x810601F9, 0x810601FD,
                                           0x81060203, 0x81060207, 0x81060209, 0x81060211, 0x81060213,
                                           0x81060384, 0x8106038E, 0x810603E8, 0x810603EB),
                         [](const ::testing::TestParamInfo<UInt32>& info) {
                             // Gives each case a name such as Code81060004. "Code" plus eight hex
                             // digits plus the terminator is 13 characters, which fits the 16-byte
                             // buffer, and the name holds only letters and digits.
                             char name[16];
                             std::snprintf(name, sizeof name, "Code%08X", static_cast<unsigned>(info.param));
                             return std::string(name);
                         });

TEST(ErrorNames, CodesFarFromTheTableHaveNoName) {
    // Values well outside the range: zero, one, minus one, the int extremes, and three codes that
    // match 0x81060001 except in the top byte, so a lookup that ignored the top byte would name
    // them.
    for (GSErrCode code : {0, 1, -1, INT_MIN, INT_MAX, Code(0x01060001), Code(0x80060001), Code(0x82060001)})
        EXPECT_STREQ(ApiErrorName(code), "???") << code;
}

} // namespace
