/*
 * Walks the five connection lists of a tiled wall's relation record in list order. Each readable
 * connected wall's angle to the tiled side becomes one or two junction angles, and that wall is
 * linked to the tiled wall. Tallies kept along the way decide whether a default right angle is
 * added at the front or the back for an end of the side that had no junction. The relation data is
 * released after the walk.
 */
#include "JunctionAngles.hpp"

#include "TileLinks.hpp"
#include "VectorHelpers.hpp"

#include "api/HostFunctions.hpp"

namespace {

// The connection lists of a wall relation record, in the order the host keeps them.
enum ConnectionList { JoinedAtBegin, JoinedAtEnd, TouchingRefSide, TouchingOppSide, OtherContact };

// Nonzero start or startTouch means the side's start had a junction, so no default goes in front;
// end or endTouch does the same for the back.
struct JunctionCounts {
    int start = 0;      // walls joined at the begin point
    int startTouch = 0; // walls touching the reference side whose begin lies at the side's start
    int end = 0;        // basic walls joined at the end point
    int endTouch = 0;   // walls touching the reference side whose end lies at the side's end
};

// Clamps the record's count to the items the handle really holds, so an oversized count never
// reads past it. A null handle, or a count of zero or less, gives 0.
Int32 ListLength(API_ConnectionGuidItem** list, Int32 count) {
    if (list == nullptr || count <= 0)
        return 0;
    const Int32 available = BMGetHandleSize(list) / static_cast<Int32>(sizeof(API_ConnectionGuidItem));
    return count < available ? count : available;
}

// g is the angle between the side and the connected wall. For g = 1.0 this pushes 0.5 at the
// begin, 1.5 at the end, about 1.285 on the reference side, and otherwise both 1.785 and 0.215.
void AppendAngles(ConnectionList list, double g, GS::Array<double>& angles) {
    switch (list) {
    case JoinedAtBegin:
        angles.Push(g / 2);
        break;
    case JoinedAtEnd:
        angles.Push(g + g / 2);
        break;
    case TouchingRefSide:
        angles.Push((g + kDefaultJunctionAngle) / 2);
        break;
    default:
        angles.Push(g + kJunctionAngleOffset);
        angles.Push(g - kJunctionAngleOffset);
        break;
    }
}

void Count(ConnectionList list, bool read, const API_Element& wall, const API_Sector& side,
           JunctionCounts& counts) {
    if (list == JoinedAtBegin)
        ++counts.start;
    // An unreadable wall's zeroed record reads as a basic wall.
    if (list == JoinedAtEnd && wall.wall.modelElemStructureType == API_BasicStructure)
        ++counts.end;
    // Touches are matched on x alone, compared exactly, and only for a wall that was read.
    if (list == TouchingRefSide && read) {
        if (wall.wall.begC.x == side.c1.x)
            ++counts.startTouch;
        if (wall.wall.endC.x == side.c2.x)
            ++counts.endTouch;
    }
}

// An unreadable wall adds no angle and gets no link, but it still reaches Count for the begin and
// end tallies.
void VisitConnectedWall(ConnectionList list, const API_Guid& connected, const API_Guid& tiledWall,
                        const API_Sector& side, GS::Array<double>& angles, JunctionCounts& counts) {
    API_Element wall{};
    wall.header.guid = connected;
    const bool read = HostGetElement(&wall, 0) == NoError;
    if (read) {
        const API_Coord s = Difference2D(side.c1, side.c2);
        const API_Coord w = Difference2D(wall.wall.begC, wall.wall.endC);
        AppendAngles(list, AngleBetween2D(s, w), angles);
        LinkToTiledWall(connected, tiledWall);
    }
    Count(list, read, wall, side, counts);
}

} // namespace

void CollectConnectedWallAngles(const API_Guid& tiledWall, GS::Array<double>& angles,
                                const API_Sector& tiledSide) {
    API_Element primaryWall{};
    primaryWall.header.guid = tiledWall;
    if (HostGetElement(&primaryWall, 0) != NoError)
        return;
    API_WallRelation relData{};
    if (HostGetRelationData(tiledWall, API_WallID, &relData, 0) != NoError)
        return;
    // Both arrays follow ConnectionList's order, so l picks the matching list and its count.
    API_ConnectionGuidItem** lists[] = {relData.conBeg, relData.conEnd, relData.conRef, relData.conOpp,
                                        relData.conOther};
    const Int32 counts[] = {relData.nConBeg, relData.nConEnd, relData.nConRef, relData.nConOpp,
                            relData.nConOther};
    JunctionCounts junctions;
    for (int l = JoinedAtBegin; l <= OtherContact; ++l) {
        const Int32 length = ListLength(lists[l], counts[l]);
        for (Int32 i = 0; i < length; ++i)
            VisitConnectedWall(static_cast<ConnectionList>(l), (*lists[l])[i].guid, tiledWall, tiledSide,
                               angles, junctions);
    }
    // Inserting at 0 puts the begin default ahead of every collected angle; the end default goes
    // last.
    if (junctions.start == 0 && junctions.startTouch == 0)
        angles.Insert(0, kDefaultJunctionAngle);
    if (junctions.end == 0 && junctions.endTouch == 0)
        angles.Push(kDefaultJunctionAngle);
    HostDisposeRelationData(&relData);
}
