#ifndef LUMRA_ERRORNAMES_HPP
#define LUMRA_ERRORNAMES_HPP

// Readable names of host codes, for messages, exception texts and the debug output.

#include "api/APITypes.hpp"

// The symbolic name of a host error code; "???" for a code the host does not define. Never null; the
// text lives as long as the program.
const char* ApiErrorName(GSErrCode code);

// The host's name of an element type; empty when the host gives none.
GS::UniString ElementTypeName(API_ElemTypeID type);

// Shows `text` in the host's report with its dialog; answers the host's answer.
GSErrCode ReportWithDialog(const GS::UniString& text);

// The element type of a neig type; 0 when the host cannot convert it.
API_ElemTypeID NeigToElemType(API_NeigID neigType);

// The host's name of its Add-Ons folder in its interface language. Raises GS::IllegalReferenceException
// for a language without a known name.
GS::UniString AddOnsFolderName();

#endif
