/*
 * Converts between ParamList vectors and host parameter handles. A handle holds one zero-filled
 * API_AddParType record per parameter, and each array parameter's values sit in a second handle
 * owned by its record. MakeParamHandle allocates and fills the records, ReadParamHandle copies
 * them back into new Params, and DisposeParamHandle frees the array handles before the record
 * handle. ParamCount derives the record count from the handle's size, which all three rely on.
 */
#include "sim/project/Parameters.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace sim {

// Linear search by exact, case-sensitive name; of duplicate names the first wins, in both
// overloads.
const Param* FindParam(const ParamList& list, const std::string& name) {
    for (const auto& p : list)
        if (p.name == name)
            return &p;
    return nullptr;
}

Param* FindParam(ParamList& list, const std::string& name) {
    for (auto& p : list)
        if (p.name == name)
            return &p;
    return nullptr;
}

// Integer division rounds down a size that is not a whole number of records.
Int32 ParamCount(API_AddParType** const handle) {
    if (handle == nullptr)
        return 0;
    return BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)) /
           static_cast<Int32>(sizeof(API_AddParType));
}

namespace {

constexpr std::size_t kMaxHandleBytes = static_cast<std::size_t>(std::numeric_limits<Int32>::max());

// The bytes of `count` items of `itemSize` as a handle size, or -1 when a handle cannot be that large.
Int32 HandleBytes(std::size_t count, std::size_t itemSize) {
    // Checks by division so that count × itemSize cannot overflow: with 8-byte doubles, any count
    // above kMaxHandleBytes / 8 gives -1.
    if (count > kMaxHandleBytes / itemSize)
        return -1;
    return static_cast<Int32>(count * itemSize);
}

// The number of values an array's sizes name; negative sizes name none.
std::size_t ArrayCells(const Param& p) {
    // Each size is clamped at 0 before the product, so dim1 = -3 and dim2 = 4 give 0 cells.
    return static_cast<std::size_t>(std::max<Int32>(p.dim1, 0)) *
           static_cast<std::size_t>(std::max<Int32>(p.dim2, 0));
}

// Fills the record of one parameter; false when its array cannot be held in a handle.
bool FillRecord(const Param& p, API_AddParType& rec) {
    rec.typeID = p.type;
    rec.typeMod = p.isArray ? API_ParArray : API_ParSimple;
    // At most size − 1 bytes are copied, and the last byte stays 0 from the ALLCLEAR allocation,
    // so a truncated name is still terminated.
    std::strncpy(rec.name, p.name.c_str(), sizeof rec.name - 1);
    if (p.isArray) {
        rec.dim1 = p.dim1;
        rec.dim2 = p.dim2;
        // The reader takes dim1 × dim2 values on trust: the handle holds that many, missing ones as 0.
        const std::size_t cells = ArrayCells(p);
        const Int32 bytes = HandleBytes(cells, sizeof(double));
        if (bytes < 0)
            return false;
        rec.value.array = BMAllocateHandle(bytes, ALLCLEAR, 0);
        if (rec.value.array == nullptr)
            return false;
        // For a 2 × 3 array with 4 values, 4 doubles are copied and the last 2 cells keep their
        // zeros.
        const std::size_t kept = std::min(cells, p.values.size());
        if (kept > 0)
            std::memcpy(*rec.value.array, p.values.data(), kept * sizeof(double));
    } else if (p.type == APIParT_CString) {
        std::u16string s = GS::Utf8ToUtf16(p.text);
        // At most 255 UTF-16 units are copied; the zero-filled record supplies the terminator
        // after them.
        std::size_t n = std::min<std::size_t>(s.size(), 255);
        std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), rec.value.uStr);
    } else {
        rec.value.real = p.real;
    }
    return true;
}

} // namespace

API_AddParType** MakeParamHandle(const ParamList& list) {
    const Int32 bytes = HandleBytes(list.size(), sizeof(API_AddParType));
    if (bytes < 0)
        return nullptr;
    auto** handle = reinterpret_cast<API_AddParType**>(BMAllocateHandle(bytes, ALLCLEAR, 0));
    if (handle == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A failing record's array pointer is still null, and records not yet filled are all zero.
        // DisposeParamHandle therefore frees only the array handles of earlier records, then the
        // record handle.
        if (!FillRecord(list[i], (*handle)[i])) {
            DisposeParamHandle(&handle);
            return nullptr;
        }
    }
    return handle;
}

ParamList ReadParamHandle(API_AddParType** const handle) {
    ParamList list;
    Int32 n = ParamCount(handle);
    for (Int32 i = 0; i < n; ++i) {
        const API_AddParType& rec = (*handle)[i];
        Param p;
        p.name.assign(rec.name, strnlen(rec.name, sizeof rec.name));
        p.type = rec.typeID;
        p.isArray = rec.typeMod == API_ParArray;
        if (p.isArray) {
            // Negative sizes are read back as 0, so the Param can differ from the record.
            p.dim1 = std::max<Int32>(rec.dim1, 0);
            p.dim2 = std::max<Int32>(rec.dim2, 0);
            std::size_t wanted = static_cast<std::size_t>(p.dim1) * static_cast<std::size_t>(p.dim2);
            std::size_t available = 0;
            // The array handle is checked as live before its size is read, and the count is the
            // smaller of dim1 × dim2 and the doubles it holds: a 3 × 3 array in a 40-byte handle
            // reads 5 values.
            if (rec.value.array != nullptr &&
                BMIsLiveHandle(reinterpret_cast<GSConstHandle>(rec.value.array)))
                available = static_cast<std::size_t>(BMGetHandleSize(rec.value.array)) / sizeof(double);
            std::size_t count = std::min(wanted, available);
            if (count > 0) {
                p.values.resize(count);
                std::memcpy(p.values.data(), *rec.value.array, count * sizeof(double));
            }
        } else if (p.type == APIParT_CString) {
            std::u16string s;
            for (std::size_t k = 0; k < 256 && rec.value.uStr[k] != 0; ++k)
                s.push_back(rec.value.uStr[k]);
            p.text = GS::Utf16ToUtf8(s);
        } else {
            p.real = rec.value.real;
        }
        list.push_back(std::move(p));
    }
    return list;
}

void DisposeParamHandle(API_AddParType*** handle) {
    if (handle == nullptr || *handle == nullptr)
        return;
    // Array handles are freed first, because they cannot be reached once the record handle is
    // gone.
    Int32 n = ParamCount(*handle);
    for (Int32 i = 0; i < n; ++i) {
        API_AddParType& rec = (**handle)[i];
        if (rec.typeMod == API_ParArray && rec.value.array != nullptr)
            BMKillHandle(&rec.value.array);
    }
    BMKillHandle(reinterpret_cast<GSHandle*>(handle));
}

API_AddParID ParamTypeFromName(const std::string& name, bool* ok) {
    static const std::pair<const char*, API_AddParID> names[] = {
        {"Integer", APIParT_Integer}, {"Length", APIParT_Length},   {"Angle", APIParT_Angle},
        {"RealNum", APIParT_RealNum}, {"Boolean", APIParT_Boolean}, {"String", APIParT_CString}};
    for (const auto& [n, t] : names) {
        if (name == n) {
            if (ok != nullptr)
                *ok = true;
            return t;
        }
    }
    // An unknown name sets *ok to false and answers RealNum, the same type ParamTypeName falls
    // back to.
    if (ok != nullptr)
        *ok = false;
    return APIParT_RealNum;
}

std::string ParamTypeName(API_AddParID type) {
    switch (type) {
    case APIParT_Integer:
        return "Integer";
    case APIParT_Length:
        return "Length";
    case APIParT_Angle:
        return "Angle";
    case APIParT_Boolean:
        return "Boolean";
    case APIParT_CString:
        return "String";
    // Every type without a case, RealNum included, is named RealNum, so a name converted back
    // gives the original type only for the six listed types.
    default:
        return "RealNum";
    }
}

} // namespace sim
