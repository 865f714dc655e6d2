// Lyrics screens: one text line at a time comes in, holds, goes out and leaves a gap before
// the next, over the fixed units (tag 99) that stay under every line. A unit of tag 0 belongs
// to the line of its item index.
//
// The timing table holds the four phase lengths of every line, in frames: from the screen's
// recorded marks (hundredths of a second; a negative mark takes the current line off), or
// from the default timing. The recorder re-times the lines while the host plays: Ctrl arms
// it, F11 starts the next line (closing the current one where it stands), F12 takes the
// current line off; when the last line is closed the new lengths become the marks of the
// renderer's copy of the screen record, which its frame count reads.
//
// The line's picture is composed into the frame buffer once per line change; the fixed units
// are composed once, at set-up.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/title_unit.h"
#include "render/image_util.h"
#include "render/lyric_roll_frame.h"
#include "render/raster_surface.h"
#include "render/screen_renderer.h"

namespace {

constexpr int kFixedTag = 99;
constexpr int kLineTag = 0;
constexpr uint32_t kKey = 0x01000000u;

int64_t Frames(int64_t hundredths) { return hundredths * 25 / 100; }

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// trunc(a / d x f), in floating point
int Part(int a, int d, int f) {
    return int(double(a) / d * f);
}

int64_t LineLength(const LyricLine& l) {
    return int64_t(l.in) + l.hold + l.out + l.gap;
}

// One line's on and off time, in hundredths.
struct MarkedLine {
    int64_t on;
    int64_t off;
};

}  // namespace

void CScreenRenderer::SetUpLyricScreen() {
    int lastLine = -1;
    for (int i = 0; i < m_unitCount; ++i) {
        const CTitleUnit* u = m_units[i];
        if (u->m_tag == kFixedTag) {
            m_hasFixedUnits = 1;
            m_fixedLeft = std::min<int>(m_fixedLeft, u->m_rect.left);
            m_fixedTop = std::min<int>(m_fixedTop, u->m_rect.top);
            m_fixedRight = std::max<int>(m_fixedRight, u->m_rect.right);
            m_fixedBottom = std::max<int>(m_fixedBottom, u->m_rect.bottom);
        } else if (u->m_tag == kLineTag && u->m_item >= 0 && u->m_item < kLyricLines) {
            lastLine = std::max(lastLine, u->m_item);
        }
    }
    m_lineCount = lastLine + 1;

    if (m_hasFixedUnits) {
        // only the part inside the frame can show: the picture is kept to that
        const int left = std::max(m_fixedLeft, 0), top = std::max(m_fixedTop, 0);
        const int right = std::min(m_fixedRight, m_width - 1);
        const int bottom = std::min(m_fixedBottom, m_height - 1);
        if (right >= left && bottom >= top) {
            const int w = right - left + 1, h = bottom - top + 1;
            m_fixedImage.assign(size_t(w) * h, 0u);
            for (int i = 0; i < m_unitCount; ++i) {
                CTitleUnit* u = m_units[i];
                if (u->m_tag != kFixedTag)
                    continue;
                for (int p = 0; p < u->m_pieceCount && p < kUnitMaxPieces; ++p)
                    if (u->m_pieceImage[p])
                        CImageUtil::ArgbBlendBlit(u->m_pieceImage[p],
                                                  u->m_rect.left + u->m_pieceX[p] - left,
                                                  u->m_rect.top + u->m_pieceY[p] - top,
                                                  u->m_pieceWidth[p], u->m_pieceHeight[p],
                                                  m_fixedImage.data(), w, h, 1, 0);
            }
            m_fixedImageLeft = left;
            m_fixedImageTop = top;
            m_fixedImageWidth = w;
            m_fixedImageHeight = h;
        }
    }

    ComposeLine(0);
    BuildLineTable(m_lines);
    m_recState = 0;
}

int CScreenRenderer::LyricTransitionLength() const {
    int speed = m_record.wipeOutLength;
    return speed >= 0 && speed <= 2 ? m_lyricLengths[speed] : 25;
}

// Transitions outside the maps (11 and beyond) cut in and out.
int CScreenRenderer::LyricInEffect() const {
    int t = m_record.wipeOutKind;
    return t >= 0 && t < kLyricTransitions ? m_lyricInMap[t] : LI_CUT;
}

int CScreenRenderer::LyricOutEffect() const {
    int t = m_record.wipeOutKind;
    return t >= 0 && t < kLyricTransitions ? m_lyricOutMap[t] : LO_CUT;
}

void CScreenRenderer::ComposeLine(int n) {
    m_cacheState = n;
    m_lineLeft = m_lineTop = 0;
    m_lineRight = m_lineBottom = -1;  // no picture: the line shows as a gap
    if (!m_frameBuffer)
        return;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int i = 0; i < m_unitCount; ++i) {
        const CTitleUnit* u = m_units[i];
        if (u->m_tag != kLineTag || u->m_item != n)
            continue;
        left = std::min<int>(left, u->m_rect.left);
        top = std::min<int>(top, u->m_rect.top);
        right = std::max<int>(right, u->m_rect.right);
        bottom = std::max<int>(bottom, u->m_rect.bottom);
    }
    if (right < left)
        return;
    left = int(std::max<int64_t>(int64_t(left) - 30, 0));
    top = int(std::max<int64_t>(int64_t(top) - 10, 0));
    right = int(std::min<int64_t>(int64_t(right) + 30, m_width - 1));
    bottom = int(std::min<int64_t>(int64_t(bottom) + 10, m_height - 1));
    if (right < left || bottom < top)
        return;  // wholly outside the frame
    const int w = right - left + 1, h = bottom - top + 1;
    std::fill(m_frameBuffer, m_frameBuffer + size_t(w) * h, 0u);
    for (int i = 0; i < m_unitCount; ++i) {
        CTitleUnit* u = m_units[i];
        if (u->m_tag != kLineTag || u->m_item != n)
            continue;
        for (int p = 0; p < u->m_pieceCount && p < kUnitMaxPieces; ++p)
            if (u->m_pieceImage[p])
                CImageUtil::ArgbBlendBlit(u->m_pieceImage[p], u->m_rect.left + u->m_pieceX[p] - left,
                                          u->m_rect.top + u->m_pieceY[p] - top, u->m_pieceWidth[p],
                                          u->m_pieceHeight[p], m_frameBuffer, w, h, 0, 0);
    }
    m_lineLeft = left;
    m_lineTop = top;
    m_lineRight = right;
    m_lineBottom = bottom;
}

// The table for the renderer's lines into table (kLyricLines entries); entries the marks do
// not reach are zero. The marks are read from a copy, so the screen's own list never grows.
int CScreenRenderer::BuildLineTable(LyricLine* table) const {
    std::memset(table, 0, sizeof(LyricLine) * kLyricLines);
    const int d = LyricTransitionLength();
    const int count = std::clamp(m_record.markCount, 0, kLyricMarks);
    if (count == 0) {
        for (int k = 0; k < m_lineCount; ++k)
            table[k] = {d, std::max(0, m_record.holdLength), d, 0};
        return m_lineCount;
    }
    const int outGap = LyricOutEffect() != LO_CUT ? d : 2;
    std::vector<int64_t> marks(m_record.lyricMarks, m_record.lyricMarks + count);
    if (marks.back() >= 0) {
        // the last line has no off mark: it goes off as long after its start as the line
        // before went off before it
        int64_t last = marks.back();
        int64_t before = marks.size() > 1 ? std::llabs(marks[marks.size() - 2]) : 0;
        marks.push_back(-(last + (last - before)));
    }
    std::vector<MarkedLine> lines;
    for (size_t i = 0; i < marks.size() && lines.size() < size_t(kLyricLines);) {
        if (marks[i] < 0) {  // an off mark without a line
            ++i;
            continue;
        }
        MarkedLine line{marks[i], marks[i]};
        if (i + 1 < marks.size() && marks[i + 1] < 0) {
            line.off = -marks[i + 1];
            i += 2;
        } else {
            if (i + 1 < marks.size())
                line.off = marks[i + 1] - outGap;
            ++i;
        }
        lines.push_back(line);
    }
    const int n = int(lines.size());
    for (int k = 0; k < n && k < kLyricLines; ++k) {
        const int64_t B = lines[k].on, A = lines[k].off;
        const bool last = k == n - 1;
        const int64_t next = last ? A : lines[k + 1].on;
        LyricLine& e = table[k];
        // a line that ends before it starts has no length
        const int64_t shown = std::max<int64_t>(Frames(A - B), 0);
        const int64_t after = std::max<int64_t>(Frames(next - A), 0);
        e.in = Clamp32(std::min<int64_t>(shown, d));
        e.out = Clamp32(std::min<int64_t>(after, d));
        if (A > 0) {
            e.hold = Clamp32(std::max<int64_t>(shown - e.in, 0));
            e.gap = last ? 0 : Clamp32(std::max<int64_t>(after - e.out, 0));
        } else {
            e.out = 0;
            e.gap = 0;
            e.hold = last ? 25 : Clamp32(std::max<int64_t>(Frames(next - B) - d, 0));
        }
    }
    return n;
}

int CScreenRenderer::LyricFrameCount() const {
    int64_t total = 0;
    if (m_record.markCount != 0) {
        std::vector<LyricLine> table(kLyricLines);
        BuildLineTable(table.data());
        for (int k = 0; k < m_lineCount; ++k)
            total += LineLength(table[k]);
    } else {
        total = (int64_t(std::max(0, m_record.holdLength)) + 2 * LyricTransitionLength()) * m_lineCount;
    }
    return Clamp32(std::min<int64_t>(total, INT32_MAX));
}

int64_t CScreenRenderer::LyricLineStart(int line) const {
    int64_t start = 0;
    for (int k = 0; k < line && k < m_lineCount; ++k)
        start += LineLength(m_lines[k]);
    return start;
}

int CScreenRenderer::LyricLineAt(int64_t t) const {
    int64_t total = 0;
    for (int k = 0; k < m_lineCount; ++k) {
        total += LineLength(m_lines[k]);
        if (total >= t)
            return k;
    }
    return std::max(m_lineCount - 1, 0);
}

bool CScreenRenderer::FindLyricPhase(int64_t t, int& line, int& phase, int& f) const {
    if (m_lineCount <= 0)
        return false;
    int64_t start = 0;
    for (int k = 0; k < m_lineCount; ++k) {
        const int32_t* lengths = &m_lines[k].in;
        for (int p = 0; p < 4; ++p) {
            if (start + lengths[p] > t) {
                line = k;
                phase = LP_IN + p;
                f = int(t - start);
                return true;
            }
            start += lengths[p];
        }
    }
    // past the end: the last line's gap
    line = m_lineCount - 1;
    phase = LP_GAP;
    f = int(std::min<int64_t>(t - (start - m_lines[line].gap), INT32_MAX));
    return true;
}

void CScreenRenderer::RenderLyricFrame(int n) {
    // a host that jumps during a recording cancels it
    if (m_recState != 0 && m_recLastFrame >= 0 && std::llabs(int64_t(m_recLastFrame) - n) > 2)
        CancelRecording();

    int line = -1, phase = LP_GAP, f = 0;
    switch (m_recState) {
    case 2:
        // between lines: the line before the current one is in its gap (none before line 0)
        line = m_recLine - 1;
        break;
    case 4:
        line = m_recLine;
        phase = LP_HOLD;
        break;
    case 6:
        line = m_recLine;
        break;
    default:
        if (n < 0 || !FindLyricPhase(n, line, phase, f))
            line = -1;
        break;
    }
    if (line >= 0 && line != m_cacheState)
        ComposeLine(line);
    if (line < 0 || m_lineRight < m_lineLeft)
        phase = LP_GAP;

    std::memset(m_output, 0, size_t(m_width) * m_height * 4);
    if (!m_fixedImage.empty())
        m_surface->Blit(m_fixedImageLeft, m_fixedImageTop, m_fixedImageWidth, m_fixedImageHeight,
                        m_fixedImage.data());
    if (m_frameBuffer) {
        switch (phase) {
        case LP_IN:
            DrawLineIn(f);
            break;
        case LP_HOLD:
            DrawLinePart(m_lineLeft, m_lineTop, 0, m_lineBottom - m_lineTop + 1, m_frameBuffer);
            break;
        case LP_OUT:
            DrawLineOut(f);
            break;
        default:
            break;
        }
    }
    if (m_recState != 0) {
        AdvanceRecorder(n);
        m_recLastFrame = n;
    }
}

// Rows firstRow .. firstRow + rows - 1 of a picture of the line box's width, at (x, y).
void CScreenRenderer::DrawLinePart(int x, int y, int firstRow, int rows, const uint32_t* image) {
    const int w = m_lineRight - m_lineLeft + 1;
    if (rows <= 0 || w <= 0)
        return;
    const uint32_t* from = image + size_t(firstRow) * w;
    if (m_hasFixedUnits)
        m_surface->AlphaBlit(x, y, w, rows, from, 255);
    else
        m_surface->Blit(x, y, w, rows, from);
}

void CScreenRenderer::DrawLineIn(int f) {
    const int d = LyricTransitionLength();
    const int x = m_lineLeft, y = m_lineTop;
    const int w = m_lineRight - m_lineLeft + 1, h = m_lineBottom - m_lineTop + 1;
    const bool lastFrame = f >= d - 1;
    switch (LyricInEffect()) {
    case LI_FADE: {
        const int k = lastFrame ? 255 : f * 255 / d;
        std::vector<uint32_t> faded(m_frameBuffer, m_frameBuffer + size_t(w) * h);
        for (uint32_t& p : faded)
            p = CImageUtil::ArgbOver(CImageUtil::ScaleAlpha(p, k), kKey, 0);
        DrawLinePart(x, y, 0, h, faded.data());
        break;
    }
    case LI_FROM_LEFT:
        DrawLinePart(lastFrame ? x : Part(x + w, d, f) - w, y, 0, h, m_frameBuffer);
        break;
    case LI_FROM_RIGHT:
        DrawLinePart(lastFrame ? x : m_width - Part(m_width - x, d, f), y, 0, h, m_frameBuffer);
        break;
    case LI_FROM_ABOVE: {
        const int r = lastFrame ? 0 : std::clamp(h - Part(h, d, f) - 1, 0, h);
        DrawLinePart(x, y, r, h - r, m_frameBuffer);
        break;
    }
    case LI_FROM_BOTTOM: {
        const int r = lastFrame ? 0 : std::clamp(h - Part(h, d, f) - 1, 0, h);
        DrawLinePart(x, y + r, 0, h - r, m_frameBuffer);
        break;
    }
    case LI_ROLL:
        DrawLyricRollFrame(m_frameBuffer, x, y, m_lineRight, m_lineBottom, d, f, m_surface,
                           m_hasFixedUnits);
        break;
    default:  // cut
        DrawLinePart(x, y, 0, h, m_frameBuffer);
        break;
    }
}

void CScreenRenderer::DrawLineOut(int f) {
    const int d = LyricTransitionLength();
    const int x = m_lineLeft, y = m_lineTop;
    const int w = m_lineRight - m_lineLeft + 1, h = m_lineBottom - m_lineTop + 1;
    switch (LyricOutEffect()) {
    case LO_FADE: {
        const int k = 255 - (f < d - 1 ? f * 255 / d : 255);
        std::vector<uint32_t> faded(m_frameBuffer, m_frameBuffer + size_t(w) * h);
        for (uint32_t& p : faded)
            p = CImageUtil::ArgbOver(CImageUtil::ScaleAlpha(p, k), kKey, 0);
        DrawLinePart(x, y, 0, h, faded.data());
        break;
    }
    case LO_TO_RIGHT:
        DrawLinePart(Part(m_width - x, d, f) + x, y, 0, h, m_frameBuffer);
        break;
    case LO_TO_LEFT:
        DrawLinePart(x - Part(x + w, d, f), y, 0, h, m_frameBuffer);
        break;
    case LO_DOWN: {
        const int s = std::clamp(Part(h, d, f), 0, h);
        DrawLinePart(x, y + s, 0, h - s, m_frameBuffer);
        break;
    }
    case LO_UP: {
        const int s = std::clamp(Part(h, d, f), 0, h);
        DrawLinePart(x, y, s, h - s, m_frameBuffer);
        break;
    }
    default:  // cut: nothing
        break;
    }
}

// ---- the timing recorder ----

void CScreenRenderer::StartLyricTiming(int t) {
    if (m_record.kind != SK_LYRICS || m_lineCount <= 0)
        return;
    std::memcpy(m_linesBackup, m_lines, sizeof m_lines);
    m_recState = 1;
    m_recFrame = t;
    m_recLastFrame = -1;
    m_recLine = LyricLineAt(t);
    int64_t start = LyricLineStart(m_recLine);
    if (std::llabs(t - start) >= 5 && m_recLine + 1 < m_lineCount) {
        // too far into the line: the recording waits for the next one
        ++m_recLine;
        m_recLineStart = Clamp32(LyricLineStart(m_recLine));
        return;
    }
    m_recLineStart = Clamp32(start);
    m_recState = 2;
    m_recWaitMark = m_recLine > 0 ? Clamp32(start - 1) : -1;
}

void CScreenRenderer::AdvanceRecorder(int t) {
    m_recFrame = t;
    const LyricLine& cur = m_lines[m_recLine];
    switch (m_recState) {
    case 1: {
        int at = LyricLineAt(t);
        if (at >= m_recLine) {
            m_recState = 2;
            m_recLine = at;
            m_recLineStart = Clamp32(LyricLineStart(at));
        }
        break;
    }
    case 3:
        if (int64_t(t) + 1 == int64_t(m_recLineStart) + cur.in)
            m_recState = 4;
        break;
    case 5:
        if (int64_t(t) - m_recPhaseStart >= cur.out)
            m_recState = 6;
        break;
    default:
        break;
    }
}

// The line gets length frames, filled into in, hold, out and gap in that order.
void CScreenRenderer::SetLineLength(int line, int length) {
    LyricLine& l = m_lines[line];
    length = std::max(length, 0);
    if (length < l.in) {
        l = {length, 0, 0, 0};
    } else if (length < l.in + l.hold) {
        l.hold = length - l.in;
        l.out = l.gap = 0;
    } else if (length < l.in + l.hold + l.out) {
        l.out = length - l.in - l.hold;
        l.gap = 0;
    } else {
        l.gap = length - l.in - l.hold - l.out;
    }
}

void CScreenRenderer::MarkNextLine(int t) {
    if (m_recState == 0)
        return;
    m_recFrame = t;
    if (m_recState == 1 || m_recState == 2) {
        if (m_recLine > 0)
            SetLineLength(m_recLine - 1, Clamp32(int64_t(t) - LyricLineStart(m_recLine - 1)));
        m_recState = 3;
        m_recPhaseStart = t;
        m_recLineStart = Clamp32(LyricLineStart(m_recLine));
        return;
    }
    LyricLine& l = m_lines[m_recLine];
    const int64_t e = int64_t(t) - m_recLineStart + 1;  // frames of the line up to t
    switch (m_recState) {
    case 3:
        l = {Clamp32(std::max<int64_t>(e, 0)), 0, 0, 0};
        break;
    case 4:
        l.hold = Clamp32(std::max<int64_t>(e - l.in, 0));
        l.out = l.gap = 0;
        break;
    case 5:
        l.out = Clamp32(std::max<int64_t>(e - l.in - l.hold, 0));
        l.gap = 0;
        break;
    default:
        l.gap = Clamp32(std::max<int64_t>(e - l.in - l.hold - l.out, 0));
        break;
    }
    if (m_recLine + 1 >= m_lineCount) {
        FinishRecording();
        return;
    }
    ++m_recLine;
    m_recState = 3;
    m_recPhaseStart = t;
    m_recLineStart = Clamp32(LyricLineStart(m_recLine));
}

void CScreenRenderer::MarkLineOff(int t) {
    if (m_recState != 3 && m_recState != 4)
        return;
    m_recFrame = t;
    LyricLine& l = m_lines[m_recLine];
    const int e = Clamp32(std::max<int64_t>(int64_t(t) - m_recLineStart, 0));
    if (e >= l.in) {
        l.hold = e - l.in;
    } else {
        l.in = e;
        l.hold = 0;
    }
    m_recState = 5;
    m_recPhaseStart = t;
}

void CScreenRenderer::CancelRecording() {
    std::memcpy(m_lines, m_linesBackup, sizeof m_lines);
    m_recState = 0;
}

// The new lengths become the screen's marks, 4 hundredths a frame: mark 0 is 0, then each
// line's off mark and the next line's on mark, as many as the mark list holds.
void CScreenRenderer::FinishRecording() {
    m_recState = 0;
    int count = 0;
    m_record.lyricMarks[count++] = 0;
    int64_t total = 0;
    for (int i = 0; i < m_lineCount && count < kLyricMarks; ++i) {
        const LyricLine& l = m_lines[i];
        m_record.lyricMarks[count++] = Clamp32(-4 * (total + l.in + l.hold));
        total += LineLength(l);
        if (count < kLyricMarks)
            m_record.lyricMarks[count++] = Clamp32(4 * total);
    }
    m_record.markCount = count;
    m_recorded = 1;
}
