/*
 * Shows a folder's wipe pictures as a scrolling sheet of thumbnails from which the user picks a
 * wipe or drags it out. RefreshThumbnails lists the folders through the thumbnail cache, fills
 * m_items and m_thumbs in parallel and draws all cells into one off-screen bitmap; painting and
 * scrolling then just copy a part of it. The mouse handlers turn a position into an item index,
 * and GetSelectedModeId turns the selection into a mode id, storing a common picture's path in the
 * template unit on the way. The view must be measured and the cell frame loaded before the first
 * refresh.
 */
#include "pages/bc_mode_set.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/control_colour.h"
#include "pages/def_ani_effects.h"
#include "pages/library_sheet.h"
#include "platform/vfw/vfw.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "render/dib_check.h"
#include "resources/wipe_modes_ids.h"

namespace {

// Cells repeat every 56 pixels across and 58 down. The picture inside a cell is 41 pixels square,
// set 4 pixels in from the frame's top left corner.
constexpr int kStepX = kBcThumbSide + 4;
constexpr int kStepY = kBcThumbSide + 6;
constexpr int kPictureSide = kBcThumbSide - 11;
constexpr int kPictureAt = 4;
constexpr size_t kMaxPictureBytes = size_t(1) << 28;
constexpr int kStripPageCurl = 9, kStripBend = 10, kStripWave = 12;

const char* FolderOf(int category) {
    switch (category) {
        case CBcModeSet::kInWipes: return "wipe\\inmode";
        case CBcModeSet::kOutWipes: return "wipe\\outmode";
        case CBcModeSet::kArtWipes: return "wipe\\artmode";
        default: return "wipe";
    }
}

// Describes the cache's pixel layout for GDI: 16-bit BI_RGB is 5-5-5, and a positive height means
// bottom row first. A row of 52 pixels is 104 bytes, already a multiple of 4, so GDI's row padding
// is zero and kBcThumbPixels values hold the whole picture.
BITMAPINFO ThumbInfo() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kBcThumbSide;
    info.bmiHeader.biHeight = kBcThumbSide;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

IMPLEMENT_DYNCREATE(CBcModeSet, CPropertyPage)

BEGIN_MESSAGE_MAP(CBcModeSet, CPropertyPage)
    ON_WM_PAINT()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CBcModeSet::CBcModeSet(int category)
    : CPropertyPage(IDD_BC_MODE_SET), m_category(category >= kInWipes && category <= kArtWipes ? category : kCommon) {}

// The original bitmap goes back into the frame DC before the DC and the frame bitmap are deleted,
// in the same order as in FreeSheet.
CBcModeSet::~CBcModeSet() {
    FreeSheet();
    if (m_oldFrame) m_frameDC.SelectObject(m_oldFrame);
    m_frameDC.DeleteDC();
    m_frameBitmap.DeleteObject();
    if (m_hWnd) DestroyWindow();
}

// GDI does not delete a bitmap that is still selected into a DC, so the old one is put back first.
// Clearing m_oldSheet lets this run again when there is no sheet, as the refresh and the
// destructor may do.
void CBcModeSet::FreeSheet() {
    if (m_oldSheet) m_sheetDC.SelectObject(m_oldSheet);
    m_oldSheet = nullptr;
    m_sheetDC.DeleteDC();
    m_sheetBitmap.DeleteObject();
}

std::string CBcModeSet::OwnFolder() const { return std::string(g_programDir) + "\\" + FolderOf(m_category); }
std::string CBcModeSet::CommonFolder() const { return std::string(g_programDir) + "\\" + FolderOf(kCommon); }

// Maps the number in a file name to the program's mode id. For in wipes 899 stays 899 but 900
// becomes 1000 and 998 becomes 1098; for out wipes 12 becomes 4112; other categories use the
// number as it is.
int CBcModeSet::OwnModeId(int category, int n) {
    switch (category) {
        case kInWipes: return n >= 900 ? n + 100 : n;
        case kOutWipes: return 4100 + n;
        default: return n;
    }
}

int CBcModeSet::ScrollMaximumFor(int count, int columns, int viewHeight) {
    if (columns <= 0) columns = 1;
    // One row is added whether or not the last one is full: 10 items in 5 columns count as 3 rows,
    // 174 pixels. The sum is done in 64 bits and clamped, so a view taller than the rows cannot
    // give a negative maximum.
    const int64_t rows = int64_t(count / columns) + 1;
    const int64_t maximum = (rows * kStepY - viewHeight) / kScrollStep + 1;
    return int(std::clamp<int64_t>(maximum, 0, 1 << 24));
}

// Gives the cell's corner in view coordinates, with scrolling taken off. With 4 columns, item 6
// lies in column 2 of row 1, so 112 pixels right of the margin and 58 below it before scrolling.
// m_columns must be at least 1, which MeasureView sees to.
POINT CBcModeSet::CellOrigin(int i) const {
    return POINT{kMarginX + (i % m_columns) * kStepX, kMarginY + (i / m_columns) * kStepY - kScrollStep * m_scrollPos};
}

// The area that answers is 39 x 51 pixels from the cell's corner, less than the 56 x 58 step, so a
// point in the gaps gives -1.
int CBcModeSet::ItemAt(POINT p) const {
    for (int i = 0; i < Count(); ++i) {
        const POINT o = CellOrigin(i);
        if (p.x >= o.x && p.x < o.x + kStepX - 17 && p.y >= o.y && p.y < o.y + kStepY - 7) return i;
    }
    return -1;
}

// Returns true just when the usable size changed, which spares OnSize a rebuild for a repeated
// size. The width leaves out the strip kept for the scroll bar.
bool CBcModeSet::MeasureView() {
    CRect client;
    GetClientRect(&client);
    const int width = std::max(0, int(client.Width()) - kScrollBarStrip), height = std::max(0, int(client.Height()));
    if (width == m_viewWidth && height == m_viewHeight) return false;
    m_viewWidth = width;
    m_viewHeight = height;
    m_columns = std::max(1, m_viewWidth / kStepX);
    if (CWnd* bar = GetDlgItem(IDC_BC_MODE_SCROLL)) bar->MoveWindow(m_viewWidth + 12, 0, 16, m_viewHeight, FALSE);
    return true;
}

// The host places its pages after making them: the sheet follows the page's size.
void CBcModeSet::OnSize(UINT, int, int) {
    // Until a sheet exists this does nothing, not even measure; OnInitDialog does the first
    // measuring. The same test keeps a size message from starting a second rebuild while
    // RefreshThumbnails has the sheet freed.
    if (m_sheetDC.GetSafeHdc() && MeasureView()) RefreshThumbnails(false);
}

// The order matters: the refresh needs the column count from MeasureView, the attached scroll bar
// to set its range, and the frame DC, without which MakeThumbnail fails.
BOOL CBcModeSet::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    MeasureView();
    m_scroll.SubclassDlgItem(IDC_BC_MODE_SCROLL, this);
    CClientDC dc(this);
    if (m_frameDC.CreateCompatibleDC(&dc) && m_frameBitmap.LoadBitmap(IDB_BC_CELL_FRAME))
        m_oldFrame = m_frameDC.SelectObject(m_frameBitmap.m_hObject);
    m_selected = 0;
    m_scrollPos = 0;
    RefreshThumbnails(false);
    return TRUE;
}

void CBcModeSet::Report(const std::string& text) { ::MessageBoxA(m_hWnd, text.c_str(), "划像", MB_OK | MB_ICONWARNING); }

// Loads the whole file, checks it, draws it shrunk over a copy of the cell frame and reads the
// result back as 5-5-5 pixels. A false return leaves the item without a cache entry, so it shows
// as an empty frame.
bool CBcModeSet::MakeThumbnail(const std::string& path, bool common, std::vector<uint16_t>* pixels) {
    std::ifstream in(MapWindowsPath(path.c_str()), std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length <= 0 || size_t(length) > kMaxPictureBytes) return false;
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) return false;
    PackedDib dib;
    if (!CheckPackedDib(bytes.data(), bytes.size(), &dib)) return false;
    // Copies everything after the file header into 32-bit words, rounded up, so that the
    // BITMAPINFOHEADER and colour table are aligned for direct access.
    std::vector<uint32_t> packed((bytes.size() - kBmpFileHeader + 3) / 4);
    std::memcpy(packed.data(), bytes.data() + kBmpFileHeader, bytes.size() - kBmpFileHeader);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(packed.data());
    if (common && header->biPlanes == 1 && header->biBitCount == 8) {
        // common pictures on a page show green: the table's grey level in green only
        auto* table = reinterpret_cast<uint8_t*>(packed.data()) + header->biSize;
        // The table fills the space between the header and the pixels, at 4 bytes a colour.
        const size_t colours = (dib.bitsOffset - header->biSize) / 4;
        for (size_t c = 0; c < colours; ++c) {
            uint8_t* q = table + 4 * c;  // blue, green, red, reserved
            // Weighs blue, green and red by 11, 59 and 30 percent: white stays 255, pure red
            // becomes 30 * 255 / 100 = 76. The sum must be taken before blue and red are cleared.
            q[1] = uint8_t((59 * q[1] + 11 * q[0] + 30 * q[2]) / 100);
            q[0] = q[2] = 0;
        }
    }
    if (!m_frameDC.GetSafeHdc()) return false;
    // the picture over a fresh copy of the frame, read back as the cache's pixels
    CDC work;
    CBitmap cell;
    CClientDC screen(this);
    // The bitmap is made compatible with the screen DC, because a new memory DC holds a monochrome
    // bitmap and would yield another monochrome one.
    if (!work.CreateCompatibleDC(&screen) || !cell.CreateCompatibleBitmap(&screen, kBcThumbSide, kBcThumbSide)) return false;
    HGDIOBJ old = work.SelectObject(cell.m_hObject);
    work.BitBlt(0, 0, kBcThumbSide, kBcThumbSide, &m_frameDC, 0, 0, SRCCOPY);
    HDRAWDIB dd = DrawDibOpen();
    // A source size of -1 x -1 takes the whole picture, which is then scaled to the 41-pixel
    // square.
    DrawDibDraw(dd, work.GetSafeHdc(), kPictureAt, kPictureAt, kPictureSide, kPictureSide, header,
                reinterpret_cast<uint8_t*>(packed.data()) + dib.bitsOffset, 0, 0, -1, -1, DDF_HALFTONE);
    DrawDibClose(dd);
    // GetDIBits requires that the bitmap is not selected into a DC, so it is taken out before the
    // pixels are read.
    work.SelectObject(old);
    BITMAPINFO info = ThumbInfo();
    pixels->assign(kBcThumbPixels, 0);
    const int rows = ::GetDIBits(work.GetSafeHdc(), static_cast<HBITMAP>(cell.m_hObject), 0, kBcThumbSide,
                                 pixels->data(), &info, DIB_RGB_COLORS);
    // GetDIBits returns the number of rows copied; fewer than 52 would leave part of the thumbnail
    // zero, so that counts as failure.
    return rows == kBcThumbSide;
}

// Works in sheet coordinates, so unlike CellOrigin it ignores the scroll position. Null pixels
// stand for a picture without a thumbnail.
void CBcModeSet::DrawCell(int i, const uint16_t* pixels) {
    if (!m_sheetDC.GetSafeHdc()) return;
    const int x = kMarginX + (i % m_columns) * kStepX, y = kMarginY + (i / m_columns) * kStepY;
    if (pixels) {
        BITMAPINFO info = ThumbInfo();
        ::StretchDIBits(m_sheetDC.GetSafeHdc(), x, y, kBcThumbSide, kBcThumbSide, 0, 0, kBcThumbSide, kBcThumbSide,
                        pixels, &info, DIB_RGB_COLORS, SRCCOPY);
    } else if (m_frameDC.GetSafeHdc()) {
        m_sheetDC.BitBlt(x, y, kBcThumbSide, kBcThumbSide, &m_frameDC, 0, 0, SRCCOPY);  // the empty frame
    }
}

// Appends one folder's pictures to those already listed, so the order of calls decides the item
// indexes. Own items keep bare file names and common ones full paths, as GetSelectedModeId
// expects.
void CBcModeSet::AddFolder(const std::string& folder, bool own) {
    const bool common = !own;
    BcFolderListing listing = ListBcModeFolder(
        folder, own, [this, common](const std::string& path, std::vector<uint16_t>* pixels) {
            return MakeThumbnail(path, common, pixels);
        });
    const std::string cachePath = folder + "\\" + kBcModeCacheName;
    if (listing.state == BcCacheState::kDamaged)
        Report("划像缩略图文件 " + cachePath + " 已损坏, 其中完整的缩略图仍然使用, 其余重新生成。");
    if (listing.changed && !WriteBcModeCache(cachePath.c_str(), listing.entries)) {
        // told once a session: the thumbnails are made again at each build all the same
        static std::set<std::string> told;
        // insert reports true just the first time a path is added, so a folder that cannot be
        // written does not bring up the message at each rebuild.
        if (told.insert(cachePath).second) Report("无法写入划像缩略图文件 " + cachePath + ", 原文件保持不变。");
    }
    for (const BcModeItem& item : listing.items) {
        m_items.push_back(Item{item.name, item.entry, common});
        // The pixels are copied because the listing ends with this function. An empty vector is
        // added for an unreadable picture, which keeps m_thumbs in step with m_items.
        if (item.entry >= 0) m_thumbs.push_back(listing.entries[size_t(item.entry)].pixels);
        else m_thumbs.emplace_back();
    }
}

// Rebuilds the items, the scroll range and the sheet. With rescan the common folder's cache file
// is deleted first, so its thumbnails are all made anew; an own folder's cache is still matched by
// size and time.
void CBcModeSet::RefreshThumbnails(bool rescan) {
    if (rescan) {
        const std::string common = CommonFolder() + "\\" + kBcModeCacheName;
        ::DeleteFileA(common.c_str());
    }
    FreeSheet();
    m_items.clear();
    m_thumbs.clear();
    // The hover index and the press refer to the old list, so they are dropped. m_selected is
    // kept, and its users check it against Count().
    m_under = -1;
    m_pressed = false;
    AddFolder(OwnFolder(), m_category != kCommon);
    // Must be taken between the two AddFolder calls: it marks where common items begin, and
    // GetSelectedModeId numbers them from there. The common category has no own items, hence 0.
    m_ownCount = m_category == kCommon ? 0 : Count();
    if (m_category == kInWipes || m_category == kOutWipes) AddFolder(CommonFolder(), false);

    m_scrollMax = ScrollMaximumFor(Count(), m_columns, m_viewHeight);
    m_scrollPos = std::clamp(m_scrollPos, 0, m_scrollMax);
    if (m_scroll.m_hWnd) {
        m_scroll.SetScrollRange(0, m_scrollMax, FALSE);
        m_scroll.SetScrollPos(m_scrollPos);
    }
    // the sheet is never shorter than the view
    m_sheetHeight = std::max(m_viewHeight + kScrollStep * m_scrollMax, m_viewHeight);
    if (m_hWnd) {
        CClientDC dc(this);
        const int width = std::max(1, m_viewWidth), height = std::max(1, m_sheetHeight);
        if (m_sheetDC.CreateCompatibleDC(&dc) && m_sheetBitmap.CreateCompatibleBitmap(&dc, width, height)) {
            m_oldSheet = m_sheetDC.SelectObject(m_sheetBitmap.m_hObject);
            m_sheetDC.SetStretchBltMode(COLORONCOLOR);
            const RECT all{0, 0, width, height};
            ::FillRect(m_sheetDC.GetSafeHdc(), &all, PageControlBrush());
            for (int i = 0; i < Count(); ++i)
                DrawCell(i, m_thumbs[size_t(i)].empty() ? nullptr : m_thumbs[size_t(i)].data());
        }
        Invalidate(FALSE);
    }
}

// Not a plain getter: for a common picture it also writes the play mode and file path into
// g_templateUnit. Returns 0 when nothing valid is selected or the path does not fit.
int CBcModeSet::GetSelectedModeId() {
    if (m_selected < 0 || m_selected >= Count()) return 0;
    const Item& item = m_items[size_t(m_selected)];
    if (!item.common) return OwnModeId(m_category, BcModeNumber(item.name.c_str()));
    if (m_category == kArtWipes) return 0;
    // The position among the common items. With 30 own items, selection 34 gives k = 4, so the id
    // is 6004 on the out page and 9004 otherwise.
    const int k = m_selected - m_ownCount;
    const bool out = m_category == kOutWipes;
    if (g_templateUnit) {
        char* field = out ? g_templateUnit->m_outEffectFile : g_templateUnit->m_effectFile;
        const size_t room = out ? sizeof g_templateUnit->m_outEffectFile : sizeof g_templateUnit->m_effectFile;
        // The field must also hold a NUL, so a path may have at most room - 1 bytes. The test
        // comes before any write, so a refused picture leaves the unit as it was.
        if (item.name.size() >= room) {
            char text[512];
            std::snprintf(text, sizeof text, "划像文件路径太长(最多 %d 个字节), 不能使用:\n%s", int(room - 1),
                          item.name.c_str());
            Report(text);
            return 0;
        }
        g_templateUnit->m_playMode = k;
        std::memset(field, 0, room);
        std::memcpy(field, item.name.data(), item.name.size());
    }
    return (out ? 6000 : 9000) + k;
}

std::string CBcModeSet::TipText(int i) const {
    if (i < 0 || i >= Count()) return std::string();
    const Item& item = m_items[size_t(i)];
    // For a bare name find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    if (item.entry < 0) return "无法读取: " + item.name.substr(item.name.find_last_of('\\') + 1);
    std::string text = item.name.substr(item.name.find_last_of('\\') + 1);
    // Drops the four characters of ".bmp"; numbered pictures then lose three leading digits, so
    // "012Star.bmp" shows as "Star".
    text = text.size() > 4 ? text.substr(0, text.size() - 4) : std::string();
    const bool numbered = (!item.common && (m_category == kInWipes || m_category == kOutWipes)) || m_category == kArtWipes;
    if (numbered) text = text.size() > 3 ? text.substr(3) : std::string();
    if (text.size() > 128) text.resize(128);
    return text;
}

void CBcModeSet::OnPaint() {
    CPaintDC dc(this);
    const int saved = dc.SaveDC();
    // Keeps the sheet and the selection frame inside the view, so a partly scrolled cell does not
    // draw over the margins.
    dc.IntersectClipRect(kMarginX, kMarginY, m_viewWidth, m_viewHeight);
    if (m_sheetDC.GetSafeHdc())
        dc.BitBlt(0, kMarginY, m_viewWidth, m_viewHeight - kMarginY, &m_sheetDC, 0, kMarginY + kScrollStep * m_scrollPos,
                  SRCCOPY);
    if (m_selected >= 0 && m_selected < Count()) {
        // The selection is drawn over the copied sheet and not into it, so choosing another item
        // needs a repaint but no redrawn cells.
        const POINT o = CellOrigin(m_selected);
        DrawSelectionFrame(dc, o.x + 2, o.y + 2, o.x + kBcThumbSide - 5, o.y + 2 + kBcThumbSide - 7);
    }
    dc.RestoreDC(saved);
}

void CBcModeSet::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    // The sheet holds the rows out of view as well, so scrolling just copies from another height.
    if (StepSheetScroll(m_scroll, bar, code, pos, m_scrollPos, m_scrollMax)) Invalidate(FALSE);
}

void CBcModeSet::OnLButtonDown(UINT, CPoint point) {
    const int i = ItemAt(point);
    if (i < 0) return;
    m_pressed = true;
    m_selected = i;
    Invalidate(FALSE);
    // m_selected must be set first, since the id is worked out from it. The id is kept for the
    // drag, so OnMouseMove neither stores the path again nor repeats the message about a long one.
    m_pressedId = GetSelectedModeId();
}

void CBcModeSet::OnLButtonUp(UINT, CPoint) { m_pressed = false; }

void CBcModeSet::OnLButtonDblClk(UINT, CPoint) {
    const int id = GetSelectedModeId();
    const int page = id == 200 ? kStripPageCurl : id == 201 ? kStripBend : id == 203 ? kStripWave : -1;
    if (page < 0) return;
    CWnd* host = GetParent();
    if (!host) return;
    // SendMessage returns after the host has handled the request, so the page is looked up and
    // loaded after that.
    host->SendMessage(WM_SHOW_PAGE, WPARAM(page), 0);
    // the effect's mode ids are its play modes; its page shows the unit's settings
    if (CAniEffectPage* effect = FindEffectPage(host, id)) effect->LoadFromUnit();
}

// The first move after a press starts the drag. Any other move takes down a visible tip and starts
// the wait for the next one. m_hover is 1 while waiting and 2 while the tip is on screen.
void CBcModeSet::OnMouseMove(UINT, CPoint point) {
    if (m_pressed) {
        m_pressed = false;
        const int id = m_pressedId;  // a refused common item has said so at the press
        // Id 0 stops the drag for a common item, but an own item may really be numbered 0 and is
        // still dragged.
        if (!id && m_selected >= m_ownCount && m_category != kArtWipes) return;
        const int kind = m_category == kArtWipes ? kDragArtWipe : kDragWipeMode;
        if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, WM_BEGIN_LIBRARY_DRAG, WPARAM(kind), LPARAM(id));
        return;
    }
    if (m_hover == 2) {
        // only the tip is erased
        Invalidate(FALSE);
        CRect client;
        GetClientRect(&client);
        // The four bands above, below, left and right of the tip are marked valid again, which
        // leaves just the tip's rectangle to repaint from the sheet.
        const RECT bands[4] = {{client.left, client.top, client.right, m_tipRect.top},
                               {client.left, m_tipRect.bottom, client.right, client.bottom},
                               {client.left, m_tipRect.top, m_tipRect.left, m_tipRect.bottom},
                               {m_tipRect.right, m_tipRect.top, client.right, m_tipRect.bottom}};
        for (const RECT& r : bands)
            if (r.right > r.left && r.bottom > r.top) ValidateRect(&r);
        ::ReleaseCapture();
    }
    // Setting a running timer again restarts it, so the tip comes up once the mouse has rested for
    // kTipDelay.
    SetTimer(kTipTimer, kTipDelay);
    m_hover = 1;
    const int i = ItemAt(point);
    // Off any cell the index becomes Count(), which OnTimer's range check turns away.
    m_under = i < 0 ? Count() : i;
    m_tipRect.left = point.x;
    m_tipRect.right = point.x + 132;
    // In the lowest 40 pixels of the view the tip goes above the pointer. With a view height of
    // 300, y = 270 puts it at 244 to 264, while y = 100 puts it at 120 to 140.
    if (point.y >= m_viewHeight - 40) {
        m_tipRect.top = point.y - 26;
        m_tipRect.bottom = point.y - 6;
    } else {
        m_tipRect.top = point.y + 20;
        m_tipRect.bottom = point.y + 40;
    }
}

void CBcModeSet::OnTimer(UINT_PTR id) {
    if (id != kTipTimer) return;
    // The timer would repeat, so it is stopped on its first tick.
    KillTimer(kTipTimer);
    if (m_under < 0 || m_under >= Count()) return;
    // With the capture held, a move outside the page still reaches OnMouseMove, which erases the
    // tip and lets the capture go.
    SetCapture();
    m_hover = 2;
    const std::string text = TipText(m_under);
    // Replaces the provisional width with 9 pixels a byte plus 5: "Star" gives 41. OnMouseMove
    // uses the same rectangle to erase the tip, so it must match what is drawn here.
    m_tipRect.right = m_tipRect.left + 9 * int(text.size()) + 5;
    CClientDC dc(this);
    HGDIOBJ oldBrush = dc.SelectObject(::GetStockObject(NULL_BRUSH));
    dc.Rectangle(m_tipRect.left, m_tipRect.top, m_tipRect.right, m_tipRect.bottom);
    dc.SelectObject(oldBrush);
    const RECT inside{m_tipRect.left + 1, m_tipRect.top + 1, m_tipRect.right - 1, m_tipRect.bottom - 1};
    dc.SetBkColor(kTipBack);
    dc.ExtTextOut(m_tipRect.left + 8, m_tipRect.top + 1, ETO_CLIPPED | ETO_OPAQUE, &inside, text.c_str(),
                  UINT(text.size()), nullptr);
}

HBRUSH CBcModeSet::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}
