#include "app/import_entry.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "app/render_session.h"
#include "model/title_files.h"
#include "platform/afx/exception.h"
#include "platform/win/kernel.h"
#include "render/image_util.h"
#include "render/screen_renderer.h"

const char kNewTitlePlaceholder[] = "ZOL CG Files     ";

ImportPrefsRecord* g_importPrefs = nullptr;
ImportStdParms* g_importStdParms = nullptr;
CScreenRenderer* g_importRenderer = nullptr;

namespace {

// The host's path, which may lack its NUL within the record.
void CopyPath(char* to, size_t size, const char* from, size_t fromSize) {
    size_t n = strnlen(from, fromSize);
    n = std::min(n, size - 1);
    std::memcpy(to, from, n);
    std::memset(to + n, 0, size - n);
}

ImportSession* SessionOf(HostHandle handle) {
    return handle && *handle ? reinterpret_cast<ImportSession*>(*handle) : nullptr;
}

// A frame of our size into the host's buffer with its rows turned (bottom-up); the rows that
// are one colour throughout are filled, not read.
void CopyFrameTurned(const uint32_t* frame, const CScreenRenderer::StillRows& rows,
                     uint32_t* out) {
    constexpr int w = kImportFrameWidth, h = kImportFrameHeight;
    const int top = std::clamp(rows.top, 0, h), bottom = std::clamp(rows.bottom, top, h);
    // a colour of four equal bytes (no background at all, the usual case) is set bytewise
    auto fill = [&rows](uint32_t* to, size_t n) {
        if (rows.colour == (rows.colour & 0xFFu) * 0x01010101u)
            std::memset(to, int(rows.colour & 0xFFu), n * 4);
        else
            std::fill_n(to, n, rows.colour);
    };
    // frame row y is host row h - 1 - y
    fill(out, size_t(h - bottom) * w);
    if (top < bottom)
        CImageUtil::ResampleImage(w, bottom - top, frame + size_t(top) * w, w, bottom - top,
                                  out + size_t(h - bottom) * w, 1);
    fill(out + size_t(h - top) * w, size_t(top) * w);
}

}  // namespace

// The handle is only read: a title the host may not write opens as well.
HANDLE OpenImportHandle(const char* path) {
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Whoever opened it: a handle closed already is refused by the kernel, whose handle values are
// never given twice, so a second close reaches no other file.
void CloseImportHandle(HANDLE file) {
    if (file && file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

int32_t ImportInit(ImportCapabilities* caps) {
    if (!caps)
        return IMPORT_OK;
    for (int at : {4, 28, 32, 36, 44, 60})
        caps->words[at / 4] = 1;
    for (int at : {8, 12, 24, 40, 48, 52})
        caps->words[at / 4] = 0;
    return IMPORT_OK;
}

int32_t ImportGetFormat(intptr_t index, ImportFormatRecord* format) {
    if (index != 0)
        return IMPORT_NO_MORE_FORMATS;
    if (!format)
        return IMPORT_FAILED;
    std::memcpy(format->typeCode, "_XMK", 4);
    format->flags = 0xC000;
    std::memset(format->shortName, 0, sizeof format->shortName);
    std::strcpy(format->shortName, "Zol CG");
    std::memset(format->fileTypeName, 0, sizeof format->fileTypeName);
    std::strcpy(format->fileTypeName, "Zol CG Files");
    std::memset(format->extensions, 0, sizeof format->extensions);
    std::strcpy(format->extensions, "acg");
    return IMPORT_OK;
}

int32_t ImportGetFileInfo(ImportStdParms* stdParms, ImportFileRecord* file, ImportFileInfo* info) {
    if (!file || !info)
        return IMPORT_FAILED;
    if (!info->privateData) {
        HostMemoryFuncs* memory = stdParms && stdParms->funcs ? stdParms->funcs->memoryFuncs : nullptr;
        if (!memory || !memory->newHandle)
            return IMPORT_FAILED;
        info->privateData = memory->newHandle(kImportSessionSize);
        if (!info->privateData || !*info->privateData)
            return IMPORT_FAILED;
        // a session that was never opened holds nothing to close; the unit table is read
        // only up to the count that opening sets, so its slots are left as they are
        char* block = *info->privateData;
        const size_t table = offsetof(ImportSession, units);
        const size_t rest = offsetof(ImportSession, unitCount);
        std::memset(block, 0, table);
        std::memset(block + rest, 0, sizeof(ImportSession) - rest);
    }
    ScreenFileHeader header;
    DWORD got = 0;
    bool read;
    if (file->file != INVALID_HANDLE_VALUE) {
        read = SetFilePointer(file->file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
               ReadFile(file->file, &header, sizeof header, &got, nullptr);
    } else {
        char path[sizeof file->path];
        CopyPath(path, sizeof path, file->path, sizeof file->path);
        HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        read = h != INVALID_HANDLE_VALUE && ReadFile(h, &header, sizeof header, &got, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    if (!read || got < sizeof header)
        return IMPORT_FAILED;
    uint32_t playTime = IsScreenFileHeader(header) ? header.playTimeMs : 0;
    int32_t frames = int32_t(int64_t(playTime) * kImportFrameRate / 1000);

    ImportSession* session = SessionOf(info->privateData);
    if (!session)
        return IMPORT_FAILED;
    // once the title is open, the count of its renderer stands for the header's play time,
    // which may say anything
    if (IsOpenRenderSession(session))
        frames = session->frameCount;
    CopyPath(session->path, sizeof session->path, file->path, sizeof file->path);
    session->width = kImportFrameWidth;
    session->height = kImportFrameHeight;
    session->frameCount = frames;

    info->flag0 = 1;
    info->flag1 = 0;
    info->width = kImportFrameWidth;
    info->height = kImportFrameHeight;
    info->depth = 32;
    std::memcpy(info->fileType, " WAR", 4);
    info->flag22 = 1;
    info->flag31 = 0;
    info->flag32 = 0;
    info->rate = kImportFrameRate;
    info->word166 = 1;
    info->frameCount = frames;
    info->flag174 = 0;
    return IMPORT_OK;
}

int32_t ImportOpenFile(ImportStdParms*, ImportFileHandleRecord* handle, ImportFileRecord* file) {
    if (!handle || !file)
        return IMPORT_FAILED;
    ImportSession* session = SessionOf(file->privateData);
    if (!session)
        return IMPORT_FAILED;
    char path[sizeof file->path];
    CopyPath(path, sizeof path, file->path, sizeof file->path);
    InitImporterGlobals();
    // a title that cannot be read whole does not open
    if (OpenRenderSession(path, session) != SFS_READ)
        return IMPORT_FAILED;
    handle->file = OpenImportHandle(path);
    return handle->file != INVALID_HANDLE_VALUE ? IMPORT_OK : IMPORT_FAILED;
}

int32_t ImportCloseHandle(ImportFileHandleRecord* handle) {
    if (handle)
        CloseImportHandle(handle->file);
    return IMPORT_OK;
}

int32_t ImportDisposeFile(ImportStdParms* stdParms, ImportFileRecord* file, HostHandle privateData) {
    if (file && file->file)
        CloseImportHandle(file->file);
    if (ImportSession* session = SessionOf(privateData)) {
        CloseRenderSession(session);
        HostMemoryFuncs* memory = stdParms && stdParms->funcs ? stdParms->funcs->memoryFuncs : nullptr;
        if (memory && memory->disposeHandle)
            memory->disposeHandle(privateData);
    }
    if (file)
        file->file = nullptr;
    return IMPORT_OK;
}

int32_t ImportGetFrame(ImportStdParms*, ImportFileRecord* file, ImportImageRecord* image) {
    if (!image)
        return IMPORT_FAILED;
    ImportSession* session = SessionOf(image->privateData);
    if (!session && file)
        session = SessionOf(file->privateData);
    if (!session || !IsOpenRenderSession(session))
        return IMPORT_FAILED;  // the host did not open the file
    int n = image->timeScale == 100 ? image->position / 100 : image->position;
    if (image->target ? !image->dc : !image->pixels || image->width < 1 || image->height < 1)
        return IMPORT_FAILED;
    // one pass from the composed frame into the host's; only the copy of our own size reads
    // the frame by its rows
    const bool bySize = !image->target && image->width == kImportFrameWidth &&
                        image->height == kImportFrameHeight;
    CScreenRenderer::StillRows rows{};
    const uint32_t* frame = RenderSessionFrame(n, session, bySize ? &rows : nullptr);
    if (!frame)
        return IMPORT_FAILED;
    if (image->target)
        StretchFrameToDC(image->dc, 0, 0, image->width, image->height, frame, kImportFrameWidth,
                         kImportFrameHeight);
    else if (bySize)
        CopyFrameTurned(frame, rows, image->pixels);
    else
        CImageUtil::ResampleImage(kImportFrameWidth, kImportFrameHeight, frame, image->width,
                                  image->height, image->pixels, 1);
    return IMPORT_OK;
}

int32_t GuardedImportEntry(int32_t selector, ImportStdParms* stdParms, void* arg3, void* arg4) {
    try {
        return ImportDispatch(selector, stdParms, arg3, arg4);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return selector == IMPORT_EDIT ? IMPORT_EDIT_NONE : IMPORT_FAILED;
}

int32_t ImportDispatch(int32_t selector, ImportStdParms* stdParms, void* arg3, void* arg4) {
    switch (selector) {
    case IMPORT_INIT:
        return ImportInit(static_cast<ImportCapabilities*>(arg3));
    case IMPORT_EDIT:
        return ImportEdit(stdParms, static_cast<ImportFileRecord*>(arg3),
                          static_cast<ImportPrefsRecord*>(arg4));
    case IMPORT_GET_INFO:
        return ImportGetFileInfo(stdParms, static_cast<ImportFileRecord*>(arg3),
                                 static_cast<ImportFileInfo*>(arg4));
    case IMPORT_GET_FRAME:
        return ImportGetFrame(stdParms, static_cast<ImportFileRecord*>(arg3),
                              static_cast<ImportImageRecord*>(arg4));
    case IMPORT_OPEN_FILE:
        return ImportOpenFile(stdParms, static_cast<ImportFileHandleRecord*>(arg3),
                              static_cast<ImportFileRecord*>(arg4));
    case IMPORT_CLOSE_HANDLE:
        return ImportCloseHandle(static_cast<ImportFileHandleRecord*>(arg3));
    case IMPORT_DISPOSE:
        return ImportDisposeFile(stdParms, static_cast<ImportFileRecord*>(arg3),
                                 static_cast<HostHandle>(arg4));
    case IMPORT_GET_FORMAT:
        return ImportGetFormat(reinterpret_cast<intptr_t>(arg3),
                               static_cast<ImportFormatRecord*>(arg4));
    default:
        return IMPORT_UNSUPPORTED;
    }
}
