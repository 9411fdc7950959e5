#ifndef SIM_REPORT_HPP
#define SIM_REPORT_HPP

// What the runner reports after a scene: the add-on, the journal, the elements with their parameters,
// the links, the libraries, the library global objects, the debug output and the standard error lines.

#include "api/APITypes.hpp"

#include "picojson.h"

#include <ostream>
#include <string>

namespace sim {

class SimHost;

picojson::value BuildReport(SimHost& host);
picojson::value ElementReport(SimHost& host, const API_Guid& guid);

// A readable account of the report, for people.
void PrintReport(const picojson::value& report, std::ostream& out);
// One journal entry as a line.
std::string DescribeJournalEntry(const picojson::object& entry);

} // namespace sim

#endif
