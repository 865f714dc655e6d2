// The template-tile library libs\tvmoban8.lib: 96 x 96 picture tiles that fill layers repeat
// (fill kind 2). Little-endian: an i16 tile count, then the tiles of 36,864 bytes from offset
// 2, each 96 rows of 0xFFRRGGBB pixels, top row first. Tile 0 is never offered; page cell c
// shows tile c + 1. The library is rewritten whole under a temporary name and renamed when
// complete; a failed write leaves the old file.
#pragma once

#include <cstdint>
#include <string>

constexpr int kTileSide = 96;
constexpr int kTilePixels = kTileSide * kTileSide;
constexpr int kTileBytes = kTilePixels * 4;
// Tiles are added while the count is at most 200, so a library holds at most 201.
constexpr int kMaxTemplateTiles = 201;

// g_programDir and "libs\tvmoban8.lib".
std::string TemplateTileLibraryPath();

enum TileLibraryStatus { TILE_LIB_READ, TILE_LIB_MISSING, TILE_LIB_DAMAGED };
// The count; a damaged library (a negative count, one beyond the file or above the table)
// gives TILE_LIB_DAMAGED with the count of the whole tiles before the damage.
TileLibraryStatus ReadTileCount(const char* path, int* count);
// Tile n's pixels as stored; false when it cannot be read.
bool ReadTile(const char* path, int n, uint32_t* pixels);
// The library of its first `count` tiles with the tile appended (a missing library starts
// empty); false, the file as it was, when it cannot be written.
bool AppendTile(const char* path, int count, const uint32_t* pixels);
// The library of its first `count` tiles without tile n (0 < n < count); false, the file as
// it was, when n is not such a tile or the file cannot be written.
bool DeleteTile(const char* path, int count, int n);
