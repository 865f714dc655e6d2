// The importer host's records and function tables, as a host hands them to xImportEntry.
//
// The host's 32-bit wire form is packed and little-endian. In this 64-bit build every record
// keeps its fields in their order and their integer widths, with pointers and handles
// pointer-sized and every field at its natural alignment, so offsets differ from the 32-bit
// ones (the comments give those). The host's function tables are arrays of plain C
// functions: the entry at byte offset +k of a 32-bit table is slot k/4 here. Slots the
// plug-in never calls are typed as HostUnusedFn.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/win_types.h"

CG_PLATFORM_BEGIN

typedef void (*HostUnusedFn)();

// A host memory handle: a pointer to the host's pointer to the block.
typedef char** HostHandle;

// A host picture: the handle's block starts with this header (the pixels are the host's).
struct HostPicture {
    RECT bounds;       // +0
    int32_t rowBytes;  // +16
    uint16_t depth;    // +20 bits per pixel
    uint16_t reserved; // +22
};
static_assert(offsetof(HostPicture, depth) == 20);
typedef HostPicture** HostPictureHandle;

// Memory table (standard parameters' function tables, slot 1).
struct HostMemoryFuncs {
    HostUnusedFn reserved0[4];
    HostHandle (*newHandle)(int32_t size);            // +16
    HostUnusedFn reserved5[2];
    int32_t (*disposeHandle)(HostHandle handle);      // +28
};
static_assert(offsetof(HostMemoryFuncs, newHandle) == 4 * sizeof(void*));
static_assert(offsetof(HostMemoryFuncs, disposeHandle) == 7 * sizeof(void*));

// Picture table (slot 3).
struct HostPictureFuncs {
    void* (*getPixels)(HostPictureHandle picture);             // +0
    HostUnusedFn reserved1[2];
    HostPictureHandle (*newPicture)(const RECT* bounds);       // +12
    int32_t (*disposePicture)(HostPictureHandle picture);      // +16
};
static_assert(offsetof(HostPictureFuncs, newPicture) == 3 * sizeof(void*));
static_assert(offsetof(HostPictureFuncs, disposePicture) == 4 * sizeof(void*));

// Utility table (slot 4): getSize(1) is the host's frame width, getSize(2) its height.
struct HostUtilityFuncs {
    int32_t (*getSize)(int32_t which); // +0
};

// Timeline table (slot 5).
struct HostTimelineFuncs {
    int32_t (*attach)(int32_t zero, uint32_t timeline);                                  // +0
    HostUnusedFn reserved1[10];
    int32_t (*currentPosition)(int32_t zero);                                            // +44
    int32_t (*renderFrame)(int32_t zero, int32_t time, HostPictureHandle picture, int32_t flags); // +48
    int32_t (*release)(uint32_t timeline);                                               // +52
};
static_assert(offsetof(HostTimelineFuncs, currentPosition) == 11 * sizeof(void*));
static_assert(offsetof(HostTimelineFuncs, renderFrame) == 12 * sizeof(void*));
static_assert(offsetof(HostTimelineFuncs, release) == 13 * sizeof(void*));

// The block of table pointers that the standard parameters point at.
struct HostFuncs {
    HostUnusedFn reserved0;
    HostMemoryFuncs* memoryFuncs;     // +4
    HostUnusedFn reserved2;
    HostPictureFuncs* pictureFuncs;   // +12
    HostUtilityFuncs* utilityFuncs;   // +16
    HostTimelineFuncs* timelineFuncs; // +20
};
static_assert(offsetof(HostFuncs, memoryFuncs) == 1 * sizeof(void*));
static_assert(offsetof(HostFuncs, timelineFuncs) == 5 * sizeof(void*));

// Standard parameters: the second argument of every call.
struct ImportStdParms {
    int32_t interfaceVersion; // +0
    int32_t reserved4;        // +4
    HostFuncs* funcs;         // +8
};

// Capability record (selector 0): sixteen 32-bit words at +0 to +60.
struct ImportCapabilities {
    int32_t words[16];
};
static_assert(sizeof(ImportCapabilities) == 64);

// File record (selectors 2, 4, 5, 9; selector 7's fourth argument).
struct ImportFileRecord {
    uint8_t reserved0[14];
    char path[256];          // +14 NUL-terminated
    HANDLE file;             // +270, INVALID_HANDLE_VALUE when the host has not opened it
    HostHandle privateData;  // +274, the file's session
};

// Selectors 7 and 8: a record whose first field is a file handle.
struct ImportFileHandleRecord {
    HANDLE file;
};

// Preference record (selector 2's fourth argument).
struct ImportPrefsRecord {
    char* buffer;       // +0, null when the host has none yet
    uint32_t size;      // +4 the size the host is to allocate
    uint8_t reserved8;
    uint32_t timeline;  // +9 the host's timeline reference, 0 none
};

// Information record (selector 4's fourth argument).
struct ImportFileInfo {
    uint8_t flag0;           // +0
    uint8_t flag1;           // +1
    int32_t width;           // +2
    int32_t height;          // +6
    uint8_t reserved10[2];
    uint16_t depth;          // +12
    char fileType[4];        // +14
    uint8_t reserved18[4];
    uint8_t flag22;          // +22
    uint8_t reserved23[8];
    uint8_t flag31;          // +31
    uint8_t flag32;          // +32
    uint8_t reserved33[129];
    int32_t rate;            // +162
    int32_t word166;         // +166
    int32_t frameCount;      // +170
    uint8_t flag174;         // +174
    uint8_t reserved175[147];
    HostHandle privateData;  // +322
};

// Image record (selector 5's fourth argument).
struct ImportImageRecord {
    uint32_t target;          // +0 non-zero: draw into dc; 0: write into pixels
    int32_t width;            // +4
    int32_t height;           // +8
    uint8_t reserved12[28];
    HDC dc;                   // +40
    uint8_t reserved44[4];
    uint32_t* pixels;         // +48 32-bit ARGB, width x height
    uint8_t reserved52[20];
    int32_t timeScale;        // +72 100: the position counts hundredths of a frame
    uint8_t reserved76[8];
    int32_t position;         // +84
    HostHandle privateData;   // +88
};

// Format record (selector 14's fourth argument).
struct ImportFormatRecord {
    char typeCode[4];        // +0
    uint32_t flags;          // +4
    uint8_t reserved8[4];
    char shortName[256];     // +12
    char fileTypeName[32];   // +268
    char extensions[256];    // +300
};

// The plug-in's exported entry.
typedef int32_t (*ImportEntryFn)(int32_t selector, ImportStdParms* stdParms, void* arg3, void* arg4);

CG_PLATFORM_END
