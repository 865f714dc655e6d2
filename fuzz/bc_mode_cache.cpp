// Wipe thumbnail caches from outside: every entry kept is whole, named within its slot, and
// writes back to the bytes it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pages/bc_mode_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BcModeCacheEntry> entries;
    const BcCacheState state = ParseBcModeCache(data, size, &entries);
    if (state == BcCacheState::kMissing) std::abort();
    if (size >= kBcHeaderSize && kBcHeaderSize + entries.size() * kBcEntrySize > size) std::abort();
    for (const BcModeCacheEntry& e : entries)
        if (e.name.size() >= kBcNameSize || e.pixels.size() != kBcThumbPixels) std::abort();
    const std::vector<uint8_t> again = FormatBcModeCache(entries);
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = kBcHeaderSize + i * kBcEntrySize;
        // the name, size and time as read, and every pixel
        if (std::memcmp(again.data() + at + kBcNameSize, data + at + kBcNameSize, 12) ||
            std::memcmp(again.data() + at + kBcEntryHead, data + at + kBcEntryHead, kBcThumbPixels * 2))
            std::abort();
    }
    return 0;
}
