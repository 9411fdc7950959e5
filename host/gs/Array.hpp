/*
 * Wraps std::vector behind 32-bit indices and sizes and checks every indexed access and every
 * insert or delete position first, so a bad index raises an exception before memory is touched;
 * the begin/end pairs expose the vector's iterators for range-for loops.
 */
#ifndef GS_ARRAY_HPP
#define GS_ARRAY_HPP

#include "GSException.hpp"
#include "GSTypes.hpp"

#include <initializer_list>
#include <vector>

namespace GS {

// The host's growable array. Indexing out of range raises IndexOutOfBoundsException.
template <typename T> class Array {
public:
    Array() = default;
    Array(std::initializer_list<T> items) : items(items) {}

    void Push(const T& item) { items.push_back(item); }
    void Push(T&& item) { items.push_back(std::move(item)); }
    // Insert accepts at == size, which appends; only positions past the end throw.
    void Insert(UIndex at, const T& item) {
        CheckInsert(at);
        items.insert(items.begin() + at, item);
    }
    void Delete(UIndex at) {
        Check(at);
        items.erase(items.begin() + at);
    }
    void Clear() { items.clear(); }
    // Growing value-initialises the new elements; shrinking drops the tail.
    void SetSize(USize n) { items.resize(n); }

    USize GetSize() const { return static_cast<USize>(items.size()); }
    bool IsEmpty() const { return items.empty(); }

    T& operator[](UIndex i) {
        Check(i);
        return items[i];
    }
    const T& operator[](UIndex i) const {
        Check(i);
        return items[i];
    }
    T& GetFirst() { return (*this)[0]; }
    // On an empty array GetSize() - 1 wraps to the largest UIndex, so Check throws rather than
    // reading.
    T& GetLast() { return (*this)[GetSize() - 1]; }

    // Linear scan that relies on T's operator==.
    bool Contains(const T& item) const {
        for (const auto& x : items)
            if (x == item)
                return true;
        return false;
    }

    typename std::vector<T>::iterator begin() { return items.begin(); }
    typename std::vector<T>::iterator end() { return items.end(); }
    typename std::vector<T>::const_iterator begin() const { return items.begin(); }
    typename std::vector<T>::const_iterator end() const { return items.end(); }

private:
    void Check(UIndex i) const {
        if (i >= items.size())
            throw IndexOutOfBoundsException("GS::Array index out of range");
    }
    void CheckInsert(UIndex i) const {
        if (i > items.size())
            throw IndexOutOfBoundsException("GS::Array insert position out of range");
    }
    std::vector<T> items;
};

} // namespace GS

#endif
