// Files written whole or not at all: the new content goes to a temporary file in the same
// folder, which takes the file's name only once it is complete, so that a write that fails
// part-way leaves the file as it was.
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>

class CFile;

// Runs write over a new, empty file; its result true puts the file in path's place. False
// when path may not be replaced (read-only, or held without write sharing), the temporary
// cannot be made, write fails (or throws CFileException*) or the rename fails.
bool WriteFileWhole(const char* path, const std::function<bool(CFile&)>& write);

// Writes size bytes as the file (a Windows name), whole or not at all: the file before, if
// any, stays until the new one is complete. False when it cannot be written.
bool WriteFileWhole(const char* path, const void* data, size_t size);

// The same, the new file starting as a copy of the file at path (empty when there is none):
// edit gets it positioned at its end, with the old file's length, and changes what it must.
// False, the file untouched, also when the old file exists but cannot be read whole.
bool RewriteFileWhole(const char* path, const std::function<bool(CFile&, uint32_t oldLength)>& edit);
