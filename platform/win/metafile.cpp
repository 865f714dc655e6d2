// The metafile player. A picture keeps its metafile bits and the frame found when it was
// made; playing walks the records once more, maps every coordinate through the metafile's own
// window and viewport and then from the frame onto the caller's rectangle, and draws with the
// stand-in's calls in device coordinates. Scaling is done here because the device contexts
// of the stand-in translate only.
#include "platform/win/metafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace {

// record functions
enum : uint16_t {
    // Ends the walk in ForEachRecord, so Play does not receive it.
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetRop2 = 0x0104,
    kSetPolyFillMode = 0x0106,
    kSetStretchBltMode = 0x0107,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kCreatePalette = 0x00F7,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kOffsetWindowOrg = 0x020F,
    kOffsetViewportOrg = 0x0211,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kScaleWindowExt = 0x0410,
    kScaleViewportExt = 0x0412,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kPatBlt = 0x061D,
    kCreateRegion = 0x06FF,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
};

// mapping modes
enum { kMmText = 1, kMmLoMetric, kMmHiMetric, kMmLoEnglish, kMmHiEnglish, kMmTwips, kMmIsotropic, kMmAnisotropic };

// Fixed modes are taken at 96 reference pixels an inch.
double FixedScale(int mode) {
    // The result is picture units per logical unit, and 0 means the mode has no fixed scale. In
    // kMmLoMetric 254 units make an inch, so 254 * 96 / 254 gives 96. MM_TEXT also yields 0 here,
    // which is why callers test for it separately.
    switch (mode) {
    case kMmLoMetric: return 96.0 / 254.0;
    case kMmHiMetric: return 96.0 / 2540.0;
    case kMmLoEnglish: return 96.0 / 100.0;
    case kMmHiEnglish: return 96.0 / 1000.0;
    case kMmTwips: return 96.0 / 1440.0;
    default: return 0.0;
    }
}

// 16,777,216 pixels, or 64 MiB at four bytes a pixel. DecodeDib checks it before allocating,
// because the dimensions come straight from the bits.
constexpr int64_t kMaxDibPixels = int64_t(1) << 24;

// Device coordinates and sizes are kept within what a surface can mean, whatever the mapping:
// the drawing calls' cost grows with a figure's extent even where it is clipped away.
LONG Round(double v, double limit = 1 << 16) { return LONG(std::lround(std::clamp(v, -limit, limit))); }
// A tighter limit than Round's default of 65536, passed for pen widths and font sizes.
constexpr double kMaxObjectSize = 4096;

// The frame is in picture space: after the metafile's window and viewport mapping, before the step
// onto the caller's rectangle. SetTarget relies on left <= right and top <= bottom, which
// Player::Frame delivers.
struct Picture {
    std::vector<uint8_t> bits;
    double frameLeft, frameTop, frameRight, frameBottom;
};

// The handles given out are the addresses of these pictures. Keeping the live ones in a set lets
// Find test a handle without dereferencing it.
std::set<Picture*>& Pictures() {
    static std::set<Picture*> live;
    return live;
}

// Built from single bytes, low byte first, so neither the alignment of p nor the host's byte order
// matters.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return U16(p) | (uint32_t(U16(p + 2)) << 16); }

// One record: its function and its parameter words.
struct Record {
    // Parameters are addressed by word index. The accessors give 0 for an index past the record,
    // so a short record reads as zeros instead of running into the next one. The pointer refers to
    // the metafile's bits, which must outlive the record.
    uint16_t function;
    const uint8_t* params;
    size_t words;
    // Sign-extends the word, since coordinates and extents may be negative: 0xFFFF reads as -1
    // here and as 65535 through U.
    int S(size_t i) const { return i < words ? int16_t(U16(params + 2 * i)) : 0; }
    unsigned U(size_t i) const { return i < words ? U16(params + 2 * i) : 0u; }
    uint32_t L(size_t i) const { return U(i) | (uint32_t(U(i + 1)) << 16); }
};

// Calls f for every record after the header; false when a record runs past the bits.
template <class F>
bool ForEachRecord(const uint8_t* bits, size_t size, F f) {
    // The records start right after the 18-byte header. Six bytes, a size and a function, are the
    // least a record can take; a shorter tail is ignored.
    size_t at = 18;
    while (at + 6 <= size) {
        const uint32_t words = U32(bits + at);
        const uint16_t function = U16(bits + at + 4);
        // The size counts its own two words and the function, so less than 3 is malformed, and a
        // size of 0 would keep the loop on the spot. Comparing in words avoids overflow from
        // doubling: with 12 bytes left, at most 6 words are accepted.
        if (words < 3 || words > (size - at) / 2)
            return false;
        if (function == kEof)
            return true;
        // The three leading words are taken off, so f sees just the parameters.
        f(Record{function, bits + at + 6, size_t(words) - 3});
        at += size_t(words) * 2;
    }
    return true;  // the end of the bits ends the records, EOF record or not
}

// A decoded DIB, top-down, four bytes a pixel.
struct Dib {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Expands a packed DIB (header, colour table, rows) into pixels with blue in the low byte and the
// top byte zero. The output is assigned after the last check, so on false dib is as the caller
// passed it.
bool DecodeDib(const uint8_t* p, size_t n, unsigned usage, Dib& dib) {
    // The 40 bytes cover the header fields read below, so this test has to come first.
    if (n < 40 || usage != DIB_RGB_COLORS)
        return false;
    const uint32_t headerSize = U32(p);
    const int32_t width = int32_t(U32(p + 4));
    const int32_t height = int32_t(U32(p + 8));
    const int bits = U16(p + 14);
    const uint32_t compression = U32(p + 16);
    const uint32_t used = U32(p + 32);
    // INT32_MIN is refused because its negation does not fit in an int; the next step takes the
    // absolute height.
    if (headerSize < 40 || headerSize > n || width < 1 || height == 0 || height == INT32_MIN)
        return false;
    const int h = height < 0 ? -height : height;
    if (int64_t(width) * h > kMaxDibPixels)
        return false;
    if (compression != BI_RGB || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return false;
    uint32_t palette[256] = {};
    // The colour table begins where the header says it ends, which may be beyond 40 bytes.
    size_t at = headerSize;
    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        // A stored count of 0 stands for a full table, and larger counts are cut to what the depth
        // can address. At 4 bits, 0 gives 16 entries (64 bytes) and 20 also gives 16. Entries not
        // supplied stay black, so a pixel index past the table still reads a defined colour.
        const uint32_t count = used == 0 ? most : std::min(used, most);
        if (at + size_t(count) * 4 > n)
            return false;
        for (uint32_t i = 0; i < count; ++i)
            palette[i] = U32(p + at + 4 * i) & 0xFFFFFFu;
        at += size_t(count) * 4;
    }
    // Rows are padded to 32 bits. Five pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 units,
    // so 16 bytes.
    const size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    // Dividing the remaining bytes by the stride avoids multiplying untested sizes. The earlier
    // checks keep at <= n, so the subtraction cannot wrap.
    if ((n - at) / stride < size_t(h))
        return false;
    dib.width = width;
    dib.height = h;
    dib.pixels.assign(size_t(width) * h, 0);
    for (int r = 0; r < h; ++r) {
        const uint8_t* s = p + at + size_t(r) * stride;
        // A positive height means the rows are stored bottom-up, so stored row 0 goes to output
        // row h - 1; a negative height keeps the stored order.
        uint32_t* out = dib.pixels.data() + size_t(height < 0 ? r : h - 1 - r) * width;
        for (int x = 0; x < width; ++x) {
            switch (bits) {
            // The leftmost pixel sits in the highest bit; at 4 bits it is in the high half of the
            // byte.
            case 1: out[x] = palette[(s[x / 8] >> (7 - (x & 7))) & 1]; break;
            case 4: out[x] = palette[(x & 1) ? (s[x / 2] & 15) : (s[x / 2] >> 4)]; break;
            case 8: out[x] = palette[s[x]]; break;
            case 16: {
                // Five bits a channel, moved to the top of each output byte with the low three
                // bits zero: 0x7FFF becomes 0xF8F8F8.
                const unsigned v = U16(s + 2 * x);
                out[x] = (((v >> 10) & 31) << 19) | (((v >> 5) & 31) << 11) | ((v & 31) << 3);
                break;
            }
            case 24: out[x] = uint32_t(s[3 * x]) | (uint32_t(s[3 * x + 1]) << 8) | (uint32_t(s[3 * x + 2]) << 16); break;
            case 32: out[x] = U32(s + 4 * x) & 0xFFFFFFu; break;
            }
        }
    }
    return true;
}

BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height declares the rows top-down, matching the order in which DecodeDib and
    // DrawDib lay out their pixels.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The metafile's own mapping and selections, as saved and restored with the context.
struct State {
    // With the anisotropic default, window and viewport extents take effect even when the metafile
    // sets no mapping mode.
    int mode = kMmAnisotropic;
    // Window extents are divisors in FactorX and FactorY. They start at 1, and SetWindowExt turns
    // 0 into 1.
    double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    double vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    // Tells an explicitly set viewport from the default, so that SetWindowExt does not replace the
    // former.
    bool vpExtSet = false;
};

// kFree marks a slot Create may fill. kOther holds an index for an object that is not drawn with,
// so the indices of later objects still match the metafile's.
enum SlotKind { kFree, kPen, kBrush, kFont, kOther };

// A slot holds the object's description in logical units; the GDI object is made by
// Player::Select, when the mapping is known. scale is the one realised was made at, so a later
// selection can tell whether it still fits.
struct Slot {
    SlotKind kind = kFree;
    LOGPEN pen{};
    LOGBRUSH brush{};
    LOGFONTA font{};
    Dib pattern;
    HGDIOBJ realised = nullptr;
    double scale = 0;
};

// One class serves both passes, so measuring and playing interpret the records identically. With a
// dc, call SetTarget first, then Play for the records in order, then Finish once the dc has been
// restored. The object table's size is read from the header at byte 10, so the bits must hold the
// full header.
class Player {
public:
    // dc null: measure only (the bounding box of what is drawn and the window's frame).
    Player(HDC dc, const uint8_t* bits) : m_dc(dc) { m_slots.resize(U16(bits + 10)); }

    void SetTarget(const Picture& picture, const RECT& rect) {
        // A frame may have no width or height, as when the metafile draws a single straight line.
        // The lower limit keeps the divisions below finite.
        const double fw = std::max(picture.frameRight - picture.frameLeft, 1e-3);
        const double fh = std::max(picture.frameBottom - picture.frameTop, 1e-3);
        m_frameX = picture.frameLeft;
        m_frameY = picture.frameTop;
        // The signed difference is kept, so a rectangle with right < left mirrors the picture. A
        // frame 0 to 200 wide on a rectangle from 10 to 110 gives 0.5, and picture x 50 lands on
        // 10 + 50 * 0.5 = 35.
        m_kx = (rect.right - rect.left) / fw;
        m_ky = (rect.bottom - rect.top) / fh;
        m_originX = rect.left;
        m_originY = rect.top;
    }

    void Play(const Record& r);

    // The frame found by measuring: the window's, else the bounds of what was drawn, else a
    // unit square.
    void Frame(Picture& p) const {
        // NoteDrawing sets this flag at the first mapped point, so a window alone is not enough: a
        // metafile that maps no point gets the unit square.
        if (m_windowFrame) {
            p.frameLeft = m_frame[0], p.frameTop = m_frame[1], p.frameRight = m_frame[2], p.frameBottom = m_frame[3];
        } else if (m_bounded) {
            p.frameLeft = m_bounds[0], p.frameTop = m_bounds[1], p.frameRight = m_bounds[2], p.frameBottom = m_bounds[3];
        } else {
            p.frameLeft = p.frameTop = 0;
            p.frameRight = p.frameBottom = 1;
        }
    }

    void Finish() {
        // Call this after the dc's earlier state is back, because GDI objects must not be deleted
        // while selected. The slots keep their handles, so the player must not be used afterwards.
        for (Slot& s : m_slots)
            if (s.realised)
                m_retired.push_back(s.realised);
        for (HGDIOBJ o : m_retired)
            DeleteObject(o);
        m_retired.clear();
    }

private:
    // Picture units per logical unit across. The sign carries any mirroring; ScaleX drops it for
    // sizes.
    double FactorX() const {
        const double fixed = FixedScale(m_state.mode);
        if (fixed != 0 || m_state.mode == kMmText)
            return fixed != 0 ? fixed : 1.0;
        double x = m_state.vpExtX / m_state.winExtX;
        // Isotropic mode takes the smaller magnitude for both axes while each keeps its own sign.
        // With a 100 by 100 window and a 200 by -50 viewport, the factors 2 and -0.5 become 0.5
        // and -0.5.
        if (m_state.mode == kMmIsotropic)
            x = std::copysign(std::min(std::fabs(x), std::fabs(m_state.vpExtY / m_state.winExtY)), x);
        return x;
    }
    double FactorY() const {
        const double fixed = FixedScale(m_state.mode);
        // The fixed modes count y upwards while picture space counts it downwards, hence the minus
        // sign. MM_TEXT already runs downwards.
        if (fixed != 0 || m_state.mode == kMmText)
            return fixed != 0 ? -fixed : 1.0;
        double y = m_state.vpExtY / m_state.winExtY;
        if (m_state.mode == kMmIsotropic)
            y = std::copysign(std::min(std::fabs(y), std::fabs(m_state.vpExtX / m_state.winExtX)), y);
        return y;
    }
    // First of the two mapping steps, from logical to picture space; Map adds the second, from the
    // frame to the device. With window origin 100, factor 2 and viewport origin 0, x 150 becomes
    // 100.
    double PicX(double x) const { return (x - m_state.winOrgX) * FactorX() + m_state.vpOrgX; }
    double PicY(double y) const { return (y - m_state.winOrgY) * FactorY() + m_state.vpOrgY; }
    // Magnitudes over both steps, for lengths that have no direction: pen widths, font sizes,
    // character spacing and rounded corners.
    double ScaleX() const { return std::fabs(FactorX() * m_kx); }
    double ScaleY() const { return std::fabs(FactorY() * m_ky); }

    // A logical point in device pixels; while measuring it widens the bounds.
    POINT Map(int x, int y) {
        const double px = PicX(x), py = PicY(y);
        // Measuring returns a dummy point, so callers must test m_dc before using the result.
        // Whatever passes through here counts as drawing, a plain move included.
        if (!m_dc) {
            NoteDrawing();
            if (!m_bounded) {
                m_bounds[0] = m_bounds[2] = px;
                m_bounds[1] = m_bounds[3] = py;
                m_bounded = true;
            }
            m_bounds[0] = std::min(m_bounds[0], px);
            m_bounds[1] = std::min(m_bounds[1], py);
            m_bounds[2] = std::max(m_bounds[2], px);
            m_bounds[3] = std::max(m_bounds[3], py);
            return POINT{0, 0};
        }
        return POINT{Round(m_originX + (px - m_frameX) * m_kx), Round(m_originY + (py - m_frameY) * m_ky)};
    }
    // Two opposite corners are mapped and then sorted, because a mirrored mapping swaps them.
    // Callers that need the direction, such as DrawDib, have to map the corners themselves.
    RECT MapRect(int l, int t, int r, int b) {
        const POINT a = Map(l, t), c = Map(r, b);
        return RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    }
    // The frame is the window as it stands at the first drawing record, when one was set.
    void NoteDrawing() {
        // The first mapped point settles the matter even if no window was set by then, so a window
        // set later does not become the frame.
        if (m_drawn)
            return;
        m_drawn = true;
        if (m_windowExtSet && m_state.mode != kMmText && FixedScale(m_state.mode) == 0) {
            // The window's two corners are taken through the current mapping and sorted. For
            // origin y 100 and extent y -100 with the viewport at its derived 100, the factor is
            // -1: y 100 maps to 0 and y 0 to 100, so the frame runs from 0 to 100.
            const double x0 = PicX(m_state.winOrgX), x1 = PicX(m_state.winOrgX + m_state.winExtX);
            const double y0 = PicY(m_state.winOrgY), y1 = PicY(m_state.winOrgY + m_state.winExtY);
            m_frame[0] = std::min(x0, x1);
            m_frame[1] = std::min(y0, y1);
            m_frame[2] = std::max(x0, x1);
            m_frame[3] = std::max(y0, y1);
            m_windowFrame = true;
        }
    }
    void SetWindowExt(double x, double y) {
        // Zero is replaced because the extents are divisors.
        m_state.winExtX = x == 0 ? 1 : x;
        m_state.winExtY = y == 0 ? 1 : y;
        // the first window fixes the viewport (as the frame is fixed), so later windows scale
        if (!m_windowExtSet && !m_state.vpExtSet) {
            // The viewport takes the magnitude, leaving the sign to the window: extent -100 gives
            // viewport 100 and factor -1, a flip. If a second window of 200 follows a first of
            // 100, its factor is 100 / 200 = 0.5.
            m_state.vpExtX = std::fabs(m_state.winExtX);
            m_state.vpExtY = std::fabs(m_state.winExtY);
        }
        m_windowExtSet = true;
    }
    void SetViewportExt(double x, double y) {
        m_state.vpExtX = x == 0 ? 1 : x;
        m_state.vpExtY = y == 0 ? 1 : y;
        // From here on the first window extent no longer derives a viewport of its own.
        m_state.vpExtSet = true;
    }

    // Takes the lowest free index, the numbering that select and delete records refer to. With 0,
    // 1 and 2 in use and 1 deleted, the next object becomes 1. Each create record must therefore
    // end here, even if its object cannot be decoded.
    void Create(const Slot& slot) {
        for (Slot& s : m_slots)
            if (s.kind == kFree) {
                s = slot;
                return;
            }
        // a full table drops the object, as the metafile's own context would
    }
    void Select(unsigned index);
    void DrawArcFigure(const Record& r, int kind);
    void DrawDib(const Record& r, size_t dibAt, uint32_t rop, int xDest, int yDest, int destW,
                 int destH, int xSrc, int ySrc, int srcW, int srcH, unsigned usage);
    void DrawText(int x, int y, UINT options, const RECT* rect, const char* text, size_t count,
                  const Record& r, size_t dxAt);

    // Null while measuring. The drawing calls and GDI objects are then skipped, but mapping state
    // and slots are still tracked.
    HDC m_dc;
    State m_state;
    // Grows and shrinks together with the dc's own save stack, so both return to the same level.
    std::vector<State> m_saved;
    std::vector<Slot> m_slots;
    // Objects no longer wanted but possibly still selected in the dc or in one of its saved
    // states. They wait here until Finish.
    std::vector<HGDIOBJ> m_retired;
    bool m_windowExtSet = false, m_drawn = false, m_windowFrame = false, m_bounded = false;
    double m_frame[4] = {}, m_bounds[4] = {};  // left, top, right, bottom in picture space
    // The second mapping step, set by SetTarget: frame origin, scale and device origin.
    double m_frameX = 0, m_frameY = 0, m_kx = 1, m_ky = 1, m_originX = 0, m_originY = 0;
};

void Player::Select(unsigned index) {
    if (index >= m_slots.size() || !m_dc)
        return;
    Slot& s = m_slots[index];
    // Fonts follow the vertical scale because their height matters most; the other kinds follow
    // the horizontal one.
    const double scale = s.kind == kFont ? ScaleY() : ScaleX();
    // The mapping may have changed since the object was made. The old one is retired instead of
    // deleted because it may still be selected. Changing the mapping does not resize a selected
    // object; the metafile has to select it again.
    if (s.realised && s.scale != scale) {
        m_retired.push_back(s.realised);
        s.realised = nullptr;
    }
    if (!s.realised) {
        s.scale = scale;
        if (s.kind == kPen) {
            LOGPEN pen = s.pen;
            const int w = std::abs(int(pen.lopnWidth.x));
            // Width 0 stays 0, the one-pixel pen, and other widths do not fall below 1: width 3 at
            // scale 0.1 rounds to 0 and is raised to 1.
            pen.lopnWidth.x = w == 0 ? 0 : std::max(LONG(1), Round(w * ScaleX(), kMaxObjectSize));
            pen.lopnWidth.y = 0;
            s.realised = CreatePenIndirect(&pen);
        } else if (s.kind == kBrush) {
            // An empty pattern means a plain brush, or a pattern whose DIB could not be decoded;
            // both use the LOGBRUSH.
            if (!s.pattern.pixels.empty()) {
                HBITMAP bitmap = CreateBitmap(s.pattern.width, s.pattern.height, 1, 32, s.pattern.pixels.data());
                if (bitmap) {
                    s.realised = CreatePatternBrush(bitmap);
                    m_retired.push_back(bitmap);  // kept while the brush may be in use
                }
            } else {
                s.realised = CreateBrushIndirect(&s.brush);
            }
        } else if (s.kind == kFont) {
            LOGFONTA font = s.font;
            // The sign survives the scaling, which matters because a negative height asks for
            // character height and a positive one for cell height.
            font.lfHeight = Round(font.lfHeight * ScaleY(), kMaxObjectSize);
            font.lfWidth = Round(font.lfWidth * ScaleX(), kMaxObjectSize);
            s.realised = CreateFontIndirectA(&font);
        }
    }
    // Free slots and kOther slots have nothing realised, so selecting them leaves the current
    // object in place.
    if (s.realised)
        SelectObject(m_dc, s.realised);
}

// Arc, chord and pie: the start and end points fix two rays from the centre; the figure runs
// counter-clockwise on the screen from the first to the second, whatever the mapping (as
// figures and text angles keep to the device in a metafile's context).
void Player::DrawArcFigure(const Record& r, int kind) {
    // The parameters are stored last argument first: end point, start point, then bottom, right,
    // top and left, with y before x in each pair.
    const int yEnd = r.S(0), xEnd = r.S(1), yStart = r.S(2), xStart = r.S(3);
    const RECT box = MapRect(r.S(7), r.S(6), r.S(5), r.S(4));
    const POINT start = Map(xStart, yStart), end = Map(xEnd, yEnd);
    if (!m_dc)
        return;
    if (kind == kArc) {
        Arc(m_dc, box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
        return;
    }
    // Chord and pie are built as polygons from the mapped box, so the fill and outline come from
    // one Polygon call.
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    // Device y grows downwards, so it is subtracted from the centre to make angles rise
    // counter-clockwise on the screen.
    const double a0 = std::atan2(cy - start.y, start.x - cx);
    double a1 = std::atan2(cy - end.y, end.x - cx);
    // Brings the end beyond the start. A start at pi/2 and an end at 0 give a sweep of 3 pi/2, and
    // equal angles give a full turn.
    while (a1 <= a0)
        a1 += 2 * M_PI;
    // About one segment for two pixels of arc, from 8 up to 720. Radii of 50 and a full turn give
    // 100 * 6.28 / 4, or 157 steps.
    const int steps = std::clamp(int((rx + ry) * (a1 - a0) / 4), 8, 720);
    std::vector<POINT> points;
    // Starting at the centre gives the pie its two radii, as Polygon closes the figure; without
    // that point the closing edge is the chord.
    if (kind == kPie)
        points.push_back(POINT{Round(cx), Round(cy)});
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        points.push_back(POINT{Round(cx + rx * std::cos(a)), Round(cy - ry * std::sin(a))});
    }
    Polygon(m_dc, points.data(), int(points.size()));
}

void Player::DrawDib(const Record& r, size_t dibAt, uint32_t rop, int xDest, int yDest, int destW,
                     int destH, int xSrc, int ySrc, int srcW, int srcH, unsigned usage) {
    // Done before the dc test so that the destination widens the bounds while measuring.
    RECT dest = MapRect(xDest, yDest, xDest + destW, yDest + destH);
    if (!m_dc)
        return;
    // MapRect has sorted the corners, so they are mapped again to see which axes run backwards.
    const POINT a = Map(xDest, yDest), b = Map(xDest + destW, yDest + destH);
    const bool mirrorX = b.x < a.x, mirrorY = b.y < a.y;
    if (dibAt >= r.words || dest.right <= dest.left || dest.bottom <= dest.top)
        return;
    Dib dib;
    if (!DecodeDib(r.params + dibAt * 2, (r.words - dibAt) * 2, usage, dib))
        return;
    // source rows are counted from the bottom of the DIB, as its rows are stored
    const int top = dib.height - ySrc - srcH;
    // Keeps the part of the source that lies inside the DIB. Of 100 rows, ySrc 10 and srcH 20 give
    // top = 100 - 10 - 20 = 70, hence rows 70 to 89.
    const int x0 = std::max(xSrc, 0), x1 = std::min(xSrc + srcW, dib.width);
    const int y0 = std::max(top, 0), y1 = std::min(top + srcH, dib.height);
    if (srcW <= 0 || srcH <= 0 || x0 >= x1 || y0 >= y1)
        return;
    const int w = x1 - x0, h = y1 - y0;
    std::vector<uint32_t> part(size_t(w) * h);
    // Mirroring is done while copying because the destination is passed with positive sizes. With
    // w = 4 and mirrorX, source column 0 goes to column 3.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            part[size_t(mirrorY ? h - 1 - y : y) * w + (mirrorX ? w - 1 - x : x)] =
                dib.pixels[size_t(y0 + y) * dib.width + x0 + x];
    const BITMAPINFO info = TopDownInfo(w, h);
    StretchDIBits(m_dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, 0, 0, w,
                  h, part.data(), &info, DIB_RGB_COLORS, rop);
}

void Player::DrawText(int x, int y, UINT options, const RECT* rect, const char* text, size_t count,
                      const Record& r, size_t dxAt) {
    // While measuring, this anchor point is what text adds to the bounds; its extent is not
    // computed. rect is expected in device coordinates already.
    const POINT at = Map(x, y);
    if (!m_dc || count == 0)
        return;
    std::vector<INT> dx;
    // The spacing array is optional and used if the record holds a word for each character. The
    // advances are scaled like other widths: 12 at 0.5 becomes 6.
    if (dxAt + count <= r.words) {
        for (size_t i = 0; i < count; ++i)
            dx.push_back(INT(Round(r.S(dxAt + i) * ScaleX())));
    }
    ExtTextOutA(m_dc, at.x, at.y, options, rect, text, UINT(count), dx.empty() ? nullptr : dx.data());
}

// The first switch keeps the mapping, save stack and object table and runs in both passes; the
// second draws or sets dc attributes. While measuring, the second switch still calls Map, which is
// how the bounds and frame are found.
void Player::Play(const Record& r) {
    switch (r.function) {
    case kSaveDc:
        m_saved.push_back(m_state);
        if (m_dc)
            SaveDC(m_dc);
        break;
    case kRestoreDc: {
        const int n = r.S(0);
        // A negative n counts back from the latest save, a positive one names a level. With three
        // saves, -1 and 3 both pop one, and 1 pops three.
        const int count = n < 0 ? -n : int(m_saved.size()) - n + 1;
        // Levels the metafile did not save are ignored, n = 0 among them. This also keeps the
        // metafile from popping the state PlayEnhMetaFile saved for its caller.
        if (count >= 1 && size_t(count) <= m_saved.size()) {
            m_state = m_saved[m_saved.size() - count];
            m_saved.resize(m_saved.size() - count);
            if (m_dc)
                RestoreDC(m_dc, -count);
        }
        break;
    }
    case kSetMapMode:
        m_state.mode = int(r.U(0));
        if (m_state.mode < kMmText || m_state.mode > kMmAnisotropic)
            m_state.mode = kMmAnisotropic;
        break;
    // The metafile stores y before x, here and in the other origin and extent records.
    case kSetWindowOrg: m_state.winOrgX = r.S(1); m_state.winOrgY = r.S(0); break;
    case kSetWindowExt: SetWindowExt(r.S(1), r.S(0)); break;
    case kSetViewportOrg: m_state.vpOrgX = r.S(1); m_state.vpOrgY = r.S(0); break;
    case kSetViewportExt: SetViewportExt(r.S(1), r.S(0)); break;
    case kOffsetWindowOrg: m_state.winOrgX += r.S(1); m_state.winOrgY += r.S(0); break;
    case kOffsetViewportOrg: m_state.vpOrgX += r.S(1); m_state.vpOrgY += r.S(0); break;
    // The words are y divisor, y multiplier, x divisor, x multiplier. An extent of 100 with 3 over
    // 2 becomes 150. If either divisor is zero, neither axis changes.
    case kScaleWindowExt:
        if (r.S(0) && r.S(2))
            SetWindowExt(m_state.winExtX * r.S(3) / r.S(2), m_state.winExtY * r.S(1) / r.S(0));
        break;
    case kScaleViewportExt:
        if (r.S(0) && r.S(2))
            SetViewportExt(m_state.vpExtX * r.S(3) / r.S(2), m_state.vpExtY * r.S(1) / r.S(0));
        break;
    case kCreatePenIndirect: {
        Slot s;
        s.kind = kPen;
        s.pen.lopnStyle = r.U(0);
        s.pen.lopnWidth = POINT{r.S(1), r.S(2)};
        // Keeps the 24 colour bits and drops the top byte, as the other colour records do.
        s.pen.lopnColor = r.L(3) & 0xFFFFFFu;
        Create(s);
        break;
    }
    case kCreateBrushIndirect: {
        Slot s;
        s.kind = kBrush;
        const unsigned style = r.U(0);
        s.brush.lbStyle = style == BS_NULL ? BS_NULL : BS_SOLID;
        s.brush.lbColor = r.L(1) & 0xFFFFFFu;
        Create(s);
        break;
    }
    case kDibCreatePatternBrush: {
        Slot s;
        s.kind = kBrush;
        s.brush.lbStyle = BS_SOLID;
        // Word 0 is the style, which is not read, word 1 the colour usage, and the DIB starts at
        // word 2, byte 4. If decoding fails the pattern stays empty, but the slot is still taken
        // so that the numbering holds.
        if (r.words > 2)
            DecodeDib(r.params + 4, (r.words - 2) * 2, r.U(1), s.pattern);
        Create(s);
        break;
    }
    case kCreateFontIndirect: {
        Slot s;
        s.kind = kFont;
        LOGFONTA& f = s.font;
        f.lfHeight = r.S(0);
        f.lfWidth = r.S(1);
        f.lfEscapement = r.S(2);
        f.lfOrientation = r.S(3);
        f.lfWeight = r.S(4);
        const size_t bytes = r.words * 2;
        const uint8_t* b = r.params;
        // Five words and eight single bytes make the 18 fixed bytes; the face name follows. A
        // shorter record leaves these fields at zero.
        if (bytes >= 18) {
            f.lfItalic = b[10];
            f.lfUnderline = b[11];
            f.lfStrikeOut = b[12];
            f.lfCharSet = b[13];
            f.lfOutPrecision = b[14];
            f.lfClipPrecision = b[15];
            f.lfQuality = b[16];
            f.lfPitchAndFamily = b[17];
            // The name may fill the rest of the record, so it is cut to leave room for the
            // terminator.
            const size_t face = std::min<size_t>(bytes - 18, LF_FACESIZE - 1);
            std::memcpy(f.lfFaceName, b + 18, face);
            f.lfFaceName[face] = '\0';
        }
        Create(s);
        break;
    }
    // These objects are not drawn with, but they occupy an index in the metafile.
    case kCreatePalette:
    case kCreatePatternBrush:
    case kCreateRegion: {
        Slot s;
        s.kind = kOther;
        Create(s);
        break;
    }
    case kSelectObject: Select(r.U(0)); break;
    case kDeleteObject:
        if (r.U(0) < m_slots.size()) {
            Slot& s = m_slots[r.U(0)];
            // The object may still be selected, so it is retired and not deleted here. Resetting
            // the slot then frees its index for the next Create.
            if (s.realised)
                m_retired.push_back(s.realised);
            s = Slot();
        }
        break;
    }
    switch (r.function) {
    case kSetBkColor: if (m_dc) SetBkColor(m_dc, r.L(0) & 0xFFFFFFu); break;
    case kSetTextColor: if (m_dc) SetTextColor(m_dc, r.L(0) & 0xFFFFFFu); break;
    case kSetBkMode: if (m_dc) SetBkMode(m_dc, int(r.U(0))); break;
    case kSetRop2: if (m_dc) SetROP2(m_dc, int(r.U(0))); break;
    case kSetPolyFillMode: if (m_dc) SetPolyFillMode(m_dc, int(r.U(0))); break;
    case kSetStretchBltMode: if (m_dc) SetStretchBltMode(m_dc, int(r.U(0))); break;
    case kSetTextAlign: if (m_dc) SetTextAlign(m_dc, r.U(0)); break;
    case kMoveTo: {
        const POINT p = Map(r.S(1), r.S(0));
        if (m_dc) MoveToEx(m_dc, p.x, p.y, nullptr);
        break;
    }
    case kLineTo: {
        const POINT p = Map(r.S(1), r.S(0));
        if (m_dc) LineTo(m_dc, p.x, p.y);
        break;
    }
    // The colour fills the first two words, followed by y and x.
    case kSetPixel: {
        const POINT p = Map(r.S(3), r.S(2));
        if (m_dc) SetPixel(m_dc, p.x, p.y, r.L(0) & 0xFFFFFFu);
        break;
    }
    case kPolygon:
    case kPolyline: {
        // The count is cut to the points the record really holds: 9 words allow (9 - 1) / 2 = 4.
        // Unlike most records, the points here store x before y.
        const size_t n = r.words >= 1 ? std::min<size_t>(r.U(0), (r.words - 1) / 2) : 0;
        std::vector<POINT> points(n);
        for (size_t i = 0; i < n; ++i)
            points[i] = Map(r.S(1 + 2 * i), r.S(2 + 2 * i));
        if (m_dc && n > 0) {
            if (r.function == kPolygon)
                Polygon(m_dc, points.data(), int(n));
            else
                Polyline(m_dc, points.data(), int(n));
        }
        break;
    }
    case kPolyPolygon: {
        const size_t rings = r.U(0);
        // The ring count is followed by one point count for each ring and then the points. A
        // record too short for what it announces is dropped whole.
        if (rings == 0 || 1 + rings > r.words)
            break;
        size_t total = 0;
        for (size_t i = 0; i < rings; ++i)
            total += r.U(1 + i);
        if (1 + rings + 2 * total > r.words)
            break;
        // one figure through all rings, each closed back to the first point, fills with holes
        // as the fill mode says; the outlines are drawn ring by ring so the joins stay unseen
        std::vector<POINT> all, outline;
        // Index in all of each ring's first point. An empty ring has the same start as the one
        // after it, or the end of all if it is last, and is skipped when the outlines are drawn.
        std::vector<size_t> starts;
        size_t at = 1 + rings;
        for (size_t i = 0; i < rings; ++i) {
            const size_t n = r.U(1 + i);
            starts.push_back(all.size());
            for (size_t k = 0; k < n; ++k, at += 2)
                all.push_back(Map(r.S(at), r.S(at + 1)));
            if (n > 0)
                all.push_back(all[starts.back()]);
        }
        if (!m_dc || all.empty())
            break;
        std::vector<POINT> fill(all);
        fill.push_back(all[0]);
        // The fill is drawn without a pen. The metafile's pen is then put back for the outlines,
        // and its brush is put back at the end.
        HGDIOBJ pen = SelectObject(m_dc, GetStockObject(NULL_PEN));
        Polygon(m_dc, fill.data(), int(fill.size()));
        SelectObject(m_dc, pen);
        HGDIOBJ brush = SelectObject(m_dc, GetStockObject(NULL_BRUSH));
        for (size_t i = 0; i < rings; ++i) {
            const size_t end = i + 1 < rings ? starts[i + 1] : all.size();
            if (end > starts[i])
                Polyline(m_dc, all.data() + starts[i], int(end - starts[i]));
        }
        SelectObject(m_dc, brush);
        break;
    }
    case kRectangle:
    case kEllipse: {
        // Stored as bottom, right, top, left.
        const RECT b = MapRect(r.S(3), r.S(2), r.S(1), r.S(0));
        if (m_dc) {
            if (r.function == kRectangle)
                Rectangle(m_dc, b.left, b.top, b.right, b.bottom);
            else
                Ellipse(m_dc, b.left, b.top, b.right, b.bottom);
        }
        break;
    }
    case kRoundRect: {
        const RECT b = MapRect(r.S(5), r.S(4), r.S(3), r.S(2));
        // The corner ellipse's height and width come first, as words 0 and 1, and are scaled as
        // lengths.
        if (m_dc)
            RoundRect(m_dc, b.left, b.top, b.right, b.bottom, int(Round(std::abs(r.S(1)) * ScaleX())),
                      int(Round(std::abs(r.S(0)) * ScaleY())));
        break;
    }
    case kArc:
    case kPie:
    case kChord: DrawArcFigure(r, r.function); break;
    case kPatBlt: {
        // The raster operation fills words 0 and 1; height, width, y and x follow.
        const int x = r.S(5), y = r.S(4);
        const RECT b = MapRect(x, y, x + r.S(3), y + r.S(2));
        if (m_dc) PatBlt(m_dc, b.left, b.top, b.right - b.left, b.bottom - b.top, r.L(0));
        break;
    }
    case kIntersectClipRect: {
        // Leaves before mapping, so a clip rectangle neither widens the bounds nor counts as the
        // first drawing.
        if (!m_dc) break;
        const RECT b = MapRect(r.S(3), r.S(2), r.S(1), r.S(0));
        IntersectClipRect(m_dc, b.left, b.top, b.right, b.bottom);
        break;
    }
    case kTextOut: {
        const size_t count = r.U(0);
        // The string is padded to whole words, with y and x after it. Five characters take 3
        // words, putting y at word 4 and x at word 5, so 6 words are needed.
        const size_t words = (count + 1) / 2;
        if (1 + words + 2 > r.words)
            break;
        // Passing r.words as the position of the spacing tells DrawText that there is none.
        DrawText(r.S(2 + words), r.S(1 + words), 0, nullptr,
                 reinterpret_cast<const char*>(r.params + 2), count, r, r.words);
        break;
    }
    case kExtTextOut: {
        const int y = r.S(0), x = r.S(1);
        const size_t count = r.U(2);
        const UINT options = r.U(3);
        size_t at = 4;
        RECT clip{};
        // The four rectangle words are present just when one of these options is set, and they
        // shift what follows. With a rectangle and three characters, the string starts at word 8
        // and the spacing at word 10.
        const bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        if (hasRect) {
            if (at + 4 > r.words) break;
            clip = MapRect(r.S(at), r.S(at + 1), r.S(at + 2), r.S(at + 3));
            at += 4;
        }
        const size_t words = (count + 1) / 2;
        if (at + words > r.words)
            break;
        DrawText(x, y, options, hasRect ? &clip : nullptr, reinterpret_cast<const char*>(r.params + at * 2),
                 count, r, at + words);
        break;
    }
    case kDibBitBlt:
        // Eight parameter words, then at least the 20 words of a DIB header. This form has a
        // single size, used for both source and destination.
        if (r.words >= 8 + 20)
            DrawDib(r, 8, r.L(0), r.S(7), r.S(6), r.S(5), r.S(4), r.S(3), r.S(2), r.S(5), r.S(4),
                    DIB_RGB_COLORS);
        break;
    case kDibStretchBlt:
        // Here the source has its own size, in words 2 and 3, so the picture may be stretched.
        if (r.words >= 10 + 20)
            DrawDib(r, 10, r.L(0), r.S(9), r.S(8), r.S(7), r.S(6), r.S(5), r.S(4), r.S(3), r.S(2),
                    DIB_RGB_COLORS);
        break;
    case kStretchDib:
        // Word 2 holds the colour usage, so the sizes and positions start one word later than in
        // the stretch blit.
        if (r.words >= 11 + 20)
            DrawDib(r, 11, r.L(0), r.S(10), r.S(9), r.S(8), r.S(7), r.S(6), r.S(5), r.S(4), r.S(3),
                    r.U(2));
        break;
    }
}

Picture* Find(HENHMETAFILE handle) {
    // The cast pointer is just looked up, not followed, so a deleted or foreign handle can be
    // tested here.
    Picture* p = reinterpret_cast<Picture*>(handle);
    return Pictures().count(p) ? p : nullptr;
}

}  // namespace

HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* bits, HDC, const METAFILEPICT*) {
    // The header must be complete before its fields, and the object count Player reads, are
    // touched.
    if (!bits || size < 18)
        return nullptr;
    const unsigned type = U16(bits);
    if ((type != 1 && type != 2) || U16(bits + 2) != 9)
        return nullptr;
    // This pass without a dc finds the frame and also checks that the records stay within the
    // bits. The picture is allocated after it succeeds, so a failure leaves nothing to free.
    Player measure(nullptr, bits);
    if (!ForEachRecord(bits, size, [&](const Record& r) { measure.Play(r); }))
        return nullptr;
    auto* picture = new Picture;
    // The picture owns a copy, so the caller's buffer need not outlive this call.
    picture->bits.assign(bits, bits + size);
    measure.Frame(*picture);
    Pictures().insert(picture);
    return reinterpret_cast<HENHMETAFILE>(picture);
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const RECT* rect) {
    Picture* picture = Find(metafile);
    if (!picture || !hdc || !rect)
        return FALSE;
    // Saved before the clip is narrowed, so the restore below undoes the clip as well.
    const int saved = SaveDC(hdc);
    if (!saved)
        return FALSE;
    // The corners are sorted for clipping, while SetTarget gets the rectangle as given, since its
    // direction decides the mirroring.
    IntersectClipRect(hdc, std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                      std::max(rect->left, rect->right), std::max(rect->top, rect->bottom));
    Player player(hdc, picture->bits.data());
    player.SetTarget(*picture, *rect);
    // The result is not needed: the same bits passed this walk when the picture was made.
    ForEachRecord(picture->bits.data(), picture->bits.size(), [&](const Record& r) { player.Play(r); });
    // Restoring to the saved level also drops saves the metafile left open and deselects its
    // objects. That has to happen before Finish deletes them.
    RestoreDC(hdc, saved);
    player.Finish();
    return TRUE;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
    Picture* picture = Find(metafile);
    if (!picture)
        return FALSE;
    // Taken out of the set first, so the handle is no longer found once the picture is gone.
    Pictures().erase(picture);
    delete picture;
    return TRUE;
}
