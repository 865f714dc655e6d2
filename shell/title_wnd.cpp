// The title window's core: what it owns, the background, the redraws, painting and the
// selection.
#include "shell/title_wnd.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "model/settings_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "playout/card_wrap.h"
#include "playout/play_engine.h"
#include "playout/title_window_link.h"
#include "render/fill_background.h"
#include "render/frame_canvas.h"
#include "render/raster_surface.h"
#include "shell/inplace_edit.h"
#include "shell/main_frame.h"
#include "shell/screen_strip.h"
#include "shell/shell_globals.h"
#include "shell/time_sort.h"

namespace {

constexpr int kBackgroundRows = 700;  // rows of g_backgroundImage, beyond the frame height
constexpr int kScrollBarRoom = 18;    // the scroll bar of crawl and roll screens
constexpr uint32_t kSafeFrameColour = 0xFFFFFF40u;
constexpr uint32_t kRollAreaColour = 0xFFFF3030u;
constexpr COLORREF kFeedbackBrush = 0x808080;
constexpr int kKeyFrameTool = 8;

// The window that answers the play engine's redraw requests.
CTitleWnd* g_linkedWindow = nullptr;

// Stored in g_titleWindowLink as a plain function, which carries no object, so the window is found
// through g_linkedWindow. A request without a linked window is dropped.
void LinkedRedraw(int mode) {
    if (g_linkedWindow) g_linkedWindow->Redraw(mode);
}

const ScreenRecord* Screen(int s) { return s >= 0 && s < kMaxScreens ? &g_screenTable[s] : nullptr; }

// The group slot is accepted before the range test, so the group unit is found even when its slot
// lies outside g_unitCount. The result can be null either way.
CTitleUnit* UnitAt(int index) {
    if (index == kGroupUnitSlot) return g_unitTable[index];
    return index >= 0 && index < std::clamp(g_unitCount, 0, kMaxUnits) ? g_unitTable[index] : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTitleWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_MESSAGE(WM_END_TEXT_EDIT, OnEndTextEdit)
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_SYSCHAR()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_TIMER()
ON_CONTROL_REFLECT(EN_SETFOCUS, OnReflectSetFocus)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnReflectKillFocus)
END_MESSAGE_MAP()

CTitleWnd::CTitleWnd() = default;

CTitleWnd::~CTitleWnd() {
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    ReleaseObjects();
}

int CTitleWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    const int w = g_frameWidth, h = g_frameHeight;
    if (w < 1 || h < 1) return -1;
    g_inplaceEdit = nullptr;
    m_owner = cs->hwndParent;

    m_brush = CreateSolidBrush(kFeedbackBrush);
    RenewTitleDC();
    HDC dc = m_dc;
    if (!dc) {
        DeleteObject(m_brush);
        m_brush = nullptr;
        return -1;
    }
    // From here on ReleaseObjects does the cleaning up; the failure above has to delete the brush
    // itself.
    m_made = true;

    for (ScreenRecord& record : g_screenTable) InitScreenRecord(&record, 0);

    m_previousTemplate = g_templateUnit;
    g_templateUnit = new CTitleUnit(this, RECT{0, 0, 0, 0});
    g_currentUnit = g_templateUnit;

    g_titleMemDC = CreateCompatibleDC(dc);
    m_memBitmap = CreateCompatibleBitmap(dc, w, h);
    m_memReplaced = HBITMAP(SelectObject(g_titleMemDC, m_memBitmap));
    PatBlt(g_titleMemDC, 0, 0, w, h, BLACKNESS);

    m_previousGlyphDC = g_glyphDC;
    g_glyphDC = CreateCompatibleDC(dc);
    m_glyphBitmap = CreateCompatibleBitmap(dc, w, h);
    m_glyphReplaced = HBITMAP(SelectObject(g_glyphDC, m_glyphBitmap));
    SetBkMode(g_glyphDC, TRANSPARENT);

    delete g_unitTable[kGroupUnitSlot];
    g_unitTable[kGroupUnitSlot] = new CTitleUnit(this, -100, -100, -80, -80, 9);
    g_unitTable[kGroupUnitSlot]->Render(3);

    // Linked last, so a redraw request from the play engine finds the objects above in place.
    g_linkedWindow = this;
    g_titleWindowLink.redraw = LinkedRedraw;
    return 0;
}

// Swaps the held DC for a new one and so shows pending drawing. The new DC is fetched before the
// old one is released, so if that fails the old one stays in use. A DC from GetDC can start with
// default settings, so brush, text colour and modes are set again and the raster operation is
// carried over.
void CTitleWnd::RenewTitleDC() {
    if (!m_hWnd || !m_brush) return;
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    const int drawMode = m_dc ? GetROP2(m_dc) : R2_COPYPEN;
    ReleaseTitleDC();
    m_dc = dc;
    m_replacedBrush = HBRUSH(SelectObject(dc, m_brush));
    SetTextColor(dc, 0xFFFFFF);
    SetROP2(dc, drawMode);
    SetBkMode(dc, TRANSPARENT);
    g_titleDC = dc;
    if (CFrameCanvas* canvas = g_frameCanvas) {
        // The canvas follows only if it was aimed at the old window DC; a target set elsewhere,
        // such as the memory DC, stays. The comparison has to come before m_initialTarget is
        // overwritten.
        if (canvas->m_target == canvas->m_initialTarget) canvas->m_target = dc;
        canvas->m_initialTarget = dc;
    }
}

// Releasing the DC shows what was drawn through it.
void CTitleWnd::ReleaseTitleDC() {
    if (!m_dc) return;
    SelectObject(m_dc, m_replacedBrush);
    if (m_hWnd) ::ReleaseDC(m_hWnd, m_dc);
    if (g_titleDC == m_dc) g_titleDC = nullptr;
    m_dc = nullptr;
}

void CTitleWnd::OnDestroy() {
    ReleaseObjects();
    CWnd::OnDestroy();
}

// Runs when the window goes, and again (doing nothing) when the object goes.
void CTitleWnd::ReleaseObjects() {
    if (g_linkedWindow == this) {
        g_linkedWindow = nullptr;
        if (g_titleWindowLink.redraw == LinkedRedraw) g_titleWindowLink.redraw = nullptr;
    }
    if (!m_made) return;  // never made, or already released
    m_made = false;
    // Only a box that is a child of this window is closed. The global is cleared first, so code
    // run by Close finds no open box.
    if (g_inplaceEdit && m_hWnd && ::GetParent(g_inplaceEdit->m_hWnd) == m_hWnd) {
        CInplaceEdit* box = g_inplaceEdit;
        g_inplaceEdit = nullptr;
        box->Close();
    }
    delete g_frameCanvas;
    g_frameCanvas = nullptr;
    FreeContextMenu();
    if (m_stampDC) {
        SelectObject(m_stampDC, m_stampReplaced);
        DeleteDC(m_stampDC);
        DeleteObject(m_stampBitmap);
        m_stampDC = nullptr;
        m_stampBitmap = m_stampReplaced = nullptr;
    }
    delete m_scrollBar;
    m_scrollBar = nullptr;
    delete[] g_backgroundImage;
    g_backgroundImage = nullptr;
    m_canvasWidth = m_canvasHeight = 0;
    // The DC must give up m_brush before the brush is deleted. The canvas that had this DC as its
    // target is already gone.
    ReleaseTitleDC();
    DeleteObject(m_brush);
    m_brush = nullptr;
    if (g_titleMemDC) {
        SelectObject(g_titleMemDC, m_memReplaced);
        DeleteDC(g_titleMemDC);
        g_titleMemDC = nullptr;
    }
    if (g_glyphDC) {
        SelectObject(g_glyphDC, m_glyphReplaced);
        DeleteDC(g_glyphDC);
    }
    g_glyphDC = m_previousGlyphDC;
    m_previousGlyphDC = nullptr;
    DeleteObject(m_memBitmap);
    DeleteObject(m_glyphBitmap);
    m_memBitmap = m_glyphBitmap = nullptr;
    // g_currentUnit must not outlive the two units deleted next, so it is compared with them while
    // the pointers are still valid.
    if (g_currentUnit == g_templateUnit || g_currentUnit == g_unitTable[kGroupUnitSlot]) g_currentUnit = nullptr;
    delete g_templateUnit;
    g_templateUnit = m_previousTemplate;
    m_previousTemplate = nullptr;
    delete g_unitTable[kGroupUnitSlot];
    g_unitTable[kGroupUnitSlot] = nullptr;
    if (g_selectedUnit == kGroupUnitSlot) g_selectedUnit = -1;
}

// ---- background ----

void CTitleWnd::CrawlExtent(int s, int& top, int& bottom) const {
    // The range starts inverted, so without a matching unit top stays greater than bottom: 575 and
    // 0 at frame height 576. Units from 400 to 450 and from 420 to 480 give 400 and 480; overlays
    // do not count.
    top = g_frameHeight - 1;
    bottom = 0;
    for (int i = 0, n = std::clamp(g_unitCount, 0, kMaxUnits); i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != s || u->GetOverlayKind() != 0) continue;
        top = std::min<int>(top, u->m_rect.top);
        bottom = std::max<int>(bottom, u->m_rect.bottom);
    }
}

// The roll area and the crawl band are part of what a background is rendered from, kept
// beside the layer rather than in it, so that nothing is written into the screen record.
CTitleWnd::BackgroundStamp CTitleWnd::StampOf(int s) const {
    BackgroundStamp stamp;
    // Zeroed as a whole because PrepareBackground compares stamps with memcmp, which also sees
    // padding and the area entries a screen kind leaves unused.
    std::memset(&stamp, 0, sizeof stamp);
    const ScreenRecord& r = g_screenTable[s];
    stamp.screen = s;
    stamp.kind = r.kind;
    stamp.safeFrame = g_settings.safeFrame;
    stamp.layer = r.background;
    if (r.kind == SK_ROLL) {
        stamp.area[0] = r.crawlDirection;
        stamp.area[1] = r.rollLeft, stamp.area[2] = r.rollTop;
        stamp.area[3] = r.rollRight, stamp.area[4] = r.rollBottom;
    } else if (r.kind == SK_CRAWL) {
        CrawlExtent(s, stamp.area[1], stamp.area[2]);
    }
    return stamp;
}

// Brings the canvas and the background picture up to date and copies the picture onto the canvas,
// ready for the units. The picture is rendered only when the stamp, the cloud pointer or force
// asks for it; the copy is made each time. A frame higher than the picture's 700 rows is refused.
void CTitleWnd::PrepareBackground(int s, int force) {
    const int w = g_frameWidth, h = g_frameHeight;
    const ScreenRecord* r = Screen(s);
    if (!r || w < 1 || h < 1 || h > kBackgroundRows) return;
    if (g_frameCanvas && (w != m_canvasWidth || h != m_canvasHeight)) {
        // the frame size changed: canvas and picture are made again at the new size
        delete g_frameCanvas;
        g_frameCanvas = nullptr;
        delete[] g_backgroundImage;
        g_backgroundImage = nullptr;
    }
    if (!g_frameCanvas) {
        g_frameCanvas = new CFrameCanvas(w, h, m_dc, nullptr);
        g_frameCanvas->SetTexture(g_cloudBackground, nullptr, w, h);
        m_canvasWidth = w, m_canvasHeight = h;
    }
    // The full size is set first, so a canvas last used for a crawl or roll gets its strip back.
    // At 720 by 576 a crawl then has 558 rows and a roll 702 columns.
    g_frameCanvas->SetSize(w, h);
    if (r->kind == SK_CRAWL) g_frameCanvas->SetSize(w, h - kScrollBarRoom);
    if (r->kind == SK_ROLL) g_frameCanvas->SetSize(w - kScrollBarRoom, h);

    const BackgroundStamp stamp = StampOf(s);
    const bool changed = std::memcmp(&stamp, &m_stamp, sizeof stamp) != 0 || g_cloudBackground != m_stampCloud;
    m_stampCloud = g_cloudBackground;
    if (!g_backgroundImage) {
        g_backgroundImage = new (std::nothrow) uint32_t[size_t(w) * kBackgroundRows]();
        if (!g_backgroundImage) return;
        // A new picture has not been rendered yet, even if the stamp still matches.
        force = 1;
    }
    if (changed || force) {
        RenderBackground(w, h, g_backgroundImage, s, 1);
        m_stamp = stamp;
    }
    g_frameCanvas->Blit(0, 0, w, h, g_backgroundImage);
}

// Renders one screen's background into the caller's buffer, which must hold w * h pixels. Guides
// and cloud underlay belong to the editing view; RenderToOutput passes 0 for its output picture
// and gets neither.
void CTitleWnd::RenderBackground(int w, int h, uint32_t* out, int s, int withGuides) {
    const ScreenRecord* r = Screen(s);
    if (!r || !out || w < 1 || h < 1) return;
    switch (r->kind) {
    case SK_CRAWL:
        RenderCrawlBackground(w, h, out, s);
        break;
    case SK_ROLL:
        RenderRollBackground(w, h, out, s);
        break;
    case SK_LYRICS:
        std::fill(out, out + size_t(w) * h, 0u);
        break;
    default:
        if (!FillScreenBackground(r->background, w, h, out)) return;
    }
    if (withGuides) {
        if (g_frameCanvas) g_frameCanvas->UnderlayTexture(w, h, out);
        DrawGuides(out, w, h, s);
    }
}

void CTitleWnd::RenderCrawlBackground(int w, int h, uint32_t* out, int s) {
    int top, bottom;
    CrawlExtent(s, top, bottom);
    const int band = FillCrawlBand(g_screenTable[s].background.colour, top, bottom, g_frameHeight, w, h, out);
    if (band >= 0 && s == g_currentScreen && g_mainFrame && g_mainFrame->m_hWnd == m_owner)
        g_mainFrame->TellCrawlBand(band);
}

void CTitleWnd::RenderRollBackground(int w, int h, uint32_t* out, int s) {
    const ScreenRecord& r = g_screenTable[s];
    FillRollArea(r, r.background.colour, g_frameWidth, g_frameHeight, w, h, out);
}

void CTitleWnd::DrawGuides(uint32_t* buffer, int w, int h, int s) {
    const ScreenRecord* r = Screen(s);
    if (!r || !buffer || w < 1 || h < 1) return;
    CRasterSurface surface(buffer, w, h, 0);
    auto frame = [&surface](int left, int top, int right, int bottom, uint32_t colour) {
        surface.FillRect(left, top, right, top, colour);
        surface.FillRect(left, bottom, right, bottom, colour);
        surface.FillRect(left, top, left, bottom, colour);
        surface.FillRect(right, top, right, bottom, colour);
    };
    // At frame height 576 the safe frame runs from 25, 25 to 695, 545.
    if (g_settings.safeFrame) frame(25, 25, 695, g_frameHeight - 31, kSafeFrameColour);
    if (r->kind == SK_ROLL && r->crawlDirection)
        frame(r->rollLeft, r->rollTop, r->rollRight, r->rollBottom, kRollAreaColour);
}

// ---- redraws ----

// The units of the current item at rest; those tagged 1000 or more over all the others.
void CTitleWnd::DrawItemUnits() {
    const int n = std::clamp(g_unitCount, 0, kMaxUnits);
    // Two passes keep the table order within each group: a unit tagged 1000 at index 0 is drawn
    // after one tagged 5 at index 9.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            CTitleUnit* u = g_unitTable[i];
            if (!u || u->m_screen != g_currentScreen || u->m_item != g_currentItem) continue;
            if ((u->m_tag >= 1000) == (pass == 1)) u->DrawFrame(-1, 0);
        }
}

void CTitleWnd::CopyMemoryToWindow(int w, int h) {
    if (m_dc && g_titleMemDC) BitBlt(m_dc, 0, 0, w, h, g_titleMemDC, 0, 0, SRCCOPY);
}

// Builds the picture anew from background, units and overlays. Mode 0, or a negative one, goes
// through the memory copy and also refreshes the thumbnail and the selection. Another mode
// presents the canvas without the memory copy, which OnPaint reads from and which then stays as it
// was.
void CTitleWnd::Redraw(int mode) {
    if (mode < 0) mode = 0;
    if (!m_made) return;
    RenewTitleDC();
    PrepareBackground(g_currentScreen, 0);
    CFrameCanvas* canvas = g_frameCanvas;
    if (!canvas) return;
    CPlayEngine engine;
    engine.DrawLyricBackground(g_currentScreen, 1);
    DrawItemUnits();
    engine.DrawOverlays(g_currentScreen, 2);
    if (mode != 0) {
        canvas->Present(0);
        RenewTitleDC();
        return;
    }
    // the memory copy first, then the window from it: the window is never read back
    canvas->SetTargetDC(g_titleMemDC);
    canvas->Present(0);
    canvas->SetTargetDC(nullptr);
    if (canvas->m_deviceOutput == 0) CopyMemoryToWindow(canvas->m_width, canvas->m_height);
    if (g_screenStrip) {
        g_screenStrip->RenderThumbnail(g_currentScreen);
        g_screenStrip->RefreshScreen(g_currentScreen);
    }
    // The fresh picture has no selection frame, so SelectUnit draws it again. It also notifies the
    // owner and the timeline, so a mode 0 redraw with a unit selected sends those notices too.
    SelectUnit(g_selectedUnit);
    RenewTitleDC();
}

// Puts the current screen on the output. Background and units are drawn while the canvas is
// switched to device output; then Present or the card surface takes the picture, depending on
// g_outputMode. The closing Redraw builds the editing view again.
void CTitleWnd::RenderToOutput() {
    CFrameCanvas* canvas = g_frameCanvas;
    if (!canvas || !canvas->m_plane0) return;
    canvas->SetDeviceOutput(1);
    RenderBackground(canvas->m_width, g_frameHeight, canvas->m_plane0, g_currentScreen, 0);
    CPlayEngine().DrawLyricBackground(g_currentScreen, 1);
    DrawItemUnits();
    if (g_outputMode == 2)
        canvas->Present(0);
    else if (g_card && g_card->Ready() && g_cardSurface)
        g_cardSurface->Blit(0, 0, canvas->m_width, g_frameHeight, canvas->m_plane0);
    canvas->SetDeviceOutput(0);
    if (g_backgroundImage) RenderBackground(g_frameWidth, g_frameHeight, g_backgroundImage, g_currentScreen, 1);
    Redraw(0);
}

void CTitleWnd::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    const int w = g_frameWidth, h = g_frameHeight;
    // The memory bitmap starts out black, so the first paint builds the picture; later paints
    // mostly copy it from memory.
    if (!m_firstPaint) {
        m_firstPaint = 1;
        Redraw(0);
    } else if (g_currentScreenKind == SK_CRAWL) {
        BitBlt(dc, 0, 0, w, h - kScrollBarRoom, g_titleMemDC, 0, 0, SRCCOPY);
    } else if (g_currentScreenKind == SK_ROLL) {
        BitBlt(dc, 0, 0, w - kScrollBarRoom, h, g_titleMemDC, 0, 0, SRCCOPY);
    } else if (g_currentTool == 8) {
        Redraw(0);
    } else {
        BitBlt(dc, 0, 0, w, h, g_titleMemDC, 0, 0, SRCCOPY);
    }
    ::EndPaint(m_hWnd, &paint);
}

BOOL CTitleWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- selection ----

LRESULT CTitleWnd::SendOwner(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_owner && ::IsWindow(m_owner) ? ::SendMessageA(m_owner, message, wParam, lParam) : 0;
}

// The selection frame (or, in sub-mode 1, the shape nodes) is inverted, so drawing it twice
// erases it; the memory copy keeps it through repaints.
void CTitleWnd::DrawSelection(int index, bool erase) {
    // Window and memory copy have to be inverted equally often, or a repaint from memory would
    // bring an erased frame back.
    CTitleUnit* u = UnitAt(index);
    if (!u || g_currentTool != 0) return;
    if (g_toolSubMode == 0) {
        if (erase) {
            u->DrawSelectionFrame(g_titleMemDC);
            u->DrawSelectionFrame(m_dc);
        } else {
            u->DrawSelectionFrame(m_dc);
            u->DrawSelectionFrame(g_titleMemDC);
        }
    } else if (g_toolSubMode == 1) {
        if (erase) {
            DrawNodes(-1, g_titleMemDC);
            DrawNodes(-1, m_dc);
            m_nodeUnit = -1;
        } else {
            m_nodeSlots = u->GetPathNodes(&m_points[0].x);
            m_nodeUnit = index;
            DrawNodes(-1, m_dc);
            DrawNodes(-1, g_titleMemDC);
        }
    }
}

// Draws the new selection without erasing an old one. As the frame is inverted, selecting the same
// unit twice in a row would wipe it, so DeselectUnit or a redraw has to come first. An index
// without a unit changes nothing.
void CTitleWnd::SelectUnit(int index) {
    CTitleUnit* u = UnitAt(index);
    if (!u) return;
    g_selectedUnit = index;
    g_currentUnit = u;
    DrawSelection(index, false);
    if (g_currentTool == kKeyFrameTool && index != kGroupUnitSlot) {
        m_kfUnit = index;
        LoadKeyFrames(index);
        ShowKeyFrameUnit(index, m_kfCount - 1);
        ShowKeyFrameFields();
        m_modified = 0;
    }
    // Renewing the DC shows the frame before the owner is told. The message has the form of a
    // control's click: id, code 0 and window handle.
    RenewTitleDC();
    SendOwner(WM_COMMAND, MAKEWPARAM(kControlId, 0), reinterpret_cast<LPARAM>(m_hWnd));
    TimelineSelectionChanged();
}

void CTitleWnd::DeselectUnit() {
    if (g_selectedUnit < 0) return;
    // The erase needs the selected index, so it comes before the reset below. Unlike SelectUnit,
    // this method sends the owner no message of its own.
    DrawSelection(g_selectedUnit, true);
    if (g_currentTool == kKeyFrameTool) LeaveKeyFrames();
    RenewTitleDC();
    g_currentUnit = g_templateUnit;
    g_selectedUnit = -1;
    TimelineSelectionChanged();
}

// The smallest unit under the point wins, so one of 50 by 40 (2000) is picked before one of 200 by
// 100 (20000) that encloses it; on equal areas the lower index stays. Without a hit the result is
// -1 inside the client area and -99 outside it.
int CTitleWnd::HitTestUnit(int x, int y) {
    int best = -1;
    int64_t bestArea = 0;
    for (int i = 0, n = std::clamp(g_unitCount, 0, kMaxUnits); i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != g_currentScreen || u->m_item != g_currentItem || u->HitTest(x, y) != 1) continue;
        const int64_t area =
            (int64_t(u->m_rect.right) - u->m_rect.left) * (int64_t(u->m_rect.bottom) - u->m_rect.top);
        if (best < 0 || area < bestArea) best = i, bestArea = area;
    }
    if (best >= 0) return best;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The point comes in picture coordinates, so the view origin is taken off for the client test:
    // with origin 100, x 90 becomes -10, which is outside.
    const int64_t wx = int64_t(x) - g_viewOriginX, wy = int64_t(y) - g_viewOriginY;
    return wx < client.left || wx >= client.right || wy < client.top || wy >= client.bottom ? -99 : -1;
}
