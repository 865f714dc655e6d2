// CException: the base of the class library's exceptions. They are thrown as pointers
// (throw new CFileException(...)) and the handler that catches one calls Delete on it.
#pragma once

#include "platform/afx/object.h"
#include "platform/win/win_types.h"

CG_PLATFORM_BEGIN

class CException : public CObject {
public:
    // autoDelete FALSE for an exception object on the stack, which Delete leaves alone.
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}

    // Frees an exception made with new.
    void Delete();

    // Copies the description (NUL-terminated, cut to maxLength - 1 bytes); FALSE when there is none.
    virtual BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext = nullptr);

    // Shows the description in the application's message box; the result is the box's.
    virtual int ReportError(UINT type = 0 /* MB_OK */, UINT messageId = 0);

protected:
    BOOL m_bAutoDelete;
};

// The application's message box: the caption is afxCurrentAppName ("Error" while none is set).
int AfxMessageBox(LPCSTR text, UINT type = 0, UINT helpId = 0);

// The application's title, set by the application object.
extern LPCSTR afxCurrentAppName;

CG_PLATFORM_END
