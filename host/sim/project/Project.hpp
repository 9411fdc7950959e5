#ifndef SIM_PROJECT_HPP
#define SIM_PROJECT_HPP

// The simulated project: stories, elements with their records and variable data, the selection, element
// links, library folders and parts, the default object, composites and the library global objects.

#include "sim/project/LibraryPart.hpp"
#include "sim/project/LinkList.hpp"
#include "sim/project/Parameters.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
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
    std::string id; // scene id, or "tile-N" for elements the add-on made
    API_Element record{};
    bool cleanup = true;                 // walls: join cleanly with the walls they meet
    Polygon polygon;                     // slabs
    ParamList params;                    // objects: their parameter values
    std::string partUniqueId;            // objects: the library part they place
    bool observed = false;               // the element observer is attached
    int observerAttaches = 0;            // how often the add-on attached it
    int scriptRuns = 0;                  // parameter script runs
    std::optional<API_Element> previous; // the record before the last change the user made
    GSHandle morphBody = nullptr;        // morphs: the body they were made from (kept by the host)
};

struct LibraryGlobal {
    GS::Guid guid;
    std::string uniqueId;
    ParamList params;
    int scriptRuns = 0;
};

// Whoever keeps what it derived from the elements (the host's model cache: plans, outlines, connections
// and bodies) hears through this of every element added, changed in place or removed, so that it can
// drop what no longer holds.
class ElementWatcher {
public:
    virtual void ElementAdded(const Element& element) = 0;
    virtual void ElementChanged(const Element& element) = 0;
    // The element is still in the project, with its openings and links.
    virtual void ElementRemoving(const Element& element) = 0;

protected:
    ~ElementWatcher() = default;
};

// Elements are found by GUID and by id in constant time, a wall's windows and doors by their wall, links by
// the element they start from. Every change of an element reaches the watchers: through Add and Remove, and
// through Changed, which whoever changes an element's record or data in place calls afterwards.
class Project {
public:
    Project();
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    // ---- stories
    std::vector<Story> stories; // in index order
    const Story* FindStory(Int16 index) const;
    double StoryLevel(Int16 index) const; // 0 for a story that does not exist

    // ---- elements, in creation order
    // Adds an element, or replaces the one with the same GUID (which keeps its place in the order). The
    // record's GUID must be set.
    Element& Add(Element element);
    Element* Find(const API_Guid& guid);
    const Element* Find(const API_Guid& guid) const;
    Element* FindById(const std::string& id);
    // Removes the element, every link from or to it, and, for a wall, its windows and doors.
    bool Remove(const API_Guid& guid);
    // Tells the project that an element's record or data was changed in place.
    void Changed(const API_Guid& guid);
    const std::vector<API_Guid>& Order() const;
    std::vector<Element*> All();
    // A number that grows with each element added: lower was made earlier. 0 for no element.
    std::uint64_t Sequence(const API_Guid& guid) const;
    // The windows and doors of a wall, in creation order.
    std::vector<const Element*> OpeningsOf(const API_Guid& wall) const;

    // A watcher hears of every change from now on, until it stops watching (before it is destroyed).
    void Watch(ElementWatcher* watcher);
    void Unwatch(ElementWatcher* watcher);
    // A new, stable GUID for an element id.
    static API_Guid GuidForId(const std::string& id);
    // The next id for an element the add-on creates: "tile-1", "tile-2", ...
    std::string NextCreatedId();

    // ---- selection
    std::vector<API_Guid> selection;

    // ---- links, in creation order
    LinkList links;
    const Link* FindLink(const API_Guid& from, const API_Guid& to) const;
    std::vector<Link> LinksFrom(const API_Guid& from) const;

    // ---- libraries
    std::vector<std::string> libraryFolders; // full paths
    std::vector<LibraryPart> libraryParts;   // loaded parts, library index = position + 1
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
    struct Slot {
        Element element;
        std::uint64_t sequence = 0;
    };
    void RemoveOne(const API_Guid& guid);
    void ListOpening(const Element& e, std::uint64_t sequence);
    void UnlistOpening(const Element& e);
    void CompactOrder() const;

    std::unordered_map<API_Guid, Slot, GuidHash> elements;
    std::unordered_map<std::string, API_Guid> byId;
    std::unordered_map<API_Guid, std::vector<API_Guid>, GuidHash> openingsByWall; // in creation order
    // Creation order as (sequence, GUID); entries whose element is gone or was added again are dropped
    // when the order is next read.
    mutable std::vector<std::pair<std::uint64_t, API_Guid>> sequenceOrder;
    mutable std::size_t staleInOrder = 0;
    mutable std::vector<API_Guid> order;
    mutable bool orderStale = false;
    std::uint64_t nextSequence = 1;
    int createdCount = 0;
    std::vector<ElementWatcher*> watchers;
};

} // namespace sim

#endif
