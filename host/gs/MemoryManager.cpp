/*
 * Thin malloc/free wrapper that keeps an atomic count of unfreed blocks; a zero size still
 * allocates one byte, and freeing null changes nothing.
 */
#include "MemoryManager.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<Int64> liveBlocks{0};
}

namespace GS {

void* MemoryManager::Allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    ++liveBlocks;
    return block;
}

void MemoryManager::Free(void* block) {
    if (block == nullptr)
        return;
    --liveBlocks;
    std::free(block);
}

Int64 MemoryManager::LiveBlocks() { return liveBlocks.load(); }

} // namespace GS
