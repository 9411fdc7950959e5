#ifndef TESTS_WALLS_BODYCHECKS_HPP
#define TESTS_WALLS_BODYCHECKS_HPP

// Checks of bodies as a 3D engine hands them out: closed solids with shared edges and consistent normals,
// their hole count, volume and the area of their faces in a plane. They work on bodies read back from the
// host as well as on meshes built directly.

#include "WallTestSupport.hpp"

#include "sim/bodies/Mesh3D.hpp"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace bodycheck {

using walltest::HostBody;

// A unit normal and Newell's direction of a polygon agree to this.
constexpr double NormalTolerance = 1e-9;

// The mesh's components, read as the host hands them out.
inline HostBody ReadMesh(const sim::Mesh3D& mesh) {
    HostBody b;
    for (int i = 0; i < 12; ++i)
        b.body.tranmat[i] = (i % 5 == 0) ? 1.0 : 0.0;
    b.body.nVert = mesh.VertexCount();
    b.body.nEdge = mesh.EdgeCount();
    b.body.nVect = mesh.NormalCount();
    b.body.nPedg = mesh.EdgeRefCount();
    b.body.nPgon = mesh.PolygonCount();
    auto fill = [&mesh](API_3DTypeID type, Int32 index) {
        API_Component3D c{};
        c.header.typeID = type;
        c.header.index = index;
        EXPECT_EQ(mesh.Fill(&c), NoError);
        return c;
    };
    for (Int32 j = 1; j <= b.body.nVert; ++j)
        b.vertices.push_back(fill(API_VertID, j).vert);
    for (Int32 j = 1; j <= b.body.nEdge; ++j)
        b.edges.push_back(fill(API_EdgeID, j).edge);
    for (Int32 j = 1; j <= b.body.nVect; ++j)
        b.normals.push_back(fill(API_VectID, j).vect);
    for (Int32 j = 1; j <= b.body.nPedg; ++j)
        b.refs.push_back(fill(API_PedgID, j).pedg.pedg);
    for (Int32 j = 1; j <= b.body.nPgon; ++j)
        b.polygons.push_back(fill(API_PgonID, j).pgon);
    return b;
}

inline API_Coord3D Vertex(const HostBody& b, Int32 index) {
    const API_VertType& v = b.vertices[static_cast<std::size_t>(index - 1)];
    return {v.x, v.y, v.z};
}

// The start vertex of a signed edge reference in the polygon's direction.
inline Int32 StartOf(const HostBody& b, Int32 ref) {
    const API_EdgeType& e = b.edges[static_cast<std::size_t>(std::abs(ref) - 1)];
    return ref > 0 ? e.vert1 : e.vert2;
}

// The polygon's contours as signed edge references, the outer one first.
inline std::vector<std::vector<Int32>> Contours(const HostBody& b, const API_PgonType& p) {
    std::vector<std::vector<Int32>> contours(1);
    for (Int32 k = p.fpedg; k <= p.lpedg; ++k) {
        const Int32 r = b.refs[static_cast<std::size_t>(k - 1)];
        if (r == 0)
            contours.emplace_back();
        else
            contours.back().push_back(r);
    }
    return contours;
}

inline std::vector<API_Coord3D> ContourPoints(const HostBody& b, const std::vector<Int32>& contour) {
    std::vector<API_Coord3D> points;
    for (Int32 r : contour)
        points.push_back(Vertex(b, StartOf(b, r)));
    return points;
}

// Newell's vector: twice the contour's area along its normal.
inline API_Coord3D Newell(const std::vector<API_Coord3D>& points) {
    API_Coord3D n{0, 0, 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const API_Coord3D& p = points[i];
        const API_Coord3D& q = points[(i + 1) % points.size()];
        n.x += (p.y - q.y) * (p.z + q.z);
        n.y += (p.z - q.z) * (p.x + q.x);
        n.z += (p.x - q.x) * (p.y + q.y);
    }
    return n;
}

inline API_Coord3D NormalOf(const HostBody& b, const API_PgonType& p) {
    const API_VectType& v = b.normals[static_cast<std::size_t>(std::abs(p.iVect) - 1)];
    const double sign = p.iVect > 0 ? 1.0 : -1.0;
    return {v.x * sign, v.y * sign, v.z * sign};
}

// A closed solid as a 3D engine hands it out: every edge between two polygons, named forwards by one and
// backwards by the other; contours that run on (each edge starts where the one before ends); a normal
// for every polygon that faces the way its outer contour turns, and holes that turn the other way; no
// two vertices at one place.
inline void ExpectClosedSolid(const HostBody& b, const std::string& name) {
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(b.body.tranmat[i], identity[i]) << name;
    std::map<Int32, std::pair<int, int>> uses; // edge → (forwards, backwards)
    for (Int32 j = 0; j < static_cast<Int32>(b.polygons.size()); ++j) {
        const API_PgonType& p = b.polygons[static_cast<std::size_t>(j)];
        ASSERT_TRUE(p.iVect != 0 && std::abs(p.iVect) <= b.body.nVect) << name;
        ASSERT_TRUE(p.fpedg >= 1 && p.lpedg <= b.body.nPedg && p.fpedg <= p.lpedg) << name;
        const API_Coord3D v = NormalOf(b, p);
        const auto contours = Contours(b, p);
        for (std::size_t c = 0; c < contours.size(); ++c) {
            const auto& contour = contours[c];
            ASSERT_GE(contour.size(), 3u) << name;
            for (std::size_t i = 0; i < contour.size(); ++i) {
                const Int32 r = contour[i];
                ASSERT_LE(std::abs(r), b.body.nEdge) << name;
                const API_EdgeType& e = b.edges[static_cast<std::size_t>(std::abs(r) - 1)];
                EXPECT_EQ(r > 0 ? e.vert2 : e.vert1, StartOf(b, contour[(i + 1) % contour.size()])) << name;
                EXPECT_TRUE(e.pgon1 == j + 1 || e.pgon2 == j + 1) << name;
                (r > 0 ? uses[std::abs(r)].first : uses[std::abs(r)].second) += 1;
            }
            const API_Coord3D n = Newell(ContourPoints(b, contour));
            const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            const double along = (n.x * v.x + n.y * v.y + n.z * v.z) / length;
            EXPECT_NEAR(along, c == 0 ? 1.0 : -1.0, NormalTolerance) << name << " polygon " << j + 1;
        }
    }
    ASSERT_EQ(static_cast<Int32>(uses.size()), b.body.nEdge) << name << ": every edge is used";
    for (const auto& [edge, count] : uses)
        EXPECT_TRUE(count.first == 1 && count.second == 1) << name << " edge " << edge;
    std::map<std::tuple<double, double, double>, int> places;
    for (const API_VertType& v : b.vertices)
        EXPECT_EQ(++places[std::make_tuple(v.x, v.y, v.z)], 1) << name << ": two vertices at one place";
}

inline int HoleCount(const HostBody& b) {
    int holes = 0;
    for (const API_PgonType& p : b.polygons)
        holes += static_cast<int>(Contours(b, p).size()) - 1;
    return holes;
}

// The volume inside a closed body: the signed tetrahedra from the origin to each contour's fan.
inline double Volume(const HostBody& b) {
    double six = 0.0;
    for (const API_PgonType& p : b.polygons) {
        for (const auto& contour : Contours(b, p)) {
            const std::vector<API_Coord3D> pts = ContourPoints(b, contour);
            for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
                const API_Coord3D& a = pts[0];
                const API_Coord3D& c = pts[i];
                const API_Coord3D& d = pts[i + 1];
                six += a.x * (c.y * d.z - c.z * d.y) - a.y * (c.x * d.z - c.z * d.x) +
                       a.z * (c.x * d.y - c.y * d.x);
            }
        }
    }
    return six / 6.0;
}

// The polygons facing along `normal` whose plane lies at `offset` along it.
inline std::vector<const API_PgonType*> PolygonsIn(const HostBody& b, const API_Coord3D& normal,
                                                   double offset, double tolerance = 1e-9) {
    std::vector<const API_PgonType*> found;
    for (const API_PgonType& p : b.polygons) {
        const API_Coord3D n = NormalOf(b, p);
        if (n.x * normal.x + n.y * normal.y + n.z * normal.z < 1.0 - tolerance)
            continue;
        const API_Coord3D v = Vertex(b, StartOf(b, Contours(b, p).front().front()));
        if (std::fabs(v.x * normal.x + v.y * normal.y + v.z * normal.z - offset) < tolerance)
            found.push_back(&p);
    }
    return found;
}

// The area of the polygons facing along `normal` in the plane at `offset`: outer contours less holes.
inline double AreaIn(const HostBody& b, const API_Coord3D& normal, double offset) {
    double area = 0.0;
    for (const API_PgonType* p : PolygonsIn(b, normal, offset)) {
        const auto contours = Contours(b, *p);
        for (std::size_t c = 0; c < contours.size(); ++c) {
            const API_Coord3D n = Newell(ContourPoints(b, contours[c]));
            const double a = (n.x * normal.x + n.y * normal.y + n.z * normal.z) / 2.0;
            area += a; // holes turn the other way: their area counts negative
        }
    }
    return area;
}

} // namespace bodycheck

#endif
