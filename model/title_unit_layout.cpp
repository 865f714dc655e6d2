// Text layout of a unit: the frame (outline corners, rectangle, handles), the glyph cell, the
// fitting of text to a rectangle, alignment on a line and the digital clock's update.
//
// The frame starts as a box relative to the text origin, grows by the edge, shadow and blur
// extents (ExpandBox), leans with italic and turns with the unit's angle; its bounding box is
// the unit's rectangle. Angles are whole degrees, positive turning clockwise on the screen.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/shell_services.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"

namespace {

constexpr double kDegree = 0.017453292522222223;
// The tangent of this angle, about 0.364, turns a height into a sideways lean: 100 pixels of
// height lean 36 after truncation. LayoutText and ComputeCell both use it, so frame and glyph cell
// lean alike.
constexpr double kItalicSlant = 20.0;
// Bounds of the fitting searches: the widest and tallest character the editor offers.
constexpr int kMaxCharWidth = 710;
constexpr int kMaxCharHeight = 540;

bool IsTextKind(int kind) { return kind == UK_TEXT || kind == UK_DIGITAL_CLOCK; }

// The text without its carriage returns and line feeds.
void StripLineBreaks(const char* text, char* out, size_t size) {
    size_t n = 0;
    for (size_t i = 0; i < size - 1 && text[i]; ++i)
        if (text[i] != '\r' && text[i] != '\n') out[n++] = text[i];
    out[n] = 0;
}

// Turns the four corners about (0, 0), which is the text origin while a box is still relative to
// it. Results are truncated toward zero, so a turned corner can sit up to a pixel nearer the
// origin. Both coordinates are read before either is written, since each result needs the old
// pair.
void Rotate(int x[4], int y[4], double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    for (int i = 0; i < 4; ++i) {
        const double px = x[i], py = y[i];
        x[i] = static_cast<int>(px * c - py * s);
        y[i] = static_cast<int>(px * s + py * c);
    }
}

// Corner order is top-left, top-right, bottom-right, bottom-left. ExpandBox, ShrinkBox and the
// handle numbering in FinishFrame depend on it.
void SetBox(int x[4], int y[4], int w, int h) {
    x[0] = 0, y[0] = 0;
    x[1] = w, y[1] = 0;
    x[2] = w, y[2] = h;
    x[3] = 0, y[3] = h;
}

// A length along the text, kept to where boxes and their sums still fit in 32 bits.
int TextLength(int64_t v) {
    constexpr int64_t kLimit = int64_t{1} << 28;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// The font is made upright and of regular weight even for an italic or turned unit, because lean
// and angle are applied to the box afterwards. A positive height asks GDI for the cell height. The
// caller owns the font and must delete it.
HFONT MeasureFont(int height, int width, const char* face, uint8_t charset, uint8_t pitch) {
    return CreateFontA(height, width, 0, 0, 400, 0, 0, 0, charset, 0, 0, 0, pitch, face);
}

}  // namespace

// A byte of 0x80 or above forms one character with the byte after it, so the bytes 41 B0 A1 count
// as 2. A lead byte standing last before the NUL counts alone, which keeps the pointer from
// stepping over the terminator.
int CTitleUnit::CountChars(const char* text) {
    int n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++n)
        p += (*p >= 0x80 && p[1]) ? 2 : 1;
    return n;
}

void CTitleUnit::SetItem(int n) { m_item = n; }

// Rebuilds the stored frame from the unit's fields. The layout is computed into a local structure
// and copied in afterwards, so FitTextToRect can call LayoutText repeatedly without disturbing
// m_rect or the handles. The karaoke override has to come first because the layout reads m_angle
// and m_horizontal.
void CTitleUnit::Relayout() {
    if (m_karaokeSinger == 1 || m_karaokeSinger == 2) {
        // karaoke lines are always horizontal and upright
        m_angle = 0;
        m_horizontal = 1;
    }
    FrameGeometry geometry{};
    if (IsTextKind(m_kind)) LayoutText(geometry);
    else LayoutShape(geometry);
    ApplyFrameGeometry(geometry);
    m_savedRect = m_rect;
}

namespace {

// Calls side(left, top, right, bottom) for each margin that the unit's edge, shadow and blur
// add around its box, innermost first.
template <class Side>
void ForEachMargin(const CTitleUnit& u, Side side) {
    // Shapes add the pen width to the edge on each side, while text has no pen margin.
    const int e = IsTextKind(u.m_kind) ? u.m_edgeWidth : u.m_edgeWidth + u.m_penWidth;
    side(e, e, e, e);
    // A shadow widens just the side it falls on: an offset of (-5, 3) gives left 5 and bottom 3,
    // with top and right 0.
    side(u.m_shadowX < 0 ? -u.m_shadowX : 0, u.m_shadowY < 0 ? -u.m_shadowY : 0,
         u.m_shadowX >= 0 ? u.m_shadowX : 0, u.m_shadowY >= 0 ? u.m_shadowY : 0);
    // The blur offset counts only when both flag bits are set; the blur amount needs just the
    // first and grows all four sides.
    if (u.m_effectFlags & 0x10000) {
        if (u.m_effectFlags & 0x20000)
            side(u.m_blurOffsetX <= 0 ? -u.m_blurOffsetX : 0, u.m_blurOffsetY <= 0 ? -u.m_blurOffsetY : 0,
                 u.m_blurOffsetX > 0 ? u.m_blurOffsetX : 0, u.m_blurOffsetY > 0 ? u.m_blurOffsetY : 0);
        side(u.m_blurAmount, u.m_blurAmount, u.m_blurAmount, u.m_blurAmount);
    }
    side(2, 2, 2, 2);
}

}  // namespace

// Works on a box that is still upright, so it must run before Rotate: after a turn, corners 0 and
// 3 no longer share a left side. The return value is 0 in every case.
int CTitleUnit::ExpandBox(int x[4], int y[4]) {
    ForEachMargin(*this, [&](int left, int top, int right, int bottom) {
        x[0] -= left, x[3] -= left;
        x[1] += right, x[2] += right;
        y[0] -= top, y[1] -= top;
        y[2] += bottom, y[3] += bottom;
    });
    return 0;
}

// Exact inverse of ExpandBox as long as the edge, pen, shadow and blur fields have not changed in
// between. Both take their margins from ForEachMargin, so a new margin belongs there.
void CTitleUnit::ShrinkBox(int x[4], int y[4]) {
    ForEachMargin(*this, [&](int left, int top, int right, int bottom) {
        x[0] += left, x[3] += left;
        x[1] -= right, x[2] -= right;
        y[0] += top, y[1] += top;
        y[2] -= bottom, y[3] -= bottom;
    });
}

// Keeps corners 0 and 2 as the inner box. FinishFrame calls it before adding the origin, so these
// values stay relative to the text origin, unlike the rectangle. The corner arrays are changed too
// when the unit has a path.
void CTitleUnit::SetInnerBox(int x[4], int y[4], FrameGeometry& out) {
    out.innerBox[0] = x[0];
    out.innerBox[1] = y[0];
    out.innerBox[2] = x[2];
    out.innerBox[3] = y[2];
    if (m_pathNodeCount != 0 && m_kind != UK_DIGITAL_CLOCK) {
        // a path bends the unit inside the upright box through corners 0 and 2
        x[1] = x[2], y[1] = y[0];
        x[3] = x[0], y[3] = y[2];
    }
}

// Turns origin-relative corners into the finished frame. Corners become the even handles and the
// middles of the sides the odd ones, and the bounding box of the corners becomes the rectangle.
// Handles are first placed in screen position, then made relative to the rectangle's top-left, so
// they remain valid when the rectangle moves.
void CTitleUnit::FinishFrame(int x[4], int y[4], FrameGeometry& out) {
    SetInnerBox(x, y, out);
    int minX = 99999, minY = 99999, maxX = -99999, maxY = -99999;
    for (int i = 0; i < 4; ++i) {
        x[i] += m_originX;
        y[i] += m_originY;
        out.handleX[2 * i] = x[i];
        out.handleY[2 * i] = y[i];
        minX = std::min(minX, x[i]), maxX = std::max(maxX, x[i]);
        minY = std::min(minY, y[i]), maxY = std::max(maxY, y[i]);
    }
    for (int i = 0; i < 4; ++i) {
        // The wrap joins corner 3 back to corner 0, which gives handle 7.
        const int j = (i + 1) % 4;
        out.handleX[2 * i + 1] = (x[i] + x[j]) / 2;
        out.handleY[2 * i + 1] = (y[i] + y[j]) / 2;
    }
    out.rect = {minX, minY, maxX, maxY};
    out.centreOffsetX = (minX + maxX) / 2 - minX;
    out.centreOffsetY = (minY + maxY) / 2 - minY;
    for (int i = 0; i < 8; ++i) {
        out.handleX[i] -= minX;
        out.handleY[i] -= minY;
    }
    out.handleSize = m_handleSize;
    // Comes last, once the handle positions are relative to the rectangle and the handle size is
    // set.
    PlaceHandleBoxes(out);
}

// Measures the unit from its current fields into the given geometry; apart from m_area in the
// picture and non-text branches, the unit itself is not changed. Each branch builds an upright box
// at (0, 0), and text is expanded, leaned and then turned, in that order. FinishFrame does the
// rest.
int CTitleUnit::LayoutText(FrameGeometry& out) {
    const int W = m_charWidth, H = m_charHeight, S = m_charSpacing;
    const double slant = (m_italic & 0xFF) ? std::tan(kItalicSlant * kDegree) : 0.0;
    const double angle = m_angle * kDegree;
    HFONT fontA = MeasureFont(H, W, m_faceChinese, m_charsetChinese, m_pitchChinese);
    HFONT fontB = MeasureFont(H, W, m_faceWestern, m_charsetWestern, m_pitchWestern);
    char text[kUnitTextSize];
    StripLineBreaks(m_text, text, sizeof text);
    int x[4], y[4];

    if (static_cast<unsigned char>(text[0]) == 0x14) {
        // a picture unit is one upright character box
        SetBox(x, y, W, H);
        m_area = FrameBoxArea(W, H);
        out.area = m_area;
    } else if (!IsTextKind(m_kind)) {
        SetBox(x, y, W, H);
        ExpandBox(x, y);
        m_area = FrameBoxArea(int64_t{y[2]} - y[1], int64_t{x[1]} - x[0]);
        out.area = m_area;
    } else if (!m_horizontal) {
        // An empty vertical text is measured as one character, so its frame keeps a usable height.
        const int n = std::max(CountChars(text), 1);
        // Each character takes a cell of two character widths, and spacing lies between cells but
        // not after the last: 3 characters of height 40 with spacing 5 give 130.
        SetBox(x, y, TextLength(2 * int64_t{W}), TextLength(n * (int64_t{H} + S) - S));
        ExpandBox(x, y);
        if (slant != 0) {
            const int lean = static_cast<int>(H * slant);
            x[1] += lean, x[2] += lean;
        }
        // The area is taken before the turn, because afterwards these corner differences are no
        // longer the box's height and width.
        out.area = FrameBoxArea(int64_t{y[2]} - y[1], int64_t{x[1]} - x[0]);
        if (m_angle != 0) Rotate(x, y, angle);
    } else {
        // Each FIXED is written fraction first, so {0, 1} is 1.0 and the matrix leaves glyphs
        // unscaled and unturned.
        static const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        int64_t width = 0;
        int lastCorrection = 0, lastHeight = 0;
        bool any = false;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
            const bool wide = *p >= 0x80 && p[1];
            const UINT code = wide ? p[0] * 256u + p[1] : *p;
            p += wide ? 2 : 1;
            HGDIOBJ previous = SelectObject(g_glyphDC, wide ? fontA : fontB);
            GLYPHMETRICS gm{};
            // A character without metrics counts as zero wide and adds just the spacing, so one
            // bad character does not spoil the whole line.
            if (GetGlyphOutlineA(g_glyphDC, code, GGO_METRICS, &gm, 0, nullptr, &identity) == GDI_ERROR)
                gm = GLYPHMETRICS{};
            // Takes the measuring font out of the shared DC again; a font still selected there
            // could not be deleted properly at the end.
            SelectObject(g_glyphDC, previous);
            width += int64_t{gm.gmCellIncX} + S;
            // Replaces the last character's advance by the right edge of its ink. With an advance
            // of 20, ink starting at 2 and 15 wide, the correction is -3, so that character counts
            // 17. Two such characters with spacing 4 give 48 - 4 - 3 = 41.
            lastCorrection = static_cast<int>(gm.gmBlackBoxX) + gm.gmptGlyphOrigin.x - gm.gmCellIncX;
            lastHeight = static_cast<int>(gm.gmBlackBoxY);
            any = true;
        }
        // an empty text measures no character and so no last-character correction
        width = width - S + (any ? lastCorrection : 0);
        if (m_kind == UK_DIGITAL_CLOCK) width += 10;
        SetBox(x, y, TextLength(width), H);
        ExpandBox(x, y);
        if (slant != 0) {
            // The lean follows the ink height of the last character, whose top reaches furthest
            // right, and not the full character height.
            const int lean = static_cast<int>(lastHeight * slant);
            x[1] += lean, x[2] += lean;
        }
        out.area = FrameBoxArea(int64_t{y[2]} - y[1], int64_t{x[1]} - x[0]);
        if (m_angle != 0) Rotate(x, y, angle);
    }

    FinishFrame(x, y, out);
    DeleteObject(fontA);
    DeleteObject(fontB);
    return 0;
}

// The rectangle must be stored before the origin offsets, which are measured from its top-left.
// The handle size is not copied back, since the unit's own field is its source.
void CTitleUnit::ApplyFrameGeometry(const FrameGeometry& g) {
    m_rect = g.rect;
    std::memcpy(m_innerBox, g.innerBox, sizeof m_innerBox);
    std::memcpy(m_handleX, g.handleX, sizeof m_handleX);
    std::memcpy(m_handleY, g.handleY, sizeof m_handleY);
    m_area = g.area;
    m_centreOffsetX = g.centreOffsetX;
    m_centreOffsetY = g.centreOffsetY;
    std::memcpy(m_handleBox, g.handleBox, sizeof m_handleBox);
    m_originOffsetX = m_originX - m_rect.left;
    m_originOffsetY = m_originY - m_rect.top;
}

void CTitleUnit::GetFrameGeometry(FrameGeometry& out) {
    out.rect = m_rect;
    std::memcpy(out.innerBox, m_innerBox, sizeof m_innerBox);
    std::memcpy(out.handleX, m_handleX, sizeof m_handleX);
    std::memcpy(out.handleY, m_handleY, sizeof m_handleY);
    out.area = m_area;
    out.centreOffsetX = m_centreOffsetX;
    out.centreOffsetY = m_centreOffsetY;
    std::memcpy(out.handleBox, m_handleBox, sizeof m_handleBox);
    out.handleSize = m_handleSize;
}

// Puts the handles on the upright rectangle in FinishFrame's order: corners on even numbers,
// middles of sides on odd ones, from the top-left clockwise.
void CTitleUnit::ResetHandles() {
    const int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    const int xs[8] = {0, w / 2, w, w, w, w / 2, 0, 0};
    const int ys[8] = {0, 0, 0, h / 2, h, h, h, h / 2};
    std::memcpy(m_handleX, xs, sizeof xs);
    std::memcpy(m_handleY, ys, sizeof ys);
}

// Finds the size of the bitmap cell for one character and where the glyph's origin lies in it.
// Space added on the left or top must move the origin as well as enlarge the cell; space on the
// right or bottom only enlarges it.
void CTitleUnit::ComputeCell() {
    const int E = std::clamp(m_edgeWidth, 0, kUnitMaxDrawnEdge);
    const int P = std::clamp(m_penWidth, 0, kUnitMaxDrawnPen);
    const int B = std::clamp(m_blurAmount, 0, kUnitMaxDrawnBlur);
    // sizes of a damaged unit are cut where the cell is refused anyway, before they overflow
    constexpr int kFar = 1 << 24;
    const int W = std::clamp(m_charWidth, -kFar, kFar), H = std::clamp(m_charHeight, -kFar, kFar);
    const int SX = std::clamp(m_shadowX, -kFar, kFar), SY = std::clamp(m_shadowY, -kFar, kFar);
    const int BX = std::clamp(m_blurOffsetX, -kFar, kFar), BY = std::clamp(m_blurOffsetY, -kFar, kFar);
    if (IsTextKind(m_kind) && m_angle == 0 && !(m_italic & 0xFF)) {
        m_glyphOriginX = m_glyphOriginY = E + 10;
        // Room for a double-width character plus edge and a 10 pixel border on each side: width 40
        // and edge 2 give 104, with the origin at 12.
        m_cellWidth = 2 * (W + E) + 20;
        m_cellHeight = H + 2 * (E + 10);
    } else if (IsTextKind(m_kind)) {
        int R = 2 * W;
        if (m_italic & 0xFF) R += static_cast<int>(H * std::tan(kItalicSlant * kDegree));
        int x[4], y[4];
        SetBox(x, y, R, H);
        Rotate(x, y, m_angle * kDegree);
        const int xmin = *std::min_element(x, x + 4), xmax = *std::max_element(x, x + 4);
        const int ymin = *std::min_element(y, y + 4), ymax = *std::max_element(y, y + 4);
        // Corner 0 stays at (0, 0) under the turn, so the minimum is zero or negative, and its
        // size is how far the glyph reaches left of its origin.
        m_glyphOriginX = std::abs(xmin) + E + 10;
        m_glyphOriginY = std::abs(ymin) + E + 10;
        m_cellWidth = 2 * E - xmin + xmax + 21;
        m_cellHeight = 2 * E - ymin + ymax + 21;
    } else {
        const int p = P + E + 8;
        m_glyphOriginX = m_glyphOriginY = p;
        m_cellWidth = W + 2 * p;
        m_cellHeight = H + 2 * p;
    }
    if (m_kind == 14) {
        // room for the spline's overshoot
        m_glyphOriginX += 20, m_glyphOriginY += 20;
        m_cellWidth += 40, m_cellHeight += 40;
    }
    if (SX != 0 || SY != 0) {
        // Subtracting a negative shadow adds: an offset of -5 moves the origin right by 5 and
        // widens the cell by 5.
        if (SX <= 0) m_glyphOriginX -= SX, m_cellWidth -= SX;
        else m_cellWidth += SX;
        if (SY <= 0) m_glyphOriginY -= SY, m_cellHeight -= SY;
        else m_cellHeight += SY;
    }
    if (m_effectFlags & 0x10000) {
        m_cellWidth += 2 * B, m_cellHeight += 2 * B;
        m_glyphOriginX += B, m_glyphOriginY += B;
        if (m_effectFlags & 0x20000) {
            if (BX <= 0) m_cellWidth -= BX, m_glyphOriginX -= BX;
            else m_cellWidth += BX;
            if (BY <= 0) m_cellHeight -= BY, m_glyphOriginY -= BY;
            else m_cellHeight += BY;
        }
    }
}

// An empty or reversed rectangle leaves the unit untouched. Edge width and effect flags are kept
// in step, so either being 0 clears the other. With reset, the character size comes straight from
// the rectangle's height and the method returns without a new layout.
void CTitleUnit::FitToRect(int reset) {
    if (m_rect.right <= m_rect.left || m_rect.bottom <= m_rect.top) return;
    if (m_effectFlags == 0) m_edgeWidth = 0;
    if (m_edgeWidth == 0) m_effectFlags = 0;
    if (reset) {
        m_originX = m_rect.left + m_edgeWidth;
        m_originY = m_rect.top + m_edgeWidth;
        m_charHeight = m_rect.bottom - m_rect.top + 1 - m_edgeWidth;
        m_charWidth = m_charHeight / 2;
        return;
    }
    if (m_kind == UK_TEXT || m_kind == UK_SYMBOL || m_kind == UK_DIGITAL_CLOCK) FitTextToRect();
    else FitShapeToRect();
}

// Finds the character size whose frame fills the rectangle. The size across the line is computed
// directly, then the size along it is searched by laying the text out again and again. The
// top-left handle is the fixed point from which the origin is set.
void CTitleUnit::FitTextToRect() {
    const int baseX = m_rect.left + m_handleX[0], baseY = m_rect.top + m_handleY[0];
    int targetW = m_rect.right - m_rect.left, targetH = m_rect.bottom - m_rect.top;
    if (m_angle != 0) {
        // measure the frame turned back upright about its top-left handle
        const double a = m_angle * kDegree, c = std::cos(a), s = std::sin(a);
        const double dx = m_handleX[4] - m_handleX[0], dy = m_handleY[4] - m_handleY[0];
        // This is the reverse of Rotate: at 90 degrees, handle 4 lying (-40, 100) from handle 0
        // gives a target of 101 by 41.
        targetW = static_cast<int>(dx * c + dy * s + 0.5) + 1;
        targetH = static_cast<int>(dy * c - dx * s + 0.5) + 1;
    }
    const int E = m_edgeWidth;
    m_originX = baseX + E + (m_shadowX < 0 ? -m_shadowX : 0);
    m_originY = baseY + E + (m_shadowY < 0 ? -m_shadowY : 0);
    const int savedAngle = m_angle;
    // The search compares upright extents, so the angle is set aside here and must be put back
    // before the closing Relayout.
    m_angle = 0;

    // Steps one size field by one pixel until the laid-out extent is within 2 pixels of the
    // target, then one step back. The field stays within the editor's range, so a text whose
    // extent does not follow the size (an empty one) ends at a bound instead of looping.
    auto fit = [&](int32_t& size, int limit, int target, bool alongX) {
        auto extent = [&] {
            FrameGeometry g{};
            LayoutText(g);
            return alongX ? g.handleX[4] - g.handleX[0] + 1 : g.handleY[4] - g.handleY[0] + 1;
        };
        size = std::clamp(size, 1, limit);
        int current = extent();
        const int d = current >= target ? -1 : 1;
        while (std::abs(current - target) > 2) {
            if (size + d < 1 || size + d > limit) break;
            size += d;
            current = extent();
            // A step can jump past the target, say from 95 to 104 for 100, without coming within 2
            // pixels. Without this stop the gap would keep growing until the size reached its
            // bound.
            if ((d > 0 && current > target) || (d < 0 && current < target)) break;
        }
        size -= d;
        size = std::clamp(size, 1, limit);
    };
    if (m_horizontal) {
        m_charHeight = std::clamp(targetH - E - (m_shadowY != 0 ? std::abs(m_shadowY) : 0), 1, kMaxCharHeight);
        fit(m_charWidth, kMaxCharWidth, targetW, true);
    } else {
        m_charWidth = std::clamp(targetW / 2 - E - (m_shadowX != 0 ? std::abs(m_shadowX) : 0), 1, kMaxCharWidth);
        fit(m_charHeight, kMaxCharHeight, targetH, false);
    }
    m_angle = savedAngle;
    m_originOffsetX = m_originX - m_rect.left;
    m_originOffsetY = m_originY - m_rect.top;
    Relayout();
}

// Moves along the direction of the line alone: a horizontal unit ignores y and a vertical one
// ignores x. The origin has to move with the rectangle, because the layout works from the origin.
void CTitleUnit::CentreAt(int x, int y) {
    if (m_horizontal) {
        const int dx = x - (m_rect.left + m_rect.right) / 2;
        m_rect.left += dx, m_rect.right += dx, m_originX += dx;
    } else {
        const int dy = y - (m_rect.top + m_rect.bottom) / 2;
        m_rect.top += dy, m_rect.bottom += dy, m_originY += dy;
    }
    m_originOffsetX = m_originX - m_rect.left;
    m_originOffsetY = m_originY - m_rect.top;
    Relayout();
}

// Both move the unit by CentreAt, whose centre moves by the wanted shift.
void CTitleUnit::AlignStart(int pos) {
    // A position of -1000 or less selects the default. With a left side at 50 and position 30, the
    // centre passed on is 20 less than the present one.
    if (pos <= -1000) pos = 30;
    const int cx = (m_rect.left + m_rect.right) / 2, cy = (m_rect.top + m_rect.bottom) / 2;
    if (m_horizontal) CentreAt(cx + pos - m_rect.left, cy);
    else CentreAt(cx, cy + pos - m_rect.top);
}

void CTitleUnit::AlignEnd(int pos) {
    const int cx = (m_rect.left + m_rect.right) / 2, cy = (m_rect.top + m_rect.bottom) / 2;
    if (m_horizontal) CentreAt(cx + (pos <= -1000 ? 690 : pos) - m_rect.right, cy);
    else CentreAt(cx, cy + (pos <= -1000 ? 545 : pos) - m_rect.bottom);
}

// Brings the first 8 characters to the local time and returns 1 if any differed, else 0.
// Characters that did not change are skipped, so their images and positions are kept.
int CTitleUnit::UpdateClock() {
    if (m_pieceCount <= 0) return 0;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char time[16];
    // The remainders keep each number to two digits, so the string has exactly 8 characters.
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.wHour % 100, now.wMinute % 100,
                  now.wSecond % 100);
    int changed = 0;
    for (int i = 0; i < 8 && i < m_pieceCount; ++i) {
        if (m_text[i] == time[i]) continue;
        m_text[i] = time[i];
        changed = 1;
        // pieces 8 to 18 keep the digits 0-9 and the colon, each with its advance
        const int digit = time[i] - 40;
        if (digit < 8 || digit > 18) continue;
        // Pixels are copied only between images of equal size, at 4 bytes a pixel, so the copy
        // cannot overrun the target.
        if (m_pieceImage[i] && m_pieceImage[digit] && m_pieceWidth[i] == m_pieceWidth[digit] &&
            m_pieceHeight[i] == m_pieceHeight[digit])
            std::memcpy(m_pieceImage[i], m_pieceImage[digit],
                        static_cast<size_t>(m_pieceWidth[i]) * m_pieceHeight[i] * 4);
        if (i > 0) {
            const int previous = time[i - 1] - 40;
            if (previous >= 8 && previous <= 18) {
                // Entries 8 to 18 hold advances here, not positions: a character starts where the
                // one before it starts, plus that one's advance.
                m_pieceX[i] = m_pieceX[i - 1] + m_pieceX[previous];
                m_pieceY[i] = m_pieceY[i - 1] + m_pieceY[previous];
            }
        }
    }
    return changed;
}
