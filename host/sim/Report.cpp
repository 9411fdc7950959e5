/*
 * Turns the simulator's state into one JSON report and renders that report as text for people.
 * BuildReport gathers the add-on file and menu, the journal, the elements in creation order, the
 * links named by element id, the library folders, the library globals, the debug line count and
 * the standard error lines. ElementReport adds fields that depend on the element type. PrintReport
 * reads only the report value, never the host, so it needs the keys BuildReport writes and looks
 * them up with at(), which throws when a key is absent.
 */
#include "Report.hpp"

#include "Scene.hpp"
#include "SimHost.hpp"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

namespace sim {

namespace {

picojson::value Num(double v) {
    return picojson::value(v);
}
picojson::value Text(const std::string& s) {
    return picojson::value(s);
}

std::string IdOf(SimHost& host, const API_Guid& guid) {
    // When no element has the GUID, the GUID's own text is written instead of an id.
    const Element* e = host.GetProject().Find(guid);
    return e != nullptr ? e->id : APIGuidToString(guid);
}

// Array parameters are written as rows.
picojson::value ParamValue(const Param& p) {
    // A scalar text parameter becomes a string and any other scalar becomes its real value. An
    // array becomes dim1 rows of dim2 numbers read row-major from values, with 0 for cells past
    // its end. For example, with dim2 3, row 1 column 2 reads values[5].
    if (p.type == APIParT_CString && !p.isArray)
        return Text(p.text);
    if (!p.isArray)
        return Num(p.real);
    picojson::array rows;
    for (Int32 r = 0; r < p.dim1; ++r) {
        picojson::array row;
        for (Int32 c = 0; c < p.dim2; ++c) {
            std::size_t at =
                static_cast<std::size_t>(r) * static_cast<std::size_t>(p.dim2) + static_cast<std::size_t>(c);
            row.push_back(Num(at < p.values.size() ? p.values[at] : 0.0));
        }
        rows.emplace_back(row);
    }
    return picojson::value(rows);
}

picojson::value ParamsReport(const ParamList& params) {
    picojson::object out;
    // Keys are parameter names, so a later parameter with the same name overwrites an earlier one.
    for (const auto& p : params)
        out[p.name] = ParamValue(p);
    return picojson::value(out);
}

picojson::value Point(double x, double y) {
    return picojson::value(picojson::array{Num(x), Num(y)});
}

} // namespace

picojson::value ElementReport(SimHost& host, const API_Guid& guid) {
    const Element* e = host.GetProject().Find(guid);
    picojson::object out;
    // A GUID with no element gives an empty object.
    if (e == nullptr)
        return picojson::value(out);
    const API_Element& r = e->record;
    out["id"] = Text(e->id);
    out["guid"] = Text(APIGuidToString(guid));
    out["type"] = Text(ElementTypeText(r.header.typeID));
    out["observed"] = picojson::value(e->observed);
    out["story"] = Num(r.header.floorInd);
    // Only walls, slabs and objects get geometry fields; every other type has just the common
    // ones.
    switch (r.header.typeID) {
    case API_WallID:
        out["begin"] = Point(r.wall.begC.x, r.wall.begC.y);
        out["end"] = Point(r.wall.endC.x, r.wall.endC.y);
        break;
    case API_SlabID:
        out["level"] = Num(r.slab.level);
        break;
    case API_ObjectID:
        // PrintReport recognises an object by its "position" key and prints angle and level with
        // it.
        out["part"] = Text(e->partUniqueId);
        out["position"] = Point(r.object.pos.x, r.object.pos.y);
        out["angle"] = Num(r.object.angle);
        out["level"] = Num(r.object.level);
        out["params"] = ParamsReport(e->params);
        out["scriptRuns"] = Num(e->scriptRuns);
        break;
    default:
        break;
    }
    return picojson::value(out);
}

picojson::value BuildReport(SimHost& host) {
    picojson::object report;
    const AddOnInfo& info = host.Info();
    picojson::object addon;
    // When the path has no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // path is kept; "/a/b/x.apx" gives "x.apx".
    std::string file = info.path.substr(info.path.find_last_of('/') + 1);
    addon["file"] = Text(file);
    addon["hostVersion"] = Num(info.hostVersion);
    picojson::array menu;
    for (const auto& m : info.menu)
        menu.emplace_back(m);
    addon["menu"] = picojson::value(menu);
    report["addon"] = picojson::value(addon);

    picojson::array journal;
    for (const auto& entry : host.GetJournal().Entries()) {
        // Step and kind are set after the entry's own fields are copied, so they replace fields
        // with the same names.
        picojson::object o = entry.fields;
        o["step"] = Num(entry.step);
        o["kind"] = Text(entry.kind);
        journal.emplace_back(o);
    }
    report["journal"] = picojson::value(journal);

    picojson::array elements;
    for (const auto& guid : host.GetProject().Order())
        elements.push_back(ElementReport(host, guid));
    report["elements"] = picojson::value(elements);

    picojson::array links;
    for (const auto& l : host.GetProject().links) {
        picojson::object o;
        o["from"] = Text(IdOf(host, l.from));
        o["to"] = Text(IdOf(host, l.to));
        // The key is "flag", which PrintReport prints as the link's kind.
        o["flag"] = Num(l.flags);
        links.emplace_back(o);
    }
    report["links"] = picojson::value(links);

    picojson::array libraries;
    for (const auto& f : host.GetProject().libraryFolders)
        libraries.emplace_back(f);
    report["libraries"] = picojson::value(libraries);

    picojson::array globals;
    for (const auto& g : host.GetProject().libraryGlobals) {
        picojson::object o;
        o["guid"] = Text(g.guid.ToString());
        o["params"] = ParamsReport(g.params);
        o["scriptRuns"] = Num(g.scriptRuns);
        globals.emplace_back(o);
    }
    report["libraryGlobals"] = picojson::value(globals);
    // Only the number of debug output lines is reported, not their text.
    report["debugOutput"] = Num(static_cast<double>(GS::DebugOutput::LineCount()));
    picojson::array err;
    for (const auto& line : host.stderrLines)
        err.emplace_back(line);
    report["stderr"] = picojson::value(err);
    return picojson::value(report);
}

// A value as a person reads it: numbers with at most twelve significant digits (the JSON report keeps
// them exact), texts without escapes.
std::string Readable(const picojson::value& v) {
    if (v.is<double>()) {
        char buffer[32];
        // The test for zero turns -0.0 into 0, so it prints "0" rather than "-0"; one third prints
        // as 0.333333333333.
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
    // Booleans, null and objects are written as JSON.
    return v.serialize();
}

std::string DescribeJournalEntry(const picojson::object& entry) {
    std::ostringstream out;
    // A missing key gives an empty string, so an entry with no kind starts with nothing.
    auto text = [&](const char* k) {
        auto it = entry.find(k);
        return it == entry.end() ? std::string() : Readable(it->second);
    };
    std::string kind = text("kind");
    out << kind;
    // Fields follow in the object's key order, leaving out kind and step; strings are quoted as
    // they are, without escaping.
    for (const auto& [key, value] : entry) {
        if (key == "kind" || key == "step")
            continue;
        out << "  " << key << "="
            << (value.is<std::string>() ? "\"" + value.get<std::string>() + "\"" : Readable(value));
    }
    return out.str();
}

void PrintReport(const picojson::value& report, std::ostream& out) {
    const auto& r = report.get<picojson::object>();
    const auto& addon = r.at("addon").get<picojson::object>();
    out << "Add-on " << addon.at("file").get<std::string>() << " (host version "
        << Readable(addon.at("hostVersion")) << ")\n";
    out << "Menu:";
    for (const auto& item : addon.at("menu").get<picojson::array>())
        out << " [" << item.get<std::string>() << "]";
    out << "\n";
    // Starting from -1 makes the first entry print a heading. Headings appear where the step
    // changes, so a step that comes back later gets a second heading.
    int lastStep = -1;
    for (const auto& v : r.at("journal").get<picojson::array>()) {
        const auto& e = v.get<picojson::object>();
        // The step number is cast to int, dropping any fraction.
        int step = static_cast<int>(e.at("step").get<double>());
        if (step != lastStep) {
            out << "Step " << step << ":\n";
            lastStep = step;
        }
        out << "  " << DescribeJournalEntry(e) << "\n";
    }
    out << "Elements:\n";
    for (const auto& v : r.at("elements").get<picojson::array>()) {
        const auto& e = v.get<picojson::object>();
        out << "  " << e.at("id").get<std::string>() << " (" << e.at("type").get<std::string>() << ")";
        if (e.at("observed").get<bool>())
            out << " observed";
        if (e.count("position"))
            out << " at " << Readable(e.at("position")) << " angle " << Readable(e.at("angle")) << " level "
                << Readable(e.at("level"));
        out << "\n";
        // Only parameters whose names start with "lt_" are printed; rfind with position 0 tests
        // just that prefix.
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
    // Standard error lines are printed last, one per line.
    for (const auto& v : r.at("stderr").get<picojson::array>())
        out << "stderr: " << v.get<std::string>() << "\n";
}

} // namespace sim
