/*
 * Renders every listed screen through the play engine at frame size, shrinks each into a cell of
 * m_pixels, and copies all cells into one tall bitmap held in m_memDC. List rows are then painted
 * by copying from that bitmap, while Thumbnail reads the same cells from m_pixels. m_cells tells
 * both whether a row has a picture, so it is zero until a build has rendered its cells and again
 * after Release.
 */
#include "playout/screen_thumb_list.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "model/title_model.h"
#include "model/shell_services.h"
#include "playout/play_engine.h"
#include "render/frame_canvas.h"
#include "render/image_util.h"

namespace {

// The strip's edges with their perforation, and the frame around a thumbnail.
constexpr int kEdge = 8;
constexpr int kFrame = 3;
constexpr COLORREF kStripColour = RGB(24, 24, 28);
constexpr COLORREF kHoleColour = RGB(170, 170, 176);
constexpr COLORREF kFrameColour = RGB(96, 104, 120);
constexpr COLORREF kSelectedColour = RGB(255, 208, 64);

}  // namespace

CScreenThumbList::CScreenThumbList() {}

CScreenThumbList::~CScreenThumbList() { Release(); }

// The order matters: GDI will not delete a bitmap that is still selected into a context, so the
// old one goes back first. It also copes with a half-finished build, which is how BuildThumbnails
// cleans up on failure.
void CScreenThumbList::Release() {
    if (m_memDC.GetSafeHdc()) {
        if (m_oldBitmap) ::SelectObject(m_memDC.GetSafeHdc(), m_oldBitmap);
        m_memDC.DeleteDC();
    }
    m_oldBitmap = nullptr;
    m_bitmap.DeleteObject();
    delete[] m_pixels;
    m_pixels = nullptr;
    m_cells = 0;
}

// Points into m_pixels, so the result is valid only until the next BuildThumbnails or the list's
// destruction.
const uint32_t* CScreenThumbList::Thumbnail(int row) const {
    if (!m_pixels || row < 0 || row >= m_cells) return nullptr;
    return m_pixels + size_t(row) * m_thumbWidth * m_thumbHeight;
}

bool CScreenThumbList::BuildThumbnails(int width, int rowHeight, int rowCount, CDC* dc) {
    Release();
    // The loop below indexes g_screenTable directly, so the count must not pass its end.
    rowCount = std::min(rowCount, kMaxScreens);
    m_width = width;
    // Stored before the sizes are checked, so MeasureItem reports the requested height even if the
    // build fails.
    m_rowHeight = rowHeight;
    // Edge and frame are taken off both sides: a width of 118 leaves 96, and a row height of 60
    // leaves 54.
    m_thumbWidth = width - 2 * (kEdge + kFrame);
    m_thumbHeight = rowHeight - 2 * kFrame;
    if (rowCount < 1 || m_thumbWidth < 1 || m_thumbHeight < 1 || width > 4096 || rowHeight > 1024) return false;
    const size_t cell = size_t(m_thumbWidth) * m_thumbHeight;
    m_pixels = new (std::nothrow) uint32_t[cell * rowCount]();
    if (!m_pixels) return false;
    // Each screen is rendered at the frame size into one buffer and shrunk from there; the
    // importer path has no canvas, so one stands in for the whole strip rather than per screen.
    const int W = g_frameWidth, H = g_frameHeight;
    if (W < 1 || H < 1) {
        Release();
        return false;
    }
    std::unique_ptr<uint32_t[]> frame(new (std::nothrow) uint32_t[size_t(W) * H]);
    if (!frame) {
        Release();
        return false;
    }
    std::unique_ptr<CFrameCanvas> standIn;
    if (!g_frameCanvas) {
        standIn = std::make_unique<CFrameCanvas>(W, H, nullptr, nullptr);
        g_frameCanvas = standIn.get();
    }
    for (int s = 0; s < rowCount; ++s) {
        // RenderScreenStill returns without drawing if it cannot use a screen. Clearing first
        // leaves such a cell black instead of repeating the previous screen.
        std::fill_n(frame.get(), size_t(W) * H, 0u);
        // Passing the frame's own size without a flip makes RenderScreenStill draw straight into
        // this buffer, with no second one per screen.
        CPlayEngine().RenderScreenStill(s, g_screenTable[s].startItem, 0, frame.get(), W, H);
        CImageUtil::ResampleImage(W, H, frame.get(), m_thumbWidth, m_thumbHeight, m_pixels + cell * s, 0);
    }
    if (standIn) g_frameCanvas = nullptr;
    m_cells = rowCount;

    // the cells as one picture, rows top-down, for the row drawing to copy from
    CDC screenDC;
    CDC* reference = dc;
    if (!reference) {
        // A context from GetDC has to go back through ReleaseDC, hence the Detach below before
        // screenDC's destructor can delete it.
        screenDC.Attach(::GetDC(nullptr));
        reference = &screenDC;
    }
    m_memDC.CreateCompatibleDC(reference);
    // Made from the reference context, since a new memory context holds a monochrome bitmap and
    // would yield another.
    m_bitmap.CreateCompatibleBitmap(reference, m_thumbWidth, m_thumbHeight * rowCount);
    if (!dc) ::ReleaseDC(nullptr, screenDC.Detach());
    if (!m_memDC.GetSafeHdc() || !m_bitmap.m_hObject) {
        Release();
        return false;
    }
    m_oldBitmap = ::SelectObject(m_memDC.GetSafeHdc(), m_bitmap.m_hObject);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_thumbWidth;
    // A negative height marks the rows as top-down. Three cells of 54 rows give -162.
    info.bmiHeader.biHeight = -m_thumbHeight * rowCount;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(m_memDC.GetSafeHdc(), 0, 0, DWORD(m_thumbWidth), DWORD(m_thumbHeight * rowCount), 0, 0, 0,
                      UINT(m_thumbHeight * rowCount), m_pixels, &info, DIB_RGB_COLORS);
    if (m_hWnd) Invalidate();
    return true;
}

void CScreenThumbList::MeasureItem(LPMEASUREITEMSTRUCT item) {
    if (item) item->itemHeight = UINT(m_rowHeight > 0 ? m_rowHeight : 47);
}

// Paints in layers: strip, holes, a solid block in the frame colour, then the picture, which
// leaves only the block's border visible.
void CScreenThumbList::DrawItem(LPDRAWITEMSTRUCT item) {
    if (!item || !item->hDC) return;
    CDC dc;
    dc.Attach(item->hDC);
    const RECT& r = item->rcItem;
    const int w = r.right - r.left, h = r.bottom - r.top;
    dc.FillSolidRect(r.left, r.top, w, h, kStripColour);
    // the perforation of a film strip down both edges
    for (int y = r.top + 4; y + 6 <= r.bottom; y += 12) {
        // Holes are 6 high, every 12 rows. A row 60 high gets five, at 4, 16, 28, 40 and 52; one
        // that would cross the bottom is left out.
        dc.FillSolidRect(r.left + 2, y, kEdge - 4, 6, kHoleColour);
        dc.FillSolidRect(r.right - kEdge + 2, y, kEdge - 4, 6, kHoleColour);
    }
    const int row = int(item->itemID);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    dc.FillSolidRect(r.left + kEdge, r.top, w - 2 * kEdge, h, selected ? kSelectedColour : kFrameColour);
    // An empty list sends item -1, which fails this test and is painted black like a row without a
    // cell.
    if (row >= 0 && row < m_cells && m_memDC.GetSafeHdc())
        dc.BitBlt(r.left + kEdge + kFrame, r.top + kFrame, m_thumbWidth, m_thumbHeight, &m_memDC, 0,
                  row * m_thumbHeight, SRCCOPY);
    else
        dc.FillSolidRect(r.left + kEdge + kFrame, r.top + kFrame, w - 2 * (kEdge + kFrame), h - 2 * kFrame, 0);
    // The context belongs to the sender of the message; without Detach the local CDC would delete
    // it.
    dc.Detach();
}
