/*
 * Keeps the simulated project's elements in a GUID-keyed map beside an order vector of first
 * insertions, so GUID lookups search the map while All, FindById and the report walk creation
 * order. Remove keeps the map, the order, the selection and the links in step, and releases a
 * morph's body handle. Element ids map to repeatable GUIDs, and created ids are numbered past any
 * the scene already uses. Library folders are scanned for .gsm files, and each part's 1-based
 * index comes from its load position.
 */
#include "Project.hpp"

#include <algorithm>
#include <dirent.h>

namespace sim {

// Story 0 at level 0 exists from the start, so FindStory and StoryLevel answer for it before a
// scene adds stories.
Project::Project() { stories.push_back(Story{0, 0.0}); }

const Story* Project::FindStory(Int16 index) const {
    for (const auto& s : stories)
        if (s.index == index)
            return &s;
    return nullptr;
}

double Project::StoryLevel(Int16 index) const {
    const Story* s = FindStory(index);
    return s != nullptr ? s->level : 0.0;
}

// Replacing an element whose GUID is already present keeps its place in order; only a new GUID is
// appended. For example, adding A, then B, then A again leaves the order A, B. The reference
// points into the map and lasts until that element is removed.
Element& Project::Add(Element element) {
    API_Guid guid = element.record.header.guid;
    auto it = elements.find(guid);
    if (it == elements.end()) {
        order.push_back(guid);
        it = elements.emplace(guid, std::move(element)).first;
    } else {
        it->second = std::move(element);
    }
    return it->second;
}

Element* Project::Find(const API_Guid& guid) {
    auto it = elements.find(guid);
    return it == elements.end() ? nullptr : &it->second;
}

const Element* Project::Find(const API_Guid& guid) const {
    auto it = elements.find(guid);
    return it == elements.end() ? nullptr : &it->second;
}

// Walks creation order, so when two elements share an id the earlier one is found; every GUID in
// order must also be a key of the map.
Element* Project::FindById(const std::string& id) {
    for (const auto& guid : order) {
        Element& e = elements.at(guid);
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

bool Project::Remove(const API_Guid& guid) {
    auto it = elements.find(guid);
    if (it == elements.end())
        return false;
    // The morph body handle is killed before the element is erased, since erasing drops the only
    // pointer to it.
    if (it->second.morphBody != nullptr)
        BMKillHandle(&it->second.morphBody);
    elements.erase(it);
    // The remove-erase calls drop every occurrence of the GUID, not only the first.
    order.erase(std::remove(order.begin(), order.end(), guid), order.end());
    selection.erase(std::remove(selection.begin(), selection.end(), guid), selection.end());
    links.erase(std::remove_if(links.begin(), links.end(),
                               [&](const Link& l) { return l.from == guid || l.to == guid; }),
                links.end());
    return true;
}

// The pointers point into the map and stay valid until their element is removed.
std::vector<Element*> Project::All() {
    std::vector<Element*> out;
    for (const auto& guid : order)
        out.push_back(&elements.at(guid));
    return out;
}

API_Guid Project::GuidForId(const std::string& id) {
    // Two FNV-1a hashes of the id make the 16 bytes: the same id gives the same GUID in every run.
    auto fnv = [&](UInt64 seed) {
        UInt64 h = seed;
        for (unsigned char c : "lumra-sim:" + id)
            h = (h ^ c) * 1099511628211ull;
        return h;
    };
    UInt64 a = fnv(1469598103934665603ull), b = fnv(0x9E3779B97F4A7C15ull);
    std::array<UInt8, 16> raw{};
    for (int i = 0; i < 8; ++i) {
        raw[i] = static_cast<UInt8>(a >> (56 - 8 * i));
        raw[8 + i] = static_cast<UInt8>(b >> (56 - 8 * i));
    }
    raw[6] = static_cast<UInt8>((raw[6] & 0x0F) | 0x50); // a name-based GUID
    // Keeps the low six bits of byte 8 and sets its top two bits to 10.
    raw[8] = static_cast<UInt8>((raw[8] & 0x3F) | 0x80);
    return GSGuid2APIGuid(GS::Guid(raw));
}

std::string Project::NextCreatedId() {
    // A scene may name its own elements "tile-N": such ids, and their GUIDs, are skipped.
    std::string id;
    // createdCount only grows, so a number is never tried twice. If the scene already has "tile-1"
    // and "tile-2", the first call tries 1 and 2, then returns "tile-3" and leaves the counter at
    // 3.
    do
        id = "tile-" + std::to_string(++createdCount);
    while (FindById(id) != nullptr || Find(GuidForId(id)) != nullptr);
    return id;
}

const Link* Project::FindLink(const API_Guid& from, const API_Guid& to) const {
    for (const auto& l : links)
        if (l.from == from && l.to == to)
            return &l;
    return nullptr;
}

std::vector<Link> Project::LinksFrom(const API_Guid& from) const {
    std::vector<Link> out;
    for (const auto& l : links)
        if (l.from == from)
            out.push_back(l);
    return out;
}

const LibraryPart* Project::FindPartByUniqueId(const std::string& uniqueId) const {
    for (const auto& p : libraryParts)
        if (p.uniqueId == uniqueId)
            return &p;
    return nullptr;
}

const LibraryPart* Project::FindPartByIndex(Int32 libInd) const {
    // Library indices are 1-based: with three parts, libInd 3 gives libraryParts[2], while 0, a
    // negative value or 4 give null.
    if (libInd < 1 || static_cast<std::size_t>(libInd) > libraryParts.size())
        return nullptr;
    return &libraryParts[static_cast<std::size_t>(libInd - 1)];
}

int Project::LoadLibraryFolder(const std::string& folder, std::vector<std::string>* problems) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return -1;
    std::vector<std::string> files;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // The size test rejects a bare ".gsm" name, and the suffix match is case-sensitive.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".gsm") == 0)
            files.push_back(name);
    }
    closedir(dir);
    // Sorting makes the index each part gets independent of the order readdir lists the files in.
    std::sort(files.begin(), files.end());
    int count = 0;
    for (const auto& name : files) {
        LibraryPart part;
        std::string error;
        if (!ReadLibraryPartFile(folder + "/" + name, &part, &error)) {
            if (problems != nullptr)
                problems->push_back(error);
            continue;
        }
        // Indices go on after the parts of folders loaded earlier, and a file that fails to parse
        // takes no index.
        part.index = static_cast<Int32>(libraryParts.size()) + 1;
        libraryParts.push_back(std::move(part));
        ++count;
    }
    // The folder is listed once, even when it is loaded again or none of its files parse.
    if (std::find(libraryFolders.begin(), libraryFolders.end(), folder) == libraryFolders.end())
        libraryFolders.push_back(folder);
    return count;
}

} // namespace sim
