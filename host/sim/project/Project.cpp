/*
 * Keeps the elements in a GUID-keyed hash map of slots, each with a creation sequence number.
 * Beside it sit an id index, a list of window and door GUIDs for each wall, and a creation-order
 * vector of (sequence, GUID) pairs. Add, RemoveOne and Changed keep these indexes in step and tell
 * every watcher. RemoveOne also clears the element's selection entry and links. Removed elements
 * leave the order lazily: Order rebuilds it from sequenceOrder when asked. Library parts are read
 * from a folder's .gsm files and numbered by position from 1.
 */
#include "sim/project/Project.hpp"

#include <algorithm>
#include <dirent.h>

namespace sim {

namespace {

bool IsOpening(const Element& e) {
    const API_ElemTypeID type = e.record.header.typeID;
    return type == API_WindowID || type == API_DoorID;
}

} // namespace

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

// Every project starts with story 0 at level 0.
Project::Project() {
    stories.push_back(Story{0, 0.0});
}

void Project::Watch(ElementWatcher* watcher) {
    // A watcher already listed is not added again, so it hears each change once.
    if (std::find(watchers.begin(), watchers.end(), watcher) == watchers.end())
        watchers.push_back(watcher);
}

void Project::Unwatch(ElementWatcher* watcher) {
    watchers.erase(std::remove(watchers.begin(), watchers.end(), watcher), watchers.end());
}

Element& Project::Add(Element element) {
    const API_Guid guid = element.record.header.guid;
    auto it = elements.find(guid);
    if (it != elements.end()) {
        Slot& slot = it->second;
        // On replacement, the old record's opening entry and id entry are unlisted first, because
        // the new record may name another wall or id. The id entry is dropped only if it still
        // points at this GUID, so another element that took the same id keeps it.
        UnlistOpening(slot.element);
        auto id = byId.find(slot.element.id);
        if (id != byId.end() && id->second == guid)
            byId.erase(id);
        slot.element = std::move(element);
        if (!slot.element.id.empty())
            byId[slot.element.id] = guid;
        // The slot keeps its sequence, so the element keeps its place in the order and among its
        // wall's openings; watchers hear ElementChanged rather than ElementAdded.
        ListOpening(slot.element, slot.sequence);
        for (ElementWatcher* w : watchers)
            w->ElementChanged(slot.element);
        return slot.element;
    }
    // Sequences start at 1, so the 0 that Sequence gives for a missing GUID never matches an
    // element.
    const std::uint64_t sequence = nextSequence++;
    Slot& slot = elements.emplace(guid, Slot{std::move(element), sequence}).first->second;
    // byId keeps the last element added under an id; an earlier element with the same id is no
    // longer found by FindById.
    if (!slot.element.id.empty())
        byId[slot.element.id] = guid;
    sequenceOrder.emplace_back(sequence, guid);
    // While the order is current, appending keeps it current. When it is stale, the next Order
    // call rebuilds it from sequenceOrder, which already holds this entry.
    if (!orderStale)
        order.push_back(guid);
    ListOpening(slot.element, sequence);
    for (ElementWatcher* w : watchers)
        w->ElementAdded(slot.element);
    return slot.element;
}

Element* Project::Find(const API_Guid& guid) {
    auto it = elements.find(guid);
    return it == elements.end() ? nullptr : &it->second.element;
}

const Element* Project::Find(const API_Guid& guid) const {
    auto it = elements.find(guid);
    return it == elements.end() ? nullptr : &it->second.element;
}

Element* Project::FindById(const std::string& id) {
    auto it = byId.find(id);
    if (it == byId.end())
        return nullptr;
    Element* e = Find(it->second);
    // An id edited in place through Find does not update byId; comparing again makes such an entry
    // find nothing.
    return e != nullptr && e->id == id ? e : nullptr;
}

std::uint64_t Project::Sequence(const API_Guid& guid) const {
    auto it = elements.find(guid);
    return it == elements.end() ? 0 : it->second.sequence;
}

void Project::ListOpening(const Element& e, std::uint64_t sequence) {
    if (!IsOpening(e))
        return;
    // Kept in creation order: an element added again keeps its place.
    std::vector<API_Guid>& list = openingsByWall[e.record.window.owner];
    // Inserts before the first listed opening with a later sequence: openings with sequences 2 and
    // 7, plus a new one with 5, are listed as 2, 5, 7.
    auto at =
        std::find_if(list.begin(), list.end(), [&](const API_Guid& g) { return Sequence(g) > sequence; });
    list.insert(at, e.record.header.guid);
}

void Project::UnlistOpening(const Element& e) {
    if (!IsOpening(e))
        return;
    auto it = openingsByWall.find(e.record.window.owner);
    if (it == openingsByWall.end())
        return;
    auto& list = it->second;
    // An emptied wall entry is erased, so a wall without openings has no key.
    list.erase(std::remove(list.begin(), list.end(), e.record.header.guid), list.end());
    if (list.empty())
        openingsByWall.erase(it);
}

std::vector<const Element*> Project::OpeningsOf(const API_Guid& wall) const {
    std::vector<const Element*> out;
    auto it = openingsByWall.find(wall);
    if (it == openingsByWall.end())
        return out;
    for (const API_Guid& guid : it->second)
        if (const Element* e = Find(guid))
            out.push_back(e);
    return out;
}

void Project::Changed(const API_Guid& guid) {
    if (Element* e = Find(guid))
        for (ElementWatcher* w : watchers)
            w->ElementChanged(*e);
}

bool Project::Remove(const API_Guid& guid) {
    const Element* e = Find(guid);
    if (e == nullptr)
        return false;
    // The openings' GUIDs are copied first because RemoveOne edits openingsByWall, which
    // OpeningsOf reads. Each opening gets its own watcher calls before the wall does.
    if (e->record.header.typeID == API_WallID) {
        std::vector<API_Guid> openings;
        for (const Element* o : OpeningsOf(guid))
            openings.push_back(o->record.header.guid);
        for (const API_Guid& o : openings)
            RemoveOne(o);
    }
    RemoveOne(guid);
    return true;
}

void Project::RemoveOne(const API_Guid& guid) {
    auto it = elements.find(guid);
    if (it == elements.end())
        return;
    Element& e = it->second.element;
    for (ElementWatcher* w : watchers)
        w->ElementRemoving(e);
    UnlistOpening(e);
    auto id = byId.find(e.id);
    if (id != byId.end() && id->second == guid)
        byId.erase(id);
    if (e.morphBody != nullptr)
        BMKillHandle(&e.morphBody);
    elements.erase(it);
    selection.erase(std::remove(selection.begin(), selection.end(), guid), selection.end());
    links.EraseTouching(guid);
    // sequenceOrder still holds the removed GUID, and this flag makes Order rebuild without it.
    // For example, with 10 elements left, the 11th removal since the last compaction compacts.
    orderStale = true;
    // The order list drops what is gone once it holds as many gone elements as live ones.
    if (++staleInOrder > elements.size())
        CompactOrder();
}

void Project::CompactOrder() const {
    auto gone = [&](const std::pair<std::uint64_t, API_Guid>& entry) {
        auto it = elements.find(entry.second);
        // An entry is also gone when its GUID is live under another sequence, which happens when
        // the element was removed and then added anew; only the newer entry stays.
        return it == elements.end() || it->second.sequence != entry.first;
    };
    sequenceOrder.erase(std::remove_if(sequenceOrder.begin(), sequenceOrder.end(), gone),
                        sequenceOrder.end());
    staleInOrder = 0;
}

// Only removals set the flag, because Add keeps a current order up to date itself. The returned
// vector is the cache, which later Add and Order calls change.
const std::vector<API_Guid>& Project::Order() const {
    if (orderStale) {
        CompactOrder();
        order.clear();
        for (const auto& entry : sequenceOrder)
            order.push_back(entry.second);
        orderStale = false;
    }
    return order;
}

std::vector<Element*> Project::All() {
    std::vector<Element*> out;
    // After compaction the order holds only live GUIDs, so Find gives no null here.
    for (const auto& guid : Order())
        out.push_back(Find(guid));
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
        // Each hash is laid down most significant byte first: raw[0] is the top byte of a, and
        // raw[8] is the top byte of b.
        raw[i] = static_cast<UInt8>(a >> (56 - 8 * i));
        raw[8 + i] = static_cast<UInt8>(b >> (56 - 8 * i));
    }
    raw[6] = static_cast<UInt8>((raw[6] & 0x0F) | 0x50); // a name-based GUID
    // Sets the top two bits of byte 8 to binary 10, the variant bits of standard UUIDs.
    raw[8] = static_cast<UInt8>((raw[8] & 0x3F) | 0x80);
    return GSGuid2APIGuid(GS::Guid(raw));
}

std::string Project::NextCreatedId() {
    // A scene may name its own elements "tile-N": such ids, and their GUIDs, are skipped.
    std::string id;
    do
        id = "tile-" + std::to_string(++createdCount);
    while (FindById(id) != nullptr || Find(GuidForId(id)) != nullptr);
    return id;
}

const Link* Project::FindLink(const API_Guid& from, const API_Guid& to) const {
    return links.Find(from, to);
}

std::vector<Link> Project::LinksFrom(const API_Guid& from) const {
    return links.From(from);
}

const LibraryPart* Project::FindPartByUniqueId(const std::string& uniqueId) const {
    for (const auto& p : libraryParts)
        if (p.uniqueId == uniqueId)
            return &p;
    return nullptr;
}

const LibraryPart* Project::FindPartByIndex(Int32 libInd) const {
    // libInd is 1-based: 1 is the first loaded part, and 0, negatives and values past the count
    // give null.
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
        // A file named just ".gsm" is not taken.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".gsm") == 0)
            files.push_back(name);
    }
    closedir(dir);
    // readdir's order is unspecified; sorting gives the parts the same indexes in every run.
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
        // Indexes continue after the parts already loaded: with 3 loaded, the next part read gets
        // 4. Files that fail to parse take no index.
        part.index = static_cast<Int32>(libraryParts.size()) + 1;
        libraryParts.push_back(std::move(part));
        ++count;
    }
    // A folder loaded twice is recorded once in libraryFolders.
    if (std::find(libraryFolders.begin(), libraryFolders.end(), folder) == libraryFolders.end())
        libraryFolders.push_back(folder);
    return count;
}

} // namespace sim
