// Alpha-mask libraries from outside: the count, header and table, and every whole mask.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/title_file_sandbox.h"
#include "pages/alpha_mask_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("alphamode.pak");
    const char* path = sandbox.Write(data, size);
    AlphaLibraryInfo info;
    ReadAlphaLibrary(path, info);
    std::vector<uint8_t> mask(kAlphaMaskBytes);
    for (uint32_t i = 0; i < info.count; ++i) ReadAlphaLibraryMask(path, i, mask.data());
    return 0;
}
