// Title project files (.lst: every screen and unit) and animation title files (.acg: one
// screen with its units).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/whole_file.h"  // WriteFileWhole

class CFile;

inline constexpr char kTitleFileSignature[] = "QUASK 4400 For Window NT. Produced By Vantorix.   ID300";
constexpr int kSignatureLength = 55;
static_assert(sizeof(kTitleFileSignature) == kSignatureLength + 1);
constexpr int kSignatureCompared = 46;  // up to and including "Vantorix"
constexpr int kSignatureVersionAt = 52;

// How reading a title file went; every reader of one answers with these.
enum ScreenFileStatus {
    SFS_READ = 0,         // read whole (also a renderer made from the title model)
    SFS_CANNOT_OPEN = 1,  // the file cannot be opened
    SFS_NOT_TITLE = 2,    // not a title file of its kind
    SFS_DAMAGED = 3,      // a title, but cut short or holding what does not fit
};

// The signature that opens both kinds of title file.
inline bool TitleSignatureMatches(const char* text) {
    return std::memcmp(text, kTitleFileSignature, kSignatureCompared) == 0;
}

struct ProjectFileHeader {
    char signature[252];
    uint32_t fileLength;  // patched in after everything else is written
    char directory[256];  // current directory when written
};
static_assert(sizeof(ProjectFileHeader) == 512);
static_assert(offsetof(ProjectFileHeader, fileLength) == 252);
static_assert(offsetof(ProjectFileHeader, directory) == 256);

constexpr uint32_t kScreenFileMagic = 0x04428C48;
constexpr uint32_t kScreenFileVersion = 300;
constexpr uint32_t kContentLyrics = 2109;
constexpr uint32_t kContentOther = 2130;

struct ScreenFileHeader {
    char signature[64];
    uint32_t magic;
    uint32_t version;
    uint32_t contentCode;
    uint32_t playTimeMs;
    uint32_t blockSize;   // size of the line-time block after the header
    uint32_t skipExtra;   // readers skip blockSize + skipExtra
    char directory[256];
    uint32_t lineCount;   // lyrics only
    uint8_t zero348[164];
};
static_assert(sizeof(ScreenFileHeader) == 512);
static_assert(offsetof(ScreenFileHeader, magic) == 64);
static_assert(offsetof(ScreenFileHeader, version) == 68);
static_assert(offsetof(ScreenFileHeader, contentCode) == 72);
static_assert(offsetof(ScreenFileHeader, playTimeMs) == 76);
static_assert(offsetof(ScreenFileHeader, blockSize) == 80);
static_assert(offsetof(ScreenFileHeader, skipExtra) == 84);
static_assert(offsetof(ScreenFileHeader, directory) == 88);
static_assert(offsetof(ScreenFileHeader, lineCount) == 344);

// An animation title file's header is one when its magic and its signature both match.
inline bool IsScreenFileHeader(const ScreenFileHeader& header) {
    return header.magic == kScreenFileMagic && TitleSignatureMatches(header.signature);
}

// Writes the whole title model; false when the file cannot be created or written.
bool SaveProject(const char* path);
// Replaces the title model; 1 when read, 0 when the file cannot be opened, is not a title
// project or holds what the model cannot take (the model is then unchanged).
int LoadProject(const char* path);
// LoadProject, answering with a ScreenFileStatus.
int LoadProjectStatus(const char* path);
// Writes one screen and its units; false when the file cannot be created or written.
bool SaveScreenFile(const char* path, int screen);
// Reads a screen into a slot and appends its units; false (nothing changed) when the file
// cannot be opened, is not an animation title file or does not fit.
bool LoadScreenFile(const char* path, int slot);
// LoadScreenFile, answering with a ScreenFileStatus.
int LoadScreenFileStatus(const char* path, int slot);
// Size of a lyrics screen's line-time block; with a file, also writes it.
int WriteLineTimeBlock(CFile* file, int screen);
int GetScreenPlayTime(int screen);
// The frames a screen plays for, counted by a renderer made for it at 720 x 576; 0 when
// none can be made. Defined beside the renderer (render/screen_play_time.cpp).
int CountScreenFrames(int screen);
int FramesToMs(int frames);
