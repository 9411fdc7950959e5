#ifndef SIM_PROJECT_HPP
#define SIM_PROJECT_HPP

// The simulated project: stories, elements with their records and variable data, the selection, element
// links, library folders and parts, the default object, composites and the library global objects.

#include "LibraryPart.hpp"
#include "Parameters.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct Story {
    Int16 index = 0;
    double level = 0.0;
};

// A polygon as an element memo holds it, with its contours listed once (the memo closes them).
struct Polygon {
    std::vector<API_Coord> outline;
    std::vector<std::vector<API_Coord>> holes;
    std::vector<API_PolyArc> arcs; // by memo coordinate index (1-based, closing points counted)
};

struct Skin {
    Int32 flags = 0;
    double thickness = 0.0;
};

struct Composite {
    Int32 index = 0;
    std::string name;
    std::vector<Skin> skins;
};

struct Element {
    std::string id;                 // scene id, or "tile-N" for elements the add-on made
    API_Element record{};
    bool cleanup = true;            // walls: join cleanly with the walls they meet
    Polygon polygon;                // slabs
    ParamList params;               // objects: their parameter values
    std::string partUniqueId;       // objects: the library part they place
    bool observed = false;          // the element observer is attached
    int observerAttaches = 0;       // how often the add-on attached it
    int scriptRuns = 0;             // parameter script runs
    std::optional<API_Element> previous; // the record before the last change the user made
    GSHandle morphBody = nullptr;   // morphs: the body they were made from (kept by the host)
};

struct Link {
    API_Guid from;
    API_Guid to;
    UInt32 flags = 0;
};

struct LibraryGlobal {
    GS::Guid guid;
    std::string uniqueId;
    ParamList params;
    int scriptRuns = 0;
};

class Project {
public:
    Project();

    // ---- stories
    std::vector<Story> stories;     // in index order
    const Story* FindStory(Int16 index) const;
    double StoryLevel(Int16 index) const; // 0 for a story that does not exist

    // ---- elements, in creation order
    Element& Add(Element element);  // the record's GUID must be set
    Element* Find(const API_Guid& guid);
    const Element* Find(const API_Guid& guid) const;
    Element* FindById(const std::string& id);
    bool Remove(const API_Guid& guid); // removes the element and every link from or to it
    const std::vector<API_Guid>& Order() const { return order; }
    std::vector<Element*> All();
    // A new, stable GUID for an element id.
    static API_Guid GuidForId(const std::string& id);
    // The next id for an element the add-on creates: "tile-1", "tile-2", ...
    std::string NextCreatedId();

    // ---- selection
    std::vector<API_Guid> selection;

    // ---- links, in creation order
    std::vector<Link> links;
    const Link* FindLink(const API_Guid& from, const API_Guid& to) const;
    std::vector<Link> LinksFrom(const API_Guid& from) const;

    // ---- libraries
    std::vector<std::string> libraryFolders;   // full paths
    std::vector<LibraryPart> libraryParts;     // loaded parts, library index = position + 1
    const LibraryPart* FindPartByUniqueId(const std::string& uniqueId) const;
    const LibraryPart* FindPartByIndex(Int32 libInd) const;
    // Reads every library-part file (*.gsm) of the folder. Answers the number of parts read; -1 when the
    // folder cannot be read. Files that do not parse are skipped and named in `problems`.
    int LoadLibraryFolder(const std::string& folder, std::vector<std::string>* problems);

    // ---- default object (the object tool's settings)
    API_Element defaultObject{};
    ParamList defaultObjectParams;

    // ---- attributes
    std::map<Int32, Composite> composites;

    // ---- library global objects and their model view options
    std::vector<LibraryGlobal> libraryGlobals;

private:
    std::map<API_Guid, Element> elements;
    std::vector<API_Guid> order;
    int createdCount = 0;
};

} // namespace sim

#endif
