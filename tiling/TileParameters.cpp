/*
 * Finds a library part's parameter records by name and overwrites their values, either one double
 * or a resized array of doubles, after checking that each record has the matching shape.
 */
#include "TileParameters.hpp"

#include <cstring>

Int32 ParamRecordCount(API_AddParType** params) {
    if (params == nullptr)
        return 0;
    // The handle's byte size divided by the record size; a trailing partial record is not counted.
    return BMGetHandleSize(params) / static_cast<Int32>(sizeof(API_AddParType));
}

bool IsParamNamed(const API_AddParType& record, const char* name) {
    // The compare is bounded by the field's size, so a name that fills the whole field without a
    // terminator is still compared without reading past it.
    return std::strncmp(record.name, name, sizeof record.name) == 0;
}

bool HoldsSingleNumber(const API_AddParType& record) {
    return record.typeMod == API_ParSimple && record.typeID != APIParT_CString;
}

bool HoldsNumberArray(const API_AddParType& record) {
    return record.typeMod == API_ParArray && record.typeID != APIParT_CString;
}

bool WriteRealRecord(API_AddParType& record, double value) {
    if (!HoldsSingleNumber(record))
        return false;
    record.value.real = value;
    return true;
}

void WriteRealParam(API_AddParType** params, const char* name, double value) {
    const Int32 count = ParamRecordCount(params);
    for (Int32 i = 0; i < count; ++i)
        if (IsParamNamed((*params)[i], name))
            WriteRealRecord((*params)[i], value);
}

bool WriteArrayRecord(API_AddParType& record, Int32 rows, Int32 columns, const double* values) {
    // The value field of any other record holds no handle: resizing it would resize whatever its bits
    // happen to name.
    if (!HoldsNumberArray(record))
        return false;
    // For example, 4 rows of 3 columns give 12 doubles, so the handle is resized to 96 bytes.
    const Int32 valueCount = rows * columns;
    GSHandle resized =
        BMReallocHandle(record.value.array, valueCount * static_cast<Int32>(sizeof(double)), 2, 0);
    if (resized == nullptr)
        return false;
    record.dim1 = rows;
    record.dim2 = columns;
    record.value.array = resized;
    // With zero values the handle is still resized to zero bytes and the dimensions are set; only
    // the copy is skipped.
    if (valueCount > 0)
        std::memcpy(*resized, values, static_cast<std::size_t>(valueCount) * sizeof(double));
    return true;
}

void WriteArrayParam(API_AddParType** params, const char* name, Int32 rows, Int32 columns,
                     const std::vector<double>& values) {
    const Int32 count = ParamRecordCount(params);
    for (Int32 i = 0; i < count; ++i)
        if (IsParamNamed((*params)[i], name))
            WriteArrayRecord((*params)[i], rows, columns, values.data());
}
