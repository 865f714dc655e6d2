/*
 * Wraps Win32 file handles in an object and turns their errors into exceptions. Open translates
 * the flags for CreateFileA and on success sets the handle, the name and the close-on-delete mark
 * together; Close and Abort reset all three. Open reports failure by its result and an optional
 * error object, while the other operations pass GetLastError to ThrowOsError, which maps it to a
 * cause and throws.
 */
#include "platform/afx/file.h"

#include <cstdio>
#include <cstring>

#include "platform/win/kernel.h"
#include "platform/win/paths.h"

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFileException::CFileException(int cause, LONG osError, LPCSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

// Several codes share one cause: an existing file and a denied access both give accessDenied. The
// exact code survives in m_lOsError.
int CFileException::OsErrorToException(LONG osError) {
    switch (osError) {
        case NO_ERROR: return none;
        case ERROR_FILE_NOT_FOUND: return fileNotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_FILENAME_EXCED_RANGE: return badPath;
        case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
        case ERROR_ACCESS_DENIED:
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return accessDenied;
        case ERROR_INVALID_HANDLE: return invalidFile;
        case ERROR_DIR_NOT_EMPTY: return removeCurrentDir;
        case ERROR_NEGATIVE_SEEK: return badSeek;
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_GEN_FAILURE: return hardIO;
        case ERROR_SHARING_VIOLATION: return sharingViolation;
        case ERROR_LOCK_VIOLATION: return lockViolation;
        case ERROR_DISK_FULL: return diskFull;
        case ERROR_HANDLE_EOF: return endOfFile;
        default: return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, LPCSTR fileName) {
    // NO_ERROR throws nothing, so the call can return to its caller.
    if (osError != NO_ERROR) AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

void AfxThrowFileException(int cause, LONG osError, LPCSTR fileName) {
    throw new CFileException(cause, osError, fileName);
}

BOOL CFileException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) {
    // Indexed by the cause enum, so the order must match it; a new cause needs its text at the
    // same position.
    static const char* const texts[] = {
        "No error occurred while accessing %s.",
        "An unexpected error occurred while accessing %s.",
        "%s was not found.",
        "%s names a folder that does not exist.",
        "%s could not be opened because too many files are open.",
        "Access to %s was denied.",
        "%s was used through a handle that is not open.",
        "The current folder cannot be removed.",
        "There is no room in the folder for %s.",
        "The position in %s could not be set.",
        "A device error occurred while accessing %s.",
        "%s is in use by another open.",
        "A part of %s is locked.",
        "The disk is full; %s could not be written.",
        "The end of %s was reached unexpectedly.",
    };
    if (helpContext) *helpContext = 0;
    if (!buffer || !maxLength) return FALSE;
    // m_cause is public and may hold any number; one outside the table gets the generic text.
    int cause = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : genericException;
    std::string text = texts[cause];
    size_t at = text.find("%s");
    // Not every text has a place for the name, hence the test. Cause 2 with the name a.txt gives
    // "a.txt was not found."
    if (at != std::string::npos) text.replace(at, 2, m_strFileName.IsEmpty() ? "an unnamed file" : LPCSTR(m_strFileName));
    CopyWholeChars(text, buffer, maxLength);
    return TRUE;
}

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// The destructor leaves such a handle open, but Close and Abort do close it.
CFile::CFile(HANDLE file) : m_hFile(file), m_bCloseOnDelete(FALSE) {}

// Because it delegates to CFile(), the object counts as constructed when this body throws, and the
// destructor runs; it finds no handle to close.
CFile::CFile(LPCSTR fileName, UINT openFlags) : CFile() {
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
    // Abort is used because Close may throw, which a destructor must not do.
    if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
    // The old handle is overwritten, so an object with an open file needs Close first.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName = AbsoluteWindowsName(fileName).c_str();
    DWORD access = 0;
    // The low two bits hold the access mode. As an example, 0x1001 (modeCreate with modeWrite)
    // gives GENERIC_WRITE, no sharing and CREATE_ALWAYS.
    switch (openFlags & 3) {
        case modeRead: access = GENERIC_READ; break;
        case modeWrite: access = GENERIC_WRITE; break;
        default: access = GENERIC_READ | GENERIC_WRITE; break;
    }
    DWORD share = 0;
    // The flags name what others are denied, the Windows values what they are allowed:
    // shareDenyWrite therefore becomes FILE_SHARE_READ.
    switch (openFlags & 0x70) {
        case shareDenyWrite: share = FILE_SHARE_READ; break;
        case shareDenyRead: share = FILE_SHARE_WRITE; break;
        case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
        default: break;
    }
    DWORD creation = OPEN_EXISTING;
    // modeNoTruncate matters only together with modeCreate.
    if (openFlags & modeCreate) creation = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    // A null or empty name does not reach CreateFileA; it fails with a path error, which becomes
    // badPath.
    HANDLE h = (fileName && *fileName)
                   ? CreateFileA(fileName, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr)
                   : (SetLastError(ERROR_PATH_NOT_FOUND), INVALID_HANDLE_VALUE);
    if (h == INVALID_HANDLE_VALUE) {
        if (error) {
            // Read first, before another call can change the last error.
            error->m_lOsError = LONG(GetLastError());
            error->m_cause = CFileException::OsErrorToException(error->m_lOsError);
            error->m_strFileName = fileName;
        }
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
    // Returns before the handle is used, so an empty read succeeds even on an unopened object.
    if (count == 0) return 0;
    DWORD read = 0;
    if (!ReadFile(m_hFile, buffer, count, &read, nullptr)) CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
    return read;
}

void CFile::Write(const void* buffer, UINT count) {
    if (count == 0) return;
    DWORD written = 0;
    if (!WriteFile(m_hFile, buffer, count, &written, nullptr)) CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
    // A short write without a Windows error is reported as a full disk, with -1 for the missing
    // code.
    if (written < count) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

LONG CFile::Seek(LONG offset, UINT from) {
    DWORD pos = SetFilePointer(m_hFile, offset, nullptr, from);
    // The failure value 0xFFFFFFFF can also be a real position, so only the last error tells them
    // apart. GetPosition, GetLength and SetLength test the same way.
    if (pos == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
    // Positions from 2 GB up come back negative: 3000000000 becomes -1294967296, and a cast to
    // DWORD, as in SeekToEnd, restores it.
    return LONG(pos);
}

DWORD CFile::GetPosition() const {
    DWORD pos = SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT);
    if (pos == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
    return pos;
}

DWORD CFile::GetLength() const {
    DWORD size = GetFileSize(m_hFile, nullptr);
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
    return size;
}

void CFile::SetLength(DWORD length) {
    // With a high part given, the low part counts as unsigned; without it, a length of 0x80000000
    // would be a negative distance.
    LONG high = 0;
    DWORD pos = SetFilePointer(m_hFile, LONG(length), &high, FILE_BEGIN);
    if (pos == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
    // The file is cut or extended at the current position, so the move has to come first.
    if (!SetEndOfFile(m_hFile)) CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
}

void CFile::Close() {
    BOOL ok = TRUE;
    if (m_hFile != hFileNull) ok = CloseHandle(m_hFile);
    // The state is reset before a possible throw, so the destructor does not close the handle a
    // second time.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // Copied before the member is emptied, so that the exception can still name the file.
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (!ok) CFileException::ThrowOsError(LONG(GetLastError()), name);
}

void CFile::Abort() {
    if (m_hFile != hFileNull) CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const {
    int cut = -1;
    // Finds the last separator of any kind; -1 means none and keeps the whole name. In
    // C:\dir\a.txt the last one is at 6, so Mid(7) gives a.txt.
    for (const char* c : {"\\", "/", ":"}) cut = std::max(cut, m_strFileName.ReverseFind(*c));
    return m_strFileName.Mid(cut + 1);
}

void CFile::Remove(LPCSTR fileName) {
    if (!DeleteFileA(fileName)) CFileException::ThrowOsError(LONG(GetLastError()), fileName);
}
