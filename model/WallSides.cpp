// The side polygons and side faces of a wall: its own polygons on the plane of one side, united with
// the connected walls' polygons that lie there facing the same way and cut by those that face into it.

#include "ContourBoolean.hpp"
#include "Vector.hpp"
#include "Vector2D.hpp"
#include "WallData.hpp"

#include "api/HostFunctions.hpp"
#include "geometry/PlaneEq.hpp"
#include "gs/DBPrint.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Segments whose ends differ less than this in height are level and have no angle.
constexpr double LevelSegmentHeight = 0.001;
// Plane and direction comparisons of the segment angles.
constexpr double AngleTolerance = 0.001;

Geometry::Vector2d ReferenceLine(const API_WallType& wall) {
    return Geometry::Vector2d(wall.begC.x - wall.endC.x, wall.begC.y - wall.endC.y);
}

void MoveIntoFrame(LU_Element3D& model, double x0, double y0, double z0, double direction) {
    model.Translate(-x0, -y0, -z0);
    model.RotateZ(-direction);
}

std::vector<ContourSet> ContoursOfPolygonsOn(const std::vector<LU_Element3D>& models,
                                             const OrientedPlane& plane) {
    std::vector<ContourSet> result;
    for (const LU_Element3D& model : models)
        for (const LU_PolygonPtr& polygon : model.GetPolygonsOnPlane(plane))
            result.push_back(polygon->GetContours());
    return result;
}

lumra::Vector Unit(const lumra::Vector& v) {
    return v.Normalized();
}

bool SameWithin(const lumra::Vector& a, const lumra::Vector& b) {
    return std::fabs(a.GetX() - b.GetX()) <= AngleTolerance &&
           std::fabs(a.GetY() - b.GetY()) <= AngleTolerance &&
           std::fabs(a.GetZ() - b.GetZ()) <= AngleTolerance;
}

// The angle between the side and a connected wall's face that holds the segment from a to b (both lifted
// into the side plane); negative when the face turns the other way round the segment. The last face
// that holds it decides.
double SegmentAngle(const LU_Vertex& a, const LU_Vertex& b, const std::vector<LU_Element3D>& models,
                    const OrientedPlane& sidePlane, const PlaneEq& sideEq) {
    if (std::fabs(a.GetZ() - b.GetZ()) < LevelSegmentHeight)
        return 0.0;
    const double planeY = sidePlane.GetPoint().GetY();
    const Geometry::Coord3D pa = lumra::MakePoint(a.GetX(), planeY, a.GetZ());
    const Geometry::Coord3D pb = lumra::MakePoint(b.GetX(), planeY, b.GetZ());
    const lumra::Vector sideNormal = Unit(sidePlane.GetNormal());
    const lumra::Vector along = Unit(lumra::Vector(pa.x, pa.y, pa.z, pb.x, pb.y, pb.z));
    double angle = 0.0;
    for (const LU_Element3D& model : models) {
        for (const LU_BodyPtr& body : model.GetBodies()) {
            for (const LU_PolygonPtr& polygon : body->GetPolygons()) {
                if (polygon->GetVertices().empty())
                    continue;
                const PlaneEq polygonEq = polygon->GetPlane();
                if (Geometry::ArePlanesEqual(sideEq, polygonEq, AngleTolerance) ||
                    !Geometry::IsPlaneCoord3D(polygonEq, pa) || !Geometry::IsPlaneCoord3D(polygonEq, pb))
                    continue;
                const lumra::Vector normal = Unit(polygon->GetNormal());
                const double cosine = std::clamp(lumra::Vector::Dot(normal, sideNormal), -1.0, 1.0);
                angle = std::acos(cosine);
                if (!SameWithin(Unit(lumra::Vector::Cross(normal, sideNormal)), along))
                    angle = -angle;
                DBPrintf("dbprinln");
            }
        }
    }
    return angle;
}

} // namespace

std::vector<LU_Element3D> WallData::ReadConnectedModels() const {
    const std::vector<API_Guid> connected = GetConnectedWalls();
    std::vector<LU_Element3D> models;
    // Copying a model reads it again from the host, so the list must never move its models.
    models.reserve(connected.size());
    for (const API_Guid& guid : connected) {
        API_Element other{};
        other.header.guid = guid;
        if (HostGetElement(&other, 0) == NoError &&
            AreParallel(ReferenceLine(other.wall), ReferenceLine(wallElement.wall)))
            continue;
        models.emplace_back(APIGuid2GSGuid(guid));
    }
    return models;
}

double WallData::StoryLevel() const {
    API_StoryInfo stories{};
    const GSErrCode err = HostEnvironmentCall(APIEnv_GetStorySettings, &stories, nullptr, nullptr);
    double level = 0.0;
    if (err == NoError && stories.data != nullptr) {
        const Int64 i = static_cast<Int64>(wallElement.header.floorInd) + std::abs(stories.firstStory) -
                        (stories.skipNullFloor != 0 ? 1 : 0);
        const Int64 count = BMGetHandleSize(stories.data) / static_cast<Int32>(sizeof(API_StoryType));
        if (i >= 0 && i < count)
            level = (*stories.data)[i].level;
    }
    BMKillHandle(&stories.data);
    return level;
}

void WallData::BuildSidePolygons(int frameMode, bool side, bool withAngles, double /*depth*/) {
    model = LU_Element3D(APIGuid2GSGuid(wallElement.header.guid));
    std::vector<LU_Element3D> connected = ReadConnectedModels();

    Geometry::Point2d origin;
    if (frameMode == 0)
        origin = begPoint;
    else if (frameMode == 1)
        origin = side != flipped ? begPoint : endPoint;
    const double z0 = StoryLevel() + wallElement.wall.bottomOffset;

    if (frameMode == 1 && side)
        direction += Pi;
    MoveIntoFrame(model, origin.x, origin.y, z0, direction);
    for (LU_Element3D& other : connected)
        MoveIntoFrame(other, origin.x, origin.y, z0, direction);

    const double s = side ? -1.0 : 1.0;
    const double d = side ? refToSide1 : refToSide0;
    double n = (flipped ? 1.0 : -1.0) * s;
    if (frameMode == 1 && side)
        n = -n;
    const OrientedPlane sidePlane(LU_Vertex(0.0, n, 0.0, 0), LU_Vertex(0.0, n * d, 0.0, 0));
    const OrientedPlane intoWall(LU_Vertex(0.0, -n, 0.0, 0), LU_Vertex(0.0, n * d, 0.0, 0));

    sidePolygons = model.GetContoursOnPlane(sidePlane);
    std::vector<ContourSet> sameFacing = ContoursOfPolygonsOn(connected, sidePlane);
    std::vector<ContourSet> oppositeFacing = ContoursOfPolygonsOn(connected, intoWall);
    if (!sameFacing.empty()) {
        ContourBooleanInput input(sidePolygons);
        input.SetClip(std::move(sameFacing));
        sidePolygons = input.UniteContours();
    }
    if (!oppositeFacing.empty()) {
        ContourBooleanInput input(sidePolygons);
        input.SetClip(std::move(oppositeFacing));
        sidePolygons = input.SubtractContours();
    }
    // Always through the union, so every side comes out on the same grid and in the same form.
    sidePolygons = ContourBooleanInput(sidePolygons).UniteContours();

    if (withAngles)
        segmentAngles = ComputeSegmentAngles(sidePolygons, connected, sidePlane);
}

std::vector<BodyFace> WallData::GetSideFaces(int side, int frameMode, bool withAngles) {
    BuildSidePolygons(frameMode, side != 0, withAngles, 0.0);
    return MakeFaces(side, frameMode, withAngles, 0.0);
}

std::vector<BodyFace> WallData::MakeFaces(int side, int frameMode, bool withAngles,
                                          double planeOffset) const {
    // In frame mode 1 an unflipped wall's side is seen from its other side: x runs the other way.
    const double xSign = frameMode == 1 && !flipped ? -1.0 : 1.0;
    const double angleSign = side == 0 ? -1.0 : 1.0;
    std::vector<BodyFace> faces;
    std::size_t k = 0;
    for (const ContourSet& polygon : sidePolygons) {
        BodyFace face;
        for (const Contour& contour : polygon) {
            for (const LU_VertexPtr& v : contour) {
                face.points.emplace_back(xSign * v->GetX(), v->GetZ());
                face.status.push_back(1);
                const bool hasAngle = withAngles && k < segmentAngles.size();
                face.angles.push_back(hasAngle ? angleSign * segmentAngles[k] : 0.0);
                ++k;
            }
            if (!contour.empty())
                face.status.back() = -1;
        }
        face.wallGuid = APIGuid2GSGuid(wallElement.header.guid);
        face.refPoint = begPoint;
        face.baseOffset = wallElement.wall.bottomOffset;
        face.storyIndex = wallElement.header.floorInd;
        face.direction = direction;
        face.sideFlag = (side == 1) == flipped;
        face.planeOffset = planeOffset;
        face.length = length;
        face.wallHeight = wallElement.wall.height;
        faces.push_back(std::move(face));
    }
    return faces;
}

std::vector<double> WallData::ComputeSegmentAngles(const std::vector<ContourSet>& sidePolygons,
                                                   const std::vector<LU_Element3D>& connectedModels,
                                                   const OrientedPlane& sidePlane) {
    // The connected models are taken as the caller moved them, in the wall's frame like the segments.
    const lumra::Vector& normal = sidePlane.GetNormal();
    const LU_Vertex& point = sidePlane.GetPoint();
    const PlaneEq sideEq(lumra::MakePoint(normal.GetX(), normal.GetY(), normal.GetZ()),
                         lumra::MakePoint(point.GetX(), point.GetY(), point.GetZ()));
    std::vector<double> angles;
    for (const ContourSet& polygon : sidePolygons) {
        for (const Contour& contour : polygon) {
            for (std::size_t i = 0; i + 1 < contour.size(); ++i)
                angles.push_back(
                    SegmentAngle(*contour[i], *contour[i + 1], connectedModels, sidePlane, sideEq));
            if (!contour.empty())
                angles.push_back(0.0);
        }
    }
    return angles;
}
