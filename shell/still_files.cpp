/*
 * Lays pictures out as TGA or BMP bytes in memory and runs the frame's save-image command on top
 * of that. OnSaveImage obtains a rectangle and a file name, SaveRegionImage renders the whole
 * frame and cuts the rectangle out, and the name decides which writer gets the pixels. The picture
 * comes from the shared editor state: frame size, current screen, current item and unit table.
 */
#include "shell/still_files.h"

#include <cstring>

#include "model/title_files.h"

namespace {

// The editor never writes pictures larger than this; the TGA header holds 16-bit sizes.
constexpr int kMaxSide = 65535;

// Low byte first, as both formats store numbers. The string must already reach past the written
// bytes, since nothing here grows it.
void Put16(std::string& out, size_t at, uint32_t v) {
    out[at] = char(v & 0xFF);
    out[at + 1] = char((v >> 8) & 0xFF);
}
void Put32(std::string& out, size_t at, uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

bool SizeFits(const void* pixels, int width, int height) {
    return pixels && width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

}  // namespace

std::string TgaFileBytes(const uint32_t* pixels, int width, int height) {
    if (!SizeFits(pixels, width, height)) return {};
    const size_t row = size_t(width) * 4;
    // 18 header bytes and the 32 ID bytes come before the pixels. The zero fill also sets the
    // header fields not written below, among them the descriptor byte whose zero origin bits mean
    // bottom row first.
    std::string out(50 + row * size_t(height), '\0');
    out[0] = 32;  // image ID length
    out[2] = 2;   // uncompressed true colour
    Put16(out, 12, uint32_t(width));
    Put16(out, 14, uint32_t(height));
    out[16] = 32;
    // The source is top-down, so with height 3 the file's row 0 comes from source row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[50 + row * size_t(y)], pixels + size_t(height - 1 - y) * size_t(width), row);
    return out;
}

std::string BmpFileBytes(const void* pixels, int width, int height, int bits24) {
    if (!SizeFits(pixels, width, height)) return {};
    const size_t bytesPerPixel = bits24 ? 3 : 4;
    const size_t row = size_t(width) * bytesPerPixel;
    // BMP rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes and a
    // stride of 16. At 32 bits the stride equals the row.
    const size_t stride = (row + 3) / 4 * 4;
    const size_t image = stride * size_t(height);
    // 54 is the 14-byte file header plus the 40-byte info header; the zero fill supplies the row
    // padding and the fields left unset.
    std::string out(54 + image, '\0');
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, uint32_t(54 + image));
    Put32(out, 10, 54);
    Put32(out, 14, 40);
    Put32(out, 18, uint32_t(width));
    // A positive height tells readers that the bottom row comes first, which the copy loop below
    // relies on.
    Put32(out, 22, uint32_t(height));
    Put16(out, 26, 1);
    Put16(out, 28, uint32_t(bytesPerPixel * 8));
    Put32(out, 34, uint32_t(image));
    const auto* source = static_cast<const uint8_t*>(pixels);
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[54 + stride * size_t(y)], source + size_t(height - 1 - y) * row, row);
    return out;
}

bool WriteTgaFile(const char* name, const uint32_t* pixels, int width, int height) {
    const std::string bytes = TgaFileBytes(pixels, width, height);
    // An empty string means the size or the pixel pointer was refused, so no file is touched.
    return name && !bytes.empty() && WriteFileWhole(name, bytes.data(), bytes.size());
}

bool WriteBmpFile(const char* name, const void* pixels, int width, int height, int bits24) {
    const std::string bytes = BmpFileBytes(pixels, width, height, bits24);
    return name && !bytes.empty() && WriteFileWhole(name, bytes.data(), bytes.size());
}

// ---- the frame's still image commands ----

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>
#include <vector>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "widgets/vt_file_dlg.h"
#include "platform/afx/win_app.h"
#include "render/image_util.h"
#include "shell/main_frame.h"
#include "shell/title_wnd.h"

namespace {

constexpr UINT kRegionCursor = 7020;

}  // namespace

std::string UpperName(const char* name) {
    std::string s(name);
    // The cast keeps bytes from 0x80 up from reaching toupper as negative values, for which it is
    // undefined. The name itself must not be null.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void CMainFrame::ReportWriteFailure(const char* name) {
    const CWinApp* app = AfxGetApp();
    const std::string text = std::string("文件无法写入:\n") + name;
    ::MessageBoxA(m_hWnd, text.c_str(), app && app->m_pszAppName ? app->m_pszAppName : "", MB_OK | MB_ICONSTOP);
}

// The buffer must hold frame width times frame height words. It is cleared first, so without a
// title window the units are blended onto zero pixels.
void CMainFrame::RenderStill(uint32_t* buffer) {
    const int w = g_frameWidth, h = g_frameHeight;
    std::fill_n(buffer, size_t(w) * size_t(h), 0u);
    if (g_titleWnd) g_titleWnd->RenderBackground(w, h, buffer, g_currentScreen, 0);
    const int count = std::clamp(g_unitCount, 0, kMaxUnits);
    // Units are blended in table order, so a later one covers an earlier one where they overlap.
    for (int i = 0; i < count; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != g_currentScreen || u->m_item != g_currentItem) continue;
        const int pieces = std::clamp(int(u->m_pieceCount), 0, kUnitMaxPieces);
        for (int p = 0; p < pieces; ++p) {
            if (!u->m_pieceImage[p]) continue;
            // Piece positions are relative to the unit's rectangle, so its left and top are added
            // to get frame coordinates.
            CImageUtil::ArgbBlendBlit(u->m_pieceImage[p], u->m_rect.left + u->m_pieceX[p], u->m_rect.top + u->m_pieceY[p],
                                      u->m_pieceWidth[p], u->m_pieceHeight[p], buffer, w, h, 0, 0);
        }
    }
}

bool CMainFrame::SaveRegionImage(const char* name, int left, int top, int right, int bottom, int bits24) {
    const int w = g_frameWidth, h = g_frameHeight;
    if (!name || w <= 0 || h <= 0) return false;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, w);
    bottom = std::min(bottom, h);
    // A rectangle wholly outside the frame ends here without a message; only a failed write is
    // reported to the operator.
    if (right <= left || bottom <= top) return false;
    const int pw = right - left, ph = bottom - top;
    std::unique_ptr<uint32_t[]> buffer(new (std::nothrow) uint32_t[size_t(w) * size_t(h)]);
    if (!buffer) return false;
    // The whole frame is rendered and then packed in place. With w = 720, left = 100, top = 50 and
    // a width of 200, row 1 moves from word 51 * 720 + 100 = 36820 to word 200. Going from the top
    // down, a row's target ends no later than the next row's source begins, so unread rows stay
    // intact.
    RenderStill(buffer.get());
    // the rows move towards the start; the first ones overlap their source
    for (int y = 0; y < ph; ++y)
        std::memmove(buffer.get() + size_t(y) * size_t(pw), buffer.get() + size_t(top + y) * size_t(w) + size_t(left),
                     size_t(pw) * 4);
    bool written;
    if (UpperName(name).find(".BMP") != std::string::npos) {
        if (bits24) {
            // Three bytes a pixel without row gaps, the layout BmpFileBytes expects; it adds the
            // padding itself.
            std::vector<uint8_t> packed(size_t(pw) * size_t(ph) * 3);
            CImageUtil::ConvertFrame(pw, ph, buffer.get(), packed.data(), 2, 2);
            written = WriteBmpFile(name, packed.data(), pw, ph, 1);
        } else {
            written = WriteBmpFile(name, buffer.get(), pw, ph, 0);
        }
    } else {
        written = WriteTgaFile(name, buffer.get(), pw, ph);
    }
    if (!written) ReportWriteFailure(name);
    return written;
}

void CMainFrame::OnSaveImage() {
    if (!g_titleWnd) return;
    RECT r{0, 0, 100, 100};
    if (g_titleWnd->TrackRect(r, kRegionCursor, 0) != 1) return;
    if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
    // Brings the width to a multiple of four: 101 becomes 100, 102 grows by one on each side to
    // 104, and 103 becomes 104. SaveRegionImage clips to the frame after this.
    switch ((r.right - r.left) % 4) {
    case 1: --r.right; break;
    case 2: --r.left, ++r.right; break;
    case 3: ++r.right; break;
    default: break;
    }
    VtFileDlg dialog(FALSE, "tga", "default", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Targa Files(32 bits)(*.tga)|*.tga|Bmp Files(24 bits)(*.bmp)|*.bmp|"
                       "Bmp Files(32 bits)(*.bmp)|*.bmp|All Files (*.*)|*.*||",
                       this);
    if (dialog.DoModal() != IDOK) return;
    const CString chosen = dialog.GetPathName();
    const std::string path(static_cast<LPCSTR>(chosen));
    const std::string upper = UpperName(path.c_str());
    if (upper.find(".TGA") == std::string::npos && upper.find(".BMP") == std::string::npos) return;
    // The remembered name is cut to its buffer with room for the zero byte, while the save below
    // uses the full path. It is stored before the save and so stays even when writing fails.
    const size_t n = std::min(path.size(), sizeof m_lastImageFile - 1);
    std::memcpy(m_lastImageFile, path.data(), n);
    m_lastImageFile[n] = 0;
    // Filter indexes count from 1, so 2 is the 24-bit BMP entry. The flag matters only for a BMP
    // name; under another filter such a name gives 32 bits.
    SaveRegionImage(path.c_str(), r.left, r.top, r.right, r.bottom, dialog.m_ofn.nFilterIndex == 2);
}
