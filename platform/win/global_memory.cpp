// Movable memory blocks over one table of the process; handles are never reused.
#include <cstring>
#include <map>
#include <memory>

#include "platform/win/kernel.h"

namespace {

// Hands out memory blocks by opaque number: allocation stores a block in a process-wide map,
// locking turns the number into the address of its bytes, and freeing erases the entry together
// with those bytes.
struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size;
    int locks = 0;
};

std::map<uintptr_t, Block>& Blocks() {
    static std::map<uintptr_t, Block> blocks;
    return blocks;
}
uintptr_t g_next = 0x70000;

Block* Get(HGLOBAL h) {
    auto it = Blocks().find(reinterpret_cast<uintptr_t>(h));
    return it == Blocks().end() ? nullptr : &it->second;
}

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (bytes > (size_t(1) << 31)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Block b;
    // A zero-byte request still gets one byte of storage, while size stays 0 and GlobalSize
    // reports 0.
    b.bytes.reset(new (std::nothrow) uint8_t[bytes ? bytes : 1]);
    if (!b.bytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    b.size = bytes;
    if (flags & GMEM_ZEROINIT) std::memset(b.bytes.get(), 0, bytes ? bytes : 1);
    uintptr_t h = g_next;
    g_next += 8;
    Blocks()[h] = std::move(b);
    return reinterpret_cast<HGLOBAL>(h);
}

LPVOID WINAPI GlobalLock(HGLOBAL memory) {
    Block* b = Get(memory);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++b->locks;
    return b->bytes.get();
}

BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
    Block* b = Get(memory);
    if (!b || b->locks == 0) return FALSE;
    // TRUE means that locks remain: after two GlobalLock calls the first unlock gives TRUE, the
    // second FALSE, and a third also FALSE without taking the count below zero.
    return --b->locks > 0;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory) {
    if (!Blocks().erase(reinterpret_cast<uintptr_t>(memory))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL memory) {
    Block* b = Get(memory);
    return b ? b->size : 0;
}
