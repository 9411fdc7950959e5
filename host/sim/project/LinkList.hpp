#ifndef SIM_LINKLIST_HPP
#define SIM_LINKLIST_HPP

// The project's element links in creation order, found by the element they start from or lead to
// without a search through all of them: tiles make thousands of links, and the add-on asks for one
// element's links at every step.
//
// It reads like a list of links. Whoever walks it through its mutable iterators may reorder or change
// links behind the index (tests do, to set up a link order); the index is then rebuilt at the next
// look-up.

#include "api/APITypes.hpp"

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <vector>

namespace sim {

// A hash of the 16 bytes of a GUID.
struct GuidHash {
    std::size_t operator()(const API_Guid& guid) const;
};

struct Link {
    API_Guid from;
    API_Guid to;
    UInt32 flags = 0;
};

class LinkList {
public:
    using Store = std::list<Link>;
    using iterator = Store::iterator;
    using const_iterator = Store::const_iterator;

    // Walking the links through these may change them: the index is rebuilt before the next look-up.
    iterator begin();
    iterator end();
    const_iterator begin() const { return links.begin(); }
    const_iterator end() const { return links.end(); }
    bool empty() const { return links.empty(); }
    std::size_t size() const { return links.size(); }

    // Appends a link (no check for an existing one).
    void push_back(const Link& link);
    // The link from one element to another, or null.
    const Link* Find(const API_Guid& from, const API_Guid& to) const;
    // The links from an element, in list order.
    std::vector<Link> From(const API_Guid& from) const;
    // Removes the link from one element to another; false when there is none.
    bool Erase(const API_Guid& from, const API_Guid& to);
    // Removes every link from or to the element.
    void EraseTouching(const API_Guid& guid);

private:
    using Index = std::unordered_map<API_Guid, std::vector<iterator>, GuidHash>;
    void Reindex() const;
    void EraseLink(iterator link);
    static void Unlist(Index& index, const API_Guid& key, iterator link);

    Store links;
    mutable bool stale = false;
    mutable Index byFrom;
    mutable Index byTo;
};

} // namespace sim

#endif
