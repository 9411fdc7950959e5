#ifndef LUMRA_TESTS_RUNNERREPORT_HPP
#define LUMRA_TESTS_RUNNERREPORT_HPP

// Scenes played by the built runner, and what its JSON report says about the tiles: their `lt_`
// parameters, their faces in face coordinates and where those faces lie in plan.

#include "../simhost/RunnerKit.hpp"

#include "api/APITypes.hpp"

#include "picojson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace runnerreport {

// Face corners lie on the wall model's grid of 0.000001.
constexpr double kGrid = 1e-6;

using Report = picojson::object;
using Ring = std::vector<API_Coord>;
using Rows = std::vector<std::vector<double>>;

inline std::string Num(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}

inline std::string Point(API_Coord p) {
    return "[" + Num(p.x) + ", " + Num(p.y) + "]";
}

// The script steps that tile one wall's side: select it, then "Tile selected items" with a click at `click`.
inline std::string TileSideSteps(const std::string& wall, API_Coord click) {
    return R"({"do": "select", "ids": [")" + wall + R"("]}, {"do": "menu", "item": "Tile selected items",
        "answers": [{"dialog": "settings", "ok": true}, {"dialog": "point", "click": )" +
           Point(click) + "}]}";
}

// A scene of the given elements and script steps (each list the JSON text of its items, comma separated),
// with the tiling library loaded.
inline std::string Scene(const std::string& elements, const std::string& script) {
    return R"({"libraries": ["lumra_Tiling"], "elements": [)" + elements + R"(], "script": [)" + script +
           "]}";
}

// Plays scenes with the runner in a fresh folder per test.
class RunnerScenes : public runnerkit::RunnerFolder {
protected:
    // The JSON report of the scene; the test fails when the runner does not run it.
    Report Play(const std::string& scene) {
        const std::string file = Write("scene.json", scene);
        const runnerkit::RunResult run = Run("run " + file + " --quiet --json " + dir + "/report.json");
        EXPECT_EQ(run.exitCode, 0) << Err();
        picojson::value v;
        const std::string error = picojson::parse(v, runnerkit::ReadAll(dir + "/report.json"));
        EXPECT_EQ(error, "") << scene;
        return v.is<picojson::object>() ? v.get<picojson::object>() : Report();
    }
    // The account the runner prints of the scene.
    std::string Printed(const std::string& scene) {
        const runnerkit::RunResult run = Run("run " + Write("printed.json", scene));
        EXPECT_EQ(run.exitCode, 0) << Err();
        return run.out;
    }
};

inline const picojson::array& Items(const Report& report, const std::string& key) {
    return report.at(key).get<picojson::array>();
}

inline const picojson::object* FindElement(const Report& report, const std::string& id) {
    for (const auto& e : Items(report, "elements"))
        if (e.get<picojson::object>().at("id").get<std::string>() == id)
            return &e.get<picojson::object>();
    return nullptr;
}

inline const picojson::object& Element(const Report& report, const std::string& id) {
    const picojson::object* e = FindElement(report, id);
    if (e == nullptr)
        throw std::runtime_error("no element " + id);
    return *e;
}

inline std::vector<std::string> ElementIds(const Report& report) {
    std::vector<std::string> ids;
    for (const auto& e : Items(report, "elements"))
        ids.push_back(e.get<picojson::object>().at("id").get<std::string>());
    return ids;
}

// The journal entries of one kind, each as "step:field=value" of the named fields.
inline std::vector<std::string> Journal(const Report& report, const std::string& kind,
                                        const std::vector<std::string>& fields) {
    std::vector<std::string> entries;
    for (const auto& e : Items(report, "journal")) {
        const auto& o = e.get<picojson::object>();
        if (o.at("kind").get<std::string>() != kind)
            continue;
        std::string text = o.at("step").serialize() + ":";
        for (const std::string& f : fields)
            text += (&f == &fields.front() ? "" : " ") + f + "=" +
                    (o.count(f) == 0             ? "-"
                     : o.at(f).is<std::string>() ? o.at(f).get<std::string>()
                                                 : o.at(f).serialize());
        entries.push_back(text);
    }
    return entries;
}

// The ids of the elements created in each step.
inline std::map<int, std::vector<std::string>> CreatedBySteps(const Report& report) {
    std::map<int, std::vector<std::string>> created;
    for (const auto& e : Items(report, "journal")) {
        const auto& o = e.get<picojson::object>();
        if (o.at("kind").get<std::string>() == "created")
            created[static_cast<int>(o.at("step").get<double>())].push_back(o.at("id").get<std::string>());
    }
    return created;
}

inline Rows RowsOf(const picojson::object& tile, const std::string& param) {
    Rows rows;
    for (const auto& r : tile.at("params").get<picojson::object>().at(param).get<picojson::array>()) {
        std::vector<double> row;
        for (const auto& x : r.get<picojson::array>())
            row.push_back(x.get<double>());
        rows.push_back(row);
    }
    return rows;
}

inline double Param(const picojson::object& tile, const std::string& name) {
    return tile.at("params").get<picojson::object>().at(name).get<double>();
}

// The contours of `lt_coords`, each as written (a wall face's outline ends with its closing point).
inline std::vector<Ring> Contours(const Rows& rows) {
    std::vector<Ring> contours(1);
    for (const auto& row : rows) {
        if (row[0] == -1) {
            EXPECT_FALSE(contours.back().empty());
            if (!contours.back().empty()) { // the closing row repeats the contour's first vertex
                EXPECT_EQ(row[1], contours.back().front().x);
                EXPECT_EQ(row[2], contours.back().front().y);
            }
            contours.emplace_back();
        } else {
            contours.back().push_back(API_Coord{row[1], row[2]});
        }
    }
    contours.pop_back();
    return contours;
}

// The same ring, started at any of its vertices.
inline bool SameRing(const Ring& actual, const Ring& expected) {
    if (actual.size() != expected.size())
        return false;
    for (std::size_t start = 0; start < actual.size(); ++start) {
        bool same = true;
        for (std::size_t i = 0; i < expected.size() && same; ++i) {
            const API_Coord& a = actual[(start + i) % actual.size()];
            same = std::fabs(a.x - expected[i].x) <= kGrid && std::fabs(a.y - expected[i].y) <= kGrid;
        }
        if (same)
            return true;
    }
    return false;
}

inline std::string Describe(const Ring& ring) {
    std::ostringstream out;
    for (const auto& p : ring)
        out << "(" << p.x << ", " << p.y << ") ";
    return out.str();
}

// A wall face's contours: each carries its closing point twice (as a vertex and in the closing row);
// the vertex is taken off.
inline std::vector<Ring> WallFace(const picojson::object& tile) {
    std::vector<Ring> contours = Contours(RowsOf(tile, "lt_coords"));
    for (Ring& ring : contours) {
        EXPECT_GE(ring.size(), 2u) << tile.at("id").serialize();
        if (ring.size() < 2)
            continue;
        EXPECT_EQ(ring.back().x, ring.front().x) << tile.at("id").serialize();
        EXPECT_EQ(ring.back().y, ring.front().y) << tile.at("id").serialize();
        ring.pop_back();
    }
    return contours;
}

inline void ExpectWallFace(const picojson::object& tile, const Ring& outline,
                           const std::vector<Ring>& holes = {}) {
    const std::vector<Ring> contours = WallFace(tile);
    ASSERT_EQ(contours.size(), 1 + holes.size()) << tile.at("id").serialize();
    for (std::size_t c = 0; c < contours.size(); ++c) {
        const Ring& expected = c == 0 ? outline : holes[c - 1];
        EXPECT_TRUE(SameRing(contours[c], expected))
            << tile.at("id").serialize() << " contour " << c << ": " << Describe(contours[c]) << "expected "
            << Describe(expected);
    }
}

inline void ExpectPlacement(const picojson::object& tile, double x, double y, double angle) {
    const auto& pos = tile.at("position").get<picojson::array>();
    EXPECT_NEAR(pos[0].get<double>(), x, 1e-12) << tile.at("id").serialize();
    EXPECT_NEAR(pos[1].get<double>(), y, 1e-12) << tile.at("id").serialize();
    EXPECT_NEAR(tile.at("angle").get<double>(), angle, 1e-12) << tile.at("id").serialize();
}

// Where a point of a wall tile's face lies in plan: face x runs from the tile's position in the direction
// of its angle (face y is the height).
inline API_Coord PlanPoint(const picojson::object& tile, double faceX) {
    const auto& pos = tile.at("position").get<picojson::array>();
    const double angle = tile.at("angle").get<double>();
    return API_Coord{pos[0].get<double>() + faceX * std::cos(angle),
                     pos[1].get<double>() + faceX * std::sin(angle)};
}

// A wall tile's outline as a span in plan and heights.
struct FaceSpan {
    API_Coord from{}; // the plan point of the outline's smallest face x
    API_Coord to{};   // and of its largest
    double bottom = 0.0;
    double top = 0.0;
    std::size_t corners = 0;
};

inline FaceSpan SpanOf(const picojson::object& tile) {
    FaceSpan span;
    const std::vector<Ring> contours = WallFace(tile);
    if (contours.empty() || contours[0].empty())
        return span;
    const Ring& outline = contours[0];
    auto byX = [](const API_Coord& a, const API_Coord& b) { return a.x < b.x; };
    auto byY = [](const API_Coord& a, const API_Coord& b) { return a.y < b.y; };
    span.from = PlanPoint(tile, std::min_element(outline.begin(), outline.end(), byX)->x);
    span.to = PlanPoint(tile, std::max_element(outline.begin(), outline.end(), byX)->x);
    span.bottom = std::min_element(outline.begin(), outline.end(), byY)->y;
    span.top = std::max_element(outline.begin(), outline.end(), byY)->y;
    span.corners = outline.size();
    return span;
}

inline bool Near(API_Coord a, API_Coord b, double tolerance) {
    return std::hypot(a.x - b.x, a.y - b.y) <= tolerance;
}

inline std::string Text(API_Coord p) {
    return "(" + Num(p.x) + ", " + Num(p.y) + ")";
}

// The span runs between the two plan points, either way.
inline ::testing::AssertionResult SpansBetween(const FaceSpan& span, API_Coord a, API_Coord b) {
    constexpr double kTolerance = 2 * kGrid;
    if ((Near(span.from, a, kTolerance) && Near(span.to, b, kTolerance)) ||
        (Near(span.from, b, kTolerance) && Near(span.to, a, kTolerance)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the face runs from " << Text(span.from) << " to " << Text(span.to) << ", expected between "
           << Text(a) << " and " << Text(b);
}

inline std::vector<std::string> Links(const Report& report) {
    std::vector<std::string> links;
    for (const auto& l : Items(report, "links")) {
        const auto& o = l.get<picojson::object>();
        links.push_back(o.at("from").get<std::string>() + ">" + o.at("to").get<std::string>() + ":" +
                        o.at("flag").serialize());
    }
    return links;
}

inline bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace runnerreport

#endif
