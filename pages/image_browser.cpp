/*
 * Turns one folder's files into a scrolling grid of thumbnails that act as drag sources.
 * ListFolder collects the names, sizes the cells and paints them onto an off-screen bitmap, the
 * sheet, held in m_sheetDC; painting the control then just copies the band at m_scrollOffset. A
 * click repaints two label strips on the sheet, and enough movement after it becomes a path in
 * g_textureFile and a message to the main frame. SetGrid has to come before ListFolder, which
 * works out the cell sizes. A null m_sheetDC means there is no sheet, and the drawing code tests
 * for it.
 */
#include "pages/image_browser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "pages/control_colour.h"
#include "pages/style_state.h"
#include "platform/afx/string.h"
#include "platform/vfw/vfw.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "render/dib_check.h"
#include "render/image_util.h"
#include "render/meta_file.h"

namespace {

// The order here is the order on the sheet, and an earlier extension can use up kMaxItems before a
// later one is searched.
constexpr struct {
    const char* extension;
    int kind;
} kListed[] = {{"tga", CImageBrowser::kTga}, {"bmp", CImageBrowser::kBmp}, {"fls", CImageBrowser::kFls},
               {"wmf", CImageBrowser::kWmf}, {"jpg", CImageBrowser::kJpeg}};

std::string Lower(const std::string& text) {
    CString s(text.c_str());
    s.MakeLower();
    return std::string(LPCSTR(s));
}

// The first `count` characters of text, a double-byte character counting as one.
std::string FirstChars(const std::string& text, size_t count) {
    size_t at = 0;
    for (size_t n = 0; n < count && at < text.size(); ++n)
        at += IsGbkLead(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
    return text.substr(0, at);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == Lower(prefix);
}

}  // namespace

BEGIN_MESSAGE_MAP(CImageBrowser, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CImageBrowser::CImageBrowser() {
    m_font.CreateFont(12, 6, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 134, 0, 0, 0, 0, "宋体");
}

CImageBrowser::~CImageBrowser() { FreeSheet(); }

void CImageBrowser::SetGrid(int columns, int rows) {
    m_columns = std::max(1, columns);
    m_rows = std::max(1, rows);
}

void CImageBrowser::FreeSheet() {
    // GDI does not delete a bitmap or font that is still selected into a DC, so the original
    // objects go back first. The null tests let this run when no sheet was built.
    if (m_oldFont) m_sheetDC.SelectObject(m_oldFont);
    if (m_oldSheet) m_sheetDC.SelectObject(m_oldSheet);
    m_oldFont = m_oldSheet = nullptr;
    m_sheetDC.DeleteDC();
    m_sheetBitmap.DeleteObject();
}

RECT CImageBrowser::PictureRect(int n) const {
    // The picture takes the middle four fifths of the cell's width and the upper three quarters of
    // its height: with 3 columns of 100 x 80 cells, item 4 is in column 1 of row 1, from 110, 80
    // to 190, 140.
    const int x = m_cellWidth / 10 + (n % m_columns) * m_cellWidth;
    const int y = m_cellHeight * (n / m_columns);
    return RECT{x, y, x + 4 * m_cellWidth / 5, y + 3 * m_cellHeight / 4};
}

RECT CImageBrowser::LabelRect(int n) const {
    const int x = (n % m_columns) * m_cellWidth;
    const int y = m_cellHeight * (n / m_columns) + 3 * m_cellHeight / 4;
    return RECT{x, y, x + m_cellWidth, y + m_cellHeight / 4};
}

void CImageBrowser::ListFolder(const char* folder, CScrollBar* bar) {
    FreeSheet();
    m_items.clear();
    m_scrollOffset = 0;
    m_selected = 0;
    m_pressed = false;
    m_folder = folder ? folder : "";
    for (const auto& listed : kListed) {
        // The loop below adds a file before it tests the limit, so a full list must stop here or a
        // later extension would add one more.
        if (int(m_items.size()) >= kMaxItems) break;
        const std::string pattern = m_folder + "*." + listed.extension;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(pattern.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            m_items.push_back(Item{listed.kind, Lower(found.cFileName)});
        } while (int(m_items.size()) < kMaxItems && FindNextFileA(search, &found));
        FindClose(search);
    }

    CRect client;
    GetClientRect(&client);
    const int count = int(m_items.size());
    auto hideBar = [bar] {
        if (!bar || !bar->m_hWnd) return;
        bar->ShowWindow(SW_HIDE);
        bar->EnableWindow(FALSE);
    };
    m_cellHeight = client.Height() / m_rows;
    m_cellWidth = client.Width() / m_columns;
    if (!count) {
        m_sheetHeight = client.Height();
        hideBar();
        Invalidate(FALSE);
        return;
    }
    // Dividing last keeps the height at or above the rows in use: with 3 columns and cells 80
    // high, 10 items give 12 * 80 / 3 = 320, four rows, and 11 items give 346.
    m_sheetHeight = (m_columns + count - 1) * m_cellHeight / m_columns;
    int usable = client.Width();
    if (count <= m_columns * m_rows) {
        hideBar();
    } else if (bar && bar->m_hWnd) {
        bar->SetScrollRange(0, std::max(0, m_sheetHeight - client.Height()), FALSE);
        bar->SetScrollPos(0);
        bar->ShowWindow(SW_SHOW);
        bar->EnableWindow(TRUE);
        // The bar's width comes off the columns: a client 316 wide leaves 300, so three cells of
        // 100.
        usable -= kScrollBarWidth;
    }
    m_cellWidth = usable / m_columns;
    // A sheet at least as tall as the window lets DrawItem copy a full band at offset 0.
    m_sheetHeight = std::max<int>(m_sheetHeight, client.Height());

    CClientDC dc(this);
    // The bitmap is made from the window's DC because a new memory DC holds a monochrome one. On
    // failure the items stay listed, but DrawItem fills the control with the page brush.
    if (!m_sheetDC.CreateCompatibleDC(&dc) ||
        !m_sheetBitmap.CreateCompatibleBitmap(&dc, std::max<int>(1, client.Width()), m_sheetHeight)) {
        FreeSheet();
        Invalidate(FALSE);
        return;
    }
    m_oldSheet = m_sheetDC.SelectObject(m_sheetBitmap.m_hObject);
    const RECT all{0, 0, client.Width(), m_sheetHeight};
    ::FillRect(m_sheetDC.GetSafeHdc(), &all, PageControlBrush());
    m_oldFont = m_sheetDC.SelectObject(m_font.m_hObject);
    m_sheetDC.SetBkMode(TRANSPARENT);
    for (int i = 0; i < count; ++i) DrawThumbnail(i);
    DrawLabel(0, true, false);
    Invalidate(FALSE);
}

void CImageBrowser::DrawBmp(const std::string& path, const RECT& area) {
    std::ifstream in(MapWindowsPath(path.c_str()), std::ios::binary);
    if (!in) return;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length <= 0 || length > (std::streamoff(1) << 28)) return;
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) return;
    PackedDib dib;
    if (!CheckPackedDib(bytes.data(), bytes.size(), &dib)) return;
    // the packed DIB in storage aligned for its header
    std::vector<uint32_t> packed((bytes.size() - kBmpFileHeader + 3) / 4);
    std::memcpy(packed.data(), bytes.data() + kBmpFileHeader, bytes.size() - kBmpFileHeader);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(packed.data());
    HDRAWDIB dd = DrawDibOpen();
    DrawDibDraw(dd, m_sheetDC.GetSafeHdc(), area.left, area.top, area.right - area.left, area.bottom - area.top,
                header, reinterpret_cast<uint8_t*>(packed.data()) + dib.bitsOffset, 0, 0, -1, -1, DDF_HALFTONE);
    DrawDibClose(dd);
}

void CImageBrowser::DrawLoaded(const std::string& path, const RECT& area) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    std::vector<char> name(path.begin(), path.end());
    name.push_back(0);
    if (!CImageUtil::LoadImageFile(name.data(), w, h, pixels.data())) return;
    std::vector<uint32_t> bottomUp(pixels.size());
    // A positive biHeight declares the bottom row first, so the rows are turned over: with h = 60,
    // row 0 goes to row 59.
    for (int row = 0; row < h; ++row)
        std::memcpy(&bottomUp[size_t(h - 1 - row) * size_t(w)], &pixels[size_t(row) * size_t(w)], size_t(w) * 4);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = w;
    header.biHeight = h;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    HDRAWDIB dd = DrawDibOpen();
    DrawDibDraw(dd, m_sheetDC.GetSafeHdc(), area.left, area.top, w, h, &header, bottomUp.data(), 0, 0, w, h, 0);
    DrawDibClose(dd);
}

void CImageBrowser::DrawThumbnail(int n) {
    if (n < 0 || n >= int(m_items.size()) || !m_sheetDC.GetSafeHdc()) return;
    const Item& item = m_items[size_t(n)];
    const std::string path = m_folder + item.name;
    RECT area = PictureRect(n);
    switch (item.kind) {
        case kBmp: DrawBmp(path, area); break;
        case kWmf: {
            CMetaFile picture;
            if (picture.Load(path.c_str())) picture.Draw(m_sheetDC.GetSafeHdc(), &area, 2);
            break;
        }
        default: DrawLoaded(path, area); break;
    }
    DrawLabel(n, false, true);
}

void CImageBrowser::DrawLabel(int n, bool selected, bool focus) {
    if (n < 0 || n >= int(m_items.size()) || !m_sheetDC.GetSafeHdc()) return;
    const Item& item = m_items[size_t(n)];
    const RECT strip = LabelRect(n);
    // DrawFocusRect works by XOR, so a second call on the same cell would remove the frame.
    // DrawThumbnail passes true, once per item on a new sheet; the selection changes pass false.
    if (focus) {
        const RECT area = PictureRect(n);
        m_sheetDC.DrawFocusRect(&area);
    }
    CBitmap label;
    const UINT id = selected ? kSelectedLabel : item.kind == kBmp ? kBmpLabel : kOtherLabel;
    if (label.LoadBitmap(id)) {
        CDC memory;
        if (memory.CreateCompatibleDC(&m_sheetDC)) {
            HGDIOBJ old = memory.SelectObject(label.m_hObject);
            m_sheetDC.StretchBlt(strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top, &memory, 0,
                                 0, strip.right - strip.left, strip.bottom - strip.top, SRCCOPY);
            memory.SelectObject(old);
        }
    }
    // Cuts the dot and a three-letter extension, so "abc.tga" shows as "abc"; a name of four bytes
    // or fewer shows no text.
    const std::string stem = item.name.size() > 4 ? item.name.substr(0, item.name.size() - 4) : std::string();
    const std::string shown = FirstChars(stem, 8);
    m_sheetDC.SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    m_sheetDC.TextOut(strip.left + 16, strip.top, shown.c_str(), int(shown.size()));
    // Sheet to window coordinates: a strip at 300 with the sheet scrolled by 200 is repainted at
    // 100.
    RECT onScreen{strip.left, strip.top - m_scrollOffset, strip.right, strip.bottom - m_scrollOffset};
    if (m_hWnd) InvalidateRect(&onScreen, FALSE);
}

void CImageBrowser::DrawItem(LPDRAWITEMSTRUCT item) {
    if (!item) return;
    const RECT r = item->rcItem;
    if (!m_items.empty() && m_sheetDC.GetSafeHdc()) {
        ::BitBlt(item->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, m_sheetDC.GetSafeHdc(), 0,
                 m_scrollOffset, SRCCOPY);
    } else {
        ::FillRect(item->hDC, &r, PageControlBrush());
    }
}

// The offset is used unclamped for both painting and clicks, so callers keep to the range that
// ListFolder gives the bar.
void CImageBrowser::SetScrollOffset(int offset) {
    if (offset == m_scrollOffset) return;
    m_scrollOffset = offset;
    Invalidate(FALSE);
}

void CImageBrowser::OnLButtonDown(UINT, CPoint point) {
    m_pressPoint = point;
    if (m_cellWidth <= 0 || m_cellHeight <= 0 || point.x < 0 || point.y < 0) return;
    const int column = point.x / m_cellWidth;
    // The columns may not fill the width: with three cells of 100 in 302 pixels, x = 301 gives
    // column 3, which would otherwise select the next row's first item.
    if (column >= m_columns) return;
    // With 3 columns, cells 80 high and the sheet scrolled by 80, a press at y = 90 in column 1
    // gives row 170 / 80 = 2 and item 7.
    const int item = ((m_scrollOffset + point.y) / m_cellHeight) * m_columns + column;
    if (item >= int(m_items.size())) return;
    DrawLabel(m_selected, false, false);
    m_selected = item;
    DrawLabel(m_selected, true, false);
    m_pressed = true;
}

// A second press soon after the first arrives as a double click: it presses all the same.
void CImageBrowser::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

bool CImageBrowser::FormTextureFile(const Item& item) {
    char imagesFolder[MAX_PATH + 16];
    std::snprintf(imagesFolder, sizeof imagesFolder, "%s\\%s\\", g_programDir, "images");
    std::string path;
    if (g_programDir[0] && StartsWithNoCase(m_folder, imagesFolder))
        path = "--sysimagepath--" + m_folder.substr(std::strlen(imagesFolder)) + item.name;
    else
        path = m_folder + item.name;
    path = Lower(path);
    // Measured after the marker is put in, so its 16 bytes count: "--sysimagepath--sky\a.tga"
    // takes 25.
    if (path.size() > kMaxLayerPath) {
        char text[MAX_PATH + 128];
        std::snprintf(text, sizeof text, "文件路径太长(最多 %d 个字节), 不能用作纹理:\n%s", int(kMaxLayerPath),
                      (m_folder + item.name).c_str());
        ::MessageBoxA(m_hWnd, text, "纹理", MB_OK | MB_ICONWARNING);
        return false;
    }
    std::snprintf(g_textureFile, sizeof g_textureFile, "%s", path.c_str());
    return true;
}

void CImageBrowser::OnMouseMove(UINT, CPoint point) {
    if (!m_pressed) return;
    const int dx = point.x - m_pressPoint.x, dy = point.y - m_pressPoint.y;
    // Squared distances avoid a root: 5 and 5 pixels give 50 and wait, 6 and 6 give 72 and start.
    if (dx * dx + dy * dy < kDragDistance2) return;
    // Cleared before the path is formed and the message sent, so one press starts at most one
    // drag, and a refused path is reported once.
    m_pressed = false;
    if (m_items.empty() || m_selected < 0 || m_selected >= int(m_items.size())) return;
    if (!FormTextureFile(m_items[size_t(m_selected)])) return;
    const int kind = std::strstr(g_textureFile, ".fls") ? DRAG_ANIMATION_FILE : DRAG_PICTURE_FILE;
    if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, WM_BEGIN_LIBRARY_DRAG, WPARAM(kind), LPARAM(m_selected));
}

void CImageBrowser::OnLButtonUp(UINT, CPoint) { m_pressed = false; }

// Taking the message without passing it on keeps DefWindowProc from turning it into
// WM_CONTEXTMENU.
void CImageBrowser::OnRButtonUp(UINT, CPoint) {}

// DrawItem covers the whole item rectangle, so erasing first would just add flicker.
BOOL CImageBrowser::OnEraseBkgnd(CDC*) { return TRUE; }
