// Shared inside the kernel stand-in only (not exported): the handle table and error mapping.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/win/kernel.h"

namespace cgwin {

// An object behind a kernel handle.
struct KernelObject {
    virtual ~KernelObject() = default;
};

// An object that ReadFile and WriteFile reach through the object itself (a serial port).
struct StreamObject : KernelObject {
    virtual BOOL Read(void* buffer, DWORD toRead, DWORD* read) = 0;
    virtual BOOL Write(const void* buffer, DWORD toWrite, DWORD* written) = 0;
};

// Opens serial port COMn (the serial stand-in, platform/serial).
HANDLE OpenCommPort(int n, DWORD access, DWORD creation);

// Stores the object under a new handle value (never one given before).
HANDLE AddHandle(std::unique_ptr<KernelObject> object);

// The object of a handle when it is of type T, else null (the last error is then
// ERROR_INVALID_HANDLE).
KernelObject* FindHandle(HANDLE handle);
template <class T>
T* HandleAs(HANDLE handle) {
    T* object = dynamic_cast<T*>(FindHandle(handle));
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

// Every handle with its object, in the order they were made.
const std::map<uintptr_t, std::unique_ptr<KernelObject>>& HandleTable();

// Removes a handle's object (destroying it). False for an unknown handle.
bool RemoveHandle(HANDLE handle);

// The Windows error for an errno from an operation on path: ENOENT becomes
// ERROR_PATH_NOT_FOUND when the folder is missing too, else ERROR_FILE_NOT_FOUND.
DWORD ErrorFromErrno(int err, const std::string& path);

// The largest text file (ini, registry) read whole.
constexpr uint64_t kMaxTextFileSize = 16u << 20;

// Reads a whole regular file of at most kMaxTextFileSize bytes (Linux path). Anything else at
// the name (a folder, a FIFO, a device) and a file that cannot be read give false with the
// Windows error in `error` and `text` empty; it never blocks and never throws.
bool ReadRegularFile(const std::string& path, std::string& text, DWORD& error);

}  // namespace cgwin
