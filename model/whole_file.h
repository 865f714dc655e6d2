// Files written whole or not at all.
#pragma once

#include <cstddef>
#include <functional>

class CFile;

// Runs a writer over a new file in the folder of path, which takes path's place only once the
// writer has written all of it and returned true: a save that fails part-way leaves the
// previous file as it was. An existing file that could not be written in place (read-only,
// held without shared writing, a folder) is not replaced. False when nothing was replaced.
bool WriteFileWhole(const char* path, const std::function<bool(CFile&)>& write);
// Writes size bytes as the file (a Windows name), whole or not at all: the file before, if
// any, stays until the new one is complete. False when it cannot be written.
bool WriteFileWhole(const char* path, const void* data, size_t size);
