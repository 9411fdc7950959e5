#include "ContourBoolean.hpp"

#include "IntegerConversion.hpp"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

using ClipperLib::cInt;

// The one conversion from model coordinates to the integer grid: scaled and truncated toward zero.
// The clipping library accepts magnitudes up to its hiRange (just under 2^62). A value at or beyond
// 2^62, infinite or NaN has no grid point; it becomes ±2^62, one step outside that range, so that the
// library refuses the path with its own range exception (which reaches the caller), and every integer
// sum and product made from grid values stays defined.
constexpr cInt OutOfRangeGrid = ClipperLib::hiRange + 1;

cInt ToGrid(double modelCoordinate) {
    const double scaled = modelCoordinate * ContourBooleanInput::GridScale;
    return lumra::TruncateToInteger<cInt>(scaled, -OutOfRangeGrid, OutOfRangeGrid, OutOfRangeGrid);
}

double FromGrid(cInt gridCoordinate) {
    return static_cast<double>(gridCoordinate) / ContourBooleanInput::GridScale;
}

ClipperLib::IntPoint GridPoint(const LU_Vertex& v) {
    return ClipperLib::IntPoint(ToGrid(v.GetX()), ToGrid(v.GetZ()));
}

// An exact signed sum of 128-bit terms: the wrapped 128-bit total plus a count of the times it wrapped.
// A 64-bit sum of grid products overflows beyond about ±1,500 model units, and even a 128-bit one can
// wrap near the library's range limit on a contour that winds more than once; a wrong sign would
// silently turn a face inside out.
class ExactSum {
public:
    void Add(__int128 term) {
        if (__builtin_add_overflow(low, term, &low))
            high += term > 0 ? 1 : -1;
    }
    bool IsPositive() const { return high > 0 || (high == 0 && low > 0); }

private:
    __int128 low = 0;
    std::int64_t high = 0;
};

Contour ContourFromPath(const ClipperLib::Path& path) {
    Contour contour;
    if (path.empty())
        return contour;
    contour.reserve(path.size() + 1);
    for (const ClipperLib::IntPoint& p : path)
        contour.push_back(std::make_shared<LU_Vertex>(FromGrid(p.X), 0.0, FromGrid(p.Y), 0));
    contour.push_back(contour.front());
    return contour;
}

void AppendIfClosed(ContourSet& set, Contour contour) {
    if (!contour.empty())
        set.push_back(std::move(contour));
}

// Outer polygons are the tree's top-level nodes and their holes the nodes' children; islands below the
// holes are not read.
std::vector<ContourSet> ReadTree(const ClipperLib::PolyTree& tree) {
    std::vector<ContourSet> result;
    for (const ClipperLib::PolyNode* outer : tree.Childs) {
        ContourSet set;
        AppendIfClosed(set, ContourFromPath(outer->Contour));
        for (const ClipperLib::PolyNode* hole : outer->Childs)
            AppendIfClosed(set, ContourFromPath(hole->Contour));
        if (!set.empty())
            result.push_back(std::move(set));
    }
    return result;
}

} // namespace

ContourBooleanInput::ContourBooleanInput(std::vector<ContourSet> subject) : subjectList(std::move(subject)) {}

void ContourBooleanInput::SetClip(std::vector<ContourSet> clip) {
    clipList = std::move(clip);
}

void ContourBooleanInput::SetSubject(std::vector<ContourSet> subject) {
    subjectList = std::move(subject);
}

std::vector<ContourSet> ContourBooleanInput::UniteContours() const {
    // The clip polygons join the subject, so the union covers both lists.
    return Run(ClipperLib::ctUnion, ClipperLib::ptSubject);
}

std::vector<ContourSet> ContourBooleanInput::SubtractContours() const {
    return Run(ClipperLib::ctDifference, ClipperLib::ptClip);
}

std::vector<ContourSet> ContourBooleanInput::Run(ClipperLib::ClipType operation,
                                                 ClipperLib::PolyType clipRole) const {
    ClipperLib::Clipper clipper;
    // Paths the library refuses (too few distinct points) simply take no part.
    for (const ContourSet& set : subjectList)
        clipper.AddPaths(ContoursToPaths(set), ClipperLib::ptSubject, true);
    for (const ContourSet& set : clipList)
        for (const ClipperLib::Path& path : ContoursToPaths(set))
            clipper.AddPath(path, clipRole, true);
    ClipperLib::PolyTree tree;
    if (!clipper.Execute(operation, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
        return {};
    return ReadTree(tree);
}

ClipperLib::Paths ContourBooleanInput::ContoursToPaths(const ContourSet& contours) {
    ClipperLib::Paths paths;
    for (std::size_t i = 0; i < contours.size(); ++i)
        paths.push_back(ContourToPath(contours[i], i > 0));
    return paths;
}

ClipperLib::Path ContourBooleanInput::ContourToPath(const Contour& contour, bool hole) {
    ClipperLib::Path path;
    const std::size_t n = contour.size();
    if (n < 2)
        return path;
    path.reserve(n - 1);
    // With the outer contours clockwise and the holes counter-clockwise, the non-zero fill rule fills
    // exactly the inside of each polygon, whichever way its contours ran.
    if (ContourOrientation(contour) == hole) {
        for (std::size_t i = n - 1; i >= 1; --i)
            path.push_back(GridPoint(*contour[i]));
    } else {
        for (std::size_t i = 0; i + 1 < n; ++i)
            path.push_back(GridPoint(*contour[i]));
    }
    return path;
}

bool ContourBooleanInput::ContourOrientation(const Contour& contour) {
    if (contour.size() < 2)
        return false;
    // Grid values are at most 2^62 in magnitude, so each factor fits in 64 bits plus a sign and each
    // product in 127 bits; ExactSum takes the sum of any number of them.
    ExactSum sum;
    ClipperLib::IntPoint current = GridPoint(*contour.front());
    for (std::size_t i = 1; i < contour.size(); ++i) {
        const ClipperLib::IntPoint next = GridPoint(*contour[i]);
        const __int128 zSum = static_cast<__int128>(current.Y) + next.Y;
        const __int128 xStep = static_cast<__int128>(next.X) - current.X;
        sum.Add(zSum * xStep);
        current = next;
    }
    return sum.IsPositive();
}
