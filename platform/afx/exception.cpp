/*
 * Shows the application's message box and supplies the default behaviour of exceptions, which have
 * no description until a derived class overrides GetErrorMessage.
 */
#include "platform/afx/exception.h"

#include <cstring>

#include "platform/win/paths.h"
#include "platform/win/user.h"

LPCSTR afxCurrentAppName = nullptr;

int AfxMessageBox(LPCSTR text, UINT type, UINT) { return MessageBoxA(nullptr, text, afxCurrentAppName, type); }

void CException::Delete() {
    // After this the object may be gone, so the handler must not touch it again.
    if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) {
    if (helpContext) *helpContext = 0;
    if (buffer && maxLength) *buffer = '\0';
    return FALSE;
}

int CException::ReportError(UINT type, UINT) {
    char text[512];
    if (!GetErrorMessage(text, sizeof text)) std::strcpy(text, "No error message is available.");
    return AfxMessageBox(text, type);
}
