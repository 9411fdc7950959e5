/*
 * Reads one wall's record from the host and derives its plan geometry: end points, direction
 * angle, distances from the reference line to either side, flip state and length. The wall's
 * related walls come from the host's relation data, read only as far as each handle holds and
 * disposed after copying, and its windows and doors from the host's connected elements. A static
 * point-to-line distance completes it.
 */
#include "WallData.hpp"

#include "ErrorNames.hpp"

#include "api/HostFunctions.hpp"
#include "geometry/Real.hpp"
#include "geometry/SignedAngle.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Appends the GUIDs of one connection list, never beyond what its handle holds.
void AppendConnections(API_ConnectionGuidItem** list, Int32 count, std::vector<API_Guid>& result) {
    if (list == nullptr || count <= 0)
        return;
    // The count is capped by what the handle holds: a count of 5 with a handle of 3 items reads 3.
    const Int64 held = BMGetHandleSize(list) / static_cast<Int32>(sizeof(API_ConnectionGuidItem));
    const Int64 n = std::min<Int64>(count, held);
    for (Int64 i = 0; i < n; ++i)
        result.push_back((*list)[i].guid);
}

void AppendConnected(const API_Guid& wall, API_ElemTypeID type, std::vector<API_Guid>& result) {
    GS::Array<API_Guid> found;
    HostGetConnectedElements(wall, type, &found, 0, 0, APINULLGuid);
    for (const API_Guid& guid : found)
        result.push_back(guid);
}

} // namespace

WallData::WallData(const API_Guid& wallGuid) {
    wallElement.header.guid = wallGuid;
    // The GUID must be in the header before the read, which looks the record up by it.
    HostGetElement(&wallElement, 0);
    // The type is checked before any wall field is read.
    RequireWall();
    const API_WallType& wall = wallElement.wall;
    composite = CompositeAttribute(wall.composite);
    begPoint = Geometry::Point2d(wall.begC.x, wall.begC.y);
    endPoint = Geometry::Point2d(wall.endC.x, wall.endC.y);
    const Geometry::Vector2d d = endPoint - begPoint;
    const double dLength = std::sqrt(d.x * d.x + d.y * d.y);
    const Geometry::Vector2d u =
        std::fabs(dLength - Geometry::Real::Zero) <= Geometry::Real::eps ? Geometry::Vector2d() : d / dLength;
    // A wall from (0, 0) to (0, 2) has u = (0, 1), so atan2 gives π/2.
    direction = Geometry::SignedAngle(std::atan2(u.y, u.x)).Get();
    refToSide1 = wall.offset;
    // Thickness 0.3 with offset 0.1 gives 0.1 to side 1 and 0.2 to side 0.
    refToSide0 = wall.thickness - wall.offset;
    flipped = wall.flipped;
    const Geometry::Vector2d span = begPoint - endPoint;
    length = std::sqrt(span.x * span.x + span.y * span.y);
}

WallData::WallData(const API_Element& element) : wallElement(element) {
    RequireWall();
}

void WallData::RequireWall() const {
    const API_ElemTypeID type = wallElement.header.typeID;
    if (type == API_WallID)
        return;
    const GS::UniString message = GS::UniString("Tried to create wall from: ") + ElementTypeName(type);
    throw std::logic_error(message.ToCStr().Get());
}

std::vector<API_Guid> WallData::GetConnectedWalls() const {
    API_WallRelation relations{};
    HostGetRelationData(wallElement.header.guid, API_WallID, &relations, 0);
    std::vector<API_Guid> result;
    AppendConnections(relations.conBeg, relations.nConBeg, result);
    AppendConnections(relations.conEnd, relations.nConEnd, result);
    AppendConnections(relations.conRef, relations.nConRef, result);
    AppendConnections(relations.conOpp, relations.nConOpp, result);
    AppendConnections(relations.conOther, relations.nConOther, result);
    // The relation handles are released only after all five lists have been copied into the
    // result.
    HostDisposeRelationData(&relations);
    return result;
}

std::vector<API_Guid> WallData::GetOpenings() const {
    std::vector<API_Guid> result;
    AppendConnected(wallElement.header.guid, API_WindowID, result);
    AppendConnected(wallElement.header.guid, API_DoorID, result);
    return result;
}

double WallData::PointLineDistance(double x1, double y1, double x2, double y2, double px, double py) {
    // Twice the triangle area over the segment length: the line (0, 0)–(2, 0) and the point (1, 3)
    // give 6 / 2 = 3.
    return std::fabs((y2 - y1) * px - (x2 - x1) * py + x2 * y1 - y2 * x1) /
           std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}
