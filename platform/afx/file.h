// CFile over the kernel's file handles, and CFileException.
//
// Open returns FALSE and fills the optional CFileException; the constructor that takes a name,
// Read, Write, Seek, SetLength and Close throw a CFileException* on failure (the handler
// deletes it with Delete). Reading at the end is not a failure: Read returns what it got.
#pragma once

#include "platform/afx/exception.h"
#include "platform/afx/string.h"
#include "platform/win/win_types.h"

CG_PLATFORM_BEGIN

class CFileException : public CException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCSTR fileName = nullptr);

    // The cause for a Windows error code (GetLastError).
    static int OsErrorToException(LONG osError);
    static void ThrowOsError(LONG osError, LPCSTR fileName = nullptr);

    BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext = nullptr) override;

    int m_cause;
    LONG m_lOsError;  // the Windows error code, -1 when none
    CString m_strFileName;
};

void AfxThrowFileException(int cause, LONG osError = -1, LPCSTR fileName = nullptr);

class CFile : public CObject {
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    static const HANDLE hFileNull;

    CFile();
    explicit CFile(HANDLE file);  // takes over an open handle, not closed on destruction
    CFile(LPCSTR fileName, UINT openFlags);
    ~CFile() override;

    // modeCreate truncates or creates; with modeNoTruncate it opens an existing file as it is.
    // Without modeCreate the file must exist. shareCompat is exclusive, as shareExclusive.
    virtual BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    // The new position; positions past the end are allowed.
    virtual LONG Seek(LONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return DWORD(Seek(0, end)); }
    virtual DWORD GetPosition() const;
    virtual DWORD GetLength() const;
    // Cuts or extends the file; the position moves to the new end.
    virtual void SetLength(DWORD length);
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();

    // The name without its folder, and the full Windows name given to Open.
    virtual CString GetFileName() const;
    virtual CString GetFilePath() const { return m_strFileName; }

    static void Remove(LPCSTR fileName);

    HANDLE m_hFile;

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};

CG_PLATFORM_END
