// CDialog: a dialog from a template of the resource module (AfxGetResourceHandle, then the
// application's module, then the program), modal (DoModal runs its own loop, with the
// owner disabled, and passes every message through PreTranslateMessage) or modeless
// (Create). OnInitDialog loads the controls with UpdateData(FALSE); OnOK saves them with
// UpdateData(TRUE) and ends the dialog only when that succeeds; OnCancel ends it. A child
// dialog (a page, a dialog bar) hands keys to the frames around it before its own key
// handling, so that their accelerators work while one of its controls has the focus.
#pragma once

#include "platform/afx/ddx.h"
#include "platform/afx/wnd.h"

CG_PLATFORM_BEGIN

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(UINT idTemplate, CWnd* parent = nullptr);
    explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);

    // The result of EndDialog; -1 when the template is missing or the dialog cannot be made.
    virtual INT_PTR DoModal();
    virtual BOOL Create(UINT idTemplate, CWnd* parent = nullptr);
    BOOL Create(LPCSTR templateName, CWnd* parent = nullptr);
    BOOL CreateIndirect(const void* tmpl, CWnd* parent = nullptr);
    void EndDialog(int result);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* msg) override;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }
    DWORD GetDefID() const { return DWORD(SendMessage(DM_GETDEFID)); }

    LPCSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    const void* m_pIndirect = nullptr;
    const void* FindTemplate(LPCSTR name, HINSTANCE* module, DWORD* size) const;
    BOOL CreateFrom(const void* tmpl, HINSTANCE module, CWnd* parent);
};

INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

CG_PLATFORM_END
