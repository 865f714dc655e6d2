// The thumbnail cache of a wipe folder, "bcmode.pak": a 28-byte header text, the entry count at
// offset 28, then fixed-size entries (file name, size, last-write time, 52 x 52 RGB 5-5-5 pixels
// bottom-up). The reader keeps the whole entries before any damage; the writer writes the file
// whole under a temporary name and renames it.
//
// The listing of a folder searches it every time; the cache only spares the making of
// thumbnails. Own folders list their pictures by ascending id (0..998) once their cache holds
// entries, in search order before that; the common folder always in search order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

constexpr int kBcThumbSide = 52;
constexpr size_t kBcThumbPixels = size_t(kBcThumbSide) * kBcThumbSide;
constexpr size_t kBcHeaderSize = 32;
constexpr size_t kBcEntryHead = 276;
constexpr size_t kBcEntrySize = kBcEntryHead + kBcThumbPixels * 2;  // 5,684
constexpr size_t kBcNameSize = 256;
constexpr int kBcMaxOwnId = 998;
extern const char kBcModeCacheName[];  // "bcmode.pak"

struct BcModeCacheEntry {
    std::string name;  // file name, no folder
    uint32_t size = 0;
    FILETIME time{};
    std::vector<uint16_t> pixels = std::vector<uint16_t>(kBcThumbPixels, 0);
};

enum class BcCacheState { kMissing, kGood, kDamaged };

// The entries of a cache file's bytes; on damage, the whole entries before it.
BcCacheState ParseBcModeCache(const uint8_t* data, size_t size, std::vector<BcModeCacheEntry>* entries);
std::vector<uint8_t> FormatBcModeCache(const std::vector<BcModeCacheEntry>& entries);
// Reads the cache at path (a Windows name); missing or unreadable is kMissing.
BcCacheState ReadBcModeCache(const char* path, std::vector<BcModeCacheEntry>* entries);
// Writes the cache whole or not at all.
bool WriteBcModeCache(const char* path, const std::vector<BcModeCacheEntry>& entries);

// The mode id a picture's name begins with; 0 when its first '.' stands below index 3.
int BcModeNumber(const char* name);

struct BcModeItem {
    std::string name;   // the file name (own folder) or full path (common folder)
    int entry = -1;     // cache entry holding its thumbnail, -1 when the picture cannot be read
};

// Makes the thumbnail of a picture file into pixels (kBcThumbPixels); false when the file is
// not a whole, valid bitmap.
using BcThumbMaker = std::function<bool(const std::string& path, std::vector<uint16_t>* pixels)>;

struct BcFolderListing {
    std::vector<BcModeItem> items;
    std::vector<BcModeCacheEntry> entries;  // the cache after the listing
    BcCacheState state = BcCacheState::kMissing;
    bool changed = false;                   // entries differ from the file's
};

// Lists the "*.bmp" pictures of folder (no trailing backslash), matching each against the
// folder's cache by name, size and time and making the thumbnails it lacks. own: ordered by
// id once the cache holds entries, names stored bare; otherwise full paths in search order.
// A folder that does not exist lists nothing and leaves changed false.
BcFolderListing ListBcModeFolder(const std::string& folder, bool own, const BcThumbMaker& make);
