#ifndef LUMRA_TILEPARAMETERS_HPP
#define LUMRA_TILEPARAMETERS_HPP

// Writing GDL parameter values into a library part's parameter list, a host handle of API_AddParType
// records. A parameter is found by its name, compared byte by byte and case-sensitively; every record of
// that name is written and a list without it is left alone. Values are stored as doubles whatever number
// type the part declares, but only into a record of the right shape: a single value into a single number,
// an array into an array of numbers. A record of the name that has the other shape, or holds text, is
// skipped as a missing one is.

#include "api/APITypes.hpp"

#include <vector>

// Number of records in a parameter list (0 for a null handle).
Int32 ParamRecordCount(API_AddParType** params);

// Whether the record carries exactly this name.
bool IsParamNamed(const API_AddParType& record, const char* name);

// Whether the record is a single number (of any number type), or an array of numbers.
bool HoldsSingleNumber(const API_AddParType& record);
bool HoldsNumberArray(const API_AddParType& record);

// Writes a single value into the record when it holds a single number; answers whether it did.
bool WriteRealRecord(API_AddParType& record, double value);

// Writes a single value into every record of that name.
void WriteRealParam(API_AddParType** params, const char* name, double value);

// Makes one record an array of rows x columns doubles, filled row after row from `values`, which holds
// at least rows x columns of them. The value handle is resized first; when the host cannot resize it, or
// the record is not an array of numbers, the record is left as it was. Answers whether it was written.
bool WriteArrayRecord(API_AddParType& record, Int32 rows, Int32 columns, const double* values);

// The same for every record of that name.
void WriteArrayParam(API_AddParType** params, const char* name, Int32 rows, Int32 columns,
                     const std::vector<double>& values);

#endif
