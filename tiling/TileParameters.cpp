#include "TileParameters.hpp"

#include <cstring>

Int32 ParamRecordCount(API_AddParType** params) {
    if (params == nullptr)
        return 0;
    return BMGetHandleSize(params) / static_cast<Int32>(sizeof(API_AddParType));
}

bool IsParamNamed(const API_AddParType& record, const char* name) {
    return std::strncmp(record.name, name, sizeof record.name) == 0;
}

void WriteRealParam(API_AddParType** params, const char* name, double value) {
    const Int32 count = ParamRecordCount(params);
    for (Int32 i = 0; i < count; ++i)
        if (IsParamNamed((*params)[i], name))
            (*params)[i].value.real = value;
}

bool WriteArrayRecord(API_AddParType& record, Int32 rows, Int32 columns, const double* values) {
    const Int32 valueCount = rows * columns;
    GSHandle resized =
        BMReallocHandle(record.value.array, valueCount * static_cast<Int32>(sizeof(double)), 2, 0);
    if (resized == nullptr)
        return false;
    record.dim1 = rows;
    record.dim2 = columns;
    record.value.array = resized;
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
