/*
 * Keeps decoded pictures in a queue that lives as long as the scopes counted by g_depth. Find has
 * to be tried before Keep, which does not look for an existing entry of the same path.
 */
#include "render/picture_cache.h"

#include <deque>
#include <utility>

namespace {

struct Entry {
    std::string path;
    CachedPicture picture;
};

int g_depth = 0;
// A deque leaves its other entries in place when an end changes, so a returned pointer holds until
// its own entry is dropped.
std::deque<Entry> g_entries;
int64_t g_pixels = 0;

}  // namespace

CPictureScope::CPictureScope() { ++g_depth; }

CPictureScope::~CPictureScope() {
    if (--g_depth == 0) {
        g_entries.clear();
        g_pixels = 0;
    }
}

namespace picture_cache {

bool Active() { return g_depth > 0; }

const CachedPicture* Find(const std::string& path) {
    if (!Active()) return nullptr;
    for (const Entry& e : g_entries)
        if (e.path == path) return &e.picture;
    return nullptr;
}

const CachedPicture* Keep(const std::string& path, CachedPicture picture) {
    const int64_t size = static_cast<int64_t>(picture.pixels.size());
    if (!Active() || size > kRoomPixels) return nullptr;
    // the oldest pictures make room for the newest
    while (!g_entries.empty() && (g_pixels + size > kRoomPixels || g_entries.size() >= kMaxEntries)) {
        g_pixels -= static_cast<int64_t>(g_entries.front().picture.pixels.size());
        g_entries.pop_front();
    }
    g_pixels += size;
    g_entries.push_back({path, std::move(picture)});
    return &g_entries.back().picture;
}

}  // namespace picture_cache
