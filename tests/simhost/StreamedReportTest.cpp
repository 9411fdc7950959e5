// The report written a piece at a time at the end of a run gives the texts of the report made whole:
// the same JSON, byte for byte, and the same readable account, whatever the journal's entries hold.

#include "sim/scene/StreamedReport.hpp"
#include "sim/host/SimHost.hpp"
#include "sim/project/Journal.hpp"
#include "sim/scene/Report.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

std::string StreamedJson(sim::SimHost& host) {
    std::string text;
    sim::StreamedReport(host, nullptr).WriteJson([&](const std::string& piece) { text += piece; });
    return text;
}

std::string StreamedAccount(sim::SimHost& host) {
    std::ostringstream out;
    sim::StreamedReport(host, nullptr).Print(out);
    return out.str();
}

std::string WholeAccount(sim::SimHost& host) {
    std::ostringstream out;
    sim::PrintReport(sim::BuildReport(host), out);
    return out.str();
}

void ExpectSameAsWhole(sim::SimHost& host) {
    EXPECT_EQ(StreamedJson(host), sim::BuildReport(host).serialize(true));
    EXPECT_EQ(StreamedAccount(host), WholeAccount(host));
}

// A journal of a few entries, of a step each.
void FillJournal(sim::SimHost& host) {
    sim::Journal& journal = host.GetJournal();
    journal.SetStep(1);
    journal.Add("undo").fields["name"] = sim::JsonText("Tiling API Function");
    journal.SetStep(2);
    journal.Add("deselect");
    journal.SetStep(0);
}

TEST(StreamedReport, AnEmptyJournalIsWrittenAsTheWholeReportWritesIt) {
    sim::SimHost host;
    ExpectSameAsWhole(host);
}

TEST(StreamedReport, EntriesOfEveryShapeAreWrittenAsTheWholeReportWritesThem) {
    sim::SimHost host;
    sim::Journal& journal = host.GetJournal();
    journal.SetStep(1);
    journal.Add("undo").fields["name"] = sim::JsonText("Tiling API Function");
    journal.Add("deselect"); // no fields of its own
    sim::JournalEntry& report = journal.Add("report");
    report.fields["text"] = sim::JsonText("two\nlines \"quoted\" \\ and\ttab, \xC3\xA9");
    report.fields["dialog"] = picojson::value(true);
    journal.SetStep(3);
    sim::JournalEntry& zoom = journal.Add("zoom");
    zoom.fields["box"] = picojson::value(picojson::array{sim::JsonNumber(-3), sim::JsonNumber(-3.25),
                                                         sim::JsonNumber(8), sim::JsonNumber(NAN)});
    zoom.fields["nested"] = picojson::value(picojson::object{
        {"points",
         picojson::value(picojson::array{sim::JsonPoint(1, 2), picojson::value(picojson::array{})})},
        {"empty", picojson::value(picojson::object{})}});
    journal.SetStep(0);
    journal.Add("notify").fields["code"] = sim::JsonNumber(12);
    ExpectSameAsWhole(host);
    EXPECT_NE(StreamedJson(host).find("\"box\": [\n        -3,"), std::string::npos) << StreamedJson(host);
}

// Where picojson lays the report out otherwise and the place for the journal is not found, the report is
// written in one piece, with its journal, rather than without it.
TEST(StreamedReport, ATextWithoutThePlaceForTheJournalIsWrittenWhole) {
    sim::SimHost host;
    FillJournal(host);
    for (const std::string& slot : {std::string("\n\t\"journal\": []"), std::string("\"journal\":[]")}) {
        std::string text;
        std::size_t pieces = 0;
        sim::StreamedReport(host, nullptr)
            .WriteJson(
                [&](const std::string& piece) {
                    text += piece;
                    ++pieces;
                },
                slot);
        EXPECT_EQ(text, sim::BuildReport(host).serialize(true));
        EXPECT_EQ(pieces, 1u);
        EXPECT_NE(text.find("\"kind\": \"deselect\""), std::string::npos) << text;
    }
    EXPECT_EQ(StreamedJson(host), sim::BuildReport(host).serialize(true)) << "found, it is spliced in";
}

} // namespace
