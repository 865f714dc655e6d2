// Decoded pictures kept for the length of one render, so that the units of a title that share
// a picture decode it once (and a broken picture shows its message once).
//
// While a CPictureScope lives, CImageUtil keeps each TGA, BMP and JPEG file it decodes, at its
// own size, and answers later sizes and loads of the same file from it; when the outermost
// scope ends the pictures are dropped, so a picture changed between renders is read again.
// Scopes nest. Without a scope nothing is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CPictureScope {
public:
    CPictureScope();
    ~CPictureScope();
    CPictureScope(const CPictureScope&) = delete;
    CPictureScope& operator=(const CPictureScope&) = delete;
};

// A decoded picture, or the memory of a file that could not be decoded (ok false).
struct CachedPicture {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // width x height ARGB, rows top-down
};

namespace picture_cache {

// Room for the pictures of one render, in pixels; a picture that does not fit is not kept.
constexpr int64_t kRoomPixels = int64_t{64} << 20;
constexpr size_t kMaxEntries = 16;

bool Active();
// The entry of a file (its resolved name), or null when none is kept.
const CachedPicture* Find(const std::string& path);
// Keeps the entry when a scope is active and it fits; returns the entry as kept, or null.
const CachedPicture* Keep(const std::string& path, CachedPicture picture);

}  // namespace picture_cache
