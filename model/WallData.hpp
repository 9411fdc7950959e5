#ifndef LUMRA_WALLDATA_HPP
#define LUMRA_WALLDATA_HPP

// One ArchiCAD wall prepared for tiling: its reference line, the distances from the line to its two
// sides, its 3D model, and the side polygons and side faces computed from the models of the wall and of
// the walls connected to it. Made for one side computation on the caller's stack and never copied.

#include "BodyFace.hpp"
#include "CompositeAttribute.hpp"
#include "Contour.hpp"
#include "LU_Element3D.hpp"
#include "OrientedPlane.hpp"

#include "api/APITypes.hpp"
#include "geometry/Point2.hpp"

#include <vector>

class WallData {
public:
    // Reads the wall's record from the host. Throws std::logic_error for an element that is not a wall.
    explicit WallData(const API_Guid& wallGuid);
    // Takes a record the caller has read; checks only that it is a wall and derives nothing from it.
    explicit WallData(const API_Element& element);
    WallData(const WallData&) = delete;
    WallData& operator=(const WallData&) = delete;
    ~WallData() = default;

    // The walls related to this one, list after list as the host gives them; duplicates stay.
    std::vector<API_Guid> GetConnectedWalls() const;
    // The wall's windows, then its doors.
    std::vector<API_Guid> GetOpenings() const;
    // Distance of (px, py) from the line through (x1, y1) and (x2, y2); the two must differ.
    static double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py);

    // Reads the models of the wall and of its connected walls that are not parallel to it, moves them into
    // the wall's frame for the side (0 or 1), and fills `sidePolygons`: the wall's own polygons of the
    // side, united with the connected walls' polygons there that face the same way, minus those that face
    // into the wall. In frame mode 1 side 1 turns the frame by a further π on every call. `depth` has no
    // effect on the two sides.
    void BuildSidePolygons(int frameMode, bool side, bool withAngles, double depth = 0.0);
    // One face per polygon of the side, in the side's 2D coordinates.
    std::vector<BodyFace> GetSideFaces(int side, int frameMode, bool withAngles);
    // One angle per contour vertex of the side polygons: for each segment that is not level, the angle to
    // a connected wall's face that holds it; 0 for level segments and for the closing vertex.
    static std::vector<double> ComputeSegmentAngles(const std::vector<ContourSet>& sidePolygons,
                                                    const std::vector<LU_Element3D>& connectedModels,
                                                    const OrientedPlane& sidePlane);

    // Cuts the wall back to a plane (cut 4: side 1 face, 5: side 1 core face, 6: side 0 core face, 7: side 0
    // face, each `depth` inside) with a box morph and the host's solid operation, and answers the faces of
    // the result on the cut plane. Leaves the morphs, the box and the result elements in the project.
    std::vector<BodyFace> SubtractBoxMorphs(int cut, double depth, int frameMode, bool withAngles);
    // Flags the contour vertices that lie within 0.001 of one of the points. Answers an empty list.
    static std::vector<LU_VertexPtr> MarkVerticesAtPoints(const std::vector<LU_VertexPtr>& points,
                                                          const std::vector<ContourSet>& polygons);

    const Geometry::Point2d& GetBegPoint() const { return begPoint; }
    const Geometry::Point2d& GetEndPoint() const { return endPoint; }
    double GetDirection() const { return direction; }
    double GetRefToSide0() const { return refToSide0; }
    double GetRefToSide1() const { return refToSide1; }
    bool IsFlipped() const { return flipped; }
    double GetLength() const { return length; }
    const API_Element& GetWallElement() const { return wallElement; }
    const std::vector<ContourSet>& GetSidePolygons() const { return sidePolygons; }
    const std::vector<double>& GetSegmentAngles() const { return segmentAngles; }
    const LU_Element3D& GetModel() const { return model; }
    const CompositeAttribute& GetComposite() const { return composite; }

private:
    void RequireWall() const;
    std::vector<LU_Element3D> ReadConnectedModels() const;
    double StoryLevel() const;
    // The faces of `sidePolygons` for the side and frame mode, each carrying `planeOffset`.
    std::vector<BodyFace> MakeFaces(int side, int frameMode, bool withAngles, double planeOffset) const;

    Geometry::Point2d begPoint;
    Geometry::Point2d endPoint;
    double direction = 0.0;
    double refToSide0 = 0.0;
    double refToSide1 = 0.0;
    bool flipped = false;
    double length = 0.0;
    API_Element wallElement{};
    std::vector<ContourSet> sidePolygons;
    std::vector<double> segmentAngles;
    LU_Element3D model;
    CompositeAttribute composite;
};

#endif
