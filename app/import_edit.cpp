// The edit selector: a new title or an edit of the host's file runs the editor modally and
// hands the file it leaves back to the host.
#include <cstring>

#include "app/import_entry.h"
#include "app/launch.h"
#include "model/shell_services.h"
#include "platform/afx/win_app.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

namespace {

// Copies at most size - 1 bytes and zeroes the rest, so the result ends in a NUL and keeps nothing
// of an older, longer text. A source without a NUL is read no further than size - 1 bytes. size
// must be at least 1, or size - 1 wraps.
void CopyBounded(char* to, size_t size, const char* from) {
    size_t n = strnlen(from, size - 1);
    std::memcpy(to, from, n);
    std::memset(to + n, 0, size - n);
}

}  // namespace

bool SetImportPrivate(const char* text, int width, int height, int frames) {
    if (!g_importPrefs || !g_importPrefs->buffer) {
        MessageBoxA(nullptr, "pvrivate is empty", nullptr, MB_OK);
        return false;
    }
    // The host's buffer is viewed as an ImportSession, but only the path, the size and the frame
    // count are written; the fields after them stay as they were.
    ImportSession* prefs = reinterpret_cast<ImportSession*>(g_importPrefs->buffer);
    CopyBounded(prefs->path, sizeof prefs->path, text);
    prefs->width = width;
    prefs->height = height;
    prefs->frameCount = frames;
    return true;
}

void ImportRunEditor() {
    // Only a title the editor hands back is reported: a new title starts with no name, and
    // every edit with no length, until the editor sets both (a title of 0 frames included).
    if (g_hostNewTitle == 1) g_hostFilePath[0] = 0;
    g_hostFrameCount = -1;
    HINSTANCE saved = AfxGetResourceHandle();
    // The editor's resources are looked up in the module that holds this function, not in the
    // host's; the earlier handle goes back after the run.
    AfxSetResourceHandle(ModuleFromAddress(reinterpret_cast<const void*>(&ImportRunEditor)));
    g_hostCallback = nullptr;
    // When no editor ran, both globals return to their "nothing handed back" state, which
    // ImportEdit tests next.
    if (!RunEditorDialog()) {
        g_hostFilePath[0] = 0;
        g_hostFrameCount = -1;
    }
    AfxSetResourceHandle(saved);
}

// Works in two calls: the first, without a buffer, only answers the size needed; the second, with
// the buffer, runs the editor. The records are kept in globals because SetImportPrivate and
// DrawHostFrame read them from there.
int32_t ImportEdit(ImportStdParms* stdParms, ImportFileRecord* file, ImportPrefsRecord* prefs) {
    if (!prefs)
        return IMPORT_OK;
    if (!prefs->buffer) {
        prefs->size = uint32_t(kImportSessionSize);  // the host allocates and calls again
        return IMPORT_OK;
    }
    g_importPrefs = prefs;
    g_importStdParms = stdParms;
    if (prefs->timeline != 0) {
        HostTimelineFuncs* timeline = stdParms && stdParms->funcs ? stdParms->funcs->timelineFuncs : nullptr;
        if (timeline && timeline->attach)
            timeline->attach(0, prefs->timeline);
    }
    if (!prefs->buffer || !file)
        return IMPORT_OK;

    // The length test comes first because the record's path may lack a NUL, and strcmp would then
    // read past it.
    bool placeholder = strnlen(file->path, sizeof file->path) < sizeof file->path &&
                       std::strcmp(file->path, kNewTitlePlaceholder) == 0;
    if (placeholder && file->file == INVALID_HANDLE_VALUE) {
        g_hostNewTitle = 1;
        ImportRunEditor();
        if (g_hostFrameCount >= 0 && g_hostFilePath[0]) {
            CopyBounded(file->path, sizeof file->path, g_hostFilePath);
            SetImportPrivate(g_hostFilePath, kImportFrameWidth, kImportFrameHeight, g_hostFrameCount);
            return IMPORT_FILE_CHANGED;
        }
        // No title was made: the buffer gets an empty path and 0 frames, so no earlier result
        // stays in it.
        SetImportPrivate("", kImportFrameWidth, kImportFrameHeight, 0);
        return IMPORT_NEW_TITLE_NONE;
    }
    if (file->file == INVALID_HANDLE_VALUE)
        return IMPORT_OK;

    g_hostNewTitle = 0;
    CopyBounded(g_hostFilePath, sizeof g_hostFilePath, file->path);
    // The host's handle is closed for the length of the editor's run. A fresh one is opened on the
    // record's own path afterwards, whether or not the title changed.
    CloseImportHandle(file->file);
    ImportRunEditor();
    char path[sizeof file->path];
    CopyBounded(path, sizeof path, file->path);
    file->file = OpenImportHandle(path);
    if (g_hostFrameCount >= 0 && g_hostFilePath[0]) {
        SetImportPrivate(g_hostFilePath, kImportFrameWidth, kImportFrameHeight, g_hostFrameCount);
        return IMPORT_FILE_CHANGED;
    }
    return IMPORT_EDIT_NONE;
}

// Renders the host's timeline at t into a temporary picture and copies that to the DC. Needs the
// records of an edit request that carried a timeline; without them, or without one of the three
// function tables, it returns false.
bool DrawHostFrame(HDC dc, int t, const RECT* destination) {
    if (!g_importPrefs || g_importPrefs->timeline == 0 || !g_importStdParms ||
        !g_importStdParms->funcs || !destination)
        return false;
    HostFuncs* funcs = g_importStdParms->funcs;
    HostUtilityFuncs* utility = funcs->utilityFuncs;
    HostPictureFuncs* pictures = funcs->pictureFuncs;
    HostTimelineFuncs* timeline = funcs->timelineFuncs;
    if (!utility || !pictures || !timeline)
        return false;
    RECT bounds = {0, 0, utility->getSize(1), utility->getSize(2)};
    HostPictureHandle picture = pictures->newPicture(&bounds);
    if (!picture)
        return false;
    // A negative t asks for the host's current position. If that is -1 too, nothing is drawn and r
    // stays 0, so the result is still true.
    if (t < 0)
        t = timeline->currentPosition(0);
    timeline->release(g_importPrefs->timeline);
    int32_t r = 0;
    if (t != -1) {
        r = timeline->renderFrame(0, t, picture, 0);
        if (r == 0) {
            void* pixels = pictures->getPixels(picture);
            const HostPicture* header = *picture;
            int w = header ? header->bounds.right - header->bounds.left : 0;
            int h = header ? header->bounds.bottom - header->bounds.top : 0;
            if (!pixels || w < 1 || h < 1) {
                r = 1;
            } else {
                BITMAPINFO info{};
                info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
                info.bmiHeader.biWidth = w;
                info.bmiHeader.biHeight = h;  // rows bottom-up
                info.bmiHeader.biPlanes = 1;
                info.bmiHeader.biBitCount = header->depth;
                info.bmiHeader.biCompression = BI_RGB;
                // Bits to bytes: 32 bits at 720 x 576 give 1658880.
                info.bmiHeader.biSizeImage = DWORD(header->depth) * w * h / 8;
                // This call does not scale: the destination's width and height only limit how much
                // of the picture is copied.
                SetDIBitsToDevice(dc, destination->left, destination->top,
                                  destination->right - destination->left,
                                  destination->bottom - destination->top, header->bounds.left,
                                  header->bounds.top, 0, h, pixels, &info, DIB_RGB_COLORS);
            }
        }
    }
    pictures->disposePicture(picture);
    return r == 0;
}
