#ifndef SIM_PARAMETERS_HPP
#define SIM_PARAMETERS_HPP

// Parameter lists as the simulated host keeps them, and their conversion to and from the host's
// parameter handles (API_AddParType records; array values in handles of their own).

#include "api/APITypes.hpp"

#include <string>
#include <vector>

namespace sim {

struct Param {
    std::string name;
    API_AddParID type = APIParT_RealNum;
    bool isArray = false;
    Int32 dim1 = 0;             // rows
    Int32 dim2 = 0;             // columns
    double real = 0.0;          // simple value
    std::vector<double> values; // array values, row after row
    std::string text;           // string value (UTF-8)
};

using ParamList = std::vector<Param>;

const Param* FindParam(const ParamList& list, const std::string& name);
Param* FindParam(ParamList& list, const std::string& name);

// A new handle holding the list; the caller disposes it with DisposeParamHandle. Null when the list, or an
// array's dim1 × dim2 values, would pass the largest handle (2 GiB) or cannot be allocated.
API_AddParType** MakeParamHandle(const ParamList& list);
// Reads a handle back. Array values whose handle is missing or smaller than dim1 x dim2 doubles are read
// as far as they go; a record whose name is not terminated is cut at its buffer's end.
ParamList ReadParamHandle(API_AddParType** const handle);
void DisposeParamHandle(API_AddParType*** handle);
// Number of records of a parameter handle.
Int32 ParamCount(API_AddParType** const handle);

API_AddParID ParamTypeFromName(const std::string& name, bool* ok);
std::string ParamTypeName(API_AddParID type);

} // namespace sim

#endif
