// Making a screen's pack file: every frame of the screen composed and stored as runs against
// the frame before it.
//
// The file is written under a temporary name in the same folder and takes the pack file's
// name only when it holds every frame, so a make that is cancelled or fails (a full disk)
// leaves no half-made file behind: the screen stays unmade and plays live.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "model/screen_record.h"
#include "model/title_model.h"
#include "platform/win/file_replace.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "playout/pack_file.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "playout/progress_dlg.h"
#include "render/raster_surface.h"
#include "render/render_surfaces.h"

namespace {

// Offsets are 32 bits: a file may not grow past them.
constexpr uint64_t kMaxPackBytes = 0xFFFFFFFFull;

// A make does not stop on ESC: the thread's messages are only dispatched.
void DispatchPending() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

bool WriteAll(HANDLE file, const void* data, uint64_t size) {
    DWORD written = 0;
    return WriteFile(file, data, DWORD(size), &written, nullptr) && written == size;
}

// The temporary file of one make; removed unless it was put in the pack file's place.
struct PackWriter {
    char tempName[MAX_PATH] = {};
    HANDLE file = INVALID_HANDLE_VALUE;

    bool Create() {
        if (!GetTempFileNameA(".", "pak", 0, tempName)) return false;
        file = CreateFileA(tempName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            DeleteFileA(tempName);
            tempName[0] = 0;
            return false;
        }
        return true;
    }
    bool Seek(uint64_t offset) {
        LONG high = LONG(offset >> 32);
        return SetFilePointer(file, LONG(uint32_t(offset)), &high, FILE_BEGIN) != INVALID_SET_FILE_POINTER ||
               GetLastError() == NO_ERROR;
    }
    bool Finish(const char* name) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        if (!MoveFileExA(tempName, name, MOVEFILE_REPLACE_EXISTING)) return false;
        tempName[0] = 0;
        return true;
    }
    ~PackWriter() {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        if (tempName[0]) DeleteFileA(tempName);
    }
};

}  // namespace

int CPlayEngine::MakePackFile(int screen, CWnd* progressOwner) {
    if (screen < 0 || screen >= kMaxScreens) return 0;
    ScreenRecord& record = g_screenTable[screen];
    if (record.packMade) return 1;
    if (record.kind == SK_CRAWL || record.kind == SK_ROLL) {
        record.packMade = 1;
        return 1;
    }
    const int64_t pixels = int64_t(g_frameWidth) * g_frameHeight;
    if (g_frameWidth < 1 || g_frameHeight < 1 || pixels > (int64_t(1) << 26)) return 0;
    // the loop runs to the count written here, whatever happens to the screen meanwhile
    const uint32_t frames = uint32_t(std::max(record.wipeInLength, 0));
    // even a still frame takes a run per 255 pixels: a screen too long for 32-bit offsets
    // is refused before anything is written
    const uint64_t leastFrame = 4 + 4 + 5 * uint64_t((pixels + 254) / 255);
    if (4 + uint64_t(frames) * leastFrame > kMaxPackBytes) return 0;

    char name[16];
    GetPackFileName(screen, name);
    PackWriter writer;
    if (!writer.Create()) return 0;

    std::vector<uint32_t> offsets;
    std::vector<uint8_t> lengths, bytes;
    std::vector<uint32_t> codes;
    try {
        offsets.assign(frames, 0);
        lengths.resize(size_t(pixels));
        codes.resize(size_t(pixels));
        bytes.resize(4 + size_t(pixels) * 5);  // one record
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (!BeginComposition(screen)) return 0;

    std::unique_ptr<CProgressDlg> progress(progressOwner ? new (std::nothrow) CProgressDlg(progressOwner) : nullptr);
    int cancelled = 0;
    if (progress) {
        progress->SetTitle("正在制作 :");
        progress->SetTotal(int(std::min<uint32_t>(frames, INT32_MAX)));
        progress->SetDone(0);
        progress->ShowWindow(SW_SHOW);
        progress->EnableWindow(TRUE);
        progress->SetCancelFlag(&cancelled);
    }

    // the records follow the offset table; the table is written once they are all on disk
    uint64_t next = 4 + uint64_t(frames) * 4;
    bool ok = writer.Seek(next);
    int result = 1;
    for (uint32_t f = 0; ok && f < frames; ++f) {
        const int s = ComposeFrame(screen, int(f), int(f & 1));
        const uint32_t* previous = g_renderSurface[1 - s]->m_pixels;
        const int runs = EncodePackFrame(lengths.data(), codes.data(), previous, g_renderSurface[s]->m_pixels);
        const uint64_t size = 4 + uint64_t(runs) * 5;
        if (next + size > kMaxPackBytes) {
            ok = false;
            break;
        }
        const uint32_t count = uint32_t(runs);
        std::memcpy(bytes.data(), &count, 4);
        std::memcpy(bytes.data() + 4, lengths.data(), size_t(runs));
        std::memcpy(bytes.data() + 4 + runs, codes.data(), size_t(runs) * 4);
        offsets[f] = uint32_t(next);
        ok = WriteAll(writer.file, bytes.data(), size);
        next += size;
        if (progress) {
            if (cancelled) {
                result = 99;
                break;
            }
            progress->SetDone(int(f));
        }
        DispatchPending();
    }
    EndComposition(screen);

    if (ok && result == 1) {
        ok = writer.Seek(0) && WriteAll(writer.file, &frames, 4) &&
             (frames == 0 || WriteAll(writer.file, offsets.data(), uint64_t(frames) * 4)) && writer.Finish(name);
        if (ok) {
            record.packMade = 1;
            // listed for the clean-up at close once the file is in place, not before
            g_packMade[screen] = 1;
            g_packMaxIndex = std::max(g_packMaxIndex, screen);
        }
    }
    if (progress) progress->DestroyWindow();
    if (!ok) return 0;
    return result;
}
