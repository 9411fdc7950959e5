#ifndef GS_HASHTABLE_HPP
#define GS_HASHTABLE_HPP

#include "GSException.hpp"

#include <map>

namespace GS {

// Key-value table. Get of a missing key raises IllegalReferenceException, as the host's table does.
template <typename K, typename V> class HashTable {
public:
    void Add(const K& key, const V& value) { entries.emplace(key, value); }
    void Put(const K& key, const V& value) { entries[key] = value; }
    bool ContainsKey(const K& key) const { return entries.count(key) != 0; }
    const V& Get(const K& key) const {
        auto it = entries.find(key);
        if (it == entries.end())
            throw IllegalReferenceException("GS::HashTable: key not found");
        return it->second;
    }
    bool Delete(const K& key) { return entries.erase(key) != 0; }
    std::size_t GetSize() const { return entries.size(); }

private:
    std::map<K, V> entries;
};

} // namespace GS

#endif
