// The light-effect file writer: a numbered picture sequence appended frame by frame into one
// of the four library files that the unit wipes play.
//
// The file is written in place and stays valid after every frame: a frame goes to the disk
// first and only then does the header count it, so a conversion that stops half-way (or a
// disk that fills up) leaves a file of the frames written so far.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "model/title_model.h"
#include "platform/win/kernel.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/image_util.h"

HANDLE g_fltFile = INVALID_HANDLE_VALUE;
int32_t g_fltOpen = 0;
uint32_t g_fltFrameCount = 0;
uint32_t g_fltWidth = 0;
uint32_t g_fltHeight = 0;

namespace {

// The reader plays nothing larger either way.
constexpr int kMaxFltSide = 4096;
// The reader sizes the file with a 32-bit length.
constexpr uint64_t kMaxFltBytes = 0xFFFFFFFEull;

const char* const kFltFiles[4] = {"libs\\unitxd01.FLT", "libs\\unitxd02.FLT", "libs\\unitgg01.FLT",
                                  "libs\\unitgg02.FLT"};

// The file object lives as long as the program and is closed when it unloads.
struct FltFileCloser {
    ~FltFileCloser() {
        if (g_fltFile != INVALID_HANDLE_VALUE) CloseHandle(g_fltFile);
        g_fltFile = INVALID_HANDLE_VALUE;
    }
} g_fltFileCloser;

bool WriteAt(HANDLE file, uint64_t offset, const void* data, uint64_t size) {
    LONG high = LONG(offset >> 32);
    if (SetFilePointer(file, LONG(uint32_t(offset)), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return false;
    DWORD written = 0;
    return WriteFile(file, data, DWORD(size), &written, nullptr) && written == size;
}

bool WriteHeader() {
    const uint32_t header[3] = {g_fltFrameCount, g_fltWidth, g_fltHeight};
    return WriteAt(g_fltFile, 0, header, sizeof header);
}

}  // namespace

int CPlayEngine::CreateFltFile(int index) {
    // a second create without a close reopens the file object on the new path
    CloseFltFile();
    if (index < 0 || index > 3) return 0;
    char path[512];
    std::snprintf(path, sizeof path, "%s\\%s", g_programDir, kFltFiles[index]);
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    g_fltFile = file;
    g_fltOpen = 1;
    g_fltFrameCount = 0;
    if (!WriteHeader()) {
        CloseFltFile();
        return 0;
    }
    return 1;
}

void CPlayEngine::AddFltFrame(const char* picturePath) {
    if (!g_fltOpen || !picturePath) return;
    // the loaders lower-case the name they are given
    char name[512];
    std::snprintf(name, sizeof name, "%s", picturePath);
    if (g_fltFrameCount == 0) {
        int w = 0, h = 0;
        if (!CImageUtil::GetImageSize(name, w, h)) return;
        if (w < 1 || h < 1 || w > kMaxFltSide || h > kMaxFltSide) return;
        g_fltWidth = uint32_t(w);
        g_fltHeight = uint32_t(h);
    }
    const uint64_t pixels = uint64_t(g_fltWidth) * g_fltHeight;
    const uint64_t offset = 12 + uint64_t(g_fltFrameCount) * pixels * 4;
    if (pixels == 0 || offset + pixels * 4 > kMaxFltBytes) return;
    uint32_t* frame = new (std::nothrow) uint32_t[pixels]();
    if (!frame) return;
    std::snprintf(name, sizeof name, "%s", picturePath);
    if (CImageUtil::LoadImageFile(name, int(g_fltWidth), int(g_fltHeight), frame)) {
        for (uint64_t i = 0; i < pixels; ++i)
            if (frame[i]) frame[i] |= 0xFF000000u;
        if (WriteAt(g_fltFile, offset, frame, pixels * 4)) {
            ++g_fltFrameCount;
            if (!WriteHeader()) --g_fltFrameCount;
        }
    }
    delete[] frame;
}

void CPlayEngine::CloseFltFile() {
    if (g_fltFile != INVALID_HANDLE_VALUE) CloseHandle(g_fltFile);
    g_fltFile = INVALID_HANDLE_VALUE;
    g_fltOpen = 0;
}
