#ifndef GS_MEMORYMANAGER_HPP
#define GS_MEMORYMANAGER_HPP

#include "GSTypes.hpp"

#include <cstddef>

namespace GS {

// The host's memory manager: the allocator behind the add-on's own containers.
// It counts what is allocated and not yet freed so that the host can see leaks.
class MemoryManager {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block);
    static Int64 LiveBlocks();
};

} // namespace GS

#endif
