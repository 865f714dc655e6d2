/*
 * Reads and rewrites a picture tile library through a path the caller gives. Nothing is cached:
 * each call opens the file itself, and callers carry the count from ReadTileCount into AppendTile
 * and DeleteTile. Those two load the tiles into memory, change that copy and hand the whole
 * library to WriteLibrary. The count they pass decides how many tiles survive, so whatever lies
 * beyond it is dropped by the rewrite.
 */
#include "pages/template_tile_library.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "model/title_model.h"
#include "platform/win/file_replace.h"
#include "platform/win/paths.h"

namespace {

// The first `count` tiles' bytes after the count, or false when they cannot all be read.
bool ReadTiles(const char* path, int count, std::vector<uint8_t>& tiles) {
    tiles.assign(size_t(count) * kTileBytes, 0);
    // Returning before the open lets AppendTile start a library that does not exist yet.
    if (count == 0) return true;
    std::ifstream in(MapWindowsPath(path), std::ios::binary);
    if (!in) return false;
    in.seekg(2);
    return bool(in.read(reinterpret_cast<char*>(tiles.data()), std::streamsize(tiles.size())));
}

bool WriteLibrary(const char* path, const std::vector<uint8_t>& tiles) {
    // The count comes from the byte length, so it cannot disagree with the tiles written; at most
    // 201 tiles fit an i16 easily.
    const int16_t count = int16_t(tiles.size() / kTileBytes);
    std::vector<uint8_t> bytes(2 + tiles.size());
    std::memcpy(bytes.data(), &count, 2);
    if (!tiles.empty()) std::memcpy(bytes.data() + 2, tiles.data(), tiles.size());
    return cgwin::WriteWholeFile(MapWindowsPath(path), bytes.data(), bytes.size());
}

}  // namespace

std::string TemplateTileLibraryPath() { return std::string(g_programDir) + "\\libs\\tvmoban8.lib"; }

TileLibraryStatus ReadTileCount(const char* path, int* count) {
    *count = 0;
    std::ifstream in(MapWindowsPath(path), std::ios::binary);
    if (!in) return TILE_LIB_MISSING;
    int16_t stored = 0;
    if (!in.read(reinterpret_cast<char*>(&stored), 2)) return TILE_LIB_DAMAGED;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Whole tiles only: a file of 2 + 3 * 36,864 + 100 bytes gives 3, so a stored count of 5 is
    // reported as damaged with *count 3.
    const int whole = int(std::min<std::streamoff>((size - 2) / kTileBytes, kMaxTemplateTiles));
    if (stored < 0) return TILE_LIB_DAMAGED;
    *count = std::min<int>(stored, whole);
    return *count == stored ? TILE_LIB_READ : TILE_LIB_DAMAGED;
}

bool ReadTile(const char* path, int n, uint32_t* pixels) {
    if (n < 0 || n >= kMaxTemplateTiles) return false;
    std::ifstream in(MapWindowsPath(path), std::ios::binary);
    if (!in) return false;
    in.seekg(2 + std::streamoff(n) * kTileBytes);
    return bool(in.read(reinterpret_cast<char*>(pixels), kTileBytes));
}

bool AppendTile(const char* path, int count, const uint32_t* pixels) {
    // A count of 200 is accepted and makes 201 tiles; 201 is refused.
    if (count < 0 || count >= kMaxTemplateTiles) return false;
    std::vector<uint8_t> tiles;
    if (!ReadTiles(path, count, tiles)) return false;
    const size_t at = tiles.size();
    tiles.resize(at + kTileBytes);
    std::memcpy(tiles.data() + at, pixels, kTileBytes);
    return WriteLibrary(path, tiles);
}

bool DeleteTile(const char* path, int count, int n) {
    // Tile 0 cannot be deleted, so a library never shrinks below one tile here.
    if (count > kMaxTemplateTiles || n <= 0 || n >= count) return false;
    std::vector<uint8_t> tiles;
    if (!ReadTiles(path, count, tiles)) return false;
    tiles.erase(tiles.begin() + std::ptrdiff_t(n) * kTileBytes, tiles.begin() + std::ptrdiff_t(n + 1) * kTileBytes);
    return WriteLibrary(path, tiles);
}
