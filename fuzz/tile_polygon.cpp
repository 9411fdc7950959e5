// The tile polygon made from a fuzzed slab memo: coordinates (including NaN, infinities and huge values),
// subpolygon ends in any order and range, arcs whose begin and end indices point anywhere and whose angles
// are tiny, half circles, many turns or not numbers at all; handles of any size, or none. Then the
// polygon's own operations on what came out, and its lt_coords written into a parameter list.
//
// Input: a flags byte; the coordinate count byte and the coordinates (x, y as ByteReader::Real; entry 0
// too, which holds no vertex); the subpolygon-end count byte and the ends (ByteReader::Index); the arc
// count byte and the arcs (begin and end as Index, the angle as Real); then, for a direct call of
// AppendContourWithArcs, its first and end index (Index).

#include "FuzzKit.hpp"

#include "TilePolygon.hpp"

#include "gs/MemoryHandles.hpp"

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned MaxCoords = 64;
constexpr unsigned MaxEnds = 12;
// Each arc may add up to 65535 points to every contour that runs through its begin vertex.
constexpr unsigned MaxArcs = 4;

template <typename T> T** NewHandle(unsigned count, unsigned extraBytes) {
    return reinterpret_cast<T**>(BMAllocateHandle(static_cast<Int32>(count * sizeof(T) + extraBytes), 0, 0));
}

API_AddParType** NewParams() {
    API_AddParType** params = NewHandle<API_AddParType>(2, 0);
    std::memset(*params, 0, 2 * sizeof(API_AddParType));
    std::strcpy((*params)[0].name, "lt_other");
    std::strcpy((*params)[1].name, "lt_coords");
    (*params)[1].typeMod = API_ParArray;
    (*params)[1].dim1 = 1;
    (*params)[1].dim2 = 3;
    (*params)[1].value.array = BMAllocateHandle(3 * sizeof(double), 0, 0);
    return params;
}

void KillParams(API_AddParType** params) {
    const Int32 count = BMGetHandleSize(params) / static_cast<Int32>(sizeof(API_AddParType));
    for (Int32 i = 0; i < count; ++i)
        if ((*params)[i].typeMod == API_ParArray && (*params)[i].value.array != nullptr)
            BMKillHandle(&(*params)[i].value.array);
    BMKillHandle(&params);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzkit::ByteReader in(data, size);
    const std::uint8_t flags = in.Byte();
    // A handle whose size is not a whole number of records, as a careless host could hand out.
    const unsigned ragged = (flags & 0x08) != 0 ? 3 : 0;

    API_ElementMemo memo{};
    const unsigned coordCount = in.Byte() % (MaxCoords + 1);
    if ((flags & 0x01) == 0) {
        memo.coords = NewHandle<API_Coord>(coordCount, ragged);
        for (unsigned i = 0; i < coordCount; ++i) {
            (*memo.coords)[i].x = in.Real();
            (*memo.coords)[i].y = in.Real();
        }
    }
    const unsigned endCount = in.Byte() % (MaxEnds + 1);
    if ((flags & 0x02) == 0) {
        memo.pends = NewHandle<Int32>(endCount, ragged);
        for (unsigned i = 0; i < endCount; ++i)
            (*memo.pends)[i] = in.Index();
    }
    const unsigned arcCount = in.Byte() % (MaxArcs + 1);
    if ((flags & 0x04) == 0) {
        memo.parcs = NewHandle<API_PolyArc>(arcCount, ragged);
        for (unsigned i = 0; i < arcCount; ++i) {
            (*memo.parcs)[i].begIndex = in.Index();
            (*memo.parcs)[i].endIndex = in.Index();
            (*memo.parcs)[i].arcAngle = in.Real();
        }
    }
    memo.params = NewParams();

    TilePolygon polygon;
    polygon.PolygonFromMemo(memo);
    TilePolygon copy(polygon);
    copy.RotatePolygon(0.7);
    (void)copy.ScaledMinCorner(-1.0);
    (void)copy.ContourBoundingBox();
    (void)copy.IsValidPolygon();
    for (UIndex h = 0; h < copy.HoleCount(); ++h)
        if (copy.HolePointCount(h) > 0)
            (void)copy.ShiftHolePoint(h, 0, copy.minCorner);
    GS::Array<TilePolygon> list;
    list.Push(polygon);
    list.Push(copy);
    (void)TilePolygon::MinCornerOfPolygons(list);
    polygon.WriteLtCoords(&memo);

    // The arc splitting called directly with any range, as the slab roads would call it on any memo.
    const Int32 first = in.Index();
    const Int32 end = in.Index();
    GS::Array<API_Coord> target;
    polygon.AppendContourWithArcs(memo.coords, first, end, memo.parcs, target);

    KillParams(memo.params);
    if (memo.coords != nullptr)
        BMKillHandle(&memo.coords);
    if (memo.pends != nullptr)
        BMKillHandle(&memo.pends);
    if (memo.parcs != nullptr)
        BMKillHandle(&memo.parcs);
    return 0;
}
