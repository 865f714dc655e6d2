/*
 * Turns a wipe folder into a list of pictures with thumbnails, reusing those kept in the folder's
 * cache file. ListBcModeFolder reads the cache, searches the folder, matches each picture to an
 * entry and calls the caller's thumbnail maker where none fits. It writes nothing itself: the
 * caller sees changed and passes the entries to WriteBcModeCache. Parsing and formatting work on
 * plain byte buffers, so the reader and writer add just the file access, and both must agree on
 * the same offsets.
 */
#include "pages/bc_mode_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "model/whole_file.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"

// The extern declaration in the header gives this name external linkage; a namespace-scope const
// would otherwise be private to this source file.
const char kBcModeCacheName[] = "bcmode.pak";

namespace {

constexpr char kHeaderText[] = "Podak Kmx BCMode Lib";
constexpr size_t kHeaderTextSize = 28;
constexpr size_t kMaxCacheBytes = size_t(1) << 30;

// Assembles the value byte by byte, so p needs no alignment: bytes 10 27 00 00 (hex) give 0x2710 =
// 10,000.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

bool SameTime(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

}  // namespace

// Checks the header first, then copies out as many entries as both the count and the size allow.
// The entries vector is usable even when the result is kDamaged.
BcCacheState ParseBcModeCache(const uint8_t* data, size_t size, std::vector<BcModeCacheEntry>* entries) {
    entries->clear();
    if (!data || size < kHeaderTextSize) return BcCacheState::kDamaged;
    if (std::memcmp(data, kHeaderText, sizeof kHeaderText)) return BcCacheState::kDamaged;
    // The text with its NUL takes 21 bytes; the remaining 7 up to offset 28 must be zero too.
    for (size_t i = sizeof kHeaderText; i < kHeaderTextSize; ++i)
        if (data[i]) return BcCacheState::kDamaged;
    if (size == kHeaderTextSize) return BcCacheState::kGood;  // just created: no count yet
    if (size < kBcHeaderSize) return BcCacheState::kDamaged;
    const uint32_t count = U32(data + 28);
    // Rounds down, so a cut-off last entry is not counted. A count of 5 in a file of 17,084 bytes
    // gives (17,084 - 32) / 5,684 = 3: the state is kDamaged and three entries are kept.
    const size_t whole = (size - kBcHeaderSize) / kBcEntrySize;
    BcCacheState state = count > whole ? BcCacheState::kDamaged : BcCacheState::kGood;
    const size_t usable = std::min<size_t>(count, whole);
    for (size_t i = 0; i < usable; ++i) {
        const uint8_t* e = data + kBcHeaderSize + i * kBcEntrySize;
        const void* nul = std::memchr(e, 0, kBcNameSize);
        // Without a NUL in its 256 bytes the name has no end. Parsing stops here, and the entries
        // already pushed stay with the caller.
        if (!nul) return BcCacheState::kDamaged;
        BcModeCacheEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(e), static_cast<const uint8_t*>(nul) - e);
        entry.size = U32(e + 256);
        entry.time.dwLowDateTime = U32(e + 260);
        entry.time.dwHighDateTime = U32(e + 264);
        for (size_t p = 0; p < kBcThumbPixels; ++p)
            entry.pixels[p] = uint16_t(e[kBcEntryHead + 2 * p] | e[kBcEntryHead + 2 * p + 1] << 8);
        entries->push_back(std::move(entry));
    }
    return state;
}

// The buffer starts zeroed, so header padding, name tails and the entry bytes from 268 up to the
// pixels at 276 need no writing.
std::vector<uint8_t> FormatBcModeCache(const std::vector<BcModeCacheEntry>& entries) {
    std::vector<uint8_t> out(kBcHeaderSize + entries.size() * kBcEntrySize, 0);
    std::memcpy(out.data(), kHeaderText, sizeof kHeaderText);
    PutU32(out.data() + 28, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* e = out.data() + kBcHeaderSize + i * kBcEntrySize;
        const BcModeCacheEntry& entry = entries[i];
        // At most 255 bytes are copied, which leaves the NUL that ParseBcModeCache insists on.
        std::memcpy(e, entry.name.data(), std::min(entry.name.size(), kBcNameSize - 1));
        PutU32(e + 256, entry.size);
        PutU32(e + 260, entry.time.dwLowDateTime);
        PutU32(e + 264, entry.time.dwHighDateTime);
        for (size_t p = 0; p < kBcThumbPixels && p < entry.pixels.size(); ++p) {
            e[kBcEntryHead + 2 * p] = uint8_t(entry.pixels[p]);
            e[kBcEntryHead + 2 * p + 1] = uint8_t(entry.pixels[p] >> 8);
        }
    }
    return out;
}

BcCacheState ReadBcModeCache(const char* path, std::vector<BcModeCacheEntry>* entries) {
    entries->clear();
    std::ifstream in(MapWindowsPath(path), std::ios::binary);
    if (!in) return BcCacheState::kMissing;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    // Refuses over-long files before the buffer is allocated; tellg gives -1 on failure, which is
    // caught here as well.
    if (length < 0 || size_t(length) > kMaxCacheBytes) return BcCacheState::kDamaged;
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (length && !in.read(reinterpret_cast<char*>(bytes.data()), length)) return BcCacheState::kDamaged;
    return ParseBcModeCache(bytes.data(), bytes.size(), entries);
}

bool WriteBcModeCache(const char* path, const std::vector<BcModeCacheEntry>& entries) {
    const std::vector<uint8_t> bytes = FormatBcModeCache(entries);
    return WriteFileWhole(path, bytes.data(), bytes.size());
}

// Reads the leading decimal digits: "012Star.bmp" gives 12, "12.bmp" gives 0 because its dot is at
// index 2, and a name without leading digits gives 0. Values beyond a million either way also
// become 0, which keeps the result within int.
int BcModeNumber(const char* name) {
    if (!name) return 0;
    const char* dot = std::strchr(name, '.');
    if (dot && dot - name < 3) return 0;
    const long n = std::strtol(name, nullptr, 10);
    return n > 1000000 || n < -1000000 ? 0 : int(n);
}

BcFolderListing ListBcModeFolder(const std::string& folder, bool own, const BcThumbMaker& make) {
    BcFolderListing out;
    const std::string cachePath = folder + "\\" + kBcModeCacheName;
    out.state = ReadBcModeCache(cachePath.c_str(), &out.entries);
    // Decided from the cache as read, before new thumbnails are added, so entries made during this
    // call do not change its order.
    const bool byId = own && !out.entries.empty();

    struct Found {
        std::string name;
        uint32_t size;
        FILETIME time;
    };
    std::vector<Found> found;
    WIN32_FIND_DATAA data;
    const std::string pattern = folder + "\\*.bmp";
    HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PATH_NOT_FOUND) {
        out.entries.clear();  // no folder: nothing to list and no cache to write
        out.state = BcCacheState::kMissing;
        return out;
    }
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // In a do-while, continue goes on to the FindNextFileA condition, so a skipped
            // directory does not stall the search.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            found.push_back(Found{data.cFileName, data.nFileSizeLow, data.ftLastWriteTime});
        } while (FindNextFileA(search, &data));
        FindClose(search);
    }
    if (byId) {
        std::vector<Found> ordered;
        for (const Found& f : found) {
            const int id = BcModeNumber(f.name.c_str());
            if (id < 0 || id > kBcMaxOwnId) continue;
            ordered.push_back(f);
        }
        // The sort must be stable: equal ids stay in search order, and unique then keeps the first
        // of each run.
        std::stable_sort(ordered.begin(), ordered.end(), [](const Found& a, const Found& b) {
            return BcModeNumber(a.name.c_str()) < BcModeNumber(b.name.c_str());
        });
        // one picture per id: the first in search order
        ordered.erase(std::unique(ordered.begin(), ordered.end(),
                                  [](const Found& a, const Found& b) {
                                      return BcModeNumber(a.name.c_str()) == BcModeNumber(b.name.c_str());
                                  }),
                      ordered.end());
        found.swap(ordered);
    }
    // Marks the cache for writing even if no thumbnail gets made below, so a missing or damaged
    // file is replaced.
    if (out.state == BcCacheState::kMissing || out.state == BcCacheState::kDamaged) out.changed = true;

    for (const Found& f : found) {
        BcModeItem item;
        item.name = own ? f.name : folder + "\\" + f.name;
        int index = -1;
        for (size_t i = 0; i < out.entries.size(); ++i)
            if (out.entries[i].name == f.name) {
                index = int(i);
                break;
            }
        // A changed size or time makes the entry stale, and the picture then goes through the
        // maker again.
        if (index >= 0 && out.entries[size_t(index)].size == f.size && SameTime(out.entries[size_t(index)].time, f.time)) {
            item.entry = index;
        } else if (f.name.size() < kBcNameSize) {
            BcModeCacheEntry made;
            made.name = f.name;
            made.size = f.size;
            made.time = f.time;
            // When the maker fails, the item keeps entry -1 and a stale entry of that name stays
            // as it was.
            if (make && make(folder + "\\" + f.name, &made.pixels)) {
                if (index < 0) {
                    index = int(out.entries.size());
                    out.entries.push_back(std::move(made));
                } else {
                    // Replaced in place, while new ones go at the end, so the indexes already
                    // given to earlier items stay valid.
                    out.entries[size_t(index)] = std::move(made);
                }
                item.entry = index;
                out.changed = true;
            }
        }
        out.items.push_back(std::move(item));
    }
    return out;
}
