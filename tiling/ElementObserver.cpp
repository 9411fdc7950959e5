#include "TilingCommands.hpp"

// Keeping tiles up to date comes with its own change; until then every notification is accepted.
GSErrCode HandleElementEvent(const API_NotifyElementType* /*elemType*/) {
    return NoError;
}
