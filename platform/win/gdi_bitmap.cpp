// Bitmaps: device bitmaps, DIB sections, their pixels, and DIB reading and writing.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/win/gdi_internal.h"

namespace gdi {

namespace {

constexpr int kMaxSide = 32767;
// The side limit alone would let a 32-bit bitmap reach almost 4 GiB. This cap also keeps stride
// times height inside the DWORD that biSizeImage uses.
constexpr size_t kMaxBytes = size_t(1) << 30;

uint8_t Luma(uint32_t p) {
    return uint8_t((((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100);
}

// Copies each channel's top three bits into the low bits it lacks, so both ends of the range stay
// exact: 0 gives 0, 16 gives 132 and 31 gives 255.
uint32_t From555(uint32_t v) {
    uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
}

uint16_t To555(uint32_t p) {
    return uint16_t((((p >> 19) & 31) << 10) | (((p >> 11) & 31) << 5) | ((p >> 3) & 31));
}

// |height| of a DIB header without overflow (0 for the one value that has no magnitude).
int Rows(LONG height) { return height == INT32_MIN ? 0 : height < 0 ? -height : height; }

// The sides are checked before the multiplication. Zero is refused too, which is how a height that
// Rows turned into 0 ends in failure.
bool SizeOk(int width, int height, int bpp) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    return size_t(DibStride(width, bpp)) * size_t(height) <= kMaxBytes;
}

}  // namespace

// Returns blue in the low byte, then green, then red. A 32-bit pixel comes back whole with its
// fourth byte; the other depths leave that byte 0. Neither coordinate is checked, so callers clip
// to the surface first.
uint32_t Surface::Get(int x, int y) const {
    const uint8_t* row = Row(y);
    switch (bpp) {
        case 32: {
            uint32_t v;
            std::memcpy(&v, row + x * 4, 4);
            return v;
        }
        case 24: return uint32_t(row[x * 3]) | uint32_t(row[x * 3 + 1]) << 8 | uint32_t(row[x * 3 + 2]) << 16;
        case 16: return From555(uint32_t(row[x * 2]) | uint32_t(row[x * 2 + 1]) << 8);
        case 1: {
            // The leftmost pixel is the top bit of its byte: x = 10 is bit 5 of byte 1.
            int bit = (row[x / 8] >> (7 - x % 8)) & 1;
            if (palette) {
                const RGBQUAD& q = palette[bit];
                return uint32_t(q.rgbBlue) | uint32_t(q.rgbGreen) << 8 | uint32_t(q.rgbRed) << 16;
            }
            return bit ? 0xFFFFFFu : 0;
        }
        default: return 0;
    }
}

bool Surface::Guarded(int x, int y) const {
    if (!guard) return false;
    for (const RECT& g : *guard)
        if (x >= g.left && x < g.right && y >= g.top && y < g.bottom) return true;
    return false;
}

// Pixels under the guard are dropped silently, so drawing code built on Put needs no test of its
// own. The blits that copy rows with memcpy go around this check and use OpenRuns instead.
void Surface::Put(int x, int y, uint32_t p) {
    if (guard && Guarded(x, y)) return;
    uint8_t* row = Row(y);
    switch (bpp) {
        case 32: std::memcpy(row + x * 4, &p, 4); break;
        case 24:
            row[x * 3] = uint8_t(p);
            row[x * 3 + 1] = uint8_t(p >> 8);
            row[x * 3 + 2] = uint8_t(p >> 16);
            break;
        case 16: {
            uint16_t v = To555(p);
            row[x * 2] = uint8_t(v);
            row[x * 2 + 1] = uint8_t(v >> 8);
            break;
        }
        case 1: {
            int bit;
            if (palette) {  // the nearer of the two colours
                auto dist = [&](const RGBQUAD& q) {
                    int dr = int((p >> 16) & 0xFF) - q.rgbRed, dg = int((p >> 8) & 0xFF) - q.rgbGreen,
                        db = int(p & 0xFF) - q.rgbBlue;
                    return dr * dr + dg * dg + db * db;
                };
                // Squared distances are enough for a comparison, and the strict test gives a tie
                // to entry 0.
                bit = dist(palette[1]) < dist(palette[0]) ? 1 : 0;
            } else {
                bit = Luma(p) >= 128 ? 1 : 0;
            }
            uint8_t m = uint8_t(0x80 >> (x % 8));
            row[x / 8] = bit ? uint8_t(row[x / 8] | m) : uint8_t(row[x / 8] & ~m);
            break;
        }
        default: break;
    }
}

// Checks the header and records where the pixels lie without copying them. base points into the
// caller's data and colours into info, so both must outlive this object. A false return may leave
// some fields already set.
bool DibSource::Open(const BITMAPINFO* info, const void* data) {
    if (!info || !data) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Bounding biHeight from below before it is negated keeps out the most negative LONG, which
    // has no positive counterpart.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biWidth > kMaxSide || h.biHeight > kMaxSide || h.biHeight < -kMaxSide)
        return false;
    width = h.biWidth;
    height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    bottomUp = h.biHeight > 0;
    bpp = h.biBitCount;
    base = static_cast<const uint8_t*>(data);
    stride = DibStride(width, bpp);
    const uint8_t* after = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    if (h.biCompression == BI_BITFIELDS) {
        if (bpp != 16 && bpp != 32) return false;
        std::memcpy(masks, after, sizeof masks);
    } else if (h.biCompression == BI_RGB) {
        if (bpp == 16) {
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        }
    } else {
        return false;
    }
    // Finds each mask's lowest set bit and the length of its run: 0x03E0 gives shift 5 and width
    // 5. A zero mask is skipped because the first loop would never end on it; its width of 0 makes
    // GetStored return 0 for that channel.
    for (int i = 0; i < 3; ++i) {
        shifts[i] = widths[i] = 0;
        uint32_t m = masks[i];
        if (!m) continue;
        while (!(m & 1)) m >>= 1, ++shifts[i];
        while (m & 1) m >>= 1, ++widths[i];
    }
    switch (bpp) {
        case 1:
        case 4:
        case 8:
            // A count of 0 means the full table, 256 entries at 8 bits, and a larger count is cut
            // to what an index can reach.
            colourCount = h.biClrUsed ? int(std::min<DWORD>(h.biClrUsed, 1u << bpp)) : 1 << bpp;
            colours = reinterpret_cast<const RGBQUAD*>(after);
            return true;
        case 16:
        case 24:
        case 32: return true;
        default: return false;
    }
}

// row counts rows as they lie in memory, not picture rows, so callers apply bottomUp themselves.
// Channels come back in the same order as from Surface::Get.
uint32_t DibSource::GetStored(int x, int row) const {
    const uint8_t* r = base + row * stride;
    auto field = [&](uint32_t v, int i) -> uint32_t {
        if (!widths[i]) return 0;
        uint32_t f = (v & masks[i]) >> shifts[i];
        // Wide fields keep their top eight bits. Narrower ones are scaled with rounding so that
        // their maximum reaches 255: a 5-bit 16 gives (16 * 255 + 15) / 31 = 132.
        return widths[i] >= 8 ? f >> (widths[i] - 8) : (f * 255 + ((1u << widths[i]) - 1) / 2) / ((1u << widths[i]) - 1);
    };
    switch (bpp) {
        case 32: {
            uint32_t v;
            std::memcpy(&v, r + x * 4, 4);
            // Without masks the pixel passes through with its fourth byte; with masks that byte
            // comes out as 0.
            if (!masks[0]) return v;
            return field(v, 0) << 16 | field(v, 1) << 8 | field(v, 2);
        }
        case 24: return uint32_t(r[x * 3]) | uint32_t(r[x * 3 + 1]) << 8 | uint32_t(r[x * 3 + 2]) << 16;
        case 16: {
            uint32_t v = uint32_t(r[x * 2]) | uint32_t(r[x * 2 + 1]) << 8;
            return field(v, 0) << 16 | field(v, 1) << 8 | field(v, 2);
        }
        default: {
            int index;
            if (bpp == 8) index = r[x];
            else if (bpp == 4) index = (r[x / 2] >> (x % 2 ? 0 : 4)) & 15;
            else index = (r[x / 8] >> (7 - x % 8)) & 1;
            // A pixel may name an entry beyond a short table, such as index 20 with 16 colours. It
            // reads as black instead of reaching past the table.
            if (index >= colourCount) return 0;
            const RGBQUAD& q = colours[index];
            return uint32_t(q.rgbBlue) | uint32_t(q.rgbGreen) << 8 | uint32_t(q.rgbRed) << 16;
        }
    }
}

}  // namespace gdi

using namespace gdi;

namespace {

// Makes a zero-filled bitmap with rows stored from the top. The surface points into storage, so
// that vector must not be resized later. Moving the unique_ptr into Register leaves the Bitmap and
// its buffer where they are.
HBITMAP NewDeviceBitmap(int width, int height, int bpp) {
    if (!SizeOk(width, height, bpp)) return nullptr;
    auto bm = std::make_unique<Bitmap>();
    const int stride = DdbStride(width, bpp);
    bm->storage.assign(size_t(stride) * size_t(height), 0);
    bm->surface = Surface{bm->storage.data(), stride, width, height, bpp, nullptr};
    return static_cast<HBITMAP>(Register(std::move(bm)));
}

// Writes one pixel into a caller's DIB row (32, 24 or 16-bit 5-5-5).
void PutDib(uint8_t* row, int x, int bpp, uint32_t p) {
    if (bpp == 32) {
        std::memcpy(row + x * 4, &p, 4);
    } else if (bpp == 24) {
        row[x * 3] = uint8_t(p), row[x * 3 + 1] = uint8_t(p >> 8), row[x * 3 + 2] = uint8_t(p >> 16);
    } else {
        uint16_t v = To555(p);
        row[x * 2] = uint8_t(v), row[x * 2 + 1] = uint8_t(v >> 8);
    }
}

}  // namespace

// The depth comes from the DC, and for a memory DC that is the depth of the bitmap selected into
// it: one holding a one-bit bitmap gives a one-bit result.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DC* dc = GetDC(hdc);
    if (!dc || width < 0 || height < 0) return nullptr;
    if (width == 0 || height == 0) return NewDeviceBitmap(1, 1, 1);
    int bpp = Depth(*dc);
    return NewDeviceBitmap(width, height, bpp == 1 || bpp == 16 || bpp == 24 ? bpp : 32);
}

// bits has to supply the whole storage size, with rows at DdbStride from the top down, because the
// copy takes that many bytes. Without bits the bitmap stays zeroed.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
    if (planes != 1 || (bpp != 1 && bpp != 16 && bpp != 24 && bpp != 32)) return nullptr;
    HBITMAP h = NewDeviceBitmap(width, height, int(bpp));
    if (h && bits) {
        Bitmap* bm = Get<Bitmap>(h);
        std::memcpy(bm->storage.data(), bits, bm->storage.size());
    }
    return h;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
    if (bits) *bits = nullptr;
    if (!info || section || usage != DIB_RGB_COLORS) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int bpp = h.biBitCount;
    const int width = h.biWidth, height = Rows(h.biHeight);
    if (h.biSize < sizeof(BITMAPINFOHEADER) || (bpp != 1 && bpp != 16 && bpp != 24 && bpp != 32))
        return nullptr;
    if (h.biCompression != BI_RGB) {
        // 16-bit 5-5-5 given as bit fields is the one other layout drawn into
        const DWORD* m = reinterpret_cast<const DWORD*>(reinterpret_cast<const uint8_t*>(info) + h.biSize);
        // Get and Put treat 16-bit pixels as fixed 5-5-5, so a section with other masks would show
        // wrong colours.
        if (!(h.biCompression == BI_BITFIELDS && bpp == 16 && m[0] == 0x7C00 && m[1] == 0x03E0 &&
              m[2] == 0x001F))
            return nullptr;
    }
    if (!SizeOk(width, height, bpp)) return nullptr;
    auto bm = std::make_unique<Bitmap>();
    const int stride = DibStride(width, bpp);
    bm->dibBits = static_cast<uint8_t*>(std::calloc(size_t(stride) * size_t(height), 1));
    if (!bm->dibBits) return nullptr;
    bm->isDib = true;
    bm->dib = h;
    bm->dib.biSizeImage = DWORD(stride) * DWORD(height);
    // The colours are copied so that the palette points into the Bitmap itself and not into the
    // caller's info.
    if (bpp == 1) {
        std::memcpy(bm->colours, info->bmiColors, sizeof bm->colours);
        bm->surface.palette = bm->colours;
    }
    bm->surface.width = width;
    bm->surface.height = height;
    bm->surface.bpp = bpp;
    // Row(0) has to be the top picture row in both cases. A bottom-up section starts at its last
    // stored row and steps backwards: with height 3 and stride 8, top is at byte 16 and row 2 at
    // byte 0.
    if (h.biHeight < 0) {
        bm->surface.top = bm->dibBits;
        bm->surface.stride = stride;
    } else {
        bm->surface.top = bm->dibBits + ptrdiff_t(height - 1) * stride;
        bm->surface.stride = -stride;
    }
    // Taken now because bm is empty once it has moved into Register.
    void* p = bm->dibBits;
    HBITMAP handle = static_cast<HBITMAP>(Register(std::move(bm)));
    if (handle && bits) *bits = p;
    return handle;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header) return nullptr;
    const int height = Rows(header->biHeight);
    HBITMAP h = header->biBitCount == 1 ? NewDeviceBitmap(header->biWidth, height, 1)
                                        : CreateCompatibleBitmap(hdc, header->biWidth, height);
    // The header alone sets size and depth; info describes the layout of bits. The bitmap is
    // returned even if no pixels are put into it.
    if (h && (init & CBM_INIT) && bits && info)
        SetDIBits(hdc, h, 0, UINT(height), bits, info, usage);
    return h;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
    Bitmap* bm = Get<Bitmap>(bitmap);
    if (!bm || size < 0) return 0;
    const Surface& s = bm->surface;
    const int stride = DdbStride(s.width, s.bpp);
    const LONG total = LONG(stride) * s.height;
    if (!bits) return total;
    LONG n = std::min(size, total);
    uint8_t* out = static_cast<uint8_t*>(bits);
    // The last piece may be part of a row: with stride 8 and n = 20 the copies are 8, 8 and 4
    // bytes.
    for (LONG off = 0, y = 0; off < n; off += stride, ++y)
        std::memcpy(out + off, s.Row(int(y)), size_t(std::min<LONG>(stride, n - off)));
    return n;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
    Bitmap* bm = Get<Bitmap>(bitmap);
    if (!bm || !bits) return 0;
    const Surface& s = bm->surface;
    const int stride = DdbStride(s.width, s.bpp);
    // Compared as unsigned values before the cast, so a size above the LONG range is cut to the
    // bitmap's total instead of turning negative.
    const LONG n = LONG(std::min<DWORD>(size, DWORD(stride) * DWORD(s.height)));
    const uint8_t* in = static_cast<const uint8_t*>(bits);
    for (LONG off = 0, y = 0; off < n; off += stride, ++y)
        std::memcpy(s.Row(int(y)), in + off, size_t(std::min<LONG>(stride, n - off)));
    return n;
}

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info,
              UINT usage) {
    Bitmap* bm = Get<Bitmap>(bitmap);
    if (!GetDC(hdc) || !bm || !info || usage != DIB_RGB_COLORS) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    const Surface& s = bm->surface;
    if (!bits && h.biBitCount == 0) {  // describe the bitmap
        h.biWidth = s.width;
        h.biHeight = s.height;
        h.biPlanes = 1;
        h.biBitCount = WORD(s.bpp);
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD(DibStride(s.width, s.bpp)) * DWORD(s.height);
        return s.height;
    }
    const int bpp = h.biBitCount;
    if ((bpp != 32 && bpp != 24 && bpp != 16) || h.biCompression != BI_RGB) return 0;
    const int width = std::min<int>(h.biWidth, s.width);
    const int height = Rows(h.biHeight);
    if (h.biWidth <= 0 || h.biWidth > kMaxSide || height == 0 || height > kMaxSide) return 0;
    const int stride = DibStride(h.biWidth, bpp);
    h.biSizeImage = DWORD(stride) * DWORD(height);
    // A null buffer with a format given is a size query: biSizeImage has just been filled in and
    // no pixel is read.
    if (!bits) return int(lines);
    const bool topDown = h.biHeight < 0;
    int copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        const int dibRow = int(start + i);  // counted from the bottom for a bottom-up DIB
        if (dibRow >= height) break;
        const int y = topDown ? dibRow : height - 1 - dibRow;
        // A DIB taller than the bitmap has scans without a source row. With heights 10 and 6,
        // bottom-up scans 0 to 3 map to rows 9 to 6 and are skipped, neither written nor counted.
        if (y < 0 || y >= s.height) continue;
        // The buffer begins with scan start, so the offset uses i and not dibRow.
        uint8_t* row = static_cast<uint8_t*>(bits) + size_t(i) * stride;
        for (int x = 0; x < width; ++x) PutDib(row, x, bpp, s.Get(x, y));
        ++copied;
    }
    return copied;
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage) {
    Bitmap* bm = Get<Bitmap>(bitmap);
    DibSource src;
    if (!bm || usage != DIB_RGB_COLORS || !src.Open(info, bits)) return 0;
    Surface& s = bm->surface;
    const int width = std::min(src.width, s.width);
    int copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        const int dibRow = int(start + i);
        if (dibRow >= src.height) break;
        const int y = src.bottomUp ? src.height - 1 - dibRow : dibRow;
        if (y < 0 || y >= s.height) continue;
        // bits begins with scan start, hence i as the stored row, while y already carries the
        // flip.
        for (int x = 0; x < width; ++x) s.Put(x, y, src.GetStored(x, int(i)));
        ++copied;
    }
    return copied;
}
