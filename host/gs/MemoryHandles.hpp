#ifndef GS_MEMORYHANDLES_HPP
#define GS_MEMORYHANDLES_HPP

#include "GSTypes.hpp"

// Memory handles of the host's class library. A handle is a pointer to a movable block of bytes;
// the block's contents are zeroed when allocated with ALLCLEAR.
constexpr Int32 ALLCLEAR = 1;
constexpr Int32 REALLOC_FULLCLEAR = 2; // reallocation keeps the old bytes and zeroes the new ones

GSHandle BMAllocateHandle(Int32 size, Int32 flags, Int32 reserved);
// Resizes the block, keeping its contents up to the smaller size. A null handle is allocated anew.
// Answers the (possibly new) handle, or null when the size is negative.
GSHandle BMReallocHandle(GSHandle handle, Int32 size, Int32 flags, Int32 reserved);
Int32 BMGetHandleSize(GSConstHandle handle);
// Releases the handle and sets it to null; a null handle does nothing.
void BMKillHandle(GSHandle* handle);

template <typename T> inline void BMKillHandle(T*** handle) { BMKillHandle(reinterpret_cast<GSHandle*>(handle)); }
template <typename T> inline Int32 BMGetHandleSize(T** handle) {
    return BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle));
}
template <typename T> inline T** BMReallocHandle(T** handle, Int32 size, Int32 flags, Int32 reserved) {
    return reinterpret_cast<T**>(BMReallocHandle(reinterpret_cast<GSHandle>(handle), size, flags, reserved));
}

// Bookkeeping the simulated host reads to find leaks: handles allocated and not yet killed.
Int64 BMLiveHandleCount();
// True when the pointer is a handle that is alive.
bool BMIsLiveHandle(GSConstHandle handle);

#endif
