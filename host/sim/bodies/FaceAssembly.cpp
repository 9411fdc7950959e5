#include "sim/bodies/FaceAssembly.hpp"

#include "api/APIErrors.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sim {

namespace {

// As the mesh: contours whose doubled area stays below this have no direction and are left out.
constexpr double kMinimumArea = 1e-12;
// A corner this close to another face's edge lies on it.
constexpr double kOnEdge = 1e-9;
// Splitting edges at corners settles in a round or two; this bounds it.
constexpr int kSplitRounds = 8;

double Dot(const API_Coord3D& a, const API_Coord3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

API_Coord3D Minus(const API_Coord3D& a, const API_Coord3D& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

API_Coord3D Scaled(const API_Coord3D& a, double f) {
    return {a.x * f, a.y * f, a.z * f};
}

API_Coord3D Cross(const API_Coord3D& a, const API_Coord3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

API_Coord3D Unit(const API_Coord3D& a) {
    return Scaled(a, 1.0 / std::sqrt(Dot(a, a)));
}

// -0 and 0 are one position.
double Key(double v) {
    return v == 0.0 ? 0.0 : v;
}

} // namespace

std::size_t FaceAssembly::PositionHash::operator()(const std::array<double, 3>& p) const {
    std::size_t h = 0;
    for (double v : p)
        h = h * 1000003u ^ std::hash<double>()(v);
    return h;
}

Int32 FaceAssembly::Vertex(const API_Coord3D& p) {
    auto found =
        index.emplace(std::array<double, 3>{Key(p.x), Key(p.y), Key(p.z)}, static_cast<Int32>(points.size()));
    if (found.second)
        points.push_back(p);
    return found.first->second;
}

void FaceAssembly::AddFace(std::vector<std::vector<Int32>> rings, const API_Coord3D& outward, bool exact) {
    for (auto& ring : rings) {
        ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
        while (ring.size() > 1 && ring.front() == ring.back())
            ring.pop_back();
    }
    faces.push_back(Face{std::move(rings), outward, exact});
}

API_Coord3D FaceAssembly::Newell(const std::vector<Int32>& ring) const {
    API_Coord3D n{0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const API_Coord3D& a = points[static_cast<std::size_t>(ring[i])];
        const API_Coord3D& b = points[static_cast<std::size_t>(ring[(i + 1) % ring.size()])];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// Turns the outer contour to run counter-clockwise seen from outside and the holes the other way, as the
// mesh will; leaves out contours without area. False when the outer contour has none.
bool FaceAssembly::Orient(Face* face) const {
    std::vector<std::vector<Int32>> kept;
    API_Coord3D normal{};
    for (auto& ring : face->rings) {
        const API_Coord3D n = Newell(ring);
        if (ring.size() < 3 || std::sqrt(Dot(n, n)) < kMinimumArea) {
            if (kept.empty())
                return false;
            continue;
        }
        if (kept.empty()) {
            normal = n;
            if (Dot(n, face->outward) < 0.0) {
                std::reverse(ring.begin(), ring.end());
                normal = {-n.x, -n.y, -n.z};
            }
        } else if (Dot(n, normal) > 0.0) {
            std::reverse(ring.begin(), ring.end());
        }
        kept.push_back(std::move(ring));
    }
    face->rings = std::move(kept);
    return !face->rings.empty();
}

std::vector<FaceAssembly::DirectedEdge> FaceAssembly::SortedEdges() const {
    std::vector<DirectedEdge> edges;
    for (const Face& f : faces)
        for (const auto& ring : f.rings)
            for (std::size_t i = 0; i < ring.size(); ++i)
                edges.emplace_back(ring[i], ring[(i + 1) % ring.size()]);
    std::sort(edges.begin(), edges.end());
    return edges;
}

// Splits every edge that has no partner running the other way at the corners of such edges that lie on
// it; `edges` ends up as every face's edges, sorted. False when a round still split something at the end.
bool FaceAssembly::SplitAtCorners(std::vector<DirectedEdge>* sorted) {
    for (int round = 0; round < kSplitRounds; ++round) {
        *sorted = SortedEdges();
        const std::vector<DirectedEdge>& edges = *sorted;
        std::vector<DirectedEdge> open;
        std::vector<Int32> corners;
        for (const DirectedEdge& e : edges) {
            if (!std::binary_search(edges.begin(), edges.end(), DirectedEdge{e.second, e.first})) {
                open.push_back(e);
                corners.insert(corners.end(), {e.first, e.second});
            }
        }
        if (open.empty())
            return true;
        std::sort(corners.begin(), corners.end());
        corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
        bool changed = false;
        for (Face& f : faces) {
            for (auto& ring : f.rings) {
                std::vector<Int32> split;
                for (std::size_t i = 0; i < ring.size(); ++i) {
                    const Int32 a = ring[i];
                    const Int32 b = ring[(i + 1) % ring.size()];
                    split.push_back(a);
                    if (!std::binary_search(open.begin(), open.end(), DirectedEdge{a, b}))
                        continue;
                    const std::vector<Int32> on = CornersOn(a, b, corners);
                    split.insert(split.end(), on.begin(), on.end());
                    changed = changed || !on.empty();
                }
                ring = std::move(split);
            }
        }
        if (!changed)
            return true;
    }
    return false;
}

// The corners that lie inside the edge from a to b, in order from a.
std::vector<Int32> FaceAssembly::CornersOn(Int32 a, Int32 b, const std::vector<Int32>& corners) const {
    const API_Coord3D& pa = points[static_cast<std::size_t>(a)];
    const API_Coord3D d = Minus(points[static_cast<std::size_t>(b)], pa);
    const double length2 = Dot(d, d);
    std::vector<std::pair<double, Int32>> on;
    for (Int32 c : corners) {
        if (c == a || c == b)
            continue;
        const API_Coord3D r = Minus(points[static_cast<std::size_t>(c)], pa);
        const double k = Dot(r, d) / length2;
        const API_Coord3D off{r.x - d.x * k, r.y - d.y * k, r.z - d.z * k};
        if (k > 0.0 && k < 1.0 && std::sqrt(Dot(off, off)) < kOnEdge)
            on.emplace_back(k, c);
    }
    std::sort(on.begin(), on.end());
    std::vector<Int32> result;
    for (const auto& [k, c] : on)
        result.push_back(c);
    return result;
}

// Every edge as often in one direction as in the other: once, or, along a line where the body touches
// itself, twice.
bool FaceAssembly::Closed(const std::vector<DirectedEdge>& edges) const {
    for (std::size_t i = 0; i < edges.size();) {
        std::size_t j = i;
        while (j < edges.size() && edges[j] == edges[i])
            ++j;
        const DirectedEdge back{edges[i].second, edges[i].first};
        const auto range = std::equal_range(edges.begin(), edges.end(), back);
        if (range.second - range.first != static_cast<std::ptrdiff_t>(j - i))
            return false;
        i = j;
    }
    return true;
}

// At a line where the body touches itself, each face along it is paired with the face next to it around
// the line across the body's material: they bound one wedge.
bool FaceAssembly::PairAlongTouchingLines(const std::vector<DirectedEdge>& edges) {
    std::vector<DirectedEdge> shared; // vertex pairs (smaller first) that more than two faces run along
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
        if (edges[i] == edges[i + 1] && edges[i].first < edges[i].second)
            shared.push_back(edges[i]);
    shared.erase(std::unique(shared.begin(), shared.end()), shared.end());
    if (shared.empty())
        return true;
    struct Use {
        std::size_t face;
        Int32 from;
        Int32 to;
        double angle;       // of the face's half-plane around the line
        bool materialAhead; // the body lies on the side of growing angle
    };
    std::map<DirectedEdge, std::vector<Use>> uses;
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (const auto& ring : faces[f].rings)
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const Int32 a = ring[i], b = ring[(i + 1) % ring.size()];
                const DirectedEdge key{std::min(a, b), std::max(a, b)};
                if (std::binary_search(shared.begin(), shared.end(), key))
                    uses[key].push_back(Use{f, a, b, 0.0, false});
            }
    for (auto& [key, list] : uses) {
        const API_Coord3D& origin = points[static_cast<std::size_t>(key.first)];
        API_Coord3D d = Minus(points[static_cast<std::size_t>(key.second)], origin);
        d = Scaled(d, 1.0 / std::sqrt(Dot(d, d)));
        const API_Coord3D e1 =
            Unit(Cross(d, std::fabs(d.x) < 0.9 ? API_Coord3D{1, 0, 0} : API_Coord3D{0, 1, 0}));
        const API_Coord3D e2 = Cross(d, e1);
        for (Use& u : list) {
            const API_Coord3D n = Unit(Newell(faces[u.face].rings.front()));
            // The face lies to the left of its edge seen from outside.
            const API_Coord3D into = Cross(
                n, Minus(points[static_cast<std::size_t>(u.to)], points[static_cast<std::size_t>(u.from)]));
            u.angle = std::atan2(Dot(into, e2), Dot(into, e1));
            u.materialAhead = Dot(n, Cross(d, into)) < 0.0;
        }
        std::sort(list.begin(), list.end(), [](const Use& x, const Use& y) { return x.angle < y.angle; });
        Int32 tag = 0;
        for (std::size_t k = 0; k < list.size(); ++k) {
            const Use& u = list[k];
            const Use& next = list[(k + 1) % list.size()];
            if (!u.materialAhead)
                continue;
            if (next.materialAhead || next.from != u.to || next.to != u.from)
                return false;
            ++tag;
            tags[{u.face, u.from, u.to}] = tag;
            tags[{next.face, next.from, next.to}] = tag;
        }
        if (2 * static_cast<std::size_t>(tag) != list.size())
            return false;
    }
    return true;
}

Mesh3D::EdgeTags FaceAssembly::TagsOf(std::size_t face, const std::vector<Int32>& meshIndex) const {
    Mesh3D::EdgeTags out;
    for (auto it = tags.lower_bound({face, 0, 0}); it != tags.end() && std::get<0>(it->first) == face; ++it) {
        const Int32 a = meshIndex[static_cast<std::size_t>(std::get<1>(it->first))];
        const Int32 b = meshIndex[static_cast<std::size_t>(std::get<2>(it->first))];
        out[{std::min(a, b), std::max(a, b)}] = it->second;
    }
    return out;
}

GSErrCode FaceAssembly::Finish(Mesh3D* mesh) {
    std::vector<Face> kept;
    for (Face& f : faces)
        if (Orient(&f))
            kept.push_back(std::move(f));
    faces = std::move(kept);
    std::vector<DirectedEdge> edges;
    if (faces.empty() || !SplitAtCorners(&edges) || !Closed(edges) || !PairAlongTouchingLines(edges))
        return APIERR_NOTSUPPORTED;
    std::vector<Int32> meshIndex(points.size(), 0);
    for (const Face& f : faces)
        for (const auto& ring : f.rings)
            for (Int32 v : ring)
                if (meshIndex[static_cast<std::size_t>(v)] == 0)
                    meshIndex[static_cast<std::size_t>(v)] =
                        mesh->AddVertex(points[static_cast<std::size_t>(v)]);
    for (std::size_t k = 0; k < faces.size(); ++k) {
        const Mesh3D::EdgeTags edgeTags = TagsOf(k, meshIndex);
        for (auto& ring : faces[k].rings)
            for (Int32& v : ring)
                v = meshIndex[static_cast<std::size_t>(v)];
        if (faces[k].exact)
            mesh->AddPlanePolygon(std::move(faces[k].rings), faces[k].outward, edgeTags);
        else
            mesh->AddPolygon(std::move(faces[k].rings), faces[k].outward, edgeTags);
    }
    return NoError;
}

} // namespace sim
