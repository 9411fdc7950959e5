#ifndef TESTS_WALLS_WALLTESTSUPPORT_HPP
#define TESTS_WALLS_WALLTESTSUPPORT_HPP

// Helpers of the wall tests: scene descriptions of walls and openings, the host's 3D bodies read back
// component by component, and measures of side faces.

#include "BodyFace.hpp"
#include "TestHost.hpp"

#include "api/HostFunctions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace walltest {

constexpr double Pi = 3.14159265358979323846;
// Side faces lie on a grid of 1e-6: two computations of one corner may differ by one grid step.
constexpr double GridTolerance = 2e-6;
// Exact arithmetic on small decimal inputs, up to rounding.
constexpr double RoundingTolerance = 1e-9;

struct P2 {
    double x;
    double y;
};

inline std::string Number(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

inline std::string Point(P2 p) {
    return "[" + Number(p.x) + ", " + Number(p.y) + "]";
}

// A wall's scene description; `extra` holds further fields, e.g. "\"thickness\": 0.2".
inline std::string Wall(const std::string& id, P2 begin, P2 end, const std::string& extra = "") {
    std::string json =
        R"({"id": ")" + id + R"(", "type": "wall", "begin": )" + Point(begin) + R"(, "end": )" + Point(end);
    return json + (extra.empty() ? "" : ", " + extra) + "}";
}

inline std::string Opening(const std::string& id, const std::string& type, const std::string& wall, double at,
                           double width, double height, double sill) {
    return R"({"id": ")" + id + R"(", "type": ")" + type + R"(", "wall": ")" + wall + R"(", "at": )" +
           Number(at) + R"(, "width": )" + Number(width) + R"(, "height": )" + Number(height) +
           R"(, "sill": )" + Number(sill) + "}";
}

// ---- the host's 3D model, read back as the host hands it out

struct HostBody {
    API_BodyType body{};
    std::vector<API_VertType> vertices;
    std::vector<API_EdgeType> edges;
    std::vector<API_VectType> normals;
    std::vector<Int32> refs;
    std::vector<API_PgonType> polygons;
};

inline GSErrCode RequestComponent(API_3DTypeID type, Int32 index, API_Component3D* c) {
    *c = API_Component3D{};
    c->header.typeID = type;
    c->header.index = index;
    return HostGet3DComponent(c);
}

inline GSErrCode ReadHostBody(Int32 index, HostBody* out) {
    API_Component3D c{};
    if (GSErrCode err = RequestComponent(API_BodyID, index, &c); err != NoError)
        return err;
    out->body = c.body;
    for (Int32 j = 1; j <= out->body.nVert; ++j) {
        EXPECT_EQ(RequestComponent(API_VertID, j, &c), NoError);
        out->vertices.push_back(c.vert);
    }
    for (Int32 j = 1; j <= out->body.nEdge; ++j) {
        EXPECT_EQ(RequestComponent(API_EdgeID, j, &c), NoError);
        out->edges.push_back(c.edge);
    }
    for (Int32 j = 1; j <= out->body.nVect; ++j) {
        EXPECT_EQ(RequestComponent(API_VectID, j, &c), NoError);
        out->normals.push_back(c.vect);
    }
    for (Int32 j = 1; j <= out->body.nPedg; ++j) {
        EXPECT_EQ(RequestComponent(API_PedgID, j, &c), NoError);
        out->refs.push_back(c.pedg.pedg);
    }
    for (Int32 j = 1; j <= out->body.nPgon; ++j) {
        EXPECT_EQ(RequestComponent(API_PgonID, j, &c), NoError);
        out->polygons.push_back(c.pgon);
    }
    return NoError;
}

inline GSErrCode Info3D(const API_Guid& guid, API_ElemInfo3D* info) {
    API_Elem_Head head{};
    head.guid = guid;
    *info = API_ElemInfo3D{};
    return HostGet3DInfo(head, info);
}

// The element's only body.
inline HostBody ReadOnlyBody(const API_Guid& guid) {
    API_ElemInfo3D info{};
    HostBody body;
    EXPECT_EQ(Info3D(guid, &info), NoError);
    EXPECT_EQ(info.fbody, info.lbody);
    EXPECT_EQ(ReadHostBody(info.fbody, &body), NoError);
    return body;
}

// ---- side faces

inline double ContourArea(const std::vector<Geometry::Point2d>& pts, std::size_t from, std::size_t to) {
    double area = 0.0;
    for (std::size_t i = from; i < to; ++i)
        area += pts[i].x * pts[i + 1].y - pts[i + 1].x * pts[i].y;
    return std::fabs(area) / 2.0;
}

// The outer contour's area minus the holes' areas.
inline double FaceArea(const BodyFace& face) {
    double area = 0.0;
    std::size_t start = 0;
    bool outer = true;
    for (std::size_t i = 0; i < face.status.size(); ++i) {
        if (face.status[i] != -1)
            continue;
        const double a = ContourArea(face.points, start, i);
        area += outer ? a : -a;
        outer = false;
        start = i + 1;
    }
    return area;
}

inline double TotalArea(const std::vector<BodyFace>& faces) {
    double area = 0.0;
    for (const BodyFace& f : faces)
        area += FaceArea(f);
    return area;
}

struct Box {
    double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
};

inline Box BoxOf(const std::vector<Geometry::Point2d>& pts, std::size_t from, std::size_t to) {
    Box b;
    for (std::size_t i = from; i < to; ++i) {
        b.xMin = std::min(b.xMin, pts[i].x);
        b.xMax = std::max(b.xMax, pts[i].x);
        b.yMin = std::min(b.yMin, pts[i].y);
        b.yMax = std::max(b.yMax, pts[i].y);
    }
    return b;
}

inline Box FaceBox(const BodyFace& face) {
    return BoxOf(face.points, 0, face.points.size());
}

inline std::size_t ContourCount(const BodyFace& face) {
    return static_cast<std::size_t>(std::count(face.status.begin(), face.status.end(), Int16(-1)));
}

// The face's points without the closing repeats, sorted: a form that does not depend on where the
// contour union starts its contours.
inline std::vector<Geometry::Point2d> CornerSet(const BodyFace& face) {
    std::vector<Geometry::Point2d> corners;
    for (std::size_t i = 0; i < face.points.size(); ++i)
        if (face.status[i] == 1)
            corners.push_back(face.points[i]);
    std::sort(corners.begin(), corners.end(), [](const Geometry::Point2d& a, const Geometry::Point2d& b) {
        return std::round(a.x * 1e4) != std::round(b.x * 1e4) ? a.x < b.x : a.y < b.y;
    });
    return corners;
}

} // namespace walltest

#endif
