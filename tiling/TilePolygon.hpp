#ifndef LUMRA_TILEPOLYGON_HPP
#define LUMRA_TILEPOLYGON_HPP

// The polygon with holes that one tile object receives, in the tile's own 2D frame, and its GDL form
// `lt_coords`: rows of (status, x, y), status 0 for a vertex and -1 for the row that closes a contour by
// repeating its first vertex; the outline first, then each hole.

#include "api/APITypes.hpp"

class TilePolygon {
public:
    TilePolygon();

    USize ContourPointCount() const { return contour.GetSize(); }
    USize HoleCount() const { return holes.GetSize(); }
    USize HolePointCount(UIndex holeIndex) const { return holes[holeIndex].GetSize(); }
    API_Coord GetContourPoint(UIndex index) const { return contour[index]; }
    void AddContourPoint(const API_Coord& point) { contour.Push(point); }
    void AddHole(const GS::Array<API_Coord>& hole) { holes.Push(hole); }

    // More than two outline vertices.
    bool IsValidPolygon() const { return contour.GetSize() > 2; }
    // Subtracts the offset from one hole vertex and answers the moved vertex.
    API_Coord ShiftHolePoint(UIndex holeIndex, UIndex vertexIndex, const API_Coord& offset);
    // Smallest x and y, largest x and y of the outline; an empty outline answers a zero box.
    API_Box ContourBoundingBox() const;
    // The minCorner with the smallest x of a list (the first of equal ones); an empty list answers (0, 0).
    static API_Coord MinCornerOfPolygons(const GS::Array<TilePolygon>& polygons);

    // Writes the polygon into `lt_coords` of the memo's parameter list. Contours without vertices have
    // no first vertex to close with; they are left out.
    void WriteLtCoords(API_ElementMemo* memo) const;

    // Replaces outline and holes by the memo's polygon, arcs split into segments, moved so that the
    // memo's first vertex lies at the origin, every contour counter-clockwise. A memo without polygon
    // data leaves the polygon empty.
    void PolygonFromMemo(const API_ElementMemo& memo);
    // Appends memo vertices [firstIndex, endIndex) to `target`, with the arcs that begin at them split
    // into segments of segmentsPerCircle per full circle.
    void AppendContourWithArcs(API_Coord** coords, Int32 firstIndex, Int32 endIndex, API_PolyArc** arcs,
                               GS::Array<API_Coord>& target) const;

    void TranslatePolygon(double dx, double dy);
    // Counter-clockwise about the origin for a positive angle.
    void RotatePolygon(double angle);

    // Positive for a counter-clockwise contour (closing edge included), 0 for an empty one.
    static double ContourSignedArea(const GS::Array<API_Coord>& contour);
    // Reverses the vertex order in place, keeping the first vertex first.
    static void ReverseContour(GS::Array<API_Coord>& contour);

    // Sets minCorner to (smallest factor * x, smallest y) of the outline and answers it; an empty outline
    // leaves it as it is.
    API_Coord ScaledMinCorner(double factor);

    // The centre of the arc from a to b with the given central angle. A nearly straight arc has none.
    static bool ArcCenterFromChord(const API_Coord& a, const API_Coord& b, double angle, API_Coord* center);

    UInt16 segmentsPerCircle;
    GS::Array<API_Coord> contour;
    GS::Array<GS::Array<API_Coord>> holes;
    API_Coord minCorner;
};

#endif
