// CTimeSort: the timeline page of the bottom strip (dialog 193, play pages 3 and 13): a ruler
// in seconds and frames over one row per unit of the current screen and item, each with a
// bar from the unit's start frame over its length. The operator drags a bar's left handle
// (start), right handle (end) or body (move), double-clicks a bar to span the whole screen,
// and arranges the units' times with four buttons. Rows scroll by 8 pixels (bar 1140).
//
// Everything is drawn into a canvas 610 pixels wide: the ruler band (rows 0..23) and the
// rows of 24 pixels below it; the window shows the ruler fixed and the rows from the scroll
// position on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/afx/controls.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"

class CTitleUnit;

class CTimeSort : public CPropertyPage {
    DECLARE_DYNCREATE(CTimeSort)

public:
    static constexpr int kRowHeight = 24;
    static constexpr int kWidth = 610;

    // The ruler of a screen: divisor, frames per step, subdivisions and pixels per step.
    struct Scale {
        int divisor = 12, step = 2, subdivisions = 4, pixels = 1;
    };
    static Scale ScaleFor(int frames, int width);

    CTimeSort();
    ~CTimeSort() override;

    BOOL OnInitDialog() override;
    // Rows, canvas, ruler and bars again for the current screen and item; shown when present.
    void Rebuild(int count, bool present);
    void DrawRuler();
    void DrawRow(int row);
    // The canvas into the window.
    void Present();
    // The rows of the previously and the newly selected unit drawn again and shown.
    void OnSelectionChanged();
    BOOL OnSetActive() override;
    // 0 outside every bar, 1 a left handle, 2 a right handle, 3 a body; row gets the row hit
    // (-1 for none).
    int HitTest(int x, int y, int* row = nullptr) const;

    // The x of a frame and the frame of an x on the current scale.
    int XOfFrame(int64_t frame) const;
    int FrameOfX(int x) const;

    // At least 1: an item without units shows one empty row.
    int Rows() const { return std::max(int(m_rows.size()), 1); }
    // The unit of a row, -1 for none.
    int RowUnit(int row) const { return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : -1; }
    int CanvasHeight() const { return m_canvasHeight; }
    int ScrollMax() const { return m_scrollMax; }
    int ScrollPos() const { return m_scrollPos; }
    int Frames() const { return m_frames; }
    const Scale& RulerScale() const { return m_scale; }
    int ClientHeight() const { return m_clientHeight; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    afx_msg void OnSpread();
    afx_msg void OnStagger();
    afx_msg void OnAlignLeft();
    afx_msg void OnAlignRight();
    DECLARE_MESSAGE_MAP()

private:
    // Where a unit's bar is drawn, in frames.
    void BarOf(const CTitleUnit& unit, int64_t& start, int64_t& length) const;
    // The units of the current screen and item in table order.
    std::vector<int> ItemUnits() const;
    // One arrangement button: the rule for each unit of rank i among n, in one undo group.
    template <class Rule>
    void Arrange(CBmpButton& button, bool needsSelection, Rule rule);
    void ShowRow(int row);
    void SetCursorId(int id);

    CBmpButton m_buttons[4];
    CScrollBar m_scrollBar;
    CBitmap m_rowPicture, m_barSelected, m_bar;
    CDC m_picturesDC;
    HGDIOBJ m_picturesOld = nullptr;
    HICON m_leftSelected = nullptr, m_left = nullptr, m_rightSelected = nullptr, m_right = nullptr;
    CBitmap m_canvas;
    CDC m_canvasDC;
    HGDIOBJ m_canvasOld = nullptr;
    int m_canvasHeight = 0;
    int m_clientHeight = 0;
    std::vector<int> m_rows;
    int m_frames = 25;
    Scale m_scale;
    int m_scrollPos = 0, m_scrollMax = 0;
    int m_dragMode = 0, m_dragUnit = -1, m_dragRow = -1, m_lastX = 0;
    bool m_dragRecorded = false;
    int m_lastSelected = -1;
};

// The frame's timeline page (play page 3) told that the selected unit may have changed.
void TimelineSelectionChanged();
