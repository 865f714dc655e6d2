// CFileDialog and CColorDialog over the common dialogs (platform/win/commdlg.h). The file
// dialog's filter is the class library's form, "Pictures (*.bmp)|*.bmp|All (*.*)|*.*||";
// OnFileNameOK returning TRUE refuses the chosen name and the dialog goes on.
#pragma once

#include <string>

#include "platform/afx/string.h"
#include "platform/afx/wnd.h"
#include "platform/win/commdlg.h"

CG_PLATFORM_BEGIN

class CFileDialog : public CCmdTarget {
public:
    explicit CFileDialog(BOOL openFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                         CWnd* parent = nullptr);
    virtual INT_PTR DoModal();
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    // Multiple selection: a position, then one full name per call.
    void* GetStartPosition() const;
    CString GetNextPathName(void*& position) const;

    OPENFILENAMEA m_ofn{};

protected:
    virtual BOOL OnFileNameOK() { return FALSE; }

private:
    BOOL m_bOpenFileDialog;
    std::string m_filter;
    std::string m_defExt;
    std::string m_title;
    char m_file[4096] = "";
    char m_fileTitle[MAX_PATH] = "";
};

class CColorDialog : public CCmdTarget {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLORA m_cc{};

private:
    COLORREF m_custom[16] = {};
};

CG_PLATFORM_END
