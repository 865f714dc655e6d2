/*
 * Shows the template tiles as a scrolling two-column sheet, drawn into a memory bitmap and blitted
 * on paint. m_count includes tile 0, so the cells run from 0 to m_count - 2. Measure builds the
 * sheet and DrawItems fills its cells from the library file; adding or deleting writes the file
 * first and then brings count, cells, scroll range and selection into line. A click selects a
 * cell, writes its tile into the template unit's fill layer and arms a drag that the next mouse
 * move hands to the main frame.
 */
#include "pages/moban_page.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/control_colour.h"
#include "pages/library_sheet.h"
#include "pages/style_state.h"
#include "platform/win/commctrl.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "resources/moban_page_ids.h"

namespace {

constexpr int kCellFrame = 68;
constexpr int kThumb = 48;
constexpr int kSheetRows = 100;

constexpr struct {
    UINT id;
    RECT place;
} kLayout[] = {
    {IDC_MOBAN_SCROLL, {201, 18, 217, 275}},
    {IDC_MOBAN_CREATE, {10, 292, 94, 316}},
    {IDC_MOBAN_DELETE, {110, 292, 194, 316}},
};

void Report(HWND owner, const char* format, const std::string& path) {
    char text[512];
    std::snprintf(text, sizeof text, format, path.c_str());
    ::MessageBoxA(owner, text, "模板", MB_OK | MB_ICONWARNING);
}
constexpr const char* kDamaged = "模板库 %s 已损坏, 只显示其中完整的模板。";
constexpr const char* kNotWritten = "无法写入模板库 %s, 模板没有改变。";

}  // namespace

IMPLEMENT_DYNCREATE(CMobanPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CMobanPage, CPropertyPage)
    ON_BN_CLICKED(IDC_MOBAN_CREATE, OnCreateTile)
    ON_BN_CLICKED(IDC_MOBAN_DELETE, OnDeleteTile)
    ON_WM_VSCROLL()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CTLCOLOR()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CMobanPage::CMobanPage() : CPropertyPage(IDD_MOBAN_PAGE) {}

CMobanPage::~CMobanPage() {
    if (m_oldFrame) m_frameDC.SelectObject(m_oldFrame);
    if (m_oldSheet) m_sheetDC.SelectObject(m_oldSheet);
    m_frameDC.DeleteDC();
    m_sheetDC.DeleteDC();
    m_frameBitmap.DeleteObject();
    m_sheetBitmap.DeleteObject();
    if (m_hWnd) DestroyWindow();
}

// The result is in steps of 8 pixels. count / 2 is the number of rows, since count tiles give
// count - 1 cells: 40 and 41 tiles both make 20 rows. With 41 tiles and a view 282 high this is
// (1480 - 282) / 8 + 3 = 152; 3 tiles give -208 / 8 + 3 = -23, held at 0.
int CMobanPage::ScrollMaximumFor(int count) const {
    return std::max(0, ((count / 2) * kStepY - m_viewHeight) / kScrollStep + 3);
}

void CMobanPage::SetScroll(int maximum, int position) {
    m_scrollMax = maximum;
    m_scrollPos = std::clamp(position, 0, maximum);
    m_scroll.SetScrollRange(0, m_scrollMax, FALSE);
    m_scroll.SetScrollPos(m_scrollPos);
}

POINT CMobanPage::CellOrigin(int c) const {
    return POINT{kMargin + (c % 2) * kStepX, kMargin + (c / 2) * kStepY - kScrollStep * m_scrollPos};
}

BOOL CMobanPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (const auto& c : kLayout)
        if (CWnd* w = GetDlgItem(c.id))
            w->MoveWindow(c.place.left, c.place.top, c.place.right - c.place.left, c.place.bottom - c.place.top, FALSE);
    m_scroll.SubclassDlgItem(IDC_MOBAN_SCROLL, this);
    m_create.SubclassDlgItem(IDC_MOBAN_CREATE, this);
    m_delete.SubclassDlgItem(IDC_MOBAN_DELETE, this);
    m_create.SetBitmaps(IDB_MOBAN_BUTTON_PRESSED, IDB_MOBAN_BUTTON_NORMAL, IDB_MOBAN_BUTTON_HOVER, CBmpButton::kPush);
    m_delete.SetBitmaps(IDB_MOBAN_BUTTON_PRESSED, IDB_MOBAN_BUTTON_NORMAL, IDB_MOBAN_BUTTON_HOVER, CBmpButton::kPush);
    CClientDC dc(this);
    if (m_frameDC.CreateCompatibleDC(&dc) && m_frameBitmap.LoadBitmap(IDB_MOBAN_CELL_FRAME))
        m_oldFrame = m_frameDC.SelectObject(m_frameBitmap.m_hObject);

    m_path = TemplateTileLibraryPath();
    int count = 0;
    const TileLibraryStatus status = ReadTileCount(m_path.c_str(), &count);
    // A missing library leaves a placeholder count of 20, so a change to the file takes its count
    // from LibraryCount instead of m_count.
    m_count = status == TILE_LIB_MISSING ? kUnreadCount : count;
    if (status == TILE_LIB_DAMAGED) Report(m_hWnd, kDamaged, m_path);
    m_selected = 0;
    Measure();
    // Until this is set OnSize does nothing, because a size message during creation comes before
    // the path and count that Measure needs.
    m_ready = true;
    return TRUE;
}

void CMobanPage::Measure() {
    CRect client;
    GetClientRect(&client);
    const int width = client.Width() - 40, height = client.Height() - 72;
    if (m_sheetDC.GetSafeHdc() && width == m_viewWidth && height == m_viewHeight) return;
    m_viewWidth = width;
    m_viewHeight = height;
    SetScroll(ScrollMaximumFor(m_count), m_scrollPos);
    if (m_oldSheet) m_sheetDC.SelectObject(m_oldSheet);
    m_oldSheet = nullptr;
    m_sheetDC.DeleteDC();
    m_sheetBitmap.DeleteObject();
    CClientDC dc(this);
    const int sheetWidth = std::max(1, m_viewWidth), sheetHeight = std::max(1, m_viewHeight + kSheetRows * kStepY);
    if (m_sheetDC.CreateCompatibleDC(&dc) && m_sheetBitmap.CreateCompatibleBitmap(&dc, sheetWidth, sheetHeight)) {
        m_oldSheet = m_sheetDC.SelectObject(m_sheetBitmap.m_hObject);
        const RECT all{0, 0, sheetWidth, sheetHeight};
        ::FillRect(m_sheetDC.GetSafeHdc(), &all, PageControlBrush());
    }
    DrawItems(1, m_count);
    Invalidate(FALSE);
}

void CMobanPage::OnSize(UINT, int, int) {
    if (m_ready) Measure();
}

void CMobanPage::DrawItems(int first, int k) {
    if (!m_sheetDC.GetSafeHdc()) return;
    first = std::max(first, 1);  // tile 0 has no cell
    std::vector<uint32_t> tile(kTilePixels);
    BITMAP frame{};
    if (m_frameBitmap.m_hObject) m_frameBitmap.GetBitmap(&frame);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kTileSide;
    info.bmiHeader.biHeight = -kTileSide;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int oldMode = m_sheetDC.SetStretchBltMode(HALFTONE);
    // The sheet has cells for tiles 1 to 200; AddTile at its limit of 200 tiles appends tile 200,
    // the last one that fits.
    for (int i = first; i < first + k && i <= kSheetRows * 2; ++i) {
        const int cell = i - 1;
        const int x = kMargin + (cell % 2) * kStepX, y = kMargin + (cell / 2) * kStepY;
        if (i >= m_count) {
            const RECT blank{x, y, x + kCellFrame, y + kCellFrame};
            ::FillRect(m_sheetDC.GetSafeHdc(), &blank, PageControlBrush());
            continue;
        }
        if (m_frameDC.GetSafeHdc())
            m_sheetDC.StretchBlt(x, y, kCellFrame, kCellFrame, &m_frameDC, 0, 0, frame.bmWidth, frame.bmHeight, SRCCOPY);
        // The 48 pixel picture sits centred in the 68 pixel frame, (68 - 48) / 2 = 10; a tile that
        // cannot be read leaves its cell without a picture.
        if (ReadTile(m_path.c_str(), i, tile.data()))
            ::StretchDIBits(m_sheetDC.GetSafeHdc(), x + 10, y + 10, kThumb, kThumb, 0, 0, kTileSide, kTileSide,
                            tile.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
    m_sheetDC.SetStretchBltMode(oldMode);
}

void CMobanPage::ApplyToTemplate() {
    if (!g_templateUnit || g_fillLayer < 0 || g_fillLayer > 3) return;
    FillLayer& layer = g_templateUnit->m_fill[g_fillLayer];
    layer.fillKind = 2;
    layer.templateTile = TileOfCell(m_selected);
}

void CMobanPage::LoadFromTemplate() {
    if (!g_templateUnit || g_fillLayer < 0 || g_fillLayer > 3) return;
    // The low 16 bits are read as signed, and tile n belongs to cell n - 1: tile 5 selects cell 4,
    // while tile 0 gives -1, for which OnPaint draws no frame.
    m_selected = int(int16_t(g_templateUnit->m_fill[g_fillLayer].templateTile & 0xFFFF)) - 1;
    Invalidate(FALSE);
}

int CMobanPage::LibraryCount() {
    int count = 0;
    const TileLibraryStatus status = ReadTileCount(m_path.c_str(), &count);
    if (status == TILE_LIB_DAMAGED) Report(m_hWnd, kDamaged, m_path);
    return count;  // a missing library starts empty
}

bool CMobanPage::AddTile(const RECT& r) {
    const int count = LibraryCount();
    if (count > kMaxCountToAdd) return false;
    std::vector<uint32_t> pixels(kTilePixels, 0);  // outside the frame: transparent
    if (g_titleMemDC)
        for (int y = 0; y < kTileSide; ++y)
            for (int x = 0; x < kTileSide; ++x) {
                // Only the rectangle's top-left counts; 64-bit sums keep a far-off corner from
                // overflowing before the range test.
                const int64_t fx = int64_t(r.left) + x, fy = int64_t(r.top) + y;
                if (fx < 0 || fy < 0 || fx >= g_frameWidth || fy >= g_frameHeight) continue;
                const COLORREF c = ::GetPixel(g_titleMemDC, int(fx), int(fy));
                if (c == CLR_INVALID) continue;
                // COLORREF keeps red in the low byte, while the tile wants it above green and
                // blue: RGB(255, 16, 0) becomes 0xFFFF1000, fully opaque.
                pixels[size_t(y) * kTileSide + size_t(x)] =
                    0xFF000000u | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
            }
    if (!AppendTile(m_path.c_str(), count, pixels.data())) {
        Report(m_hWnd, kNotWritten, m_path);
        return false;
    }
    const int shown = m_count;
    m_count = count + 1;
    DrawItems(1, std::max(shown, m_count));  // cells of a placeholder count turn blank
    // Before clamping this is never below the new maximum, so SetScroll moves the sheet to its
    // end, where the new cell is.
    const int position = ((m_count / 2) * kStepY + kMargin - m_viewHeight) / kScrollStep + 3;
    SetScroll(ScrollMaximumFor(m_count), position);
    // The new tile is m_count - 1, in cell m_count - 2: adding to 20 tiles makes tile 20 in cell
    // 19.
    m_selected = m_count - 2;
    Invalidate(FALSE);
    return true;
}

bool CMobanPage::DeleteTile(int n) {
    const int count = LibraryCount();
    if (n <= 0 || n >= count) return false;
    // The library function has to be named with ::, or the member of the same name would hide it.
    if (!::DeleteTile(m_path.c_str(), count, n)) {
        Report(m_hWnd, kNotWritten, m_path);
        return false;
    }
    const int shown = m_count;
    m_count = count - 1;
    // Redraws from n to the end of the old range, including the cell that is now surplus: deleting
    // tile 5 of 20 redraws 5 to 19, and 19 comes out blank because m_count is 19.
    DrawItems(n, std::max(shown, count) - n);
    SetScroll(ScrollMaximumFor(m_count), m_scrollPos);
    // Deleting the last tile would leave the selection on a vanished cell, so it moves to the last
    // remaining one, or to -1 when none is left.
    if (m_selected >= m_count - 1) m_selected = m_count - 2;
    Invalidate(FALSE);
    return true;
}

void CMobanPage::OnCreateTile() {
    if (m_count > kMaxCountToAdd) return;
    RECT r{240, 180, 336, 276};
    if (!TrackTitleRect(r, kCaptureCursor, 1)) return;
    AddTile(r);
}

void CMobanPage::OnDeleteTile() {
    // only a tile the library holds: cell c's tile c + 1 below the library's count (the page's
    // count of a missing library stands for no tiles)
    int stored = 0;
    ReadTileCount(m_path.c_str(), &stored);
    if (m_selected < 0 || TileOfCell(m_selected) >= std::min(m_count, stored)) return;
    if (::MessageBoxA(m_hWnd, "确定删除吗?", "模板删除", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    DeleteTile(TileOfCell(m_selected));
}

void CMobanPage::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (StepSheetScroll(m_scroll, bar, code, pos, m_scrollPos, m_scrollMax)) Invalidate(FALSE);
}

void CMobanPage::OnPaint() {
    CPaintDC dc(this);
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(kMargin, kMargin, m_viewWidth, m_viewHeight);
    // Source and target share the 18 pixel margin, so a sheet point appears 8 x m_scrollPos higher
    // on the page, the same shift CellOrigin applies.
    if (m_sheetDC.GetSafeHdc())
        dc.BitBlt(0, kMargin, m_viewWidth, m_viewHeight - kMargin, &m_sheetDC, 0, kMargin + kScrollStep * m_scrollPos,
                  SRCCOPY);
    if (m_selected >= 0) {
        const POINT o = CellOrigin(m_selected);
        // The frame is drawn on the page and not on the sheet, so a new selection needs only a
        // repaint. It surrounds the picture, which covers offsets 10 to 57 of the cell.
        DrawSelectionFrame(dc, o.x + 8, o.y + 9, o.x + 60, o.y + 61);
    }
    dc.RestoreDC(saved);
}

void CMobanPage::OnLButtonDown(UINT, CPoint point) {
    if (point.y >= m_viewHeight) return;
    for (int c = 0; c <= m_count - 2; ++c) {
        const POINT o = CellOrigin(c);
        if (point.x >= o.x && point.x < o.x + kStepX - 17 && point.y >= o.y && point.y < o.y + kStepY - 7) {
            m_dragArmed = true;
            m_selected = c;
            Invalidate(FALSE);
            ApplyToTemplate();
            return;
        }
    }
}

void CMobanPage::OnMouseMove(UINT, CPoint) {
    if (!m_dragArmed) return;
    // Cleared before the send, which returns only after the main frame has handled it, so one
    // press starts one drag at most.
    m_dragArmed = false;
    if (g_mainFrameWnd)
        ::SendMessageA(g_mainFrameWnd, WM_BEGIN_LIBRARY_DRAG, WPARAM(DRAG_TEMPLATE), LPARAM(TileOfCell(m_selected)));
}

void CMobanPage::OnLButtonUp(UINT, CPoint) { m_dragArmed = false; }

HBRUSH CMobanPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}
