#include "sim/scene/StreamedReport.hpp"

#include "sim/host/SimHost.hpp"
#include "sim/project/Journal.hpp"
#include "sim/scene/Report.hpp"

namespace sim {

namespace {

// Each entry stands two levels in.
const std::string kEntryIndent = "    ";

// An entry's JSON text as it stands in the journal array: its own text moved two levels in, without the
// final line feed of a text of its own. Texts in JSON hold no line feed of their own (they are escaped).
std::string EntryText(const JournalEntry& entry) {
    std::string text = JournalEntryReport(entry).serialize(true);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::string out = "\n" + kEntryIndent;
    for (char c : text) {
        out += c;
        if (c == '\n')
            out += kEntryIndent;
    }
    return out;
}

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

void StreamedReport::WriteJson(const std::function<void(const std::string& piece)>& write,
                               const std::string& journalSlot) const {
    const std::string text = rest.serialize(true);
    const auto& entries = host.GetJournal().Entries();
    if (entries.empty()) {
        write(text);
        return;
    }
    const std::size_t slot = text.find(journalSlot);
    if (slot == std::string::npos) {
        // Laid out otherwise than expected: made whole rather than written without the journal.
        picojson::value whole = rest;
        whole.get<picojson::object>()["journal"] = JournalReport(host);
        write(whole.serialize(true));
        return;
    }
    const std::size_t open = slot + journalSlot.size() - 1; // at the journal's ']'
    write(text.substr(0, open));
    std::string piece;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        piece = (i == 0 ? "" : ",") + EntryText(entries[i]);
        write(piece);
    }
    write("\n  " + text.substr(open));
}

} // namespace sim
