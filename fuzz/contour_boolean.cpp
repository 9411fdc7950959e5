// The contour union and difference on fuzzed contours: any number of polygons with holes, open or closed
// contours, coordinates from the grid's fine steps up to infinities, NaN and magnitudes beyond the grid's
// range. The clipping library's own range exception is an allowed refusal; anything else that escapes,
// and any result that is not a list of closed contours of new vertices at y = 0, stops the run.
//
// Input: an operation byte, the subject list, the clip list. A list is a count byte and that many
// polygons; a polygon is a count byte and that many contours; a contour is a byte c (c & 0x1F points,
// left open when c & 0x20, with fuzzed y when c & 0x40) and its points (x, [y,] z as ByteReader::Real).

#include "FuzzKit.hpp"

#include "ContourBoolean.hpp"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace {

constexpr unsigned MaxPolygons = 8;
constexpr unsigned MaxContours = 4;

Contour ReadContour(fuzzkit::ByteReader& in) {
    const std::uint8_t c = in.Byte();
    const unsigned points = c & 0x1F;
    const bool open = (c & 0x20) != 0;
    const bool withY = (c & 0x40) != 0;
    Contour contour;
    for (unsigned i = 0; i < points; ++i) {
        const double x = in.Real();
        const double y = withY ? in.Real() : 0.0;
        const double z = in.Real();
        contour.push_back(std::make_shared<LU_Vertex>(x, y, z));
    }
    if (!open && !contour.empty())
        contour.push_back(contour.front());
    return contour;
}

std::vector<ContourSet> ReadPolygons(fuzzkit::ByteReader& in) {
    std::vector<ContourSet> polygons(in.Byte() % (MaxPolygons + 1));
    for (ContourSet& set : polygons) {
        set.resize(in.Byte() % (MaxContours + 1));
        for (Contour& contour : set)
            contour = ReadContour(in);
    }
    return polygons;
}

void Fail(const char* why) {
    std::fprintf(stderr, "contour_boolean: %s\n", why);
    std::abort();
}

void CheckResult(const std::vector<ContourSet>& result, const std::set<const LU_Vertex*>& inputVertices) {
    for (const ContourSet& set : result) {
        if (set.empty())
            Fail("an empty polygon in the result");
        for (const Contour& contour : set) {
            if (contour.size() < 2 || contour.front() != contour.back())
                Fail("a result contour not closed with its first vertex object");
            for (const LU_VertexPtr& v : contour) {
                if (v == nullptr || inputVertices.count(v.get()) != 0)
                    Fail("a result vertex missing or shared with the input");
                if (v->GetY() != 0.0 || !std::isfinite(v->GetX()) || !std::isfinite(v->GetZ()))
                    Fail("a result vertex off the grid plane");
            }
        }
    }
}

void Collect(const std::vector<ContourSet>& polygons, std::set<const LU_Vertex*>& vertices) {
    for (const ContourSet& set : polygons)
        for (const Contour& contour : set)
            for (const LU_VertexPtr& v : contour)
                vertices.insert(v.get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzkit::ByteReader in(data, size);
    const std::uint8_t operation = in.Byte();
    const std::vector<ContourSet> subject = ReadPolygons(in);
    const std::vector<ContourSet> clip = ReadPolygons(in);
    std::set<const LU_Vertex*> inputVertices;
    Collect(subject, inputVertices);
    Collect(clip, inputVertices);

    for (const ContourSet& set : subject) {
        (void)ContourBooleanInput::ContoursToPaths(set);
        for (const Contour& contour : set)
            (void)ContourBooleanInput::ContourOrientation(contour);
    }
    ContourBooleanInput input(subject);
    input.SetClip(clip);
    try {
        if ((operation & 1) == 0)
            CheckResult(input.UniteContours(), inputVertices);
        else
            CheckResult(input.SubtractContours(), inputVertices);
    } catch (const ClipperLib::clipperException&) {
        // Coordinates beyond the clipping library's range: its refusal reaches the caller by design.
    }
    // The side computation passes a result through one more union; a result is always acceptable input.
    if ((operation & 2) != 0) {
        try {
            std::vector<ContourSet> once = input.UniteContours();
            ContourBooleanInput again(once);
            std::set<const LU_Vertex*> onceVertices;
            Collect(once, onceVertices);
            CheckResult(again.UniteContours(), onceVertices);
        } catch (const ClipperLib::clipperException&) {
        }
    }
    return 0;
}
