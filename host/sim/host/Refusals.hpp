#ifndef SIM_REFUSALS_HPP
#define SIM_REFUSALS_HPP

// The host says why it refused a 3D, relation or connected-element request: each error it answers there
// goes into the journal with the element, the request and the error's name, so that a wall that got no
// tile shows the reason in the runner's report. The same refusal is journalled once per script step.

#include "api/APITypes.hpp"

#include <string>

namespace sim {

class SimHost;

// Journals the refusal when `err` is an error and it was not journalled in this step yet; answers `err`.
// `body` names the body index of a refused body choice (0 for none).
GSErrCode JournalRefusal(SimHost& host, const API_Guid& element, const char* request, GSErrCode err,
                         Int32 body = 0);

// Forgets the refusals journalled so far (a new host starts with none).
void ForgetRefusals();

// The symbolic name of a host error code; the code in hexadecimal for one without a name here.
std::string HostErrorName(GSErrCode err);

} // namespace sim

#endif
