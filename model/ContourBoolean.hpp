#ifndef LUMRA_CONTOURBOOLEAN_HPP
#define LUMRA_CONTOURBOOLEAN_HPP

#include "Contour.hpp"

#include <polyclipping/clipper.hpp>

#include <vector>

// Union and difference of polygons with holes, taken in their projection onto the x-z plane. Each
// polygon is a ContourSet: its outer contour first, then its holes. Results are new vertices at y = 0 on
// a grid of 1/GridScale model units, one ContourSet per outer polygon, every contour closed with its
// first vertex object. Islands inside a result's holes are not returned.
class ContourBooleanInput {
public:
    // Model units to the clipping library's integer units; coordinates are truncated toward zero.
    static constexpr double GridScale = 1000000.0;

    explicit ContourBooleanInput(std::vector<ContourSet> subject);

    void SetClip(std::vector<ContourSet> clip);
    void SetSubject(std::vector<ContourSet> subject);

    // The union of every polygon of both lists.
    std::vector<ContourSet> UniteContours() const;
    // The union of the subject polygons minus the union of the clip polygons.
    std::vector<ContourSet> SubtractContours() const;

    // The paths of one polygon: the outer contour clockwise, the holes counter-clockwise.
    static ClipperLib::Paths ContoursToPaths(const ContourSet& contours);
    // The path of one closed contour, every vertex once, starting at its first vertex, turned clockwise
    // for an outer contour and counter-clockwise for a hole. Fewer than two entries give an empty path.
    static ClipperLib::Path ContourToPath(const Contour& contour, bool hole);
    // Whether the contour runs clockwise on the integer grid (x to the right, z upward). Exact for any
    // coordinates; a contour of zero area, or of fewer than two entries, is not clockwise.
    static bool ContourOrientation(const Contour& contour);

private:
    std::vector<ContourSet> Run(ClipperLib::ClipType operation, ClipperLib::PolyType clipRole) const;

    std::vector<ContourSet> subjectList;
    std::vector<ContourSet> clipList;
};

#endif
