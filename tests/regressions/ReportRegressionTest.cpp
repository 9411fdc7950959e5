// A report value that is not a finite number (a tile's wall length of infinity after a huge edit) made the
// JSON writer throw, and the whole report was lost. Such a value is now written as null and named.

#include "TestHost.hpp"

#include "sim/project/Journal.hpp"
#include "sim/scene/Report.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The wall's end x is set to infinity and the slab's level to NaN directly on the host records
// after both elements are added. The report must then still build without throwing. Each such
// value is written as JSON null while its finite neighbours (end y, begin x) keep their numbers.
// Every offender is listed once as "id field", in element order, so "w end" comes before "s
// level".
TEST(ReportRegression, ValuesThatAreNotFiniteAreWrittenAsNullAndNamed) {
    testkit::TestHost t(false);
    t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    t.Add(R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 4]]})");
    // Values no scene can describe, as an add-on could leave them.
    t.Get("w").record.wall.endC.x = std::numeric_limits<double>::infinity();
    t.Get("s").record.slab.level = std::nan("");

    std::vector<std::string> notFinite;
    picojson::value report;
    ASSERT_NO_THROW(report = sim::BuildReport(t.Host(), &notFinite));
    const auto& elements = report.get("elements").get<picojson::array>();
    ASSERT_EQ(elements.size(), 2u);
    // Only the x of the end point becomes null; the point stays a two-entry array.
    EXPECT_TRUE(elements[0].get("end").get(0).is<picojson::null>());
    EXPECT_EQ(elements[0].get("end").get(1).get<double>(), 0.0);
    EXPECT_EQ(elements[0].get("begin").get(0).get<double>(), 0.0);
    EXPECT_TRUE(elements[1].get("level").is<picojson::null>());
    EXPECT_EQ(notFinite, (std::vector<std::string>{"w end", "s level"}));
    picojson::value again;
    // Serializing and parsing again shows the null-bearing report is still well-formed JSON text.
    EXPECT_EQ(picojson::parse(again, report.serialize()), "") << "the report is JSON";
}

// A real tiling makes "tile-1". Its scalar lt_wall_length is set to infinity and one entry of its
// lt_coords array to minus infinity. Only those positions may turn null; the other array entries
// must keep their values.
TEST(ReportRegression, AnArrayParameterKeepsItsFiniteValues) {
    testkit::TestHost t;
    t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    t.Play(R"([{"do": "select", "ids": ["w"]}, {"do": "menu", "item": "Tile selected items", "answers": [
        {"dialog": "settings", "ok": true}, {"dialog": "point", "click": [2.5, 0.6]}]}])");
    sim::Element* tile = t.Project().FindById("tile-1");
    ASSERT_NE(tile, nullptr);
    sim::Param* length = sim::FindParam(tile->params, "lt_wall_length");
    sim::Param* coords = sim::FindParam(tile->params, "lt_coords");
    ASSERT_NE(length, nullptr);
    ASSERT_TRUE(coords != nullptr && coords->isArray && coords->values.size() >= 2);
    length->real = std::numeric_limits<double>::infinity();
    coords->values[1] = -std::numeric_limits<double>::infinity();

    std::vector<std::string> notFinite;
    const picojson::value report = sim::BuildReport(t.Host(), &notFinite);
    // Index 1 is the tile, since the wall "w" was added first and is reported at index 0.
    const picojson::value& params = report.get("elements").get(1).get("params");
    EXPECT_TRUE(params.get("lt_wall_length").is<picojson::null>());
    // The array is reported as rows, and values[1] shows up as row 0, column 1.
    EXPECT_TRUE(params.get("lt_coords").get(0).get(1).is<picojson::null>());
    EXPECT_EQ(params.get("lt_coords").get(0).get(0).get<double>(), coords->values[0]);
    // An array parameter is named once for the whole array, not once per value that is not finite.
    EXPECT_EQ(notFinite, (std::vector<std::string>{"tile-1 lt_wall_length", "tile-1 lt_coords"}));
}

// The JSON helpers turn a non-finite double into null on their own, whether it is a single number
// or one coordinate of a point, while finite coordinates pass through.
TEST(ReportRegression, TheJournalKeepsANumberThatIsNotFiniteAsNull) {
    EXPECT_TRUE(sim::JsonNumber(std::numeric_limits<double>::infinity()).is<picojson::null>());
    EXPECT_TRUE(sim::JsonPoint(1, std::nan("")).get(1).is<picojson::null>());
    EXPECT_EQ(sim::JsonPoint(1, 2).get(1).get<double>(), 2.0);
}

} // namespace
