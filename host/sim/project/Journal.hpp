#ifndef SIM_JOURNAL_HPP
#define SIM_JOURNAL_HPP

// What the simulated host saw the add-on do, in order: undo steps, reports, dialogs and their answers,
// zooms, point inputs, shell opens, notifications. The runner prints it and writes it into its report.

#include "picojson.h"

#include <deque>
#include <string>
#include <vector>

namespace sim {

struct JournalEntry {
    int step = 0;            // script step, from 1; 0 outside a script
    std::string kind;        // "undo", "report", "alert", "settings", "pointInput", "zoom", ...
    picojson::object fields; // the entry's own values

    std::string Text(const std::string& field) const;
    double Number(const std::string& field) const;
    bool Bool(const std::string& field) const;
    bool Has(const std::string& field) const { return fields.count(field) != 0; }
};

class Journal {
public:
    JournalEntry& Add(const std::string& kind);
    const std::deque<JournalEntry>& Entries() const { return entries; }
    std::vector<JournalEntry> OfKind(const std::string& kind) const;
    std::size_t Count(const std::string& kind) const;
    // The newest entry of a kind, or null.
    JournalEntry* LastOfKind(const std::string& kind);
    void Clear() { entries.clear(); }
    void SetStep(int s) { step = s; }
    int Step() const { return step; }

private:
    // A deque: a long run's journal grows without moving what it holds (a vector's growth holds it twice
    // for a moment), and an entry being filled stays where it is.
    std::deque<JournalEntry> entries;
    int step = 0;
};

picojson::value JsonNumber(double v); // null when not finite
picojson::value JsonText(const std::string& s);
picojson::value JsonPoint(double x, double y);

} // namespace sim

#endif
