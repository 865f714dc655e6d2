// Control bars: CToolBar (buttons from a TOOLBAR resource and its bitmap) and CDialogBar (a
// child dialog from a template), docked along the frame's sides by CFrameWnd (rows along the
// top and bottom, columns along the left and right, in the order of their dock rectangles) or
// floating in a small tool window of their own. Commands of a bar's buttons and controls go
// to the frame; before idle the bar asks the frame's ON_UPDATE_COMMAND_UI handlers for each
// button (enable, check).
#pragma once

#include "platform/afx/frame_wnd.h"
#include "platform/afx/wnd.h"
#include "platform/win/commctrl.h"

// Bar styles (ours, as the class library names them).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_SIZE_DYNAMIC 0x0080L
#define CBRS_SIZE_FIXED 0x0001L
#define CBRS_FLOATING 0x0002L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_NOALIGN 0x00000000L

#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E

#define TBBS_BUTTON TBSTYLE_BUTTON
#define TBBS_SEPARATOR TBSTYLE_SEP
#define TBBS_CHECKBOX TBSTYLE_CHECK
#define TBBS_GROUP TBSTYLE_GROUP
#define TBBS_CHECKGROUP TBSTYLE_CHECKGROUP
// button states kept in the high half of a button style, as the class library does
#define TBBS_CHECKED (TBSTATE_CHECKED << 8)
#define TBBS_INDETERMINATE 0x2000
#define TBBS_DISABLED 0x4000
#define TBBS_PRESSED (TBSTATE_PRESSED << 8)
#define TBBS_WRAPPED (TBSTATE_WRAP << 8)

CG_PLATFORM_BEGIN

class CControlBar : public CWnd {
public:
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    void EnableDocking(DWORD style) { m_dwDockStyle = style & CBRS_ALIGN_ANY; }
    BOOL IsFloating() const { return m_bFloating; }
    // The size the bar wants (fixed bars: their buttons or template).
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    // Called before idle with the frame that handles its commands.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
        (void)target, (void)disableIfNoHandler;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
    UINT m_nDockBarID = 0;  // AFX_IDW_DOCKBAR_*, 0 while floating
    CRect m_rectDock;       // where it was docked, for the order of rows
    BOOL m_bFloating = FALSE;
    HWND m_hWndFloat = nullptr;

protected:
    CFrameWnd* Frame() const;
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)

public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);
    // Buttons and bitmap from the TOOLBAR resource and the bitmap of that id.
    BOOL LoadToolBar(UINT id);
    BOOL LoadBitmap(UINT id);
    // The buttons: command ids in order, 0 for a separator (null ids: count plain buttons).
    BOOL SetButtons(const UINT* ids, int count);
    void SetSizes(SIZE button, SIZE image);
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const { return int(SendMessage(TB_COMMANDTOINDEX, id)); }
    int GetCount() const { return int(SendMessage(TB_BUTTONCOUNT)); }
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    void GetItemRect(int index, LPRECT rect) const { SendMessage(TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect)); }
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

private:
    CBitmap m_bitmap;
};

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)

public:
    BOOL Create(CWnd* parent, UINT idTemplate, UINT style, UINT id);
    BOOL Create(CWnd* parent, LPCSTR templateName, UINT style, UINT id);
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    CSize m_sizeDefault;
};

CG_PLATFORM_END
