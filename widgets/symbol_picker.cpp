/*
 * Create lays out grid and scroll bar, SetCategory and SetFirstRow choose what is shown, and
 * DrawItem paints it, sizing the font again when the category or the cell size has changed. A
 * press is turned into a character with the same cell sizes and CodeAt that painting uses, so it
 * matches the grid on screen. The scroll bar is a sibling window, so it is shown, hidden and
 * destroyed apart from the grid.
 */
#include "widgets/symbol_picker.h"

#include <algorithm>
#include <cstdint>

#include "model/shell_services.h"

namespace {

constexpr COLORREF kControlColour = RGB(0xD7, 0xD7, 0xD7);
constexpr int kColumns = 4, kRows = 8;
constexpr LPARAM kSymbolItem = 0x13;

}  // namespace

BEGIN_MESSAGE_MAP(CSymbolPicker, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CSymbolPicker::~CSymbolPicker() {
    if (m_scrollBar.m_hWnd) m_scrollBar.DestroyWindow();
    if (m_hWnd) DestroyWindow();
}

void CSymbolPicker::SetCells(const RECT& client) {
    // never 0: a press before the first paint, or on a tiny grid, divides by them
    m_cellWidth = std::max<int>(1, (client.right - client.left) / kColumns);
    m_cellHeight = std::max<int>(1, (client.bottom - client.top) / kRows);
}

BOOL CSymbolPicker::Create(CRect& rect, CWnd* parent) {
    // A rectangle from 0 to 224 across gives a grid from 0 to 200 and a bar from 204 to 224.
    CRect grid(rect.left, rect.top, rect.right - 24, rect.bottom);
    if (!CButton::Create("", BS_OWNERDRAW, grid, parent, kGridId)) return FALSE;
    SetCells(CRect(0, 0, grid.Width(), grid.Height()));
    rect = CRect(grid.right + 4, grid.top, grid.right + 24, grid.bottom);
    if (!m_scrollBar.Create(SBS_VERT, rect, parent, kScrollBarId)) return FALSE;
    m_scrollBar.SetScrollRange(1, 100, FALSE);
    return TRUE;
}

void CSymbolPicker::SetCategory(int index) {
    m_fonts.SelectFont(index, 32, 24);
    m_measuredCategory = -1;  // the new font is measured at the next paint
    if (m_hWnd) Invalidate(FALSE);
    // At position 48 the first row is 47 and the last cell shows (47 + 7 + 8) * 4 + 3 = 251, so no
    // code in this range overflows its byte.
    if (m_scrollBar.m_hWnd) m_scrollBar.SetScrollRange(1, 48);
}

void CSymbolPicker::SetFirstRow(int scrollPosition) {
    m_firstRow = scrollPosition - 1;
    if (m_hWnd) Invalidate(FALSE);
}

void CSymbolPicker::Show() {
    ShowWindow(SW_SHOW);
    m_scrollBar.ShowWindow(SW_SHOW);
}

void CSymbolPicker::Hide() {
    ShowWindow(SW_HIDE);
    m_scrollBar.ShowWindow(SW_HIDE);
}

void CSymbolPicker::DrawItem(LPDRAWITEMSTRUCT item) {
    if (!item) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const CRect r(item->rcItem);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    CBrush back(kControlColour);
    dc->FillRect(&r, &back);
    SetCells(r);
    const int cw = m_cellWidth, ch = m_cellHeight;
    for (int i = 0; i <= kColumns; ++i) {
        dc->MoveTo(r.left + i * cw, r.top);
        dc->LineTo(r.left + i * cw, r.top + kRows * ch);
    }
    for (int j = 0; j <= kRows; ++j) {
        dc->MoveTo(r.left, r.top + j * ch);
        dc->LineTo(r.left + kColumns * cw, r.top + j * ch);
    }
    if (!m_fonts.GetFont()) return;
    if (m_measuredCategory != m_fonts.GetSelected() || m_measuredCellWidth != cw || m_measuredCellHeight != ch) {
        // the character width from the glyph of code 1 in the category's font as SetCategory
        // made it (32 x 24), so that every paint of one size gives the same font
        const bool fresh = m_measuredCategory != m_fonts.GetSelected();
        // The last paint left the font at the size it chose, so it goes back to 32 x 24 first; a
        // category just selected already has that size.
        if (!fresh) m_fonts.ResizeFont(32, 24);
        HGDIOBJ old = dc->SelectObject(m_fonts.GetFont());
        GLYPHMETRICS gm{};
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        const int blackBox =
            ::GetGlyphOutlineA(dc->m_hDC, 1, GGO_NATIVE, &gm, 0, nullptr, &identity) == GDI_ERROR ? 0
                                                                                                  : int(gm.gmBlackBoxX);
        dc->SelectObject(old);
        // A wider glyph gives a narrower font: cells 30 wide and a glyph of 20 give (60 - 20) / 2
        // - 2 = 18. Cells of 10 and a glyph of 24 give -4, which becomes 4.
        int width = (2 * cw - blackBox) / 2 - blackBox / 10;
        if (width <= 0) width = 4;
        const int height = std::max(1, ch - 2);
        m_fonts.ResizeFont(height, width);
        m_paintHeight = height, m_paintWidth = width;
        m_measuredCategory = m_fonts.GetSelected(), m_measuredCellWidth = cw, m_measuredCellHeight = ch;
    }
    HGDIOBJ old = dc->SelectObject(m_fonts.GetFont());
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const char code = char(CodeAt(row, column));
            CRect cell(r.left + 4 + column * cw, r.top + 4 + row * ch, 0, 0);
            cell.right = cell.left + cw;
            cell.bottom = cell.top + ch;
            // DT_NOPREFIX has code 38, the ampersand, drawn instead of taken as an underline mark.
            dc->DrawText(&code, 1, &cell, DT_CENTER | DT_NOPREFIX);
        }
    dc->SelectObject(old);
}

void CSymbolPicker::OnLButtonDown(UINT, CPoint point) {
    // Rounding can leave a strip past the last cell: with 203 pixels and cells of 50, x 201 gives
    // column 4, which is held to 3.
    const int row = std::clamp(point.y / m_cellHeight, 0, kRows - 1);
    const int column = std::clamp(point.x / m_cellWidth, 0, kColumns - 1);
    m_armed = CodeAt(row, column);
    m_press = point;
}

void CSymbolPicker::OnMouseMove(UINT, CPoint point) {
    if (!m_armed) return;
    const int64_t dx = point.x - m_press.x, dy = point.y - m_press.y;
    // Squared distance against 5 * 5: a move of (3, 4) is exactly 5 pixels and starts nothing, (4,
    // 4) does.
    if (dx * dx + dy * dy <= 25) return;
    // Code 0x41 in font 2 gives 0x24113. An index below 0 is sent as 0, or its sign bits would
    // cover the other fields.
    const LPARAM item = kSymbolItem | LPARAM(m_armed) << 8 | LPARAM(std::max(0, m_fonts.GetSelected())) << 16;
    m_armed = 0;
    if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, WM_BEGIN_LIBRARY_DRAG, DRAG_SYMBOL, item);
}

void CSymbolPicker::OnLButtonUp(UINT, CPoint) { m_armed = 0; }
