#ifndef SIM_REPORT_HPP
#define SIM_REPORT_HPP

// What the runner reports after a scene: the add-on, the journal, the elements with their parameters,
// the links, the libraries, the library global objects, the debug output and the standard error lines.

#include "api/APITypes.hpp"

#include "picojson.h"

#include <ostream>
#include <string>
#include <vector>

namespace sim {

class SimHost;

// JSON holds no infinity or NaN: a number that is not finite is written as null, and what it was (an
// element's id and field, "tile-1 lt_wall_length") is added to `notFinite` when given.
picojson::value BuildReport(SimHost& host, std::vector<std::string>* notFinite = nullptr);
picojson::value ElementReport(SimHost& host, const API_Guid& guid,
                              std::vector<std::string>* notFinite = nullptr);

// A readable account of the report, for people.
void PrintReport(const picojson::value& report, std::ostream& out);
// One journal entry as a line.
std::string DescribeJournalEntry(const picojson::object& entry);

} // namespace sim

#endif
