#ifndef LUMRA_TESTS_MORPH_SUPPORT_HPP
#define LUMRA_TESTS_MORPH_SUPPORT_HPP

// Helpers of the morph, solid and wall-cut tests: bodies built by hand as the host's 3D reader builds them,
// the host's view of a morph's body, and host calls inside an undo step.

#include "TestHost.hpp"

#include "LU_Body.hpp"
#include "LU_Element3D.hpp"
#include "WallData.hpp"
#include "sim/bodies/MorphBody.hpp"
#include "sim/bodies/SolidGeometry.hpp"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace morphtest {

using Point = std::array<double, 3>;

// A body as the reader makes it: vertices, edges and normals numbered from 1; each face a list of contours
// of vertex numbers (counter-clockwise seen from outside, holes clockwise); every pair of neighbouring
// vertices of a face becomes one edge shared by the faces that use it.
inline LU_BodyPtr BodyOfFaces(const std::vector<Point>& points,
                              const std::vector<std::vector<std::vector<int>>>& faces, Int32 index = 1,
                              LU_Body::Matrix3x4 matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}) {
    LU_VertexList vertices;
    for (std::size_t i = 0; i < points.size(); ++i)
        vertices.push_back(
            std::make_shared<LU_Vertex>(points[i][0], points[i][1], points[i][2], static_cast<Int32>(i + 1)));
    LU_EdgeList edges;
    std::map<std::pair<int, int>, LU_EdgePtr> byPair;
    LU_VertexList normals;
    LU_PolygonList polygons;
    for (const auto& face : faces) {
        EdgeRefList refs;
        LU_VertexList polyVertices;
        for (std::size_t c = 0; c < face.size(); ++c) {
            if (c > 0)
                refs.push_back(EdgeRef{MakeSeparatorEdge(), false});
            const auto& ring = face[c];
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const int a = ring[i], b = ring[(i + 1) % ring.size()];
                auto key = std::make_pair(std::min(a, b), std::max(a, b));
                auto it = byPair.find(key);
                if (it == byPair.end()) {
                    auto edge = std::make_shared<LU_Edge>(vertices[a - 1], vertices[b - 1],
                                                          static_cast<Int32>(edges.size() + 1), false);
                    edges.push_back(edge);
                    it = byPair.emplace(key, edge).first;
                }
                const bool reversed = it->second->GetVertex(false) != vertices[a - 1];
                refs.push_back(EdgeRef{it->second, reversed});
                polyVertices.push_back(vertices[a - 1]);
            }
        }
        // The normal of the first contour, by Newell's method.
        double n[3] = {0, 0, 0};
        const auto& ring = face.front();
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point& p = points[ring[i] - 1];
            const Point& q = points[ring[(i + 1) % ring.size()] - 1];
            n[0] += (p[1] - q[1]) * (p[2] + q[2]);
            n[1] += (p[2] - q[2]) * (p[0] + q[0]);
            n[2] += (p[0] - q[0]) * (p[1] + q[1]);
        }
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        auto normal = std::make_shared<LU_Vertex>(n[0] / len, n[1] / len, n[2] / len,
                                                  static_cast<Int32>(normals.size() + 1));
        normals.push_back(normal);
        polygons.push_back(std::make_shared<LU_Polygon>(refs, polyVertices, normal, false,
                                                        static_cast<Int32>(polygons.size() + 1)));
    }
    return std::make_shared<LU_Body>(vertices, edges, polygons, normals, matrix, index);
}

// The axis-parallel box between two corners.
inline LU_BodyPtr BoxBody(const Point& lo, const Point& hi, Int32 index = 1) {
    std::vector<Point> p;
    for (int k = 0; k < 8; ++k)
        p.push_back(Point{(k & 1) ? hi[0] : lo[0], (k & 2) ? hi[1] : lo[1], (k & 4) ? hi[2] : lo[2]});
    // Vertex numbers 1 to 8: bit 0 is x, bit 1 is y, bit 2 is z.
    return BodyOfFaces(
        p, {{{1, 3, 4, 2}}, {{5, 6, 8, 7}}, {{1, 2, 6, 5}}, {{3, 7, 8, 4}}, {{1, 5, 7, 3}}, {{2, 4, 8, 6}}},
        index);
}

inline LU_Element3D ModelOf(const LU_BodyList& bodies) {
    return LU_Element3D(GS::Guid(), bodies);
}

// The body the host keeps for a morph.
inline sim::MorphBody HostBody(sim::Project& project, const API_Guid& guid) {
    sim::MorphBody body;
    const sim::Element* e = project.Find(guid);
    EXPECT_NE(e, nullptr);
    if (e != nullptr) {
        EXPECT_TRUE(sim::ReadBodyHandle(e->morphBody, &body));
    }
    return body;
}

// The morph as a solid placed in the model.
inline sim::Solid HostSolid(sim::Project& project, const API_Guid& guid, GSErrCode* err = nullptr) {
    sim::Solid solid;
    const sim::Element* e = project.Find(guid);
    GSErrCode result = APIERR_BADID;
    if (e != nullptr)
        result = sim::SolidFromBody(HostBody(project, guid), e->record.morph.tranmat, &solid);
    if (err != nullptr)
        *err = result;
    return solid;
}

inline double Volume(const sim::Solid& solid) {
    double sixfold = 0.0;
    for (const auto& face : solid)
        for (const auto& loop : face.contours)
            for (std::size_t k = 1; k + 1 < loop.size(); ++k) {
                const auto &a = loop[0], &b = loop[k], &c = loop[k + 1];
                sixfold += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
                           a.z * (b.x * c.y - b.y * c.x);
            }
    return sixfold / 6.0;
}

// The area of a face: its outer contour less its holes.
inline double Area(const sim::SolidFace& face) {
    double twice = 0.0;
    for (const auto& loop : face.contours) {
        double n[3] = {0, 0, 0};
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const auto& a = loop[i];
            const auto& b = loop[(i + 1) % loop.size()];
            n[0] += (a.y - b.y) * (a.z + b.z);
            n[1] += (a.z - b.z) * (a.x + b.x);
            n[2] += (a.x - b.x) * (a.y + b.y);
        }
        twice += n[0] * face.normal.x + n[1] * face.normal.y + n[2] * face.normal.z;
    }
    return twice / 2.0;
}

// Runs the work inside one undo step of the host; answers the host's answer.
inline GSErrCode InUndoStep(const std::function<GSErrCode()>& work, const char* name = "test") {
    struct Call {
        static GSErrCode Run(void* data) { return (*static_cast<const std::function<GSErrCode()>*>(data))(); }
    };
    return HostUndoableCommand(GS::UniString(name), &Call::Run,
                               const_cast<std::function<GSErrCode()>*>(&work));
}

inline std::vector<std::string> UndoNames(const sim::Journal& journal) {
    std::vector<std::string> names;
    for (const auto& e : journal.OfKind("undo"))
        names.push_back(e.Text("name"));
    return names;
}

using ReportList = std::vector<std::pair<std::string, bool>>;

inline ReportList Reports(const sim::Journal& journal) {
    ReportList reports;
    for (const auto& e : journal.OfKind("report"))
        reports.emplace_back(e.Text("text"), e.Bool("dialog"));
    return reports;
}

// A project whose host lacks or replaces some operations. The add-on copies the host's table when it is
// loaded, so the operations are changed before that.
class AlteredHost {
public:
    explicit AlteredHost(const std::function<void(sim::SimHost&)>& alter) {
        alter(host);
        std::string error;
        if (!host.LoadLinkedAddOn(&GetExportedFuncAddrs, &SetImportedFuncAddrs, testkit::LinkedAddOnPath(),
                                  &error))
            ADD_FAILURE() << error;
        host.Start();
    }
    sim::SimHost host;
};

// The y of every vertex of a wall's side polygons.
inline std::vector<double> SideYs(const WallData& wall) {
    std::vector<double> ys;
    for (const auto& set : wall.GetSidePolygons())
        for (const auto& contour : set)
            for (const auto& v : contour)
                ys.push_back(v->GetY());
    return ys;
}

} // namespace morphtest

#endif
