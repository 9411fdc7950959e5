#include "BenchCluster.hpp"

#include <cstdint>
#include <random>
#include <sstream>

namespace bench {

namespace {

constexpr int ClusterPoints = 20;
constexpr double ClusterSide = 20.0;
constexpr std::uint32_t ClusterSeed = 20261213;
// Walls edited one after the other are this many walls apart in creation order (prime, so that a run of
// edits visits every wall before it comes back to one).
constexpr std::size_t EditStride = 37;

// A coordinate in [0, side) from the generator's raw output (the same on every standard library, unlike
// the distributions), rounded to millimetres so that the scene text is short and exact.
double Coordinate(std::mt19937& rng) {
    const double unit = static_cast<double>(rng()) / 4294967296.0;
    return static_cast<double>(static_cast<long>(unit * ClusterSide * 1000.0)) / 1000.0;
}

picojson::value PointValue(const std::pair<double, double>& p) {
    return picojson::value(picojson::array{picojson::value(p.first), picojson::value(p.second)});
}

} // namespace

Cluster MakeCluster(int walls) {
    Cluster c;
    std::mt19937 rng(ClusterSeed);
    for (int i = 0; i < ClusterPoints; ++i) {
        const double x = Coordinate(rng);
        c.points.emplace_back(x, Coordinate(rng));
    }
    std::ostringstream elements;
    elements.precision(17);
    for (int i = 0; i < walls; ++i) {
        const std::size_t a = rng() % ClusterPoints;
        std::size_t b = rng() % (ClusterPoints - 1);
        if (b >= a)
            ++b;
        c.walls.emplace_back(a, b);
        elements << (i == 0 ? "" : ",\n") << "{\"id\": \"w" << i << "\", \"type\": \"wall\", \"begin\": ["
                 << c.points[a].first << ", " << c.points[a].second << "], \"end\": [" << c.points[b].first
                 << ", " << c.points[b].second << "]}";
    }
    c.sceneJson = "{\"elements\": [" + elements.str() + "]}";
    return c;
}

std::vector<sim::SceneStep> ClusterEdits(const Cluster& cluster, int count) {
    std::vector<std::pair<std::size_t, std::size_t>> ends = cluster.walls;
    std::vector<double> thickness(ends.size(), 0.3);
    std::vector<sim::SceneStep> steps;
    for (int i = 0; i < count && !ends.empty(); ++i) {
        const std::size_t wall = (static_cast<std::size_t>(i) * EditStride) % ends.size();
        sim::SceneStep step;
        step.action = "edit";
        step.place = "cluster edit " + std::to_string(i);
        step.id = "w" + std::to_string(wall);
        if (i % 2 == 0) {
            // The point after the moved end's, passing over the other end's.
            const bool begin = i % 4 == 0;
            std::size_t& moved = begin ? ends[wall].first : ends[wall].second;
            const std::size_t other = begin ? ends[wall].second : ends[wall].first;
            moved = (moved + 1) % cluster.points.size();
            if (moved == other)
                moved = (moved + 1) % cluster.points.size();
            step.fields[begin ? "begin" : "end"] = PointValue(cluster.points[moved]);
        } else {
            thickness[wall] = thickness[wall] > 0.3 ? 0.2 : 0.4;
            step.fields["thickness"] = picojson::value(thickness[wall]);
        }
        steps.push_back(step);
    }
    return steps;
}

} // namespace bench
