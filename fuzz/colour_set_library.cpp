// Colour-set libraries from outside: every set the reader keeps must be one the page can use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/title_file_sandbox.h"
#include "pages/colour_set_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("zmvar8.lib");
    const char* path = sandbox.Write(data, size);
    // Sized to the library's maximum, the same bound the returned count is held to below.
    std::vector<VarColorSet> sets(kColourSetLibraryMax);
    int status = 0;
    const int n = ReadColourSetLibrary(path, sets.data(), &status);
    // Checked first, because n bounds the loop that indexes sets; abort is what the fuzzer records
    // as a failure.
    if (n < 0 || n > kColourSetLibraryMax) std::abort();
    for (int i = 0; i < n; ++i) {
        const VarColorSet& s = sets[size_t(i)];
        // The count must pass before the positions are read, since it bounds the inner loop.
        if (s.count < 1 || s.count > kVarSetMaxStops || s.shape < 1 || s.shape > 3) std::abort();
        for (int j = 0; j < s.count; ++j)
            if (s.positions[j] < 0 || s.positions[j] > kVarSetMaxPosition) std::abort();
    }
    return 0;
}
