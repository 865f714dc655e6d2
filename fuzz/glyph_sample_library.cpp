// Glyph-sample libraries from outside: the count, every sample's record and thumbnail, the
// thumbnail made again from the first record, and a delete of the first sample.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/title_file_sandbox.h"
#include "model/unit_record.h"
#include "pages/glyph_sample_library.h"
#include "tests/common/model_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("zmsample.lib");
    const char* path = sandbox.Write(data, size);
    int count = 0;
    ReadGlyphSampleCount(path, &count);
    std::vector<uint32_t> thumbnail(kGlyphSamplePixels);
    UnitRecord record;
    for (int i = 0; i < count; ++i) ReadGlyphSample(path, i, &record, thumbnail.data());
    if (count > 0 && ReadGlyphSample(path, 0, &record, nullptr)) {
        MakeSampleThumbnail(record, nullptr, thumbnail.data());
        DeleteGlyphSample(path, count, 0);
    }
    cgtest::ResetTitleModel();
    return 0;
}
