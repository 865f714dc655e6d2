/*
 * Serves a plug-in's callbacks from heap memory and generated pixels. A picture is itself a memory
 * handle whose block starts with a header, so pictures and plain handles share one allocator and
 * one live count. InitHostTables stores the frame size in file-wide state and links the tables
 * together, so it must run before the plug-in is called. The timeline functions keep no per-title
 * state: position stays 0 and rendering depends only on the time and the picture's bounds.
 */
#include "host_tables.h"

#include <cstdlib>
#include <cstring>

namespace {

int g_liveHandles = 0;
int g_hostWidth = 720;
int g_hostHeight = 576;
int32_t g_timelinePosition = 0;

// Returns a pointer to a pointer, allocated in two steps. Size 0 still gets one byte, because
// calloc may answer null for 0 and that would look like a failure here.
HostHandle NewHandle(int32_t size) {
    if (size < 0)
        return nullptr;
    char** handle = static_cast<char**>(std::malloc(sizeof(char*)));
    if (!handle)
        return nullptr;
    *handle = static_cast<char*>(std::calloc(size ? size : 1, 1));
    if (!*handle) {
        std::free(handle);
        return nullptr;
    }
    ++g_liveHandles;
    return handle;
}

int32_t DisposeHandle(HostHandle handle) {
    if (!handle)
        return -1;
    std::free(*handle);
    std::free(handle);
    --g_liveHandles;
    return 0;
}

// A picture block: the header, then 32-bit pixels, rows bottom-up as the host keeps them.
HostPictureHandle NewPicture(const RECT* bounds) {
    if (!bounds)
        return nullptr;
    int width = bounds->right - bounds->left;
    int height = bounds->bottom - bounds->top;
    // The 8192 limit keeps the byte count within int32_t: 8192 x 8192 x 4 is 268435456, plus the
    // header.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return nullptr;
    HostHandle handle = NewHandle(int32_t(sizeof(HostPicture) + size_t(width) * height * 4));
    if (!handle)
        return nullptr;
    HostPicture* picture = reinterpret_cast<HostPicture*>(*handle);
    picture->bounds = *bounds;
    picture->rowBytes = width * 4;
    picture->depth = 32;
    return reinterpret_cast<HostPictureHandle>(handle);
}

void* PicturePixels(HostPictureHandle picture) {
    if (!picture || !*picture)
        return nullptr;
    return reinterpret_cast<char*>(*picture) + sizeof(HostPicture);
}

int32_t DisposePicture(HostPictureHandle picture) {
    return DisposeHandle(reinterpret_cast<HostHandle>(picture));
}

int32_t GetSize(int32_t which) {
    return which == 1 ? g_hostWidth : which == 2 ? g_hostHeight : 0;
}

int32_t AttachTimeline(int32_t, uint32_t) {
    return 0;
}

int32_t CurrentPosition(int32_t) {
    return g_timelinePosition;
}

// The timeline's frame at time t: a grey ramp across the picture whose level moves with t.
int32_t RenderTimelineFrame(int32_t, int32_t time, HostPictureHandle picture, int32_t) {
    uint32_t* pixels = static_cast<uint32_t*>(PicturePixels(picture));
    if (!pixels)
        return 1;
    const HostPicture& header = **picture;
    int width = header.bounds.right - header.bounds.left;
    int height = header.bounds.bottom - header.bounds.top;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With width 720 and time 10, x = 0 gives level 10 and x = 719 gives 265, which the
            // mask wraps to 9. A width of 1 divides by 1 instead of 0.
            uint32_t level = uint32_t(x * 255 / (width > 1 ? width - 1 : 1) + time) & 0xFF;
            pixels[size_t(y) * width + x] = 0xFF000000u | level << 16 | level << 8 | level;
        }
    return 0;
}

int32_t ReleaseTimeline(uint32_t) {
    return 0;
}

}  // namespace

void InitHostTables(HostTables& tables, int width, int height) {
    g_hostWidth = width;
    g_hostHeight = height;
    tables.memory.newHandle = NewHandle;
    tables.memory.disposeHandle = DisposeHandle;
    tables.pictures.getPixels = PicturePixels;
    tables.pictures.newPicture = NewPicture;
    tables.pictures.disposePicture = DisposePicture;
    tables.utility.getSize = GetSize;
    tables.timeline.attach = AttachTimeline;
    tables.timeline.currentPosition = CurrentPosition;
    tables.timeline.renderFrame = RenderTimelineFrame;
    tables.timeline.release = ReleaseTimeline;
    // These pointers lead into the caller's own struct, so it must stay in place while the plug-in
    // uses them.
    tables.funcs.memoryFuncs = &tables.memory;
    tables.funcs.pictureFuncs = &tables.pictures;
    tables.funcs.utilityFuncs = &tables.utility;
    tables.funcs.timelineFuncs = &tables.timeline;
    tables.stdParms.funcs = &tables.funcs;
}

int LiveHostHandles() {
    return g_liveHandles;
}
