#ifndef BENCH_BENCHCLUSTER_HPP
#define BENCH_BENCHCLUSTER_HPP

// Walls crowded together: each drawn between two different points of a few random points in a square
// (seeded, so every run makes the same project). Nearly every wall's drawn bounds meet nearly every
// other's, and a score of walls ends at each point: whatever the host does per neighbour of a wall, or per
// wall of a joint, shows here.

#include "sim/scene/Scene.hpp"

#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Cluster {
    std::string sceneJson;
    std::vector<std::pair<double, double>> points;
    std::vector<std::pair<std::size_t, std::size_t>> walls; // wall "wN": indices of its begin and end point
};

// A cluster of `walls` walls between 20 points in a 20 m square.
Cluster MakeCluster(int walls);

// `count` user edits of walls of the cluster, each of another wall, alternating: one end moved to another
// point of the cluster (so that two joints change), and the wall made thicker or thinner.
std::vector<sim::SceneStep> ClusterEdits(const Cluster& cluster, int count);

} // namespace bench

#endif
