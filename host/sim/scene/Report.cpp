/*
 * Turns the simulated host's state after a scene into a JSON report, and that report into a
 * readable account. The builders read the add-on's info, the project's elements in its order, its
 * links, library folders and library globals, the journal, the debug output's line count and the
 * standard error lines. Every number goes through a Numbers instance, which writes a non-finite
 * value as null and names it in the caller's list. ReportWithoutJournal and JournalEntryReport let
 * a caller write the journal piece by piece, and BuildReport joins them. PrintReport reads only
 * the JSON, with the journal's entries handed to it by a visitor.
 */
#include "sim/scene/Report.hpp"

#include "sim/host/SimHost.hpp"
#include "sim/project/Journal.hpp"
#include "sim/scene/Scene.hpp"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>
#include <utility>

namespace sim {

namespace {

picojson::value Text(const std::string& s) {
    return picojson::value(s);
}

// Makes the report's numbers. JSON has no infinity or NaN: such a value is written as null and named, so
// that the rest of the report is kept.
class Numbers {
public:
    // `notFinite` may be null: the values still become null, but their names are not collected.
    explicit Numbers(std::vector<std::string>* notFinite) : notFinite(notFinite) {}
    // Each non-finite value appends `what` once, so a point whose x and y are both NaN names the
    // same thing twice.
    picojson::value Num(double v, const std::string& what) {
        if (std::isfinite(v))
            return picojson::value(v);
        if (notFinite != nullptr)
            notFinite->push_back(what);
        return picojson::value();
    }
    picojson::value Point(double x, double y, const std::string& what) {
        return picojson::value(picojson::array{Num(x, what), Num(y, what)});
    }

private:
    std::vector<std::string>* notFinite;
};

// Falls back to the GUID's text when the project does not hold the element, so a link still shows
// both ends.
std::string IdOf(SimHost& host, const API_Guid& guid) {
    const Element* e = host.GetProject().Find(guid);
    return e != nullptr ? e->id : APIGuidToString(guid);
}

// Array parameters are written as rows.
picojson::value ParamValue(const Param& p, Numbers& n, const std::string& what) {
    // A single text parameter stays text; every other single parameter is written as its real
    // value.
    if (p.type == APIParT_CString && !p.isArray)
        return Text(p.text);
    if (!p.isArray)
        return n.Num(p.real, what);
    // Values are read row-major from the flat list: with dim2 = 3, row 1 column 1 is values[4].
    // Cells past the end of the list are written as 0, so a short list still gives a full dim1 by
    // dim2 grid.
    picojson::array rows;
    for (Int32 r = 0; r < p.dim1; ++r) {
        picojson::array row;
        for (Int32 c = 0; c < p.dim2; ++c) {
            std::size_t at =
                static_cast<std::size_t>(r) * static_cast<std::size_t>(p.dim2) + static_cast<std::size_t>(c);
            row.push_back(n.Num(at < p.values.size() ? p.values[at] : 0.0, what));
        }
        rows.emplace_back(row);
    }
    return picojson::value(rows);
}

// Parameters are keyed by name, so a name that appears twice keeps the later value; each number is
// named as the owner followed by the parameter's name.
picojson::value ParamsReport(const ParamList& params, Numbers& n, const std::string& owner) {
    picojson::object out;
    for (const auto& p : params)
        out[p.name] = ParamValue(p, n, owner + " " + p.name);
    return picojson::value(out);
}

// An unknown GUID gives an empty object. Every element gets id, GUID, type, observed and story;
// only walls, slabs and objects add their own fields, and only objects carry parameters and script
// runs.
picojson::value ElementReport(SimHost& host, const API_Guid& guid, Numbers& n) {
    const Element* e = host.GetProject().Find(guid);
    picojson::object out;
    if (e == nullptr)
        return picojson::value(out);
    const API_Element& r = e->record;
    const std::string& id = e->id;
    out["id"] = Text(id);
    out["guid"] = Text(APIGuidToString(guid));
    out["type"] = Text(ElementTypeText(r.header.typeID));
    out["observed"] = picojson::value(e->observed);
    out["story"] = n.Num(r.header.floorInd, id + " story");
    switch (r.header.typeID) {
    case API_WallID:
        out["begin"] = n.Point(r.wall.begC.x, r.wall.begC.y, id + " begin");
        out["end"] = n.Point(r.wall.endC.x, r.wall.endC.y, id + " end");
        break;
    case API_SlabID:
        out["level"] = n.Num(r.slab.level, id + " level");
        break;
    case API_ObjectID:
        out["part"] = Text(e->partUniqueId);
        out["position"] = n.Point(r.object.pos.x, r.object.pos.y, id + " position");
        out["angle"] = n.Num(r.object.angle, id + " angle");
        out["level"] = n.Num(r.object.level, id + " level");
        out["params"] = ParamsReport(e->params, n, id);
        out["scriptRuns"] = n.Num(e->scriptRuns, id + " scriptRuns");
        break;
    default:
        break;
    }
    return picojson::value(out);
}

picojson::value AddOnReport(SimHost& host, Numbers& n) {
    const AddOnInfo& info = host.Info();
    picojson::object addon;
    // With no '/', find_last_of gives npos and npos + 1 wraps to 0, so the whole path is kept.
    std::string file = info.path.substr(info.path.find_last_of('/') + 1);
    addon["file"] = Text(file);
    addon["hostVersion"] = n.Num(info.hostVersion, "hostVersion");
    picojson::array menu;
    for (const auto& m : info.menu)
        menu.emplace_back(m);
    addon["menu"] = picojson::value(menu);
    return picojson::value(addon);
}

picojson::value LinksReport(SimHost& host, Numbers& n) {
    picojson::array links;
    for (const auto& l : host.GetProject().links) {
        picojson::object o;
        o["from"] = Text(IdOf(host, l.from));
        o["to"] = Text(IdOf(host, l.to));
        o["flag"] = n.Num(l.flags, "link flag");
        links.emplace_back(o);
    }
    return picojson::value(links);
}

picojson::value GlobalsReport(SimHost& host, Numbers& n) {
    picojson::array globals;
    for (const auto& g : host.GetProject().libraryGlobals) {
        picojson::object o;
        // Globals have no element id, so their GUID's text names them and their numbers.
        const std::string guid = g.guid.ToString();
        o["guid"] = Text(guid);
        o["params"] = ParamsReport(g.params, n, guid);
        o["scriptRuns"] = n.Num(g.scriptRuns, guid + " scriptRuns");
        globals.emplace_back(o);
    }
    return picojson::value(globals);
}

} // namespace

// Journal fields were made when the add-on called; the host's journal writes no number JSON cannot hold,
// and steps are whole numbers.
picojson::value JournalEntryReport(const JournalEntry& entry) {
    // Step and kind are set after the copy, so a field of either name in the entry is replaced.
    picojson::object o = entry.fields;
    o["step"] = picojson::value(static_cast<double>(entry.step));
    o["kind"] = Text(entry.kind);
    return picojson::value(std::move(o));
}

picojson::value ReportWithoutJournal(SimHost& host, std::vector<std::string>* notFinite) {
    Numbers n(notFinite);
    picojson::object report;
    report["addon"] = AddOnReport(host, n);
    // An empty array holds the journal's place, so the key is there when the caller adds the
    // entries itself; BuildReport overwrites it.
    report["journal"] = picojson::value(picojson::array_type, false);
    picojson::array elements;
    for (const auto& guid : host.GetProject().Order())
        elements.push_back(ElementReport(host, guid, n));
    report["elements"] = picojson::value(std::move(elements));
    report["links"] = LinksReport(host, n);
    picojson::array libraries;
    for (const auto& f : host.GetProject().libraryFolders)
        libraries.emplace_back(f);
    report["libraries"] = picojson::value(libraries);
    report["libraryGlobals"] = GlobalsReport(host, n);
    // Only the number of debug output lines is reported, not their text.
    report["debugOutput"] = n.Num(static_cast<double>(GS::DebugOutput::LineCount()), "debugOutput");
    picojson::array err;
    for (const auto& line : host.stderrLines)
        err.emplace_back(line);
    report["stderr"] = picojson::value(std::move(err));
    return picojson::value(std::move(report));
}

picojson::value ElementReport(SimHost& host, const API_Guid& guid, std::vector<std::string>* notFinite) {
    Numbers n(notFinite);
    return ElementReport(host, guid, n);
}

picojson::value JournalReport(SimHost& host) {
    picojson::array journal;
    for (const auto& entry : host.GetJournal().Entries())
        journal.push_back(JournalEntryReport(entry));
    return picojson::value(std::move(journal));
}

picojson::value BuildReport(SimHost& host, std::vector<std::string>* notFinite) {
    picojson::value report = ReportWithoutJournal(host, notFinite);
    // ReportWithoutJournal returns an object that already has 'journal', which is replaced here.
    report.get<picojson::object>()["journal"] = JournalReport(host);
    return report;
}

// A value as a person reads it: numbers with at most twelve significant digits (the JSON report keeps
// them exact), texts without escapes.
std::string Readable(const picojson::value& v) {
    // %.12g keeps twelve significant digits, so 0.30000000000000004 reads 0.3. -0.0 compares equal
    // to 0.0 and is replaced by it, so it prints as 0 rather than -0.
    if (v.is<double>()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.12g", v.get<double>() == 0.0 ? 0.0 : v.get<double>());
        return buffer;
    }
    if (v.is<std::string>())
        return v.get<std::string>();
    if (v.is<picojson::array>()) {
        std::string out = "[";
        for (const auto& item : v.get<picojson::array>())
            out += (out.size() > 1 ? ", " : "") + Readable(item);
        return out + "]";
    }
    // Null, booleans and objects fall back to their JSON text, so a non-finite number written as
    // null reads null.
    return v.serialize();
}

std::string DescribeJournalEntry(const picojson::object& entry) {
    std::ostringstream out;
    auto text = [&](const char* k) {
        auto it = entry.find(k);
        return it == entry.end() ? std::string() : Readable(it->second);
    };
    std::string kind = text("kind");
    out << kind;
    // picojson's object is an ordered map, so the other fields print sorted by key; texts are
    // quoted here, so an empty text still shows.
    for (const auto& [key, value] : entry) {
        if (key == "kind" || key == "step")
            continue;
        out << "  " << key << "="
            << (value.is<std::string>() ? "\"" + value.get<std::string>() + "\"" : Readable(value));
    }
    return out.str();
}

void PrintReport(const picojson::value& report, std::ostream& out) {
    // The report's own journal array supplies the entries; each item must be an object.
    const auto& entries = report.get("journal").get<picojson::array>();
    PrintReport(
        report,
        [&](const std::function<void(const picojson::object&)>& visit) {
            for (const auto& v : entries)
                visit(v.get<picojson::object>());
        },
        out);
}

void PrintReport(const picojson::value& report, const EachJournalEntry& journal, std::ostream& out) {
    // at() throws std::out_of_range for a missing key, so the report must have the shape that
    // ReportWithoutJournal gives it.
    const auto& r = report.get<picojson::object>();
    const auto& addon = r.at("addon").get<picojson::object>();
    out << "Add-on " << addon.at("file").get<std::string>() << " (host version "
        << Readable(addon.at("hostVersion")) << ")\n";
    out << "Menu:";
    for (const auto& item : addon.at("menu").get<picojson::array>())
        out << " [" << item.get<std::string>() << "]";
    out << "\n";
    // A 'Step n:' header is written whenever an entry's step differs from the previous entry's, so
    // neighbouring entries of one step share a header. Starting from -1 gives the first entry a
    // header unless its step is -1.
    int lastStep = -1;
    journal([&](const picojson::object& e) {
        int step = static_cast<int>(e.at("step").get<double>());
        if (step != lastStep) {
            out << "Step " << step << ":\n";
            lastStep = step;
        }
        out << "  " << DescribeJournalEntry(e) << "\n";
    });
    out << "Elements:\n";
    for (const auto& v : r.at("elements").get<picojson::array>()) {
        const auto& e = v.get<picojson::object>();
        out << "  " << e.at("id").get<std::string>() << " (" << e.at("type").get<std::string>() << ")";
        if (e.at("observed").get<bool>())
            out << " observed";
        // Only object entries carry 'position', and they carry angle and level with it.
        if (e.count("position"))
            out << " at " << Readable(e.at("position")) << " angle " << Readable(e.at("angle")) << " level "
                << Readable(e.at("level"));
        out << "\n";
        // Only parameters whose names begin with 'lt_' are printed; rfind with position 0 tests
        // only the prefix.
        if (e.count("params"))
            for (const auto& [name, value] : e.at("params").get<picojson::object>())
                if (name.rfind("lt_", 0) == 0)
                    out << "      " << name << " = " << Readable(value) << "\n";
    }
    out << "Links:\n";
    for (const auto& v : r.at("links").get<picojson::array>()) {
        const auto& l = v.get<picojson::object>();
        out << "  " << l.at("from").get<std::string>() << " -> " << l.at("to").get<std::string>() << " (kind "
            << Readable(l.at("flag")) << ")\n";
    }
    // Standard error lines come last, one to a line.
    for (const auto& v : r.at("stderr").get<picojson::array>())
        out << "stderr: " << v.get<std::string>() << "\n";
}

} // namespace sim
