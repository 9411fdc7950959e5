#include "sim/scene/StreamedReport.hpp"

#include "sim/host/SimHost.hpp"
#include "sim/project/Journal.hpp"
#include "sim/scene/Report.hpp"

namespace sim {

namespace {

// A value's JSON text as it stands `indent` in: its own text with every line after the first moved in,
// without the final line feed of a text of its own. Texts in JSON hold no line feed of their own (they
// are escaped), so every line feed in the text starts a line of the layout.
std::string Nested(const picojson::value& value, const std::string& indent) {
    std::string text = value.serialize(true);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '\n')
            out += indent;
    }
    return out;
}

// A member of the report stands one level in, each journal entry two.
const std::string kMemberIndent = "  ";
const std::string kEntryIndent = "    ";

} // namespace

StreamedReport::StreamedReport(SimHost& host, std::vector<std::string>* notFinite)
    : host(host), rest(ReportWithoutJournal(host, notFinite)) {}

void StreamedReport::Print(std::ostream& out) const {
    const auto& entries = host.GetJournal().Entries();
    PrintReport(
        rest,
        [&](const std::function<void(const picojson::object&)>& visit) {
            for (const JournalEntry& entry : entries)
                visit(JournalEntryReport(entry).get<picojson::object>());
        },
        out);
}

// The outer object is laid out here member by member, as picojson lays it out (the members in its
// order, each one level in), so that the journal's entries can be written in their place one at a time.
void StreamedReport::WriteJson(const std::function<void(const std::string& piece)>& write) const {
    const auto& entries = host.GetJournal().Entries();
    std::string piece = "{";
    bool first = true;
    for (const auto& [key, value] : rest.get<picojson::object>()) {
        piece += (first ? "\n" : ",\n") + kMemberIndent + picojson::value(key).serialize() + ": ";
        first = false;
        if (key != "journal" || entries.empty()) {
            piece += Nested(value, kMemberIndent);
            continue;
        }
        write(piece + "[");
        for (std::size_t i = 0; i < entries.size(); ++i)
            write((i == 0 ? "\n" : ",\n") + kEntryIndent +
                  Nested(JournalEntryReport(entries[i]), kEntryIndent));
        piece = "\n" + kMemberIndent + "]";
    }
    write(piece + "\n}\n");
}

} // namespace sim
