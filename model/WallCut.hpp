#ifndef LUMRA_WALLCUT_HPP
#define LUMRA_WALLCUT_HPP

// The command body of the wall cut (WallData::SubtractBoxMorphs): the host's solid operation that takes
// the box morph away from the wall's first morph.

#include "api/HostFunctions.hpp"

// Subtracts the operator from the target ('SSUB') into the caller's result list; a failure is reported
// with the dialog. Answers the host's answer.
struct SolidOperationCommand {
    const API_Guid& target;
    const API_Guid& operatorElem;
    GS::Array<API_Guid>& results;
    GSErrCode operator()() const;
};

#endif
