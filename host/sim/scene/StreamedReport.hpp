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

class StreamedReport {
public:
    // Every value that is not a finite number is named in `notFinite` here, before anything is written.
    StreamedReport(SimHost& host, std::vector<std::string>* notFinite);

    void Print(std::ostream& out) const;
    // The JSON text, handed to `write` in pieces, each journal entry in a piece of its own.
    void WriteJson(const std::function<void(const std::string& piece)>& write) const;

private:
    SimHost& host;
    picojson::value rest;
};

} // namespace sim

#endif
