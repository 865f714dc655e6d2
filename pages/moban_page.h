// CMobanPage: fill page 1 of the 2D page (template 170), the template tiles of
// libs\tvmoban8.lib in a two-column sheet of 96 x 96 tiles drawn at 48 x 48. Cell c offers
// tile c + 1 (tile 0 is never offered). A pick writes fill kind 2 and the tile into layer
// g_fillLayer and arms a drag (DRAG_TEMPLATE with the tile); "创建模板" captures 96 x 96
// pixels of the title window's back buffer where the operator places the frame, "删除模板"
// deletes the selected cell's tile after a question.
#pragma once

#include <string>

#include "pages/template_tile_library.h"
#include "platform/afx/controls.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"

class CMobanPage : public CPropertyPage {
    DECLARE_DYNCREATE(CMobanPage)

public:
    static constexpr int kMargin = 18;
    static constexpr int kStepX = 84;
    static constexpr int kStepY = 74;
    static constexpr int kScrollStep = 8;
    static constexpr int kUnreadCount = 20;
    static constexpr int kMaxCountToAdd = 200;
    static constexpr UINT kCaptureCursor = 7018;

    CMobanPage();
    ~CMobanPage() override;

    BOOL OnInitDialog() override;
    void ApplyToTemplate();
    void LoadFromTemplate();
    // The 96 x 96 pixels at the rectangle's top-left of the title window's back buffer as a
    // new tile (pixels outside the frame transparent). False, the page as it was, when the
    // library cannot be written.
    bool AddTile(const RECT& r);
    // Removes tile n (0 < n < count). False, the page and file as they were, otherwise.
    bool DeleteTile(int n);

    // The tile a cell offers.
    static int TileOfCell(int cell) { return cell + 1; }
    int Count() const { return m_count; }
    int Selected() const { return m_selected; }
    int ScrollPosition() const { return m_scrollPos; }
    int ScrollMaximum() const { return m_scrollMax; }
    int ViewHeight() const { return m_viewHeight; }
    // Cell c's top-left on the page at the scroll position.
    POINT CellOrigin(int c) const;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnCreateTile();
    afx_msg void OnDeleteTile();
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The view from the client size; a change makes the sheet again.
    void Measure();
    // Items (tiles) first .. first + k - 1 into their cells item - 1 of the sheet.
    void DrawItems(int first, int k);
    int ScrollMaximumFor(int count) const;
    void SetScroll(int maximum, int position);
    // The library's count for a change, after a message when it is damaged; -1 when the
    // library exists but cannot be read at all.
    int LibraryCount();

    std::string m_path;
    int m_count = kUnreadCount;
    int m_selected = 0;
    bool m_dragArmed = false;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_scrollPos = 0;
    int m_scrollMax = 0;
    bool m_ready = false;
    CBmpButton m_create;
    CBmpButton m_delete;
    CScrollBar m_scroll;
    CDC m_frameDC, m_sheetDC;
    CBitmap m_frameBitmap, m_sheetBitmap;
    HGDIOBJ m_oldFrame = nullptr, m_oldSheet = nullptr;
};
