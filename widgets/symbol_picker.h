// CSymbolPicker: the text page's grid of the characters of one symbol font, 4 columns by 8
// rows, with a vertical scroll bar beside it. The cell in row r and column c shows the
// character (first row + r + 8) * 4 + c (one byte), so the first row 0 starts at code 32.
// Pressing a cell and moving the mouse more than 5 pixels hands the character to the main
// frame as a library drag: WM_BEGIN_LIBRARY_DRAG, kind 205, item 0x13 | code << 8 | font << 16.
//
// The picker's own font table keeps the category's font file added while the category stays
// the same; a paint only makes the font again when the cells' size asks for another one.
#pragma once

#include "platform/afx/controls.h"
#include "render/symbol_font_table.h"

constexpr UINT DRAG_SYMBOL = 205;

class CSymbolPicker : public CButton {
public:
    static constexpr UINT kGridId = 0x5556;
    static constexpr UINT kScrollBarId = 0x5557;

    CSymbolPicker() = default;
    ~CSymbolPicker() override;

    // The grid takes the rectangle less 24 pixels at the right, the scroll bar a strip 20 wide
    // from 4 pixels right of the grid; both start hidden. The rectangle ends as the scroll
    // bar's.
    BOOL Create(CRect& rect, CWnd* parent);
    // Font n of the symbol font table at 32 x 24, repainted; the scroll range becomes 1..48.
    void SetCategory(int index);
    // The first row shown is the scroll position - 1.
    void SetFirstRow(int scrollPosition);
    void Show();
    void Hide();

    // The character a cell shows.
    BYTE CodeAt(int row, int column) const { return BYTE((m_firstRow + row + 8) * 4 + column); }
    int FirstRow() const { return m_firstRow; }
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    // The character width of the last paint's font.
    int PaintWidth() const { return m_paintWidth; }
    CScrollBar& ScrollBar() { return m_scrollBar; }
    const CSymbolFontTable& Fonts() const { return m_fonts; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void SetCells(const RECT& client);

    int m_firstRow = 0;
    CPoint m_press{0, 0};
    BYTE m_armed = 0;  // the pressed cell's character; 0 no drag armed
    CSymbolFontTable m_fonts;
    CScrollBar m_scrollBar;
    int m_cellWidth = 1, m_cellHeight = 1;
    // the size the category's font was measured for, and the font size that gave
    int m_measuredCategory = -1, m_measuredCellWidth = 0, m_measuredCellHeight = 0;
    int m_paintHeight = 0, m_paintWidth = 0;
};
