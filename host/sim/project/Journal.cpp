/*
 * Keeps the host's journal entries and reads their fields back. Add stamps each entry with the
 * current step and hands back the stored entry for the caller to fill. The readers answer a
 * default (empty text, 0 or false) when a field is missing or holds another type, so Has is what
 * tells absence apart.
 */
#include "sim/project/Journal.hpp"

#include <cmath>

namespace sim {

std::string JournalEntry::Text(const std::string& field) const {
    auto it = fields.find(field);
    return it != fields.end() && it->second.is<std::string>() ? it->second.get<std::string>() : std::string();
}

double JournalEntry::Number(const std::string& field) const {
    auto it = fields.find(field);
    return it != fields.end() && it->second.is<double>() ? it->second.get<double>() : 0.0;
}

bool JournalEntry::Bool(const std::string& field) const {
    auto it = fields.find(field);
    return it != fields.end() && it->second.is<bool>() && it->second.get<bool>();
}

JournalEntry& Journal::Add(const std::string& kind) {
    entries.push_back(JournalEntry{step, kind, {}});
    return entries.back();
}

std::vector<JournalEntry> Journal::OfKind(const std::string& kind) const {
    std::vector<JournalEntry> out;
    for (const auto& e : entries)
        if (e.kind == kind)
            out.push_back(e);
    return out;
}

// Searches from the newest end, so among entries of one kind the one added last wins.
JournalEntry* Journal::LastOfKind(const std::string& kind) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->kind == kind)
            return &*it;
    return nullptr;
}

std::size_t Journal::Count(const std::string& kind) const {
    std::size_t n = 0;
    for (const auto& e : entries)
        n += (e.kind == kind);
    return n;
}

// JSON has no infinity or NaN (picojson throws for them): the journal keeps such a number as null, so that
// an add-on handing the host one is still journalled, and reported.
picojson::value JsonNumber(double v) {
    return std::isfinite(v) ? picojson::value(v) : picojson::value();
}
picojson::value JsonText(const std::string& s) {
    return picojson::value(s);
}
// Both coordinates go through JsonNumber, so a non-finite one becomes null in its place.
picojson::value JsonPoint(double x, double y) {
    picojson::array a{JsonNumber(x), JsonNumber(y)};
    return picojson::value(a);
}

} // namespace sim
