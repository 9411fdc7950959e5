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
#include <vector>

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

// The journal is what grows with a run: its entries reach the writer one at a time, never as one text.
TEST(StreamedReport, EachJournalEntryIsAPieceOfItsOwn) {
    sim::SimHost host;
    FillJournal(host);
    std::vector<std::string> pieces;
    sim::StreamedReport(host, nullptr).WriteJson([&](const std::string& piece) { pieces.push_back(piece); });
    ASSERT_EQ(pieces.size(), host.GetJournal().Entries().size() + 2) << "before, each entry, after";
    EXPECT_NE(pieces[1].find("\"name\": \"Tiling API Function\""), std::string::npos) << pieces[1];
    EXPECT_NE(pieces[2].find("\"kind\": \"deselect\""), std::string::npos) << pieces[2];
    std::string text;
    for (const std::string& piece : pieces)
        text += piece;
    EXPECT_EQ(text, sim::BuildReport(host).serialize(true));
}

} // namespace
