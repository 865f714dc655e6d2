/*
 * Shows the alpha choices for one fill layer as a scrolling grid with a larger preview, and writes
 * the pick and its levels into g_templateUnit. Three off-screen bitmaps carry the drawing: the
 * sheet holds the shown list, the cache the reduced library masks, the preview the selected item;
 * OnPaint copies from sheet and preview and adds the selection frame. Picks, spins and edits
 * redraw the preview and end in ApplyToTemplate, while LoadFromTemplate goes the opposite way. The
 * library must be read before Measure sizes the bitmaps, and m_ready holds back size and edit
 * notices until OnInitDialog is done.
 */
#include "pages/random_page.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/control_colour.h"
#include "pages/library_sheet.h"
#include "pages/style_state.h"
#include "platform/win/commctrl.h"
#include "platform/win/user.h"
#include "render/pattern_gen.h"
#include "resources/random_page_ids.h"

namespace {


// Places in client pixels. OnInitDialog applies them before Measure, which takes the preview area
// from the moved frame control.
constexpr struct {
    UINT id;
    RECT place;
} kLayout[] = {
    {IDC_RANDOM_PREVIEW, {4, 4, 84, 84}},      {IDC_RANDOM_STANDARD, {90, 4, 150, 24}},
    {IDC_RANDOM_CUSTOM, {152, 4, 212, 24}},    {IDC_RANDOM_LABEL_A, {90, 34, 142, 50}},
    {IDC_RANDOM_EDIT_A, {142, 31, 180, 51}},   {IDC_RANDOM_SPIN_A, {180, 31, 196, 51}},
    {IDC_RANDOM_LABEL_B, {90, 62, 142, 78}},   {IDC_RANDOM_EDIT_B, {142, 59, 180, 79}},
    {IDC_RANDOM_SPIN_B, {180, 59, 196, 79}},   {IDC_RANDOM_SCROLL, {201, 100, 217, 347}},
};

void ReportLibraryProblem(HWND owner, const std::string& path) {
    char text[512];
    std::snprintf(text, sizeof text, "透明模式库 %s 已损坏, 只显示其中完整的模式。", path.c_str());
    ::MessageBoxA(owner, text, "透明模式", MB_OK | MB_ICONWARNING);
}

}  // namespace

IMPLEMENT_DYNCREATE(CRandomPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CRandomPage, CPropertyPage)
    ON_BN_CLICKED(IDC_RANDOM_STANDARD, OnStandard)
    ON_BN_CLICKED(IDC_RANDOM_CUSTOM, OnCustom)
    ON_NOTIFY(UDN_DELTAPOS, IDC_RANDOM_SPIN_A, OnSpinA)
    ON_NOTIFY(UDN_DELTAPOS, IDC_RANDOM_SPIN_B, OnSpinB)
    ON_EN_CHANGE(IDC_RANDOM_EDIT_A, OnEditA)
    ON_EN_CHANGE(IDC_RANDOM_EDIT_B, OnEditB)
    ON_WM_VSCROLL()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CTLCOLOR()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CRandomPage::CRandomPage() : CPropertyPage(IDD_RANDOM_PAGE) {}

// The window is destroyed here, while the subclassed control members still exist; they are
// destructed only after this body.
CRandomPage::~CRandomPage() {
    FreeBitmaps();
    if (m_hWnd) DestroyWindow();
}

// Each bitmap is selected out of its DC before either is deleted, since GDI does not delete a
// bitmap that is still selected. Clearing m_cacheFilled makes the next custom drawing fill the new
// cache.
void CRandomPage::FreeBitmaps() {
    if (m_oldPreview) m_previewDC.SelectObject(m_oldPreview);
    if (m_oldSheet) m_sheetDC.SelectObject(m_oldSheet);
    if (m_oldCache) m_cacheDC.SelectObject(m_oldCache);
    m_oldPreview = m_oldSheet = m_oldCache = nullptr;
    m_previewDC.DeleteDC();
    m_sheetDC.DeleteDC();
    m_cacheDC.DeleteDC();
    m_previewBitmap.DeleteObject();
    m_sheetBitmap.DeleteObject();
    m_cacheBitmap.DeleteObject();
    m_cacheFilled = false;
}

// Only a missing library is built from the picture folder; a damaged one is left as it is, and its
// readable masks are shown after a warning.
void CRandomPage::OpenLibrary() {
    m_path = AlphaMaskLibraryPath();
    AlphaLibraryStatus status = ReadAlphaLibrary(m_path.c_str(), m_library);
    if (status == ALPHA_LIB_MISSING) {
        const AlphaBuildResult built = BuildAlphaMaskLibrary(m_path.c_str(), AlphaMaskFolder().c_str());
        if (!built.skipped.empty()) {
            std::string text = "以下图片不是 256 x 256 的 8 位图, 没有放入透明模式库:";
            for (const std::string& name : built.skipped) text += "\n" + name;
            ::MessageBoxA(m_hWnd, text.c_str(), "透明模式", MB_OK | MB_ICONWARNING);
        }
        // an empty library that cannot be written loses nothing: it is tried again next time
        if (!built.written && built.stored > 0) {
            char text[512];
            std::snprintf(text, sizeof text, "无法写入透明模式库 %s。", m_path.c_str());
            ::MessageBoxA(m_hWnd, text, "透明模式", MB_OK | MB_ICONWARNING);
        }
        // Count, header and colours used by the rest of the page come from m_library, so the file
        // just built is read back.
        status = ReadAlphaLibrary(m_path.c_str(), m_library);
    }
    if (status == ALPHA_LIB_DAMAGED) ReportLibraryProblem(m_hWnd, m_path);
}

// Item 4 is column 1, row 1: at scroll position 0 it stands at (60, 156), at position 3 it is 24
// pixels higher, at (60, 132).
POINT CRandomPage::ItemOrigin(int i) const {
    return POINT{kGridLeft + (i % kColumns) * kStep, kGridTop + (i / kColumns) * kStep - kScrollStep * m_scrollPos};
}

// The range is in steps of 8 pixels, with 4 steps to spare at the end. For 44 items in a view 347
// high: 15 rows x 56 + 100 - 347 = 593, / 8 = 74, + 4 = 78. The position is clamped because a
// taller view or a shorter list lowers the maximum.
void CRandomPage::SetScroll() {
    m_scrollMax = std::max(0, (((m_count / kColumns) + 1) * kStep + kGridTop - m_viewHeight) / kScrollStep + 4);
    m_scrollPos = std::clamp(m_scrollPos, 0, m_scrollMax);
    m_scroll.SetScrollRange(0, m_scrollMax, FALSE);
    m_scroll.SetScrollPos(m_scrollPos);
}

// Sizes are kept at 1 or more because the client area can be smaller than the margins taken off
// it. The sheet and the cache have the same size and cell positions.
void CRandomPage::MakeBitmaps() {
    FreeBitmaps();
    CClientDC dc(this);
    const int sheetHeight = std::max(1, SheetHeight());
    const int previewW = std::max<int>(1, m_preview.right - m_preview.left);
    const int previewH = std::max<int>(1, m_preview.bottom - m_preview.top);
    if (m_previewDC.CreateCompatibleDC(&dc) && m_previewBitmap.CreateCompatibleBitmap(&dc, previewW, previewH))
        m_oldPreview = m_previewDC.SelectObject(m_previewBitmap.m_hObject);
    if (m_sheetDC.CreateCompatibleDC(&dc) &&
        m_sheetBitmap.CreateCompatibleBitmap(&dc, std::max(1, m_viewWidth), sheetHeight))
        m_oldSheet = m_sheetDC.SelectObject(m_sheetBitmap.m_hObject);
    if (m_cacheDC.CreateCompatibleDC(&dc) &&
        m_cacheBitmap.CreateCompatibleBitmap(&dc, std::max(1, m_viewWidth), sheetHeight))
        m_oldCache = m_cacheDC.SelectObject(m_cacheBitmap.m_hObject);
}

BOOL CRandomPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (const auto& c : kLayout)
        if (CWnd* w = GetDlgItem(c.id))
            w->MoveWindow(c.place.left, c.place.top, c.place.right - c.place.left, c.place.bottom - c.place.top, FALSE);
    m_scroll.SubclassDlgItem(IDC_RANDOM_SCROLL, this);
    m_spinA.SubclassDlgItem(IDC_RANDOM_SPIN_A, this);
    m_spinB.SubclassDlgItem(IDC_RANDOM_SPIN_B, this);
    m_standard.SubclassDlgItem(IDC_RANDOM_STANDARD, this);
    m_custom.SubclassDlgItem(IDC_RANDOM_CUSTOM, this);
    m_standard.SetBitmaps(IDB_RANDOM_BUTTON_PRESSED, IDB_RANDOM_BUTTON_NORMAL, IDB_RANDOM_BUTTON_HOVER, CBmpButton::kPush);
    m_custom.SetBitmaps(IDB_RANDOM_BUTTON_PRESSED, IDB_RANDOM_BUTTON_NORMAL, IDB_RANDOM_BUTTON_HOVER, CBmpButton::kPush);
    // Comes before Measure, since SheetHeight depends on the library's count.
    OpenLibrary();

    m_list = kStandard;
    m_count = kStandardItems;
    m_selected = 0;
    m_scrollPos = 0;
    Measure();
    m_spinA.SetRange(0, 255);
    m_spinB.SetRange(0, 255);
    m_spinA.SetPos(m_levelA);
    m_spinB.SetPos(m_levelB);
    SetDlgItemInt(IDC_RANDOM_EDIT_A, UINT(m_levelA), FALSE);
    SetDlgItemInt(IDC_RANDOM_EDIT_B, UINT(m_levelB), FALSE);
    // Set last: the SetDlgItemInt calls above send EN_CHANGE at once, and OnEditA and OnEditB
    // would otherwise write the start levels into the template.
    m_ready = true;
    return TRUE;
}

// Sized for the longer of the two lists, so ShowList can switch without new bitmaps. With 44 items
// or fewer it is the view height + (14 + 2) x 56 = 896 pixels more, enough for OnPaint to copy a
// full view at the last scroll position.
int CRandomPage::SheetHeight() const {
    return m_viewHeight + (std::max<int>(int(m_library.count), kStandardItems) / kColumns + 2) * kStep;
}

void CRandomPage::ClearSheet() {
    if (!m_sheetDC.GetSafeHdc()) return;
    const RECT all{0, 0, m_viewWidth, SheetHeight()};
    ::FillRect(m_sheetDC.GetSafeHdc(), &all, PageControlBrush());
}

// Nothing is done when the size is unchanged and the sheet exists. Otherwise the bitmaps are made
// anew, so the shown list and the preview must both be drawn again before the repaint.
void CRandomPage::Measure() {
    CRect client;
    GetClientRect(&client);
    const int width = client.Width() - 40, height = client.Height();
    if (m_sheetDC.GetSafeHdc() && width == m_viewWidth && height == m_viewHeight) return;
    m_viewWidth = width;
    m_viewHeight = height;
    if (CWnd* frame = GetDlgItem(IDC_RANDOM_PREVIEW)) {
        RECT r;
        frame->GetWindowRect(&r);
        ScreenToClient(&r);
        // One pixel inside the frame control on each side, so that its border is not painted over.
        m_preview = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    MakeBitmaps();
    ClearSheet();
    DrawItems(0, m_count);
    DrawItems(m_selected, -1);
    SetScroll();
    Invalidate(FALSE);
}

void CRandomPage::OnSize(UINT, int, int) {
    if (m_ready) Measure();
}

// Reduces each mask once to a 50 x 50 picture; later draws of the custom list copy from here
// instead of reading the file.
void CRandomPage::FillCustomCache() {
    if (m_cacheFilled || !m_cacheDC.GetSafeHdc()) return;
    // Set before the reading, so that a library that fails part way is not read again for each
    // item drawn. Cells after the failure keep the background colour.
    m_cacheFilled = true;
    const int items = int(m_library.count);
    const RECT all{0, 0, m_viewWidth, SheetHeight()};
    ::FillRect(m_cacheDC.GetSafeHdc(), &all, PageControlBrush());
    // StretchDIBits wants the colour table directly behind the header, so both are joined in one
    // buffer.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + sizeof m_library.colours);
    std::memcpy(info.data(), &m_library.header, sizeof(BITMAPINFOHEADER));
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), m_library.colours, sizeof m_library.colours);
    auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
    bmi->bmiHeader.biClrUsed = 256;
    bmi->bmiHeader.biCompression = BI_RGB;
    std::vector<uint8_t> mask(kAlphaMaskBytes);
    // HALFTONE averages the source pixels when 256 x 256 shrinks to 50 x 50, where the default
    // mode would drop or combine whole lines.
    const int oldMode = m_cacheDC.SetStretchBltMode(HALFTONE);
    for (int i = 0; i < items; ++i) {
        if (!ReadAlphaLibraryMask(m_path.c_str(), uint32_t(i), mask.data())) break;
        const int x = (i % kColumns) * kStep, y = (i / kColumns) * kStep;
        ::StretchDIBits(m_cacheDC.GetSafeHdc(), x, y, kPicture, kPicture, 0, 0, 256, 256, mask.data(), bmi,
                        DIB_RGB_COLORS, SRCCOPY);
    }
    m_cacheDC.SetStretchBltMode(oldMode);
}

// Draws one item of the shown list at any size. A custom item is stretched from its 50 x 50 cache
// cell, even for the preview; a standard pattern is generated at the size asked for.
void CRandomPage::DrawItem(CDC& dc, int item, int x, int y, int w, int h) {
    if (m_list == kCustom) {
        FillCustomCache();
        if (!m_cacheDC.GetSafeHdc()) return;
        const int cx = (item % kColumns) * kStep, cy = (item / kColumns) * kStep;
        dc.StretchBlt(x, y, w, h, &m_cacheDC, cx, cy, kPicture, kPicture, SRCCOPY);
        return;
    }
    // Items 0 and 1 are fixed pictures from the resources and do not depend on the levels.
    if (item < 2) {
        CBitmap picture;
        if (!picture.LoadBitmap(item == 0 ? IDB_RANDOM_UNIFORM : IDB_RANDOM_OWN_ALPHA)) return;
        BITMAP size{};
        picture.GetBitmap(&size);
        CDC memory;
        if (!memory.CreateCompatibleDC(&dc)) return;
        HGDIOBJ old = memory.SelectObject(picture.m_hObject);
        dc.StretchBlt(x, y, w, h, &memory, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
        memory.SelectObject(old);
        return;
    }
    CPatternGen pattern;
    // Items 2..43 are patterns 1..42, the same shift by one as in ApplyToTemplate.
    pattern.Init(item - 1, m_levelA, m_levelB, w, h);
    pattern.Draw(&dc, x, y, w, h);
}

// Indices outside 0..m_count - 1 are skipped, so an empty custom list draws nothing.
void CRandomPage::DrawItems(int first, int count) {
    if (count < 0) {
        if (!m_previewDC.GetSafeHdc() || first < 0 || first >= m_count) return;
        DrawItem(m_previewDC, first, 0, 0, m_preview.right - m_preview.left, m_preview.bottom - m_preview.top);
        return;
    }
    if (!m_sheetDC.GetSafeHdc()) return;
    for (int i = std::max(0, first); i < first + count && i < m_count; ++i)
        DrawItem(m_sheetDC, i, (i % kColumns) * kStep, (i / kColumns) * kStep, kPicture, kPicture);
}

// Any value but kCustom selects the standard list. The layer is not written here; that waits for a
// pick or a level change.
void CRandomPage::ShowList(int list) {
    m_list = list == kCustom ? kCustom : kStandard;
    m_count = m_list == kCustom ? int(m_library.count) : kStandardItems;
    m_selected = m_list == kCustom ? 0 : 2;
    m_scrollPos = 0;
    SetScroll();
    ClearSheet();
    DrawItems(0, m_count);
    Invalidate(FALSE);
}

void CRandomPage::OnStandard() { ShowList(kStandard); }

void CRandomPage::OnCustom() { ShowList(kCustom); }

// Standard item 0 becomes mode 0, item 1 mode 3, and the others mode 1 with the item less one as
// pattern: item 5 gives mode 1, pattern 4. A custom item becomes mode 2 with its own index.
// Without a template unit or with a layer outside 0..3 nothing is written.
void CRandomPage::ApplyToTemplate() {
    if (!g_templateUnit || g_fillLayer < 0 || g_fillLayer > 3) return;
    FillLayer& layer = g_templateUnit->m_fill[g_fillLayer];
    if (m_list == kCustom) {
        layer.alphaMode = 2;
        layer.alphaPattern = int16_t(m_selected);
    } else {
        layer.alphaMode = int16_t(m_selected == 0 ? 0 : m_selected == 1 ? 3 : 1);
        layer.alphaPattern = int16_t(m_selected - 1);
    }
    layer.value168 = 2;
    layer.alphaLevelA = int16_t(m_levelA);
    layer.alphaLevelB = int16_t(m_levelB);
}

// Reverses ApplyToTemplate: mode 1 with pattern 4 selects item 5 again. The layer itself stays
// untouched, because SetLevels mutes the edit notices.
void CRandomPage::LoadFromTemplate() {
    if (!g_templateUnit || g_fillLayer < 0 || g_fillLayer > 3) return;
    const FillLayer& layer = g_templateUnit->m_fill[g_fillLayer];
    // the list follows the layer: a mask shows in the custom list, the rest in the standard one
    const int list = layer.alphaMode == 2 ? kCustom : kStandard;
    // ShowList also resets the selection and the scroll position, so it runs only when the list
    // really changes and before the item is chosen.
    if (list != m_list) ShowList(list);
    int item = layer.alphaMode == 0 ? 0 : layer.alphaMode == 3 ? 1 : layer.alphaMode == 2 ? layer.alphaPattern
                                                                                       : layer.alphaPattern + 1;
    // A stored pattern may lie outside the list, for example when the library now holds fewer
    // masks; item 0 is selected then.
    if (item < 0 || item >= m_count) item = m_list == kCustom ? 0 : 0;
    m_selected = item;
    SetLevels(std::clamp<int>(layer.alphaLevelA, 0, 255), std::clamp<int>(layer.alphaLevelB, 0, 255));
    DrawItems(m_selected, -1);
    Invalidate(FALSE);
}

void CRandomPage::SetLevels(int a, int b) {
    // The earlier value is put back at the end instead of true, so a call made before the page is
    // ready does not open it to notices.
    const bool ready = m_ready;
    m_ready = false;  // the edits' change notices come from here, not from the operator
    m_levelA = std::clamp(a, 0, 255);
    m_levelB = std::clamp(b, 0, 255);
    if (m_spinA.m_hWnd) m_spinA.SetPos(m_levelA);
    if (m_spinB.m_hWnd) m_spinB.SetPos(m_levelB);
    if (m_hWnd) {
        SetDlgItemInt(IDC_RANDOM_EDIT_A, UINT(m_levelA), FALSE);
        SetDlgItemInt(IDC_RANDOM_EDIT_B, UINT(m_levelB), FALSE);
    }
    m_ready = ready;
}

// Only the preview follows the new levels; the pattern cells keep the levels they had when the
// sheet was last drawn.
void CRandomPage::LevelChanged() {
    DrawItems(m_selected, -1);
    Invalidate(FALSE);
    ApplyToTemplate();
}

void CRandomPage::OnSpinA(NMHDR* header, LRESULT* result) {
    const auto* n = reinterpret_cast<NMUPDOWN*>(header);
    // iPos is the position before the step and iDelta the proposed change: 250 + 10 is held at
    // 255. The 64-bit sum cannot overflow.
    SetLevels(int(std::clamp<int64_t>(int64_t(n->iPos) + n->iDelta, 0, 255)), m_levelB);
    LevelChanged();
    // Zero lets the control go on with its change.
    if (result) *result = 0;
}

void CRandomPage::OnSpinB(NMHDR* header, LRESULT* result) {
    const auto* n = reinterpret_cast<NMUPDOWN*>(header);
    SetLevels(m_levelA, int(std::clamp<int64_t>(int64_t(n->iPos) + n->iDelta, 0, 255)));
    LevelChanged();
    if (result) *result = 0;
}

// Nine characters always fit a long. Empty or non-numeric text gives 0, "-5" gives 0 and "300"
// gives 255; the text in the box is left as typed.
int CRandomPage::EditNumber(UINT id) const {
    char text[10] = "";
    ::GetDlgItemTextA(m_hWnd, int(id), text, sizeof text);  // at most 9 characters
    return int(std::clamp<long>(std::strtol(text, nullptr, 10), 0, 255));
}

void CRandomPage::OnEditA() {
    if (!m_ready) return;
    m_levelA = EditNumber(IDC_RANDOM_EDIT_A);
    LevelChanged();
}

void CRandomPage::OnEditB() {
    if (!m_ready) return;
    m_levelB = EditNumber(IDC_RANDOM_EDIT_B);
    LevelChanged();
}

void CRandomPage::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    // Scrolling needs only a repaint, since OnPaint copies from the sheet at 8 x m_scrollPos.
    if (StepSheetScroll(m_scroll, bar, code, pos, m_scrollPos, m_scrollMax)) Invalidate(FALSE);
}

void CRandomPage::OnPaint() {
    CPaintDC dc(this);
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(0, 0, m_viewWidth, m_viewHeight);
    if (m_previewDC.GetSafeHdc())
        dc.BitBlt(m_preview.left, m_preview.top, m_preview.right - m_preview.left, m_preview.bottom - m_preview.top,
                  &m_previewDC, 0, 0, SRCCOPY);
    if (m_sheetDC.GetSafeHdc())
        dc.BitBlt(kGridLeft, kGridTop, m_viewWidth - kGridLeft, m_viewHeight - kGridTop, &m_sheetDC, 0,
                  kScrollStep * m_scrollPos, SRCCOPY);
    if (m_selected >= 0 && m_selected < m_count) {
        // Narrows the clip further, so that the frame of an item scrolled partly under the top
        // area does not paint over the controls above y = 100.
        dc.IntersectClipRect(0, kGridTop, m_viewWidth, m_viewHeight);
        const POINT o = ItemOrigin(m_selected);
        DrawSelectionFrame(dc, o.x + 1, o.y + 1, o.x + 49, o.y + 50);
    }
    dc.RestoreDC(saved);
}

void CRandomPage::OnLButtonDown(UINT, CPoint point) {
    if (::PtInRect(&m_preview, point)) {
        m_drag = 2;
        return;
    }
    // Cells scrolled above the grid still have origins up there and must not be hit through the
    // buttons and the preview.
    if (point.y < kGridTop) return;
    for (int i = 0; i < m_count; ++i) {
        const POINT o = ItemOrigin(i);
        // Cells are 50 wide in steps of 56, so a press in the 6-pixel gaps picks nothing and
        // leaves the selection.
        if (point.x >= o.x && point.x < o.x + kPicture && point.y >= o.y && point.y < o.y + kPicture) {
            m_drag = 1;
            m_selected = i;
            DrawItems(m_selected, -1);
            Invalidate(FALSE);
            ApplyToTemplate();
            return;
        }
    }
}

// The first move after a press starts the drag, with no minimum distance.
void CRandomPage::OnMouseMove(UINT, CPoint) {
    if (!m_drag) return;
    // Cleared before the message, because SendMessage returns only when the frame has handled it,
    // and a move arriving meanwhile would start a second drag.
    m_drag = 0;
    ApplyToTemplate();
    if (g_mainFrameWnd)
        ::SendMessageA(g_mainFrameWnd, WM_BEGIN_LIBRARY_DRAG, WPARAM(DRAG_ALPHA_PATTERN), LPARAM(m_selected));
}

void CRandomPage::OnLButtonUp(UINT, CPoint) { m_drag = 0; }

HBRUSH CRandomPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}
