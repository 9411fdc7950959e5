#ifndef SIM_STREAMEDREPORT_HPP
#define SIM_STREAMEDREPORT_HPP

// The report at the end of a long run, written without holding the journal a second time: everything but
// the journal's entries is made at once, each entry only as it is written. The texts are those of
// BuildReport's report (PrintReport's account, serialize(true)'s JSON), byte for byte.

#include "picojson.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace sim {

class SimHost;

// Where the empty journal stands in the JSON text of the report without it, as picojson lays it out: a
// key of the outermost object, one level in.
inline const std::string kReportJournalSlot = "\n  \"journal\": []";

class StreamedReport {
public:
    // Every value that is not a finite number is named in `notFinite` here, before anything is written.
    StreamedReport(SimHost& host, std::vector<std::string>* notFinite);

    void Print(std::ostream& out) const;
    // The JSON text, handed to `write` in pieces: the journal's entries spliced in where `journalSlot`
    // (ending in the empty array) stands. A text without that place is written in one piece, made whole.
    void WriteJson(const std::function<void(const std::string& piece)>& write,
                   const std::string& journalSlot = kReportJournalSlot) const;

private:
    SimHost& host;
    picojson::value rest;
};

} // namespace sim

#endif
