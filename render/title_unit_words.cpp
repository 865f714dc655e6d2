// Lyric and karaoke words of a text unit: splitting the line into words, turning the word
// times into a time per pixel column, stepping the lit columns while a song plays, the
// recorder's word display and cue mark, and the cue-time list of person captions.
//
// A karaoke line is one merged piece (slot 0 plain, slot 100 sung); the boxes of its
// characters are the trimmed boxes of the pieces it was merged from, kept per character.
// Word times are tenths of a second, column times hundredths; a column of time 0 is a
// blank and is never lit.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/shell_services.h"
#include "model/title_unit.h"
#include "render/frame_canvas.h"
#include "render/play_clock.h"
#include "render/raster_surface.h"

namespace {

constexpr int kLyricRowEven = 250;
constexpr int kLyricRowOdd = 400;

int WordCount(const CTitleUnit& u) {
    return std::clamp(u.m_wordCountPlusOne - 1, 0, kUnitTextSize);
}

// Columns of the line that have a column time.
int LineColumns(const CTitleUnit& u) {
    return std::clamp(u.m_pieceWidth[0], 0, kKaraokeMaxColumns);
}

bool IsLineBreak(unsigned char c) { return c == '\r' || c == '\n'; }

}  // namespace

int CTitleUnit::SkipLeadingGroup(int* outChars) {
    if (outChars) *outChars = 0;
    const unsigned char* t = reinterpret_cast<const unsigned char*>(m_text);
    const int size = static_cast<int>(strnlen(m_text, sizeof m_text));
    if (size == 0 || t[0] != '(') return 0;
    int chars = 1;
    for (int b = 1; b < size;) {
        if (t[b] == ')') {
            if (outChars) *outChars = chars + 1;
            return b + 1;
        }
        b += t[b] >= 0x80 && b + 1 < size ? 2 : 1;
        ++chars;
    }
    return 0;
}

void CTitleUnit::SplitWords() {
    if (m_pieceCount <= 0) return;
    if (m_kind != UK_TEXT || m_savedPieceCount > 0) {
        m_wordFirst[0] = m_wordLast[0] = 0;
        m_wordCountPlusOne = 2;
        return;
    }
    const unsigned char* t = reinterpret_cast<const unsigned char*>(m_text);
    const int size = static_cast<int>(strnlen(m_text, sizeof m_text));
    int groupChars = 0;
    int b = SkipLeadingGroup(&groupChars);
    int k = groupChars;
    int words = 0;
    bool open = false;  // a single-byte word in progress
    unsigned char previous = ' ';
    // the word tables hold one entry per character, and a line has fewer characters than bytes
    while (b < size && words < kUnitTextSize) {
        const unsigned char c = t[b];
        if (IsLineBreak(c)) {  // not part of the line: no character, no piece
            ++b;
            continue;
        }
        if (c >= 0x80) {
            if (open) {
                m_wordLast[words++] = k - 1;
                open = false;
            }
            if (words < kUnitTextSize) {
                m_wordFirst[words] = m_wordLast[words] = k;
                ++words;
            }
            b += b + 1 < size ? 2 : 1;
        } else {
            if (c != ' ' && !open && (previous == ' ' || previous >= 0x80)) {
                m_wordFirst[words] = k;
                open = true;
            } else if (c == ' ' && open) {
                m_wordLast[words++] = k - 1;
                open = false;
            }
            ++b;
        }
        previous = c;
        ++k;
    }
    if (open && words < kUnitTextSize) m_wordLast[words++] = k - 1;
    m_wordCountPlusOne = words + 1;
}

int CTitleUnit::WordWidth(int i) {
    if (i < 0 || i >= kUnitTextSize) return 0;
    const int first = std::max(m_wordFirst[i], 0), last = std::min(m_wordLast[i], kUnitTextSize - 1);
    int width = 0;
    for (int j = first; j <= last; ++j) width += m_charWidths[j];
    return width;
}

void CTitleUnit::BuildColumnTimes(int style) {
    const int columns = LineColumns(*this);
    std::fill(m_columnTime, m_columnTime + columns, 0);
    const int words = WordCount(*this);
    for (int i = 0; i < words; ++i) {
        const int t0 = 10 * m_wordTime[i], t1 = 10 * m_wordTime[i + 1];
        const int d = t1 - t0;
        const int span = style == 0 ? d - d / 3 + 1 : style == 1 ? d - 2 * d / 3 + 1 : d - d / 10 + 1;
        const int width = WordWidth(i);
        if (width <= 0) continue;
        const float step = static_cast<float>(span) / static_cast<float>(width);
        int m = 0;
        const int first = std::max(m_wordFirst[i], 0), last = std::min(m_wordLast[i], kUnitTextSize - 1);
        for (int j = first; j <= last; ++j) {
            const int start = m_charX[j] - m_pieceX[0];
            for (int n = 0; n < m_charWidths[j]; ++n, ++m) {
                const int c = start + n;
                if (c >= 0 && c < columns)
                    m_columnTime[c] = static_cast<int32_t>(std::trunc(m * step)) + t0;
            }
        }
    }
}

int CTitleUnit::FirstWordTime() { return m_wordTime[0]; }

int CTitleUnit::LastWordTime() { return m_wordTime[WordCount(*this)]; }

int CTitleUnit::StepKaraoke(SYSTEMTIME start, int toCard) {
    if (m_lineInState != 2) {
        LyricLineIn(toCard, 200, start);
        return 1;
    }
    const int columns = LineColumns(*this);
    const int c = m_karaokeState[1];
    // the column table ends at kKaraokeMaxColumns: a line is done there whatever its width
    if (c < 0 || c >= kKaraokeMaxColumns) return 0;
    if (ElapsedCentiseconds(start) < m_columnTime[c]) return 1;
    m_karaokeState[1] = c + 1;
    const uint32_t* sung = m_pieceImage[kKaraokePieceOffset];
    const int sungWidth = m_pieceWidth[kKaraokePieceOffset];
    const int h = m_pieceHeight[kKaraokePieceOffset];
    if (m_columnTime[c] != 0 && sung && c < sungWidth && h > 0) {
        const int x = m_rect.left + m_pieceX[0] + c, y = m_rect.top + m_pieceY[0];
        if (toCard) {
            if (!g_cardSurface) return 0;
            std::vector<uint32_t> strip(static_cast<size_t>(h));
            for (int r = 0; r < h; ++r) strip[r] = sung[static_cast<size_t>(r) * sungWidth + c];
            g_cardSurface->Blit(x, y, 1, h, strip.data());
        } else if (g_frameCanvas) {
            g_frameCanvas->PresentOverTexture(x, y, sung, sungWidth, h, c, c);
        }
    }
    if (c >= columns - 1 || c >= kKaraokeMaxColumns - 1) return 0;
    if (c >= columns / 2) return 2;
    return 1;
}

int CTitleUnit::ShowLyricWord(int i, int line) {
    if (i < 0) return 2;
    const int words = WordCount(*this);
    if (i >= words) return 4;
    const uint32_t* sung = m_pieceImage[kKaraokePieceOffset];
    const int sungWidth = m_pieceWidth[kKaraokePieceOffset];
    const int first = std::clamp(m_wordFirst[i], 0, kUnitTextSize - 1);
    const int last = std::clamp(m_wordLast[i], 0, kUnitTextSize - 1);
    const int c0 = m_charX[first] - m_pieceX[0];
    const int c1 = m_charX[last] + m_charWidths[last] - 1 - m_pieceX[0];
    if (g_frameCanvas && sung && c0 >= 0 && c1 < sungWidth && c0 <= c1) {
        const int x = m_rect.left + m_pieceX[0] + c0;
        const int y = line < 2 ? m_rect.top + m_pieceY[0]
                               : m_pieceY[0] + (line % 2 == 0 ? kLyricRowEven : kLyricRowOdd);
        g_frameCanvas->PresentOverTexture(x, y, sung, sungWidth,
                                          m_pieceHeight[kKaraokePieceOffset], c0, c1);
    }
    return i == words - 1 ? 3 : 2;
}

void CTitleUnit::DrawLyricCue(int line) {
    CFrameCanvas* canvas = g_frameCanvas;
    if (!canvas) return;
    const int h = m_pieceHeight[0];
    const int xc = m_rect.left + m_pieceX[0] - 30;
    const int yc = line < 2 ? m_rect.top + m_pieceY[0] + h / 2 : h / 2 + kLyricRowEven;
    const int stripTop = yc - h / 2 - 10, stripWidth = xc + 29;
    if (stripWidth > 0) canvas->EraseRect(0, stripTop, stripWidth, h + 20);
    canvas->FillRect(xc - 15, yc - 10, 30, 20, line % 2 == 0 ? 0xFFFF0000u : 0xFF0000FFu);
    if (stripWidth > 0) canvas->PresentRect(0, stripTop, stripWidth, h + 20);
    if (line % 2 == 0) canvas->DrawMarker(xc, yc - 10);
}

void CTitleUnit::ResetCueTimes() {
    if (m_tag >= 1 && m_tag <= 8) m_cueTimes.count = 0;
}

void CTitleUnit::RecordCueTime(int group, int time) {
    if (m_tag != group) return;
    constexpr int capacity = static_cast<int>(sizeof m_cueTimes.times / sizeof m_cueTimes.times[0]);
    // the list lives in the key-frame storage: it stops when that is full
    const int count = std::clamp(m_cueTimes.count, 0, capacity);
    if (count >= capacity) return;
    m_cueTimes.times[count] = time;
    m_cueTimes.count = count + 1;
}
