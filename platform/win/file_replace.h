// The kernel calls with which a file is written whole or not at all: a unique temporary file
// in the folder of the file to write, and the move that puts it in the file's place.
//
// Names are Windows names mapped as platform/win/paths.h describes.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/kernel.h"

CG_PLATFORM_BEGIN

#ifndef ERROR_NOT_SAME_DEVICE
#define ERROR_NOT_SAME_DEVICE 17L
#endif
#ifndef ERROR_BUFFER_OVERFLOW
#define ERROR_BUFFER_OVERFLOW 111L
#endif

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_WRITE_THROUGH 0x00000008

// Makes the empty file "<pathName>\<prefix><hex>.TMP" (the prefix's first three characters)
// and writes its name into tempFileName (MAX_PATH bytes). A unique of 0 picks a number that
// names no file yet; any other number is used as given and no file is made. Returns the
// number, 0 on failure (the folder does not exist or cannot be written).
UINT WINAPI GetTempFileNameA(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName);

// Renames a file; an existing file of the new name is replaced only with
// MOVEFILE_REPLACE_EXISTING (else ERROR_ALREADY_EXISTS). The replacement is atomic: a reader
// sees the old file or the new one, never a part. MOVEFILE_WRITE_THROUGH returns only once
// the file's data and its new name are on the disk. Both names must lie on one file system.
BOOL WINAPI MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);

// Temporaries made by GetTempFileNameA or WriteWholeFile are held until they are moved into
// place or deleted: a process ended by SIGINT or SIGTERM removes every temporary it holds
// before it ends as the signal would have ended it. While one is held, SIGXFSZ is ignored
// (when nothing else handles it), so that a write past the file-size limit fails as a write.
namespace cgwin {

// Writes size bytes as the file at the Linux path, whole or not at all: into a temporary
// beside it that takes its name only once whole, so that the file before (if any) stays
// until then. False (errno says why, the temporary removed) when it cannot be written.
bool WriteWholeFile(const std::string& path, const void* data, size_t size);

// Holds and lets go of a temporary by its Linux path (what the two calls above do).
void HoldTemporary(const std::string& path);
void ReleaseTemporary(const std::string& path);

}  // namespace cgwin

CG_PLATFORM_END
