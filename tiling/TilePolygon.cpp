/*
 * Builds a tile polygon, an outline plus holes, from an element memo's coordinate, subpolygon-end
 * and arc handles. Arcs are flattened into straight pieces, the first vertex is moved to the
 * origin, and every contour is given a positive signed area. The polygon can then be turned,
 * shifted and written into each `lt_coords` parameter as rows of status, x and y. PolygonFromMemo
 * clears and rebuilds everything, so it comes before the transforms. ScaledMinCorner stores its
 * result in minCorner, which MinCornerOfPolygons reads afterwards.
 */
#include "TilePolygon.hpp"

#include "IntegerConversion.hpp"
#include "TileParameters.hpp"
#include "VectorHelpers.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kFullCircle = 6.283185307179586;
constexpr double kPi = 3.14159265358979323846;
// Arcs flatter than this are straight edges.
constexpr double kArcAngleEps = 1e-5;

// The rows of one contour: its vertices with status 0, then the first vertex again with status -1.
void AppendContourRows(const GS::Array<API_Coord>& contour, std::vector<double>& rows) {
    if (contour.IsEmpty())
        return;
    // Each row holds three doubles; a triangle gives three vertex rows plus the closing row, 12
    // doubles in all.
    for (const API_Coord& p : contour)
        rows.insert(rows.end(), {0.0, p.x, p.y});
    rows.insert(rows.end(), {-1.0, contour[0].x, contour[0].y});
}

template <typename T> Int32 HandleCount(T** handle) {
    return handle == nullptr ? 0 : BMGetHandleSize(handle) / static_cast<Int32>(sizeof(T));
}

} // namespace

// Sixty-four pieces per full circle set how finely arcs are flattened; minCorner starts at the
// origin.
TilePolygon::TilePolygon() : segmentsPerCircle(64), minCorner{0.0, 0.0} {}

// Moves the stored vertex in place by subtracting the offset and answers its new value; both
// indices must be in range.
API_Coord TilePolygon::ShiftHolePoint(UIndex holeIndex, UIndex vertexIndex, const API_Coord& offset) {
    API_Coord& p = holes[holeIndex][vertexIndex];
    p.x -= offset.x;
    p.y -= offset.y;
    return p;
}

API_Box TilePolygon::ContourBoundingBox() const {
    if (contour.IsEmpty())
        return API_Box{0.0, 0.0, 0.0, 0.0};
    // Seeding with the first vertex instead of infinities keeps the box right for any signs of the
    // coordinates.
    API_Box box{contour[0].x, contour[0].y, contour[0].x, contour[0].y};
    for (const API_Coord& p : contour) {
        box.xMin = std::min(box.xMin, p.x);
        box.yMin = std::min(box.yMin, p.y);
        box.xMax = std::max(box.xMax, p.x);
        box.yMax = std::max(box.yMax, p.y);
    }
    return box;
}

API_Coord TilePolygon::MinCornerOfPolygons(const GS::Array<TilePolygon>& polygons) {
    if (polygons.IsEmpty())
        return API_Coord{0.0, 0.0};
    API_Coord corner = polygons[0].minCorner;
    // Only x decides: the polygon with the smallest minCorner.x gives both coordinates, so the y
    // answered need not be the smallest; on a tie the earlier polygon wins.
    for (const TilePolygon& polygon : polygons)
        if (polygon.minCorner.x < corner.x)
            corner = polygon.minCorner;
    return corner;
}

void TilePolygon::WriteLtCoords(API_ElementMemo* memo) const {
    if (memo == nullptr)
        return;
    std::vector<double> rows;
    AppendContourRows(contour, rows);
    for (const auto& hole : holes)
        AppendContourRows(hole, rows);
    // Every row adds exactly three doubles, so the size always divides by 3.
    const Int32 rowCount = static_cast<Int32>(rows.size() / 3);
    const Int32 count = ParamRecordCount(memo->params);
    for (Int32 i = 0; i < count; ++i)
        if (IsParamNamed((*memo->params)[i], "lt_coords"))
            WriteArrayRecord((*memo->params)[i], rowCount, 3, rows.data());
}

namespace {
// The first vertex of the subpolygon after the one ending at `end`, kept within the index range even for
// an end the host gave as the largest index.
Int32 IndexAfter(Int32 end) {
    // Widening before adding keeps an end at the largest Int32 from overflowing; an end of 0 gives
    // 1, the first vertex, and a negative end is raised to 1.
    const Int64 next = static_cast<Int64>(end) + 1;
    return static_cast<Int32>(std::min<Int64>(std::max<Int64>(next, 1), std::numeric_limits<Int32>::max()));
}
} // namespace

void TilePolygon::PolygonFromMemo(const API_ElementMemo& memo) {
    contour.Clear();
    holes.Clear();
    const Int32 endCount = HandleCount(memo.pends);
    const Int32 coordCount = HandleCount(memo.coords);
    // Without a first vertex (index 1) there is nothing to place the polygon by.
    if (endCount < 2 || coordCount < 2)
        return;
    const Int32* ends = *memo.pends;
    // With n end entries there are n-1 subpolygons: the first is the outline and the rest are
    // holes. Each subpolygon runs from the index after the previous end up to, but not including,
    // its own end index.
    const Int32 subpolygons = endCount - 1;
    AppendContourWithArcs(memo.coords, IndexAfter(ends[0]), ends[1], memo.parcs, contour);
    for (Int32 k = 1; k < subpolygons; ++k) {
        GS::Array<API_Coord> hole;
        AppendContourWithArcs(memo.coords, IndexAfter(ends[k]), ends[k + 1], memo.parcs, hole);
        holes.Push(hole);
    }
    const API_Coord first = (*memo.coords)[1];
    // Translating after every contour is built moves the holes with the outline, and vertex 1
    // lands on (0,0).
    TranslatePolygon(-first.x, -first.y);
    // A negative area means clockwise; reversing flips it to counter-clockwise while keeping
    // vertex 0 first.
    if (ContourSignedArea(contour) < 0.0)
        ReverseContour(contour);
    for (auto& hole : holes)
        if (ContourSignedArea(hole) < 0.0)
            ReverseContour(hole);
}

void TilePolygon::AppendContourWithArcs(API_Coord** coords, Int32 firstIndex, Int32 endIndex,
                                        API_PolyArc** arcs, GS::Array<API_Coord>& target) const {
    const Int32 coordCount = HandleCount(coords);
    const Int32 arcCount = HandleCount(arcs);
    // Clamping keeps reads inside the handle when the end index lies beyond it.
    endIndex = std::min(endIndex, coordCount);
    // Entry 0 of a memo's coordinates holds no vertex.
    for (Int32 i = std::max(firstIndex, 1); i < endIndex; ++i) {
        const API_Coord begin = (*coords)[i];
        target.Push(begin);
        const API_PolyArc* arc = nullptr;
        // Linear search for an arc starting at this vertex; the first match is used.
        for (Int32 k = 0; k < arcCount && arc == nullptr; ++k)
            if ((*arcs)[k].begIndex == i)
                arc = &(*arcs)[k];
        // An arc whose end index falls outside the coordinates leaves the edge straight.
        if (arc == nullptr || arc->endIndex < 0 || arc->endIndex >= coordCount)
            continue;
        const double angle = arc->arcAngle;
        API_Coord center{};
        if (!ArcCenterFromChord(begin, (*coords)[arc->endIndex], angle, &center))
            continue;
        // An angle whose piece count does not fit the 16-bit count (over about a thousand turns, or not
        // a number) is no arc a host draws: the edge stays straight.
        const double pieceCount = std::ceil(std::fabs(angle / kFullCircle) * segmentsPerCircle);
        if (!(pieceCount <= 65535.0))
            continue;
        const UInt16 pieces = lumra::TruncateToInteger<UInt16>(pieceCount);
        // Only intermediate points are pushed, because the chord's end vertex comes from its own
        // iteration. For example, an angle of π/2 gives ceil(0.25 × 64) = 16 pieces, so 15 points
        // are placed at steps of π/32 around the centre.
        for (UInt16 k = 1; k < pieces; ++k)
            target.Push(RotateAroundPoint(begin, center, k * angle / pieces));
    }
}

void TilePolygon::TranslatePolygon(double dx, double dy) {
    for (auto& p : contour) {
        p.x += dx;
        p.y += dy;
    }
    for (auto& hole : holes) {
        for (auto& p : hole) {
            p.x += dx;
            p.y += dy;
        }
    }
}

void TilePolygon::RotatePolygon(double angle) {
    // After PolygonFromMemo the origin is the first vertex, so the polygon turns about that
    // vertex.
    for (auto& p : contour)
        p = RotateAroundOrigin(p, angle);
    for (auto& hole : holes)
        for (auto& p : hole)
            p = RotateAroundOrigin(p, angle);
}

double TilePolygon::ContourSignedArea(const GS::Array<API_Coord>& c) {
    const USize n = c.GetSize();
    if (n == 0)
        return 0.0;
    double sum = 0.0;
    // Shoelace sum. For the unit square (0,0),(1,0),(1,1),(0,1) the terms are 0, 2 and 0, and the
    // closing term is 0, so the area is 2/2 = 1, positive for counter-clockwise.
    for (UIndex i = 1; i < n; ++i)
        sum += (c[i - 1].x + c[i].x) * (c[i].y - c[i - 1].y);
    sum += (c[n - 1].x + c[0].x) * (c[0].y - c[n - 1].y);
    return sum / 2.0;
}

void TilePolygon::ReverseContour(GS::Array<API_Coord>& c) {
    const USize n = c.GetSize();
    // Starting at 1 keeps vertex 0 in place; for n = 4 only 1 and 3 swap, giving the order 0, 3,
    // 2, 1.
    for (UIndex i = 1; i < (n + 1) / 2; ++i)
        std::swap(c[i], c[n - i]);
}

API_Coord TilePolygon::ScaledMinCorner(double factor) {
    if (contour.IsEmpty())
        return minCorner;
    // The factor scales x only; with -1 and x spanning [2, 5], the corner's x is -5.
    minCorner = API_Coord{factor * contour[0].x, contour[0].y};
    for (const API_Coord& p : contour) {
        minCorner.x = std::min(minCorner.x, factor * p.x);
        minCorner.y = std::min(minCorner.y, p.y);
    }
    return minCorner;
}

bool TilePolygon::ArcCenterFromChord(const API_Coord& a, const API_Coord& b, double angle,
                                     API_Coord* center) {
    // A near-zero angle has no finite centre, so the answer is false and the centre is set to the
    // origin.
    if (std::fabs(angle) < kArcAngleEps) {
        *center = API_Coord{0.0, 0.0};
        return false;
    }
    // A half turn puts the centre at the chord's midpoint without evaluating tan near π/2.
    if (std::fabs(std::fabs(angle) - kPi) < kArcAngleEps) {
        *center = API_Coord{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
        return true;
    }
    // c is cot(angle/2), and the centre is the midpoint moved along the chord's left normal, with
    // the angle's sign choosing the side. For a=(0,0), b=(2,0) and angle π/2, c = 1 and the centre
    // is (1,1).
    const double c = 1.0 / std::tan(angle / 2.0);
    *center = API_Coord{(a.x + b.x - c * (b.y - a.y)) / 2.0, (a.y + b.y + c * (b.x - a.x)) / 2.0};
    return true;
}
