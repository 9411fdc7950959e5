#ifndef SIM_REPORT_HPP
#define SIM_REPORT_HPP

// What the runner reports after a scene: the add-on, the journal, the elements with their parameters,
// the links, the libraries, the library global objects, the debug output and the standard error lines.

#include "api/APITypes.hpp"

#include "picojson.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace sim {

class SimHost;
struct JournalEntry;

// JSON holds no infinity or NaN: a number that is not finite is written as null, and what it was (an
// element's id and field, "tile-1 lt_wall_length") is added to `notFinite` when given.
picojson::value BuildReport(SimHost& host, std::vector<std::string>* notFinite = nullptr);
picojson::value ElementReport(SimHost& host, const API_Guid& guid,
                              std::vector<std::string>* notFinite = nullptr);

// The report's parts, for writing it a piece at a time (StreamedReport): everything but the journal's
// entries ("journal" is an empty array), and one entry as the report holds it.
picojson::value ReportWithoutJournal(SimHost& host, std::vector<std::string>* notFinite = nullptr);
picojson::value JournalEntryReport(const JournalEntry& entry);
// The journal's entries as the report holds them, all at once.
picojson::value JournalReport(SimHost& host);

// A readable account of the report, for people.
void PrintReport(const picojson::value& report, std::ostream& out);
// The same, with the journal's entries handed over one at a time by `journal` (the report's own
// "journal" is not read).
using EachJournalEntry = std::function<void(const std::function<void(const picojson::object&)>& visit)>;
void PrintReport(const picojson::value& report, const EachJournalEntry& journal, std::ostream& out);
// One journal entry as a line.
std::string DescribeJournalEntry(const picojson::object& entry);

} // namespace sim

#endif
