// Building morph bodies: the body data the host hands out and its add and finish calls. The finished
// body goes into the memo in its handle form (MorphBody.hpp).
//
// A polygon given the normal index 0 gets the normal of its first contour: the body reuses a normal vector
// of that direction (or of the opposite one, with a negative index) or adds a new one, so every polygon of
// a finished body names a normal vector. Nothing checks that a body is closed: a morph may be an open
// surface.

#include "sim/bodies/MorphBody.hpp"
#include "sim/host/SimHost.hpp"

#include "api/APIErrors.hpp"

#include <cmath>
#include <set>

// The host's own form of body data under construction; the add-on only holds pointers to it.
struct API_BodyData {
    sim::MorphBody body;
};

namespace sim {

namespace {

std::set<const API_BodyData*>& LiveBodies() {
    static std::set<const API_BodyData*> live;
    return live;
}

bool IsLive(const API_BodyData* body) {
    return body != nullptr && LiveBodies().count(body) != 0;
}

double Length(const API_Coord3D& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// ---- the host operations

GSErrCode BodyCreate(const API_BodyData* source, const void* reserved, API_BodyData** body) {
    SIM_HOST_OR_FAIL(BodyCreate);
    if (body == nullptr || reserved != nullptr)
        return APIERR_BADPARS;
    if (source != nullptr && !IsLive(source))
        return APIERR_BADPARS;
    auto* made = new API_BodyData;
    if (source != nullptr)
        made->body = source->body;
    LiveBodies().insert(made);
    *body = made;
    return NoError;
}

GSErrCode BodyAddVertex(API_BodyData* body, const API_Coord3D* coord, Int32* index) {
    SIM_HOST_OR_FAIL(BodyAddVertex);
    if (!IsLive(body) || coord == nullptr)
        return APIERR_BADPARS;
    body->body.vertices.push_back(*coord);
    if (index != nullptr)
        *index = static_cast<Int32>(body->body.vertices.size()) - 1;
    return NoError;
}

GSErrCode BodyAddEdge(API_BodyData* body, Int32 vert1, Int32 vert2, Int32* index) {
    SIM_HOST_OR_FAIL(BodyAddEdge);
    if (!IsLive(body))
        return APIERR_BADPARS;
    const Int32 nVert = static_cast<Int32>(body->body.vertices.size());
    if (vert1 < 0 || vert1 >= nVert || vert2 < 0 || vert2 >= nVert || vert1 == vert2)
        return APIERR_BADINDEX;
    body->body.edges.push_back(BodyEdge{vert1, vert2});
    if (index != nullptr)
        *index = static_cast<Int32>(body->body.edges.size());
    return NoError;
}

GSErrCode BodyAddPolyNormal(API_BodyData* body, const API_Coord3D* normal, Int32* index) {
    SIM_HOST_OR_FAIL(BodyAddPolyNormal);
    if (!IsLive(body) || normal == nullptr)
        return APIERR_BADPARS;
    if (Length(*normal) == 0.0)
        return APIERR_BADPARS;
    body->body.normals.push_back(*normal);
    if (index != nullptr)
        *index = static_cast<Int32>(body->body.normals.size());
    return NoError;
}

GSErrCode BodyAddPolygon(API_BodyData* body, const Int32* edges, Int32 edgeCount, Int32 normalIndex,
                         API_OverriddenAttribute material, Int32* index) {
    SIM_HOST_OR_FAIL(BodyAddPolygon);
    if (!IsLive(body) || edges == nullptr || edgeCount <= 0)
        return APIERR_BADPARS;
    MorphBody& b = body->body;
    BodyPolygon polygon;
    polygon.edges.assign(edges, edges + edgeCount);
    polygon.material = material;
    if (GSErrCode err = CheckPolygonEdges(b, polygon.edges); err != NoError)
        return err;
    if (std::abs(normalIndex) > static_cast<Int32>(b.normals.size()))
        return APIERR_BADINDEX;
    polygon.normal = normalIndex;
    if (normalIndex == 0) {
        API_Coord3D n{};
        auto contours = PolygonContours(b, polygon);
        if (!ContourNormal(b, {contours.front()}, &n))
            return APIERR_BADPOLY;
        polygon.normal = FindOrAddNormal(b, n);
    }
    b.polygons.push_back(polygon);
    if (index != nullptr)
        *index = static_cast<Int32>(b.polygons.size());
    return NoError;
}

GSHandle MaterialMapHandle(const MorphBody& body) {
    const std::size_t n = body.polygons.size();
    GSHandle h = BMAllocateHandle(static_cast<Int32>(n * sizeof(API_OverriddenAttribute)), ALLCLEAR, 0);
    auto* records = reinterpret_cast<API_OverriddenAttribute*>(*h);
    for (std::size_t i = 0; i < n; ++i)
        records[i] = body.polygons[i].material;
    return h;
}

GSErrCode BodyFinish(API_BodyData* body, GSHandle* memoBody, GSHandle* memoMaterialMap) {
    SIM_HOST_OR_FAIL(BodyFinish);
    if (!IsLive(body) || memoBody == nullptr || memoMaterialMap == nullptr)
        return APIERR_BADPARS;
    *memoBody = WriteBodyHandle(body->body);
    *memoMaterialMap = MaterialMapHandle(body->body);
    return NoError;
}

GSErrCode BodyDispose(API_BodyData** body) {
    SIM_HOST_OR_FAIL(BodyDispose);
    if (body == nullptr || (*body != nullptr && !IsLive(*body)))
        return APIERR_BADPARS;
    LiveBodies().erase(*body);
    delete *body;
    *body = nullptr;
    return NoError;
}

} // namespace

Int64 LiveBodyDataCount() {
    return static_cast<Int64>(LiveBodies().size());
}

void InstallBodyOperations(SimHost& host) {
    host.SetSlot(HostSlot::BodyCreate, reinterpret_cast<void*>(&BodyCreate));
    host.SetSlot(HostSlot::BodyAddVertex, reinterpret_cast<void*>(&BodyAddVertex));
    host.SetSlot(HostSlot::BodyAddEdge, reinterpret_cast<void*>(&BodyAddEdge));
    host.SetSlot(HostSlot::BodyAddPolyNormal, reinterpret_cast<void*>(&BodyAddPolyNormal));
    host.SetSlot(HostSlot::BodyAddPolygon, reinterpret_cast<void*>(&BodyAddPolygon));
    host.SetSlot(HostSlot::BodyFinish, reinterpret_cast<void*>(&BodyFinish));
    host.SetSlot(HostSlot::BodyDispose, reinterpret_cast<void*>(&BodyDispose));
}

} // namespace sim