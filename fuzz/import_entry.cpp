// Animation title files from outside, through xImportEntry as a host drives it: capabilities,
// file information, open, a frame of each phase into the host's buffer and one through a
// device context, close and dispose. Every memory handle the plug-in takes from the host is
// given back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/title_file_sandbox.h"
#include "hosts/importer_host/host_tables.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"

extern "C" int32_t xImportEntry(int32_t selector, ImportStdParms* stdParms, void* arg3, void* arg4);

namespace {
constexpr int32_t kInit = 0, kGetInfo = 4, kGetFrame = 5, kOpen = 7, kClose = 8, kDispose = 9;
constexpr int kWidth = 360, kHeight = 288;  // the host's size: frames are resampled to it
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("input.acg");
    static HostTables tables;
    static bool ready = [] {
        InitHostTables(tables, kWidth, kHeight);
        ImportCapabilities caps{};
        xImportEntry(kInit, &tables.stdParms, &caps, nullptr);
        return true;
    }();
    (void)ready;
    const char* name = sandbox.Write(data, size);

    ImportFileRecord record{};
    std::strncpy(record.path, name, sizeof record.path - 1);
    record.file = INVALID_HANDLE_VALUE;
    ImportFileInfo info{};
    const int32_t got = xImportEntry(kGetInfo, &tables.stdParms, &record, &info);
    record.privateData = info.privateData;
    if (got == 0) {
        ImportFileHandleRecord handle{INVALID_HANDLE_VALUE};
        if (xImportEntry(kOpen, &tables.stdParms, &handle, &record) == 0) {
            record.file = handle.file;
            static std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
            const int frames = info.frameCount > 0 ? info.frameCount : 1;
            ImportImageRecord image{};
            image.width = kWidth;
            image.height = kHeight;
            image.pixels = pixels.data();
            image.timeScale = 100;
            image.privateData = record.privateData;
            for (int n : {0, frames / 2, frames - 1}) {
                image.position = int32_t(int64_t(n) * 100 > INT32_MAX ? INT32_MAX : int64_t(n) * 100);
                xImportEntry(kGetFrame, &tables.stdParms, &record, &image);
            }
            HDC dc = CreateSurfaceDC(pixels.data(), kWidth, kHeight, kWidth * 4);
            if (dc) {
                image.pixels = nullptr;
                image.target = 1;
                image.dc = dc;
                image.position = 100;
                xImportEntry(kGetFrame, &tables.stdParms, &record, &image);
                DeleteDC(dc);
            }
            xImportEntry(kClose, &tables.stdParms, &handle, nullptr);
        }
    }
    if (record.privateData) xImportEntry(kDispose, &tables.stdParms, &record, record.privateData);
    cgtest::ClearMessageBoxes();
    if (LiveHostHandles() != 0) std::abort();  // the plug-in kept a handle of the host's
    return 0;
}
