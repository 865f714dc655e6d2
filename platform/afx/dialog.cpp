/*
 * Creates dialogs from templates and runs them modal or modeless. DoModal and Create look the
 * template up with FindTemplate, CreateIndirect takes one from memory, and all of them end in
 * CreateFrom. During that call the system sends WM_INITDIALOG to AfxDlgProc, which finds the
 * object by its handle and calls OnInitDialog. For a modal run, m_nFlags tells whether the loop
 * should go on and m_nModalResult holds what DoModal returns.
 */
#include "platform/afx/dialog.h"

#include "platform/afx/frame_wnd.h"
#include "platform/afx/win_app.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    // FALSE leaves the other messages to the system's default dialog handling.
    if (message != WM_INITDIALOG) return FALSE;
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    if (!dialog) return TRUE;
    try {
        return dialog->OnInitDialog();
    } catch (CException* e) {
        // The exception must not travel through the system code that called this procedure. It is
        // freed here, and the dialog still comes up.
        e->Delete();
        return TRUE;
    }
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT idTemplate, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEA(idTemplate)), m_nIDHelp(idTemplate), m_pParentWnd(parent) {}

// The pointer is stored, not the text, so the name has to stay valid until the dialog is created.
CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

const void* CDialog::FindTemplate(LPCSTR name, HINSTANCE* module, DWORD* size) const {
    if (!name) return nullptr;
    // The first module that has the template wins; nullptr stands for the program itself. The
    // outputs are set only when one is found.
    HINSTANCE candidates[] = {AfxGetResourceHandle(), AfxGetInstanceHandle(), nullptr};
    for (HINSTANCE m : candidates) {
        HRSRC r = FindResourceA(m, name, RT_DIALOG);
        if (!r) continue;
        *module = m;
        *size = SizeofResource(m, r);
        return LockResource(LoadResource(m, r));
    }
    return nullptr;
}

BOOL CDialog::CreateFrom(const void* tmpl, HINSTANCE module, CWnd* parent) {
    // An object that already has a window is refused, as is a missing template.
    if (!tmpl || m_hWnd) return FALSE;
    m_pParentWnd = parent;
    AfxHookWindowCreate(this);
    HWND owner = parent ? parent->m_hWnd : nullptr;
    // a template of a module is read by name, so that its size bounds the reading
    HWND hwnd = m_lpszTemplateName && tmpl != m_pIndirect
                    ? ::CreateDialogParamA(module, m_lpszTemplateName, owner, &AfxDlgProc, 0)
                    : ::CreateDialogIndirectParamA(module, tmpl, owner, &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    // A handle alone is not enough: the object must have been attached to that same window during
    // creation.
    return hwnd != nullptr && m_hWnd == hwnd;
}

BOOL CDialog::Create(UINT idTemplate, CWnd* parent) { return Create(MAKEINTRESOURCEA(idTemplate), parent); }

BOOL CDialog::Create(LPCSTR templateName, CWnd* parent) {
    // Stored before CreateFrom, which creates by name when this is set.
    m_lpszTemplateName = templateName;
    HINSTANCE module = nullptr;
    DWORD size = 0;
    const void* tmpl = FindTemplate(templateName, &module, &size);
    return CreateFrom(tmpl, module, parent);
}

BOOL CDialog::CreateIndirect(const void* tmpl, CWnd* parent) {
    // Marks the template as one from memory, so CreateFrom uses it even if the object also has a
    // template name.
    m_pIndirect = tmpl;
    return CreateFrom(tmpl, AfxGetInstanceHandle(), parent);
}

INT_PTR CDialog::DoModal() {
    HINSTANCE module = nullptr;
    DWORD size = 0;
    const void* tmpl = FindTemplate(m_lpszTemplateName, &module, &size);
    if (!tmpl) return -1;
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    // The parent may be a child window, so its top-level ancestor is the one disabled.
    HWND owner = parent ? ::GetAncestor(parent->m_hWnd, GA_ROOT) : nullptr;
    // Remembered so that an owner already disabled, for instance by an outer modal dialog, is not
    // enabled at the end.
    bool enableOwner = owner && ::IsWindowEnabled(owner);
    if (enableOwner) ::EnableWindow(owner, FALSE);
    m_nModalResult = -1;
    // Set before creation because OnInitDialog runs inside CreateFrom and may already call
    // EndDialog; the test after it then decides whether the loop starts at all.
    m_nFlags |= WF_CONTINUEMODAL;
    BOOL made = CreateFrom(tmpl, module, parent);
    if (made && (m_nFlags & WF_CONTINUEMODAL)) {
        ShowWindow(SW_SHOWNORMAL);
        RunModalLoop();
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    // The owner is enabled before the dialog is destroyed. With a disabled owner, Windows would
    // activate some other window instead.
    if (enableOwner && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
    // Activation returns to the owner only if no window of this thread or the dialog itself has
    // it.
    if (owner && ::IsWindow(owner) && (!::GetActiveWindow() || ::GetActiveWindow() == m_hWnd)) ::SetActiveWindow(owner);
    if (m_hWnd) DestroyWindow();
    return made ? m_nModalResult : -1;
}

void CDialog::EndDialog(int result) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(result);
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    // TRUE lets the system focus the first control; an override that sets the focus itself returns
    // FALSE.
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (!m_hWnd) return FALSE;
    // the dialog's key handling would eat the accelerators of the frames it lies in (a page,
    // a dialog bar): the frames see the keys first
    if ((GetStyle() & WS_CHILD) && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
            if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h)); frame && frame->PreTranslateMessage(msg))
                return TRUE;
    // Reached when no enclosing frame took the key; the frames are asked from the innermost
    // outwards.
    return PreTranslateInput(msg);
}

void CDialog::NextDlgCtrl() const {
    HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE);
    if (next) ::SetFocus(next);
}

void CDialog::PrevDlgCtrl() const {
    HWND prev = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE);
    if (prev) ::SetFocus(prev);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control && control->m_hWnd) ::SetFocus(control->m_hWnd);
}
