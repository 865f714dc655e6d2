// CFrameWnd: a top-level window with a menu bar, a title and accelerators, all from one
// resource id (LoadFrame). Its filter offers key messages to the accelerator table; its
// menus ask ON_UPDATE_COMMAND_UI handlers before they open, and with m_bAutoMenuEnable an
// item whose command nobody handles is disabled. The frame deletes itself when its window
// is gone, so it is made with new.
#pragma once

#include "platform/afx/wnd.h"

#include <vector>

CG_PLATFORM_BEGIN

class CControlBar;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Menu, accelerators and title (the string of that id up to its first '\n', with
    // FWS_ADDTOTITLE) of resource idResource; the window class is the class library's.
    virtual BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                           void* context = nullptr);
    BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CWnd* parent = nullptr, LPCSTR menuName = nullptr, DWORD exStyle = 0, void* context = nullptr);
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Tool tips of the bars' buttons: the part after '\n' of the string of the command's id.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    virtual void ActivateFrame(int command = -1);
    virtual void RecalcLayout(BOOL notify = TRUE);
    void SetMessageText(LPCSTR) {}
    void SetTitle(LPCSTR title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }
    virtual void OnUpdateFrameTitle(BOOL addToTitle);

    // Docking of control bars (platform/afx/control_bar.h). DockControlBar with a rectangle
    // (screen coordinates) puts the bar on the row (column) that rectangle is in, after the
    // bars before it; without one the bar opens a new row. A dock bar id of 0 takes the
    // bar's own alignment.
    void EnableDocking(DWORD style) { m_dwDockStyle = style; }
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
    void FloatControlBar(CControlBar* bar, CPoint at, DWORD style = 0x2000L /* CBRS_ALIGN_TOP */);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    // The client area the docked bars leave.
    CRect m_rectFree;
    std::vector<CControlBar*> m_listControlBars;
    DWORD m_dwDockStyle = 0;

    HACCEL m_hAccelTable = nullptr;
    BOOL m_bAutoMenuEnable = TRUE;
    CString m_strTitle;
    static const CRect rectDefault;

    DECLARE_MESSAGE_MAP()
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();

protected:
    void PostNcDestroy() override;
    HMENU m_hMenuOwned = nullptr;
};

CG_PLATFORM_END
