/*
 * Simulates the host's handles: each handle is a separately allocated char* that points at a
 * malloc'd block, and a mutex-guarded map from handle to block and size records each live handle.
 * Reallocation moves the block but keeps the handle, so holders see the new address through it;
 * killing frees both and drops the map entry that the live-count and liveness checks read.
 */
#include "MemoryHandles.hpp"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Block {
    char* data = nullptr;
    Int32 size = 0;
};

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

std::unordered_map<char**, Block>& Blocks() {
    // The map is never deleted, so it stays usable during static destruction.
    static auto* blocks = new std::unordered_map<char**, Block>();
    return *blocks;
}

} // namespace

GSHandle BMAllocateHandle(Int32 size, Int32 flags, Int32 /*reserved*/) {
    if (size < 0)
        return nullptr;
    // The handle is a separate allocation whose address never changes. A zero-size block still
    // gets one byte so that a null from malloc means failure, while the recorded size stays 0.
    auto** handle = new char*;
    *handle = static_cast<char*>(std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1));
    if (*handle == nullptr) {
        delete handle;
        return nullptr;
    }
    (void)flags; // every block starts zeroed, so records placed in it read as empty
    std::memset(*handle, 0, size > 0 ? static_cast<std::size_t>(size) : 1);
    std::lock_guard<std::mutex> guard(Lock());
    Blocks()[handle] = Block{*handle, size};
    return handle;
}

GSHandle BMReallocHandle(GSHandle handle, Int32 size, Int32 flags, Int32 reserved) {
    if (size < 0)
        return nullptr;
    if (handle == nullptr)
        return BMAllocateHandle(size, flags, reserved);
    std::lock_guard<std::mutex> guard(Lock());
    auto it = Blocks().find(handle);
    if (it == Blocks().end())
        return nullptr;
    Block& block = it->second;
    char* grown = static_cast<char*>(std::realloc(block.data, size > 0 ? static_cast<std::size_t>(size) : 1));
    // On failure the old block and the handle are left untouched.
    if (grown == nullptr)
        return nullptr;
    // Only growth is zeroed: resizing 4 bytes to 10 clears bytes 4 to 9.
    if (size > block.size)
        std::memset(grown + block.size, 0, static_cast<std::size_t>(size - block.size));
    block.data = grown;
    block.size = size;
    *handle = grown;
    return handle;
}

Int32 BMGetHandleSize(GSConstHandle handle) {
    if (handle == nullptr)
        return 0;
    std::lock_guard<std::mutex> guard(Lock());
    auto it = Blocks().find(const_cast<GSHandle>(handle));
    return it == Blocks().end() ? 0 : it->second.size;
}

void BMKillHandle(GSHandle* handle) {
    if (handle == nullptr || *handle == nullptr)
        return;
    {
        std::lock_guard<std::mutex> guard(Lock());
        auto it = Blocks().find(*handle);
        // An unknown handle is not freed, but the caller's pointer is still set to null below.
        if (it != Blocks().end()) {
            std::free(it->second.data);
            Blocks().erase(it);
            delete *handle;
        }
    }
    *handle = nullptr;
}

Int64 BMLiveHandleCount() {
    std::lock_guard<std::mutex> guard(Lock());
    return static_cast<Int64>(Blocks().size());
}

bool BMIsLiveHandle(GSConstHandle handle) {
    std::lock_guard<std::mutex> guard(Lock());
    return Blocks().count(const_cast<GSHandle>(handle)) != 0;
}
