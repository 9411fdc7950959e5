/*
 * Keeps the links in a std::list beside two hash indexes, byFrom and byTo, which map a GUID to the
 * list iterators of the links that start from or lead to it. List iterators stay valid when other
 * nodes are inserted or erased, so push_back and EraseLink update both indexes in place. The
 * mutable begin and end only mark the indexes stale. Every look-up and change first calls Reindex,
 * which rebuilds both indexes from the list while that mark is set.
 */
#include "sim/project/LinkList.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sim {

std::size_t GuidHash::operator()(const API_Guid& guid) const {
    // The host's GUIDs are spread evenly over their bytes: the two halves mixed are a good hash.
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, &guid, sizeof a);
    // The second half is multiplied before the xor, so two GUIDs whose halves are swapped still
    // hash apart.
    std::memcpy(&b, reinterpret_cast<const unsigned char*>(&guid) + sizeof a, sizeof b);
    return static_cast<std::size_t>(a ^ (b * 0x9E3779B97F4A7C15ull));
}

LinkList::iterator LinkList::begin() {
    // A caller can edit a link's from and to through this iterator, so the indexes can no longer
    // be relied on; end() marks them too, because a walk takes both.
    stale = true;
    return links.begin();
}

LinkList::iterator LinkList::end() {
    stale = true;
    return links.end();
}

void LinkList::Reindex() const {
    if (!stale)
        return;
    byFrom.clear();
    byTo.clear();
    // Reindex is const so that the const look-ups can call it, but the indexes hold mutable
    // iterators, which only the non-const list hands out.
    Store& store = const_cast<Store&>(links);
    for (iterator it = store.begin(); it != store.end(); ++it) {
        byFrom[it->from].push_back(it);
        byTo[it->to].push_back(it);
    }
    stale = false;
}

void LinkList::push_back(const Link& link) {
    Reindex();
    links.push_back(link);
    const iterator added = std::prev(links.end());
    byFrom[link.from].push_back(added);
    byTo[link.to].push_back(added);
}

const Link* LinkList::Find(const API_Guid& from, const API_Guid& to) const {
    Reindex();
    auto it = byFrom.find(from);
    if (it == byFrom.end())
        return nullptr;
    for (const iterator& link : it->second)
        if (link->to == to)
            return &*link;
    return nullptr;
}

std::vector<Link> LinkList::From(const API_Guid& from) const {
    Reindex();
    std::vector<Link> out;
    auto it = byFrom.find(from);
    if (it != byFrom.end())
        for (const iterator& link : it->second)
            out.push_back(*link);
    return out;
}

void LinkList::Unlist(Index& index, const API_Guid& key, iterator link) {
    auto it = index.find(key);
    if (it == index.end())
        return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), link), list.end());
    if (list.empty())
        index.erase(it);
}

void LinkList::EraseLink(iterator link) {
    Unlist(byFrom, link->from, link);
    Unlist(byTo, link->to, link);
    links.erase(link);
}

bool LinkList::Erase(const API_Guid& from, const API_Guid& to) {
    Reindex();
    auto it = byFrom.find(from);
    if (it == byFrom.end())
        return false;
    for (const iterator& link : it->second) {
        if (link->to == to) {
            // Returns right after the erase: EraseLink edits it->second, the vector being walked,
            // and may erase that map entry.
            EraseLink(link);
            return true;
        }
    }
    return false;
}

void LinkList::EraseTouching(const API_Guid& guid) {
    Reindex();
    for (Index* index : {&byFrom, &byTo}) {
        auto it = index->find(guid);
        if (it == index->end())
            continue;
        // The vector is copied because EraseLink edits it and may erase its entry. A link from the
        // GUID to itself is unlisted from both indexes in the byFrom pass, so the byTo pass does
        // not find it again.
        const std::vector<iterator> touching = it->second;
        for (const iterator& link : touching)
            EraseLink(link);
    }
}

} // namespace sim
