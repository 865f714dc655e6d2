// Template-tile libraries from outside: the count, every tile, and a delete of tile 1.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/title_file_sandbox.h"
#include "pages/template_tile_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("tvmoban8.lib");
    const char* path = sandbox.Write(data, size);
    int count = 0;
    ReadTileCount(path, &count);
    std::vector<uint32_t> tile(kTilePixels);
    for (int i = 0; i < count; ++i) ReadTile(path, i, tile.data());
    if (count > 1) DeleteTile(path, count, 1);
    return 0;
}
