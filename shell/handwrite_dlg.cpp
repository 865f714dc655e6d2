/*
 * Records handwriting drawn with the mouse over a title unit and puts it into the unit's stroke
 * table and point arrays. The constructor copies the unit's data twice: unchecked into m_original,
 * and checked into the dialog's own lists in client coordinates. Presses and moves extend an open
 * stroke, the right button commits it, and StoreStrokes writes the committed strokes to the unit
 * on preview and on OK; Cancel after a preview puts m_original back. Strokes reach the shared
 * g_frameCanvas through DrawSegment, with the brush that BuildBrush makes from width, colour and
 * alpha.
 */
#include "shell/handwrite_dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/ddx.h"
#include "platform/afx/win_app.h"
#include "platform/win/commctrl.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "playout/play_engine.h"
#include "render/frame_canvas.h"
#include "render/image_util.h"
#include "resources/handwrite_ids.h"

// True while the marker of a hovering pen is on the canvas at m_marker. Being static it outlives a
// dialog, so OnInitDialog clears it.
bool CHandwriteDlg::s_markerShown = false;

namespace {

// Client size in pixels, set by LayOutControls whatever the dialog template asks for. The places
// below must stay inside it: they reach 708 across and 706 down.
constexpr int kClientWidth = 720;
constexpr int kClientHeight = 716;
constexpr char kTooManyPoints[] = "Too many point";
constexpr char kTooManyStrokes[] = "笔画已满(最多100笔)!";
constexpr char kBadStrokes[] = "该图元的手写数据已损坏,打开时不显示原有笔画。";

// Pixel places of the controls below the drawing area.
struct Place {
    // The rectangle holds edges, not a size: OK's {300, 680, 390, 706} gives a button of 90 by 26
    // pixels.
    int id;
    RECT r;
};
constexpr Place kPlaces[] = {
    {IDC_HAND_PEN_GROUP, {4, 580, 246, 668}},   {IDC_HAND_THIN, {12, 600, 28, 616}},
    {IDC_HAND_WIDTH_BAR, {30, 596, 170, 620}},  {IDC_HAND_THICK, {172, 600, 190, 616}},
    {IDC_HAND_WIDTH, {196, 598, 240, 618}},     {IDC_HAND_FAST, {12, 636, 28, 652}},
    {IDC_HAND_SPEED_BAR, {30, 632, 170, 656}},  {IDC_HAND_SLOW, {172, 636, 190, 652}},
    {IDC_HAND_SPEED, {196, 634, 240, 654}},     {IDC_HAND_PALETTE, {250, 580, 450, 668}},
    {IDC_HAND_ALPHA_LABEL, {458, 584, 530, 600}}, {IDC_HAND_ALPHA, {534, 582, 580, 602}},
    {IDC_HAND_ALPHA_BAR, {458, 606, 616, 630}}, {IDC_HAND_KEY_OUTPUT, {458, 638, 616, 656}},
    {IDC_HAND_PEN_SAMPLE, {624, 580, 708, 664}}, {IDOK, {300, 680, 390, 706}},
    {IDCANCEL, {396, 680, 486, 706}},           {IDC_HAND_PREVIEW, {492, 680, 582, 706}},
    {IDC_HAND_REMOVE_LAST, {588, 680, 678, 706}},
};

// Swaps the byte order as well as adding alpha: a COLORREF keeps red in its low byte, the result
// keeps blue there. Pure red 0x0000FF with alpha 100 becomes 0x64FF0000.
uint32_t ArgbOfColour(uint32_t colour, int alpha) {
    return uint32_t(alpha & 0xFF) << 24 | uint32_t(GetRValue(colour)) << 16 | uint32_t(GetGValue(colour)) << 8 |
           GetBValue(colour);
}

}  // namespace

BEGIN_MESSAGE_MAP(CHandwriteDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_HSCROLL()
    ON_BN_CLICKED(IDC_HAND_PREVIEW, OnPreview)
    ON_BN_CLICKED(IDC_HAND_REMOVE_LAST, OnRemoveLast)
    ON_BN_CLICKED(IDC_HAND_KEY_OUTPUT, OnKeyOutput)
    ON_EN_CHANGE(IDC_HAND_WIDTH, OnWidthEdited)
    ON_EN_CHANGE(IDC_HAND_SPEED, OnSpeedEdited)
    ON_EN_CHANGE(IDC_HAND_ALPHA, OnAlphaEdited)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_HAND_WIDTH_BAR, OnSliderReleased)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_HAND_SPEED_BAR, OnSliderReleased)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_HAND_ALPHA_BAR, OnSliderReleased)
END_MESSAGE_MAP()

CHandwriteDlg::CHandwriteDlg(CWnd* parent, CTitleUnit* unit)
    : CDialog(IDD_HANDWRITE, parent), m_unit(unit), m_sampleBack(size_t(kSampleSize) * kSampleSize, 0u),
      m_sample(size_t(kSampleSize) * kSampleSize, 0u) {
    // Taken before ReadUnitStrokes checks anything, so that OnCancel can put it back after a
    // preview has replaced the unit's arrays.
    if (m_unit) {
        m_original.count = m_unit->m_strokeCount;
        m_original.word = m_unit->m_handwritingWord;
        m_original.total = m_unit->m_handwritingPointCount;
        std::memcpy(m_original.table, m_unit->m_strokeTable, sizeof m_original.table);
        const int total = std::max(0, m_unit->m_handwritingPointCount);
        for (int k = 0; k < 3; ++k)
            if (m_unit->m_handPoints[k] && total > 0)
                m_original.arrays[k].assign(m_unit->m_handPoints[k], m_unit->m_handPoints[k] + total);
        // The dialog then opens without strokes. m_damaged makes OnInitDialog warn and keeps
        // StoreStrokes from emptying the unit.
        if (!ReadUnitStrokes()) {
            m_strokeCount = m_totalPoints = 0;
            m_x.clear();
            m_y.clear();
            m_damaged = true;
        }
        // One word carries two settings: below 0 means no key output, with alpha starting at 100;
        // from 0 up it means key output on, with the word as alpha, held to 255. StoreStrokes
        // writes the same form.
        if (m_unit->m_handwritingWord < 0) {
            m_alpha = 100;
            m_keyOutput = 0;
        } else {
            m_alpha = std::min<int>(m_unit->m_handwritingWord, 255);
            m_keyOutput = 1;
        }
    }
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s\\libs\\bkbmp.bmp", g_programDir);
    // a missing picture leaves the sample's background transparent black
    if (!CImageUtil::LoadBmp(path, kSampleSize, kSampleSize, m_sampleBack.data()))
        std::fill(m_sampleBack.begin(), m_sampleBack.end(), 0u);
    if (g_frameCanvas) g_frameCanvas->SetTexture(0, nullptr, 0, 0);
}

CHandwriteDlg::~CHandwriteDlg() {
    // the canvas shows its texture again only where the cloud background is on
    if (g_frameCanvas && g_cloudBackground) g_frameCanvas->SetTexture(1, nullptr, 0, 0);
}

// Checks the unit's stroke data as a whole, then copies it. No member is written until the last
// check has passed, so a false result leaves the dialog's lists as they were. A count of 0 is
// valid and returns true with nothing copied.
bool CHandwriteDlg::ReadUnitStrokes() {
    const CTitleUnit& u = *m_unit;
    const int count = u.m_strokeCount;
    const int64_t total = u.m_handwritingPointCount;
    if (count == 0) return true;
    if (count < 0 || count > kMaxStrokes || total <= 0 || total > kMaxPoints) return false;
    for (int k = 0; k < 3; ++k)
        if (!u.m_handPoints[k]) return false;
    int64_t sum = 0;
    for (int k = 0; k < count; ++k) {
        const int points = u.m_strokeTable[0][k], speed = u.m_strokeTable[1][k];
        // The third array holds one width per stroke at its start, not one per point. With more
        // strokes than points, k would run past its end, so entry 0 is read instead and the k >=
        // total test then rejects the data.
        const int width = u.m_handPoints[2][k < total ? k : 0];
        if (points < 0 || speed < 1 || speed > 9 || width < 1 || width > kMaxPenWidth || k >= total) return false;
        sum += points;
    }
    // The strokes lie end to end in the point arrays, so their lengths must add up exactly:
    // lengths 3 and 4 need a total of 7, with points 0 to 2 in the first stroke and 3 to 6 in the
    // second.
    if (sum != total) return false;
    m_strokeCount = count;
    m_totalPoints = int(total);
    m_x.resize(size_t(total));
    m_y.resize(size_t(total));
    for (int64_t i = 0; i < total; ++i) {
        // stored points are relative to the rectangle; wide values are held to the 16-bit range
        m_x[size_t(i)] = std::clamp(u.m_handPoints[0][i], -32768, 32767) + u.m_rect.left;
        m_y[size_t(i)] = std::clamp(u.m_handPoints[1][i], -32768, 32767) + u.m_rect.top;
    }
    for (int k = 0; k < count; ++k) {
        m_strokePoints[k] = u.m_strokeTable[0][k];
        m_strokeSpeed[k] = u.m_strokeTable[1][k];
        m_strokeWidth[k] = u.m_handPoints[2][k];
    }
    return true;
}

// Replaces the unit's stroke data. The unit owns its three arrays: the old ones are freed with
// delete[] and the new ones are fresh new[] copies, so s keeps its own. An empty array leaves a
// null pointer.
void CHandwriteDlg::PutUnitStrokes(const UnitStrokes& s) {
    CTitleUnit& u = *m_unit;
    for (int32_t*& points : u.m_handPoints) {
        delete[] points;
        points = nullptr;
    }
    u.m_strokeCount = s.count;
    u.m_handwritingWord = s.word;
    u.m_handwritingPointCount = s.total;
    std::memcpy(u.m_strokeTable, s.table, sizeof s.table);
    for (int k = 0; k < 3; ++k)
        if (!s.arrays[k].empty()) {
            u.m_handPoints[k] = new int32_t[s.arrays[k].size()];
            std::copy(s.arrays[k].begin(), s.arrays[k].end(), u.m_handPoints[k]);
        }
}

// Writes the committed strokes to the unit, the inverse of ReadUnitStrokes: points become relative
// to the unit's rectangle again, so x 115 in a unit with left 100 is stored as 15. A stroke still
// open is not included; OnOK ends it first. m_stored tells OnCancel that the unit has changed.
void CHandwriteDlg::StoreStrokes() {
    // strokes that could not be read stay in the unit until new ones are drawn
    if (!m_unit || (m_damaged && m_strokeCount == 0)) return;
    UnitStrokes s;
    s.count = int16_t(m_strokeCount);
    // With key output off the alpha is not stored; the next dialog starts it at 100.
    s.word = int16_t(m_keyOutput ? m_alpha : -1);
    s.total = m_totalPoints;
    for (int k = 0; k < m_strokeCount; ++k) {
        s.table[0][k] = m_strokePoints[k];
        s.table[1][k] = m_strokeSpeed[k];
    }
    if (m_totalPoints > 0) {
        s.arrays[0].resize(size_t(m_totalPoints));
        s.arrays[1].resize(size_t(m_totalPoints));
        // As long as the point arrays, but only the first entries, one per stroke, get a width;
        // the rest stay 0.
        s.arrays[2].assign(size_t(m_totalPoints), 0);
        for (int i = 0; i < m_totalPoints; ++i) {
            s.arrays[0][size_t(i)] = m_x[size_t(i)] - m_unit->m_rect.left;
            s.arrays[1][size_t(i)] = m_y[size_t(i)] - m_unit->m_rect.top;
        }
        for (int k = 0; k < m_strokeCount; ++k) s.arrays[2][size_t(k)] = m_strokeWidth[k];
    }
    PutUnitStrokes(s);
    m_stored = true;
}

// Each range check directly follows the exchange of its own field, because a failed check puts the
// focus on the control exchanged last. A failure makes UpdateData return FALSE, which keeps OnOK
// from closing the dialog.
void CHandwriteDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_HAND_WIDTH, m_penWidth);
    DDV_MinMaxInt(dx, m_penWidth, 1, kMaxPenWidth);
    DDX_Text(dx, IDC_HAND_SPEED, m_speed);
    DDV_MinMaxInt(dx, m_speed, 1, 9);
    DDX_Text(dx, IDC_HAND_ALPHA, m_alpha);
    DDV_MinMaxInt(dx, m_alpha, 0, 255);
    DDX_Check(dx, IDC_HAND_KEY_OUTPUT, m_keyOutput);
}

void CHandwriteDlg::LayOutControls() {
    RECT window, client;
    ::GetWindowRect(m_hWnd, &window);
    ::GetClientRect(m_hWnd, &client);
    // Border and caption take the difference between window and client size. Adding it makes the
    // client itself exactly kClientWidth by kClientHeight.
    const int frameW = (window.right - window.left) - client.right;
    const int frameH = (window.bottom - window.top) - client.bottom;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, kClientWidth + frameW, kClientHeight + frameH,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const Place& p : kPlaces)
        if (HWND c = ::GetDlgItem(m_hWnd, p.id))
            ::MoveWindow(c, p.r.left, p.r.top, p.r.right - p.r.left, p.r.bottom - p.r.top, FALSE);
}

// The order matters: controls are moved before their rectangles are read for the palette and the
// sample, and the pen is chosen before the sliders and edits show it. m_filling stays set
// throughout, because filling an edit sends EN_CHANGE, which would otherwise run ReadEdit on
// half-filled controls.
BOOL CHandwriteDlg::OnInitDialog() {
    m_filling = true;
    s_markerShown = false;
    CDialog::OnInitDialog();
    LayOutControls();
    if (m_damaged) ::MessageBoxA(m_hWnd, kBadStrokes, "手写", MB_OK | MB_ICONWARNING);
    // 1: palette and sample places from their controls
    RECT group{}, sample{};
    if (HWND g = ::GetDlgItem(m_hWnd, IDC_HAND_PALETTE)) {
        ::GetWindowRect(g, &group);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&group), 2);
    }
    // With the group box at 250 to 450 across and 580 at the top, the swatches start at (260, 612)
    // and have 190 pixels of width to share.
    m_paletteLeft = group.left + 10;
    m_paletteTop = group.top + 32;
    m_paletteWidth = group.right - (group.left + 10);
    if (HWND s = ::GetDlgItem(m_hWnd, IDC_HAND_PEN_SAMPLE)) {
        ::GetWindowRect(s, &sample);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&sample), 2);
    }
    m_samplePos = POINT{sample.left + 2, sample.top + 1};
    // 2: the pen of the first stroke, else the defaults
    if (m_strokeCount > 0) {
        m_speed = m_strokeSpeed[0];
        m_penWidth = m_strokeWidth[0];
    } else {
        m_speed = 1;
        m_penWidth = 10;
    }
    BuildBrush();
    // 3: the unit at rest with the strokes over it
    RebuildCanvas();
    // 4: slider ranges and places
    SetSliders();
    UpdateData(FALSE);
    m_filling = false;
    return TRUE;
}

void CHandwriteDlg::SetSliders() {
    struct Bar {
        int id, lo, hi, value;
    } bars[] = {{IDC_HAND_WIDTH_BAR, 1, kMaxPenWidth, m_penWidth},
                {IDC_HAND_SPEED_BAR, 1, 9, m_speed},
                {IDC_HAND_ALPHA_BAR, 0, 255, m_alpha}};
    // The range goes in before the position, since a trackbar holds its position to the current
    // range: under the default 0 to 100, an alpha of 200 would end up at 100.
    for (const Bar& b : bars)
        if (HWND h = ::GetDlgItem(m_hWnd, b.id)) {
            ::SendMessageA(h, TBM_SETRANGEMIN, FALSE, b.lo);
            ::SendMessageA(h, TBM_SETRANGEMAX, FALSE, b.hi);
            ::SendMessageA(h, TBM_SETPOS, TRUE, b.value);
        }
}

// Builds the picture from the bottom up: background, unit, committed strokes. Without strokes
// nothing reaches the window here, so callers follow with PresentCanvas, or leave it to OnPaint as
// OnInitDialog does.
void CHandwriteDlg::RebuildCanvas() {
    CFrameCanvas* c = g_frameCanvas;
    if (!c) return;
    c->FillFromTexture();
    if (m_unit) m_unit->DrawFrame(-1, 0);
    c->CopyPlanes(0);
    DrawCommittedStrokes();
}

// Replays the strokes in order. BuildBrush and DrawSegment take the width from m_penWidth, so each
// stroke's width is lent to that field and the user's own is put back at the end. Strokes keep no
// colour or alpha: all are drawn with the current ones.
void CHandwriteDlg::DrawCommittedStrokes() {
    const int keepWidth = m_penWidth;
    int first = 0;
    for (int k = 0; k < m_strokeCount; ++k) {
        m_penWidth = m_strokeWidth[k];
        BuildBrush();
        const int n = m_strokePoints[k];
        for (int i = 0; i < n; ++i) {
            // For i = 0 both indices are the stroke's first point, which gives a dot and keeps the
            // stroke from being joined to the one before it.
            const int a = first + std::max(i - 1, 0), b = first + i;
            DrawSegment(m_x[size_t(a)], m_y[size_t(a)], m_x[size_t(b)], m_y[size_t(b)], 2);
        }
        first += n;
    }
    m_penWidth = keepWidth;
    BuildBrush();
}

// Must run after each change of width, colour or alpha, since DrawSegment stamps m_brush as it
// stands. It also refreshes the pen sample, on screen only once the window exists.
void CHandwriteDlg::BuildBrush() {
    const int w = std::clamp(m_penWidth, 1, kMaxPenWidth);
    m_brush.assign(size_t(w) * w, 0u);
    const uint32_t pixel = ArgbOfColour(m_colour, m_alpha);
    // a disc of diameter w centred in the box, by rows: the spans of the midpoint rule for odd
    // and even widths alike (centres of pixels within the radius)
    for (int j = 0; j < w; ++j) {
        // Offsets are doubled so that even widths, whose centre falls between pixels, stay in
        // whole numbers. For w = 4 they are -3, -1, 1, 3: a corner gives 9 + 9 = 18 > 16 and stays
        // clear, its neighbour gives 9 + 1 = 10 and is set.
        const int dy = 2 * j + 1 - w;
        for (int i = 0; i < w; ++i) {
            const int dx = 2 * i + 1 - w;
            if (dx * dx + dy * dy <= w * w) m_brush[size_t(j) * w + i] = pixel;
        }
    }
    ComposePenSample();
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        HDC dc = ::GetDC(m_hWnd);
        DrawPenSample(dc);
        ::ReleaseDC(m_hWnd, dc);
    }
}

void CHandwriteDlg::ComposePenSample() {
    const uint32_t pixel = ArgbOfColour(m_colour, m_alpha);
    const int w = std::clamp(m_penWidth, 1, kMaxPenWidth);
    for (int y = 0; y < kSampleSize; ++y)
        for (int x = 0; x < kSampleSize; ++x) {
            const size_t i = size_t(y) * kSampleSize + x;
            // Twice the distance from the middle, so comparing with w * w tests a radius of w / 2:
            // for w = 10 a pixel five to the side gives 100 <= 100 and is still inside.
            const int dx = 2 * x - kSampleSize, dy = 2 * y - kSampleSize;
            m_sample[i] = dx * dx + dy * dy <= w * w ? CImageUtil::ArgbOver(pixel, m_sampleBack[i], 0) : m_sampleBack[i];
        }
}

void CHandwriteDlg::DrawPenSample(HDC dc) {
    if (!dc) return;
    CPlayEngine().DrawImageToDC(CDC::FromHandle(dc), m_samplePos.x, m_samplePos.y, kSampleSize, kSampleSize,
                                m_sample.data());
}

// Shows one rectangle of the canvas in the dialog, or the whole of it when w is 0 or less. The
// target is reset before the DC is released, so the canvas does not hold on to a dead one.
void CHandwriteDlg::PresentCanvas(int x, int y, int w, int h) {
    CFrameCanvas* c = g_frameCanvas;
    if (!c || !m_hWnd) return;
    HDC dc = ::GetDC(m_hWnd);
    c->SetTargetDC(dc);
    if (w <= 0) c->Present(0);
    else c->PresentRect(x, y, w, h);
    c->SetTargetDC(nullptr);
    ::ReleaseDC(m_hWnd, dc);
}

// Stamps or erases the brush at each pixel of a line, both ends included, then shows the changed
// part. Mode 0 draws passing marks (hover marker, rubber line), mode 1 erases them, and mode 2
// draws the stroke's own marked pixels. Does nothing while a preview runs.
void CHandwriteDlg::DrawSegment(int x1, int y1, int x2, int y2, int mode) {
    CFrameCanvas* c = g_frameCanvas;
    if (!c || m_busy) return;
    const int w = std::clamp(m_penWidth, 1, kMaxPenWidth);
    auto at = [&](int x, int y) {
        if (mode == 1) c->EraseBrush(x, y, w, w);
        else c->StampBrush(x, y, w, w, m_brush.data(), mode == 2);
    };
    // points come from the mouse inside the client; held to the 16-bit range all the same
    x1 = std::clamp(x1, -32768, 32767), y1 = std::clamp(y1, -32768, 32767);
    x2 = std::clamp(x2, -32768, 32767), y2 = std::clamp(y2, -32768, 32767);
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    if (dy == 0) {
        for (int x = x1;; x += sx) {
            at(x, y1);
            if (x == x2) break;
        }
    } else if (dx == 0) {
        for (int y = y1;; y += sy) {
            at(x1, y);
            if (y == y2) break;
        }
    } else if (dx >= dy) {
        // Integer line stepping along the longer axis. From (0,0) to (5,2) the error starts at 2
        // and loses 2 per step; each time it falls below 0, y moves on and 5 is added, giving y =
        // 0, 0, 1, 1, 2, 2 for x = 0 to 5.
        int error = dx / 2, y = y1;
        for (int x = x1;; x += sx) {
            at(x, y);
            if (x == x2) break;
            error -= dy;
            if (error < 0) y += sy, error += dx;
        }
    } else {
        // The same stepping with the axes exchanged, for lines steeper than 45 degrees, so that no
        // row is skipped.
        int error = dy / 2, x = x1;
        for (int y = y1;; y += sy) {
            at(x, y);
            if (y == y2) break;
            error -= dx;
            if (error < 0) x += sx, error += dy;
        }
    }
    // Margin around the segment's box for the brush: width 10 gives 6, so a segment 5 across and 2
    // down refreshes 18 by 15 pixels.
    const int half = w / 2 + 1;
    PresentCanvas(std::min(x1, x2) - half, std::min(y1, y2) - half, dx + 2 * half + 1, dy + 2 * half + 1);
}

void CHandwriteDlg::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    // A tenth of the palette's width per colour, 6 pixels of it left as a gap: a width of 190
    // gives swatches 13 wide, 19 apart. OnLButtonUp uses the same pitch to find the colour.
    const int pitch = m_paletteWidth / 10;
    for (int i = 0; i < 10; ++i) {
        RECT r{m_paletteLeft + i * pitch, m_paletteTop, m_paletteLeft + i * pitch + pitch - 6,
               m_paletteTop + kSwatchHeight};
        HBRUSH b = ::CreateSolidBrush(COLORREF(kPalette[i]));
        ::FillRect(dc, &r, b);
        ::DeleteObject(b);
    }
    if (CFrameCanvas* c = g_frameCanvas) {
        c->SetTargetDC(dc);
        c->Present(0);
        c->SetTargetDC(nullptr);
    }
    DrawPenSample(dc);
    ::EndPaint(m_hWnd, &ps);
}

void CHandwriteDlg::AddPoint(POINT p) {
    if (int(m_open.size()) >= kMaxOpenPoints) {
        ::MessageBoxA(m_hWnd, kTooManyPoints, "手写", MB_OK);
        return;
    }
    // The first point is joined to itself and makes a dot. Later ones are joined to the last
    // point, even after the button was released in between, so separate clicks build one stroke of
    // straight pieces.
    const POINT from = m_open.empty() ? p : m_open.back();
    m_open.push_back(p);
    DrawSegment(from.x, from.y, p.x, p.y, 2);
}

// Starts a stroke or continues the open one. The rubber line and the hover marker are erased
// first, as they are not part of the stroke. Presses below the drawing area are left alone; the
// palette answers when the button comes up.
void CHandwriteDlg::OnLButtonDown(UINT, CPoint point) {
    if (m_busy || point.y >= kDrawHeight) return;
    const POINT p{point.x, point.y};
    if (m_rubber && !m_open.empty()) DrawSegment(m_open.back().x, m_open.back().y, m_current.x, m_current.y, 1);
    m_rubber = false;
    if (s_markerShown) {
        DrawSegment(m_marker.x, m_marker.y, m_marker.x, m_marker.y, 1);
        s_markerShown = false;
    }
    m_first = m_current = p;
    // Released by OnLButtonUp. The capture brings the button's release to the dialog even when the
    // mouse has left it.
    m_drawing = true;
    ::SetCapture(m_hWnd);
    AddPoint(p);
}

// Has three cases inside the drawing area: with the button down it adds points; with a stroke open
// and the button up it moves a rubber line from the last point; with no stroke open it moves the
// hover marker.
void CHandwriteDlg::OnMouseMove(UINT, CPoint point) {
    if (m_busy) return;
    const POINT p{point.x, point.y};
    if (point.y < kDrawHeight + 2) {
        if (HCURSOR pen = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_PEN_CURSOR))) ::SetCursor(pen);
        if (m_drawing) {
            // a move that stays on the last point adds nothing to the stroke
            if (!m_open.empty() && m_open.back().x == p.x && m_open.back().y == p.y) return;
            m_current = p;
            if (int(m_open.size()) >= kMaxOpenPoints) ::MessageBoxA(m_hWnd, kTooManyPoints, "手写", MB_OK);
            else AddPoint(p);
        } else if (!m_open.empty()) {
            const POINT last = m_open.back();
            // The old line is erased with the same end points it was drawn with, so m_current may
            // change only afterwards.
            if (m_rubber) DrawSegment(last.x, last.y, m_current.x, m_current.y, 1);
            m_current = p;
            DrawSegment(last.x, last.y, p.x, p.y, 0);
            m_rubber = true;
        } else {
            if (s_markerShown) DrawSegment(m_marker.x, m_marker.y, m_marker.x, m_marker.y, 1);
            m_marker = p;
            DrawSegment(p.x, p.y, p.x, p.y, 0);
            s_markerShown = true;
        }
        return;
    }
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    // Leaving the drawing area removes the marker; a rubber line of an open stroke stays.
    if (s_markerShown && m_open.empty()) {
        DrawSegment(m_marker.x, m_marker.y, m_marker.x, m_marker.y, 1);
        s_markerShown = false;
    }
}

// A release that ends a drag only stops the drawing, so dragging a stroke down onto the palette
// picks no colour. The stroke itself stays open until EndOpenStroke.
void CHandwriteDlg::OnLButtonUp(UINT, CPoint point) {
    if (m_drawing) {
        m_drawing = false;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        return;
    }
    if (point.y < kDrawHeight) return;
    const int pitch = m_paletteWidth / 10;
    // Without the palette control the width is -10 and the pitch -1, so there is nothing to hit.
    if (pitch <= 0 || point.y < m_paletteTop || point.y >= m_paletteTop + kSwatchHeight) return;
    for (int i = 0; i < 10; ++i) {
        const int left = m_paletteLeft + i * pitch;
        if (point.x >= left && point.x <= left + pitch - 6) {
            m_colour = kPalette[i];
            BuildBrush();
            return;
        }
    }
}

void CHandwriteDlg::OnRButtonUp(UINT, CPoint) { EndOpenStroke(); }

// Commits the open stroke to the lists, or drops it. Called on a right click and by OnOK, so a
// stroke left open is not lost when the dialog closes.
void CHandwriteDlg::EndOpenStroke() {
    if (m_busy) return;
    // the passing segments go; the stroke's own pixels are marked and stay
    for (size_t i = 1; i < m_open.size(); ++i)
        DrawSegment(m_open[i - 1].x, m_open[i - 1].y, m_open[i].x, m_open[i].y, 1);
    if (m_rubber && !m_open.empty()) DrawSegment(m_open.back().x, m_open.back().y, m_current.x, m_current.y, 1);
    m_rubber = false;
    m_drawing = false;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // A single point makes no stroke. Each stroke committed here therefore brings more points than
    // the one width entry it takes in the unit's third array.
    if (m_open.size() < 2) {
        m_open.clear();
        return;
    }
    // The refused stroke is already on the canvas, so the picture is rebuilt from the committed
    // strokes to take it off. The point limit below does the same.
    if (m_strokeCount >= kMaxStrokes) {
        ::MessageBoxA(m_hWnd, kTooManyStrokes, "手写", MB_OK | MB_ICONWARNING);
        m_open.clear();
        RebuildCanvas();
        PresentCanvas(0, 0, 0, 0);
        return;
    }
    if (m_totalPoints + int(m_open.size()) > kMaxPoints) {
        ::MessageBoxA(m_hWnd, kTooManyPoints, "手写", MB_OK | MB_ICONWARNING);
        m_open.clear();
        RebuildCanvas();
        PresentCanvas(0, 0, 0, 0);
        return;
    }
    // Speed and width are those set at the end of the stroke, and one pair serves all its points.
    m_strokePoints[m_strokeCount] = int(m_open.size());
    m_strokeSpeed[m_strokeCount] = m_speed;
    m_strokeWidth[m_strokeCount] = m_penWidth;
    ++m_strokeCount;
    for (const POINT& p : m_open) {
        m_x.push_back(p.x);
        m_y.push_back(p.y);
    }
    m_totalPoints += int(m_open.size());
    m_open.clear();
}

// The last stroke's points are the tail of both lists, so cutting these to the new total removes
// exactly that stroke. Rebuilding the canvas brings back what lay under it.
void CHandwriteDlg::RemoveLastStroke() {
    if (m_strokeCount <= 0) return;
    --m_strokeCount;
    m_totalPoints -= m_strokePoints[m_strokeCount];
    m_x.resize(size_t(m_totalPoints));
    m_y.resize(size_t(m_totalPoints));
    m_strokePoints[m_strokeCount] = m_strokeSpeed[m_strokeCount] = m_strokeWidth[m_strokeCount] = 0;
    RebuildCanvas();
    PresentCanvas(0, 0, 0, 0);
}

void CHandwriteDlg::OnRemoveLast() { RemoveLastStroke(); }

// Plays the strokes from the unit itself, so they are stored there first. While m_busy is set, the
// mouse handlers and DrawSegment return at once and leave the canvas to the player.
void CHandwriteDlg::Preview() {
    CFrameCanvas* c = g_frameCanvas;
    if (!c || !m_unit) return;
    m_busy = true;
    StoreStrokes();
    HDC dc = ::GetDC(m_hWnd);
    c->SetTargetDC(dc);
    c->CopyPlanes(1);
    CPlayEngine().PreviewHandwriting(m_unit);
    c->CopyPlanes(2);
    c->SetTargetDC(nullptr);
    ::ReleaseDC(m_hWnd, dc);
    m_busy = false;
    PresentCanvas(0, 0, 0, 0);
}

void CHandwriteDlg::OnPreview() { Preview(); }

void CHandwriteDlg::OnOK() {
    EndOpenStroke();
    if (!UpdateData(TRUE)) return;
    StoreStrokes();
    EndDialog(IDOK);
}

void CHandwriteDlg::OnCancel() {
    // a preview stored the drawn strokes: the unit gets back what it had
    if (m_stored && m_unit) PutUnitStrokes(m_original);
    m_stored = false;
    EndDialog(IDCANCEL);
}

// Takes a typed number into its field and moves the slider along. Empty or out-of-range text
// leaves the last good value: typing 300 as alpha sets 3, then 30, and stays at 30 until OK's
// exchange reports the range.
void CHandwriteDlg::ReadEdit(int id, int& value, int lo, int hi, int bar) {
    if (m_filling) return;
    BOOL ok = FALSE;
    const int typed = int(::GetDlgItemInt(m_hWnd, id, &ok, TRUE));
    if (!ok || typed < lo || typed > hi) return;  // OK's exchange names the range
    value = typed;
    if (HWND b = ::GetDlgItem(m_hWnd, bar)) ::SendMessageA(b, TBM_SETPOS, TRUE, value);
}

void CHandwriteDlg::OnWidthEdited() {
    const int before = m_penWidth;
    ReadEdit(IDC_HAND_WIDTH, m_penWidth, 1, kMaxPenWidth, IDC_HAND_WIDTH_BAR);
    // Skips the brush when the text was refused or the number is the same.
    if (m_penWidth != before) BuildBrush();
}

void CHandwriteDlg::OnSpeedEdited() { ReadEdit(IDC_HAND_SPEED, m_speed, 1, 9, IDC_HAND_SPEED_BAR); }

void CHandwriteDlg::OnAlphaEdited() {
    const int before = m_alpha;
    ReadEdit(IDC_HAND_ALPHA, m_alpha, 0, 255, IDC_HAND_ALPHA_BAR);
    if (m_alpha != before) BuildBrush();
}

// Kept current at each click, because Preview stores without UpdateData and SliderToValue's
// UpdateData(FALSE) would set the box back to the old state.
void CHandwriteDlg::OnKeyOutput() {
    m_keyOutput = ::IsDlgButtonChecked(m_hWnd, IDC_HAND_KEY_OUTPUT) == BST_CHECKED;
}

// Brings a slider position into its field and the edits. An id that is neither width nor speed is
// taken as alpha, so callers pass only the three bars.
void CHandwriteDlg::SliderToValue(int bar, int pos) {
    int* value = bar == IDC_HAND_WIDTH_BAR ? &m_penWidth : bar == IDC_HAND_SPEED_BAR ? &m_speed : &m_alpha;
    const int lo = bar == IDC_HAND_ALPHA_BAR ? 0 : 1;
    const int hi = bar == IDC_HAND_WIDTH_BAR ? kMaxPenWidth : bar == IDC_HAND_SPEED_BAR ? 9 : 255;
    pos = std::clamp(pos, lo, hi);
    if (pos == *value) return;
    *value = pos;
    // Keeps the EN_CHANGE messages of the refreshed edits from coming back through ReadEdit.
    m_filling = true;
    UpdateData(FALSE);
    m_filling = false;
    // Speed has no part in the brush or the sample.
    if (bar != IDC_HAND_SPEED_BAR) BuildBrush();
}

// Takes the final position when the mouse lets go; if tracking has already delivered it,
// SliderToValue finds no change and stops.
void CHandwriteDlg::OnSliderReleased(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    if (!header) return;
    const int bar = int(header->idFrom);
    SliderToValue(bar, int(::SendMessageA(header->hwndFrom, TBM_GETPOS, 0, 0)));
}

void CHandwriteDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (!bar) return;
    const HWND h = bar->m_hWnd;
    const int id = ::GetDlgCtrlID(h);
    if (id != IDC_HAND_WIDTH_BAR && id != IDC_HAND_SPEED_BAR && id != IDC_HAND_ALPHA_BAR) return;
    int* value = id == IDC_HAND_WIDTH_BAR ? &m_penWidth : id == IDC_HAND_SPEED_BAR ? &m_speed : &m_alpha;
    const int lo = int(::SendMessageA(h, TBM_GETRANGEMIN, 0, 0)), hi = int(::SendMessageA(h, TBM_GETRANGEMAX, 0, 0));
    // Steps count from the field's value: 1 for a line, 8 for a page. Alpha 250 plus a page is
    // 258, which the clamp holds to 255.
    int next = *value;
    switch (code) {
        case 0: next -= 1; break;
        case 1: next += 1; break;
        case 2: next -= 8; break;
        case 3: next += 8; break;
        case 5: next = int(::SendMessageA(h, TBM_GETPOS, 0, 0)); break;
        case 6: next = lo; break;
        case 7: next = hi; break;
        default: next = int(pos); break;
    }
    next = std::clamp(next, lo, hi);
    // During tracking (code 5) the thumb is already where the user holds it.
    if (code != 5) ::SendMessageA(h, TBM_SETPOS, TRUE, next);
    SliderToValue(id, next);
}
