/*
 * Keeps the pictures of the stored glyph samples in one off-screen sheet, and the page's painting,
 * hit test and scrolling are all offsets into that sheet. The library on disk is the master:
 * storing or deleting a sample changes the file first, and only a successful write updates the
 * count, redraws the affected cells and adjusts the scroll range. Cells are drawn from the file
 * against m_count, so the count has to be set before they are drawn. A size change rebuilds the
 * sheet, which can happen only after the dialog's controls and frame picture are set up.
 */
#include "pages/zi_modal.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "pages/glyph_sample_library.h"
#include "pages/library_sheet.h"
#include "platform/afx/ddx.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "render/image_util.h"
#include "resources/zi_modal_ids.h"

namespace {

constexpr COLORREF kControlGrey = RGB(0xD7, 0xD7, 0xD7);
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 24;
constexpr int kScrollWidth = 16;

void ReportWriteFailure(HWND owner, const std::string& path) {
    char text[512];
    std::snprintf(text, sizeof text, "无法写入字模库 %s, 字模没有改变。", path.c_str());
    ::MessageBoxA(owner, text, "字模", MB_OK | MB_ICONWARNING);
}

}  // namespace

IMPLEMENT_DYNCREATE(CZiModal, CPropertyPage)

BEGIN_MESSAGE_MAP(CZiModal, CPropertyPage)
    ON_BN_CLICKED(IDC_SAMPLE_CREATE, OnCreateSample)
    ON_BN_CLICKED(IDC_SAMPLE_DELETE, OnDeleteSample)
    ON_WM_VSCROLL()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CZiModal::CZiModal() : CPropertyPage(IDD_ZI_MODAL), m_path(GlyphSampleLibraryPath()) {
    m_ctlBrush.CreateSolidBrush(kControlGrey);
}

// Each bitmap is deselected before it is deleted, since GDI does not delete a bitmap still
// selected into a DC. The window is destroyed in the body, while the control members still exist.
CZiModal::~CZiModal() {
    FreeSheet();
    if (m_oldFrame) m_frameDC.SelectObject(m_oldFrame);
    m_frameDC.DeleteDC();
    m_frameBitmap.DeleteObject();
    if (m_hWnd) DestroyWindow();
}

void CZiModal::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_SAMPLE_SCROLL, m_scroll);
}

// The two extra steps make up for the top margin and the truncated division. With 10 samples and a
// view height of 300, (5 * 81 - 300) / 8 + 2 = 15, an offset of 120 pixels; the last cell ends at
// sheet row 412, within the 420 then reached.
int CZiModal::ScrollMaximum(int count) const {
    return std::max(0, (((count + 1) / 2) * kStepY - m_viewHeight) / kScrollStep + 2);
}

BOOL CZiModal::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_create.SubclassDlgItem(IDC_SAMPLE_CREATE, this);
    m_delete.SubclassDlgItem(IDC_SAMPLE_DELETE, this);
    m_create.SetBitmaps(IDB_SAMPLE_BUTTON_PRESSED, IDB_SAMPLE_BUTTON_NORMAL, IDB_SAMPLE_BUTTON_HOVER, 0);
    m_delete.SetBitmaps(IDB_SAMPLE_BUTTON_PRESSED, IDB_SAMPLE_BUTTON_NORMAL, IDB_SAMPLE_BUTTON_HOVER, 0);
    CClientDC dc(this);
    m_frameDC.CreateCompatibleDC(&dc);
    if (m_frameBitmap.LoadBitmap(IDB_SAMPLE_CELL_FRAME)) m_oldFrame = m_frameDC.SelectObject(m_frameBitmap.m_hObject);

    const int status = ReadGlyphSampleCount(m_path.c_str(), &m_count);
    ReportGlyphSampleProblem(m_hWnd, status, m_path.c_str());
    m_selected = -1;
    // From here on Measure does its work. The controls, the frame picture and the count must be in
    // place first, because it moves the controls and draws every sample.
    m_ready = true;
    Measure();
    return TRUE;
}

// Size messages can arrive before the dialog is initialised, hence the m_ready test. An unchanged
// size is skipped only if a sheet exists, because rebuilding reads each thumbnail from the file
// again.
bool CZiModal::Measure() {
    if (!m_ready) return false;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width() - 32, height = client.Height() - 48;
    if (width == m_viewWidth && height == m_viewHeight && m_sheetDC.GetSafeHdc()) return false;
    m_viewWidth = width;
    m_viewHeight = height;
    m_scroll.MoveWindow(m_viewWidth + 8, kMargin, kScrollWidth, std::max(1, m_viewHeight - kMargin), FALSE);
    const int buttonsTop = m_viewHeight + 12;
    m_create.MoveWindow(kMargin, buttonsTop, kButtonWidth, kButtonHeight, FALSE);
    m_delete.MoveWindow(kMargin + kStepX, buttonsTop, kButtonWidth, kButtonHeight, FALSE);
    MakeSheet();
    DrawSamples(0, m_count);
    SetScroll(ScrollMaximum(m_count), m_scrollPos);
    Invalidate(FALSE);
    return true;
}

void CZiModal::FreeSheet() {
    if (m_oldSheet) m_sheetDC.SelectObject(m_oldSheet);
    m_oldSheet = nullptr;
    m_sheetDC.DeleteDC();
    m_sheetBitmap.DeleteObject();
}

void CZiModal::MakeSheet() {
    FreeSheet();
    CClientDC dc(this);
    // 40 rows of two cells, plus one view height so that the band copied at the lowest scroll
    // position still lies inside the bitmap.
    const int width = std::max(1, m_viewWidth), height = std::max(1, m_viewHeight + 40 * kStepY);
    if (!m_sheetDC.CreateCompatibleDC(&dc) || !m_sheetBitmap.CreateCompatibleBitmap(&dc, width, height)) return;
    m_oldSheet = m_sheetDC.SelectObject(m_sheetBitmap.m_hObject);
    CRect all(0, 0, width, height);
    m_sheetDC.FillRect(&all, &m_ctlBrush);
}

// Cells at or past m_count are filled with the background, which is how a deletion clears the cell
// it vacates. If a thumbnail cannot be read, the cell keeps just its frame.
void CZiModal::DrawSamples(int first, int k) {
    if (!m_sheetDC.GetSafeHdc()) return;
    BITMAP frame{};
    if (m_frameBitmap.m_hObject) m_frameBitmap.GetObject(sizeof frame, &frame);
    std::vector<uint32_t> thumbnail(kGlyphSamplePixels);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kGlyphSampleSize;
    info.bmiHeader.biHeight = -kGlyphSampleSize;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    for (int i = std::max(0, first); i < first + k && i < kGlyphSampleMax; ++i) {
        const POINT o = CellOrigin(i);
        CRect cell(o.x, o.y, o.x + kCell, o.y + kCell);
        if (i >= m_count) {
            m_sheetDC.FillRect(&cell, &m_ctlBrush);
            continue;
        }
        if (frame.bmWidth > 0)
            m_sheetDC.StretchBlt(o.x, o.y, kCell, kCell, &m_frameDC, 0, 0, frame.bmWidth, frame.bmHeight, SRCCOPY);
        if (ReadGlyphSample(m_path.c_str(), i, nullptr, thumbnail.data()))
            ::StretchDIBits(m_sheetDC.GetSafeHdc(), o.x + 10, o.y + 10, kGlyphSampleSize, kGlyphSampleSize, 0, 0,
                            kGlyphSampleSize, kGlyphSampleSize, thumbnail.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
}

void CZiModal::SetScroll(int maximum, int position) {
    m_scrollMax = std::max(0, maximum);
    m_scrollPos = std::clamp(position, 0, m_scrollMax);
    if (!m_scroll.m_hWnd) return;
    m_scroll.SetScrollRange(0, m_scrollMax, FALSE);
    m_scroll.SetScrollPos(m_scrollPos, TRUE);
}

// The count comes from the file again, since it may differ from the one the page holds; the new
// sample goes in at that index. An empty unit slot or a full library ends the call without a
// message.
void CZiModal::AppendSample(int n) {
    if (n < 0 || n >= kUnitSlots || !g_unitTable[n]) return;
    int count = 0;
    const int status = ReadGlyphSampleCount(m_path.c_str(), &count);
    if (status == GSS_DAMAGED) count = std::min(count, m_count);  // the samples the page shows
    if (count >= kGlyphSampleMax) return;
    UnitRecord record;
    g_unitTable[n]->ToRecord(&record);
    std::vector<uint32_t> background(kGlyphSamplePixels), thumbnail(kGlyphSamplePixels);
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%s\\%s", g_programDir, kGlyphSampleBackgroundName);
    CImageUtil::LoadBmp(name, kGlyphSampleSize, kGlyphSampleSize, background.data());
    MakeSampleThumbnail(record, background.data(), thumbnail.data());
    if (!AppendGlyphSample(m_path.c_str(), count, record, thumbnail.data())) {
        ReportWriteFailure(m_hWnd, m_path);
        return;
    }
    const int old = m_count;
    m_count = count + 1;
    m_selected = count;
    // Covers both the new cell and any difference between page and file. If the page showed 5 and
    // the file held 7, cells 5 to 7 are drawn; if the file held 3, cell 3 is drawn and cell 4
    // cleared.
    const int from = std::min(old, count);
    DrawSamples(from, std::max(old, m_count) - from);
    // Puts the new cell at the bottom of the view. For sample 9 and a view height of 300, (5 * 81
    // + 10 - 300) / 8 = 14, so the cell's bottom edge at 412 moves up 112 pixels to 300. A
    // negative result is clamped to 0.
    SetScroll(ScrollMaximum(m_count), (((m_selected / 2) + 1) * kStepY + kMargin - m_viewHeight) / kScrollStep);
    Invalidate(FALSE);
}

void CZiModal::DeleteSample(int s) {
    int count = 0;
    const int status = ReadGlyphSampleCount(m_path.c_str(), &count);
    if (status == GSS_DAMAGED) count = std::min(count, m_count);
    if (count == 0 || s < 0 || s >= count) return;
    if (!DeleteGlyphSample(m_path.c_str(), count, s)) {
        ReportWriteFailure(m_hWnd, m_path);
        return;
    }
    const int old = m_count;
    m_count = count - 1;
    // Later samples move down one index, so everything from s on is redrawn. Deleting sample 1 of
    // 5 redraws cells 1 to 3 and clears cell 4.
    DrawSamples(s, std::max(old, count) - s);
    m_scrollMax = ScrollMaximum(m_count);
    if (m_scroll.m_hWnd) m_scroll.SetScrollRange(0, m_scrollMax, TRUE);
    m_scrollPos = std::min(m_scrollPos, m_scrollMax);
    // The selection keeps its index and so passes to the following sample; after the last one is
    // deleted it falls back by one, reaching -1 when the library is empty.
    if (m_selected >= m_count) m_selected = m_count - 1;
    Invalidate(FALSE);
}

void CZiModal::OnCreateSample() {
    if (m_count < kGlyphSampleMax && g_selectedUnit >= 0) AppendSample(g_selectedUnit);
}

void CZiModal::OnDeleteSample() {
    if (m_selected < 0) return;
    if (MessageBox("确定删除吗?", "字模删除", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) DeleteSample(m_selected);
}

void CZiModal::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (StepSheetScroll(m_scroll, bar, code, pos, m_scrollPos, m_scrollMax)) Invalidate(FALSE);
}

void CZiModal::OnPaint() {
    CPaintDC dc(this);
    if (!m_sheetDC.GetSafeHdc()) return;
    const int saved = dc.SaveDC();
    // Keeps a selection frame that is partly scrolled out of view from painting over the margin
    // and the buttons.
    dc.IntersectClipRect(kMargin, kMargin, m_viewWidth, m_viewHeight);
    dc.BitBlt(0, kMargin, m_viewWidth, m_viewHeight - kMargin, &m_sheetDC, 0, kMargin + kScrollStep * m_scrollPos,
              SRCCOPY);
    // The frame is drawn on the page, not into the sheet, so changing the selection needs a
    // repaint but no redrawing of cells.
    if (m_selected >= 0) {
        const POINT o = CellOrigin(m_selected);
        const int x0 = o.x, y0 = o.y - kScrollStep * m_scrollPos;
        DrawSelectionFrame(dc, x0 + 8, y0 + 10, x0 + 69, y0 + 69);
    }
    dc.RestoreDC(saved);
}

// Uses the same scroll offset as painting. Point (110, 100) hits sample 3 at scroll position 0,
// and sample 5 at position 10, where row 2 starts at 172 - 80 = 92. Gaps between cells give -1.
int CZiModal::SampleAt(CPoint p) const {
    // only what the view shows can be hit
    if (p.x < kMargin || p.y < kMargin || p.x >= m_viewWidth || p.y >= m_viewHeight) return -1;
    for (int i = 0; i < m_count; ++i) {
        const POINT o = CellOrigin(i);
        const int x0 = o.x, y0 = o.y - kScrollStep * m_scrollPos;
        if (p.x >= x0 && p.x < x0 + kStepX - 15 && p.y >= y0 && p.y < y0 + kStepY - 4) return i;
    }
    return -1;
}

void CZiModal::OnLButtonDown(UINT, CPoint point) {
    const int hit = SampleAt(point);
    if (hit < 0) return;
    m_dragArmed = true;
    m_selected = hit;
    Invalidate(FALSE);
}

// A release over a sample sends the click command to the owner, or to the parent if there is no
// owner, with the page's window handle as lParam.
void CZiModal::OnLButtonUp(UINT, CPoint point) {
    m_dragArmed = false;
    if (SampleAt(point) < 0) return;
    CWnd* target = GetOwner();
    if (!target) target = GetParent();
    if (target) target->SendMessage(WM_COMMAND, kClickCommand, reinterpret_cast<LPARAM>(m_hWnd));
}

void CZiModal::OnMouseMove(UINT, CPoint) {
    if (!m_dragArmed) {
        Default();
        return;
    }
    // Disarmed before the message is sent, so one press starts at most one drag, even if further
    // moves arrive while SendMessage is still running.
    m_dragArmed = false;
    if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, WM_BEGIN_LIBRARY_DRAG, DRAG_GLYPH_SAMPLE, m_selected);
}

void CZiModal::OnSize(UINT type, int cx, int cy) {
    CPropertyPage::OnSize(type, cx, cy);
    Measure();
}

// The page keeps ownership of the returned brush, which must outlive the controls painted with it.
// The text background gets the same grey so that labels show no differing box.
HBRUSH CZiModal::OnCtlColor(CDC* dc, CWnd*, UINT) {
    if (dc) dc->SetBkColor(kControlGrey);
    return static_cast<HBRUSH>(m_ctlBrush.m_hObject);
}
