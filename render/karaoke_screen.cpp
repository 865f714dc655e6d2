// Karaoke screens: the lines of a song with the sung part lit column by column as the word
// times pass, and a cue before the first line. At set-up the renderer works out, for every
// frame, which lines show in the two slots, how many of their columns are lit and which cue
// frame shows; a frame request then only draws that record.
//
// With one singer the next line shows under the current one once the current line is half
// sung and the next starts within 2 seconds; the previous line stays lit while its last
// column is less than 2 seconds old; a line stays up 2 seconds after its last word. With two
// singers each keeps its own slot (singer 1 slot A, singer 2 slot B), and the one who starts
// first leads and carries the cue.
//
// Times: a frame is 4 hundredths of a second; a word time w (tenths) is frame w x 25 / 10.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "render/image_util.h"
#include "render/raster_surface.h"
#include "render/screen_renderer.h"

namespace {

constexpr int kCueFrames = 75;
constexpr int kCueFinal = 2000;  // the cue's final picture
constexpr int kAllLit = 2000;    // every column lit
constexpr int kNone = -1;

int WordTimeCount(int16_t count) {
    return std::clamp<int>(count, 0, kKaraokeWordTimes);
}

int64_t WordFrame(int tenths) {
    return int64_t(tenths) * 25 / 10;
}

// The time of the line's last column, in hundredths.
int LastColumnTime(const CTitleUnit* u) {
    int columns = std::clamp(u->m_pieceWidth[0], 0, kKaraokeMaxColumns);
    return columns > 0 ? u->m_columnTime[columns - 1] : 0;
}

// Leading columns whose time has come by t (hundredths).
int LitColumns(const CTitleUnit* u, int64_t t) {
    int columns = std::clamp(u->m_pieceWidth[0], 0, kKaraokeMaxColumns);
    int n = 0;
    while (n < columns && u->m_columnTime[n] <= t)
        ++n;
    return n;
}

// The last line (by list position) whose first word has come by t (hundredths), 0 when none
// has, for times asked in rising order: each line's first word is passed once, so a song of
// many lines costs no more per frame than one of few.
class LineClock {
public:
    LineClock(CScreenRenderer& r, const std::vector<int>& units) {
        for (size_t i = 0; i < units.size(); ++i)
            m_starts.push_back({10 * int64_t(r.Unit(units[i])->FirstWordTime()), i});
        std::stable_sort(m_starts.begin(), m_starts.end());
    }
    size_t At(int64_t t) {
        for (; m_next < m_starts.size() && m_starts[m_next].first <= t; ++m_next)
            m_line = std::max(m_line, m_starts[m_next].second);
        return m_line;
    }

private:
    std::vector<std::pair<int64_t, size_t>> m_starts;
    size_t m_next = 0;
    size_t m_line = 0;
};

}  // namespace

const KaraokeFrame* CScreenRenderer::KaraokeRecord(int n) const {
    if (n < 0 || size_t(n) >= m_karaokeFrames.size())
        return nullptr;
    return &m_karaokeFrames[size_t(n)];
}

int CScreenRenderer::KaraokeFrameCount() const {
    const int type = m_record.wipeInKind;
    if (type != 1 && type != 2)
        return 0;
    int64_t last = INT64_MIN;
    const int n1 = WordTimeCount(m_record.wordCount1);
    if (n1 > 0)
        last = m_record.karaoke.wordTimes1[n1 - 1];
    const int n2 = WordTimeCount(m_record.wordCount2);
    if (type == 2 && n2 > 0)
        last = std::max<int64_t>(last, m_record.karaoke.wordTimes2[n2 - 1]);
    if (last == INT64_MIN)
        return 0;  // no singer has word times
    return int(std::max<int64_t>(WordFrame(int(last)) + 50, 0));
}

// The units of a singer in line order, with their word times dealt out and their column
// times built. 0 when the singer takes no part.
int CScreenRenderer::SingerUnits(int singer, std::vector<int>& list) {
    list.clear();
    for (int i = 0; i < m_unitCount; ++i)
        if (m_units[i]->m_karaokeSinger == singer)
            list.push_back(i);
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (m_units[list[j]]->m_item < m_units[list[i]]->m_item)
                std::swap(list[i], list[j]);
    const bool first = m_record.wipeInKind == 1 || singer == 1;
    const int count = WordTimeCount(first ? m_record.wordCount1 : m_record.wordCount2);
    const int16_t* times = first ? m_record.karaoke.wordTimes1 : m_record.karaoke.wordTimes2;
    if (count == 0 || list.empty()) {
        list.clear();
        return 0;
    }
    // each line takes its words' times and the end of its last word; a line the list runs
    // short for keeps the last time given, so its words light when the song's times end
    int offset = 0;
    for (int index : list) {
        CTitleUnit* u = m_units[index];
        const int take = std::clamp(u->m_wordCountPlusOne, 0, kUnitTextSize + 1);
        for (int k = 0; k < take; ++k) {
            const int from = std::min(offset + k, count - 1);
            u->m_wordTime[k] = times[from];
        }
        offset = std::min(offset + take, count);
        std::memset(u->m_karaokeState, 0, sizeof u->m_karaokeState);
        u->BuildColumnTimes(m_record.wipeOutLength);
    }
    return int(list.size());
}

void CScreenRenderer::SetUpKaraokeScreen() {
    const int type = m_record.wipeInKind;
    if (type != 1 && type != 2)
        return;
    // sized from the frame count, so a song of any length has a record for every frame
    const int frames = KaraokeFrameCount();
    m_karaokeFrames.assign(size_t(frames), KaraokeFrame{kNone, kNone, 0, 0, kNone});
    std::vector<int> units1, units2;
    SingerUnits(1, units1);
    if (type == 2)
        SingerUnits(2, units2);
    if (units1.empty() && units2.empty())
        return;  // nobody sings: every frame is empty
    if (type == 1)
        BuildOneSingerTable(units1);
    else
        BuildTwoSingerTable(units1, units2);
    LoadCueImages();
}

void CScreenRenderer::BuildOneSingerTable(const std::vector<int>& L) {
    const size_t m = L.size();
    const int64_t frames = int64_t(m_karaokeFrames.size());
    m_cueUnit = L[0];
    auto F = [&](size_t k) { return 10 * int64_t(m_units[L[k]]->FirstWordTime()); };
    auto E = [&](size_t k) { return 10 * int64_t(m_units[L[k]]->LastWordTime()); };
    auto C = [&](size_t k) { return int64_t(LastColumnTime(m_units[L[k]])); };
    const int64_t s0 = WordFrame(m_units[L[0]]->FirstWordTime());
    const int64_t c0 = s0 - kCueFrames;
    for (int64_t f = 0; f < std::min(s0, frames); ++f) {
        KaraokeFrame& r = m_karaokeFrames[size_t(f)];
        r = {L[0], kNone, 0, 0, f >= c0 ? int(f - c0) : 0};
    }
    LineClock clock(*this, L);
    for (int64_t f = std::max<int64_t>(s0, 0); f < frames; ++f) {
        KaraokeFrame& r = m_karaokeFrames[size_t(f)];
        const int64_t t = 4 * f;
        const size_t k = clock.At(t);
        const bool halfSung = t > (F(k) + E(k)) / 2;
        r = {kNone, kNone, 0, 0, kNone};
        if (k == 0) {
            r.cue = kCueFinal;
            if (halfSung && m > 1 && t + 200 >= F(1)) {
                r.lineB = L[1];
                r.litB = 0;
            }
        } else if (k < m - 1) {
            if (halfSung && t + 200 >= F(k + 1)) {
                r.lineB = L[k + 1];
                r.litB = 0;
            } else if (t - 200 < C(k - 1)) {
                r.lineB = L[k - 1];
                r.litB = kAllLit;
                if (k == 1)
                    r.cue = kCueFinal;
            }
        } else if (t - 200 < C(k - 1)) {
            r.lineB = L[k - 1];
            r.litB = kAllLit;
        }
        if (t <= E(k) + 200) {
            r.lineA = L[k];
            r.litA = LitColumns(m_units[L[k]], t);
        }
    }
}

void CScreenRenderer::BuildTwoSingerTable(const std::vector<int>& L1, const std::vector<int>& L2) {
    // the singer who starts first leads (singer 1 when both start together)
    int leader = 0;
    if (!L1.empty() && !L2.empty())
        leader = m_units[L2[0]]->FirstWordTime() < m_units[L1[0]]->FirstWordTime() ? 2 : 1;
    else
        leader = L1.empty() ? 2 : 1;
    m_cueUnit = leader == 1 ? L1[0] : L2[0];
    const int64_t frames = int64_t(m_karaokeFrames.size());
    for (int singer = 1; singer <= 2; ++singer) {
        const std::vector<int>& L = singer == 1 ? L1 : L2;
        if (L.empty())
            continue;
        const bool leads = singer == leader;
        auto slot = [&](KaraokeFrame& r, int line, int lit) {
            (singer == 1 ? r.lineA : r.lineB) = line;
            (singer == 1 ? r.litA : r.litB) = lit;
        };
        const int64_t s0 = WordFrame(m_units[L[0]]->FirstWordTime());
        const int64_t c0 = s0 - kCueFrames;
        for (int64_t f = 0; f < std::min(s0, frames); ++f) {
            KaraokeFrame& r = m_karaokeFrames[size_t(f)];
            if (leads) {
                slot(r, L[0], 0);
                r.cue = f >= c0 ? int(f - c0) : 0;
            } else if (f >= c0) {
                slot(r, L[0], 0);
            } else {
                slot(r, kNone, 0);
            }
        }
        LineClock clock(*this, L);
        for (int64_t f = std::max<int64_t>(s0, 0); f < frames; ++f) {
            KaraokeFrame& r = m_karaokeFrames[size_t(f)];
            const int64_t t = 4 * f;
            const size_t k = clock.At(t);
            if (leads)
                r.cue = kNone;
            CTitleUnit* u = m_units[L[k]];
            if (t <= 10 * int64_t(u->LastWordTime()) + 200)
                slot(r, L[k], LitColumns(u, t));
            else
                slot(r, kNone, 0);
            if (leads && k == 0 && (singer == 1 ? r.lineA : r.lineB) >= 0)
                r.cue = kCueFinal;
        }
    }
}

void CScreenRenderer::LoadCueImages() {
    for (KaraokeCue& cue : m_cues)
        cue = KaraokeCue{};
    if (m_cueUnit < 0 || m_cueUnit >= m_unitCount)
        return;
    const CTitleUnit* u = m_units[m_cueUnit];
    const int px = u->m_rect.left + u->m_pieceX[0];
    const int py = u->m_rect.top + u->m_pieceY[0];
    const int ph = u->m_pieceHeight[0];
    // the unit's height from its rectangle, kept to what a frame can show
    const int h = std::clamp<int>(u->m_rect.bottom - u->m_rect.top, 0, m_height);
    auto load = [&](int slot, int number, int x, int y, int w, int ih) {
        KaraokeCue& cue = m_cues[slot];
        if (w <= 0 || ih <= 0 || w > m_width || ih > m_height)
            return;
        cue.x = x;
        cue.y = y;
        cue.width = w;
        cue.height = ih;
        cue.pixels.assign(size_t(w) * ih, 0u);
        char name[300];
        std::snprintf(name, sizeof name, "%s\\%s%d.bmp", g_programDir, "libs\\okmk", number);
        if (!CImageUtil::LoadImageFile(name, w, ih, cue.pixels.data())) {
            std::fill(cue.pixels.begin(), cue.pixels.end(), 0u);
            return;
        }
        for (uint32_t& p : cue.pixels)
            if (p == 0xFF000000u)
                p = 0;
        for (int x0 = 0; x0 < w; ++x0)
            cue.pixels[size_t(x0)] = cue.pixels[size_t(ih - 1) * w + x0] = 0;
        for (int y0 = 0; y0 < ih; ++y0)
            cue.pixels[size_t(y0) * w] = cue.pixels[size_t(y0) * w + w - 1] = 0;
    };
    switch (m_record.wipeOutKind) {
    case 0: {
        const int hh = h * 3 / 4, ww = hh * 3 / 2;
        const int x = px - ww, y = py + ph / 2 - hh / 2;
        load(0, 4, x, y, ww, hh);
        load(1, 5, x, y, ww, hh);
        break;
    }
    case 1:
        for (int i = 0; i < 3; ++i)
            load(i, i + 1, px - 30, py + ph / 2 - 15, 30, 30);
        break;
    case 2: {
        const int ww = h * 3 / 2;
        const int x = px - ww, y = py + ph / 2 - h / 2;
        load(0, 7, x + ww - 10, y, 10, h);  // the bar
        load(1, 6, x, y, 15, 15);           // the ball
        break;
    }
    default:
        break;
    }
}

void CScreenRenderer::RenderKaraokeFrame(int n) {
    std::memset(m_output, 0, size_t(m_width) * m_height * 4);
    const KaraokeFrame* r = KaraokeRecord(n);
    if (!r)
        return;
    if (r->cue >= 0)
        DrawCue(r->cue);
    if (r->lineB >= 0)
        DrawKaraokeLine(r->lineB, r->litB);
    if (r->lineA >= 0)
        DrawKaraokeLine(r->lineA, r->litA);
}

void CScreenRenderer::DrawKaraokeLine(int index, int lit) {
    if (index >= m_unitCount)
        return;
    const CTitleUnit* u = m_units[index];
    const uint32_t* plain = u->m_pieceImage[0];
    if (!plain)
        return;
    const int x = u->m_rect.left + u->m_pieceX[0], y = u->m_rect.top + u->m_pieceY[0];
    const int w = u->m_pieceWidth[0];
    m_surface->Blit(x, y, w, u->m_pieceHeight[0], plain);
    const uint32_t* sung = u->m_pieceImage[kKaraokePieceOffset];
    const int sw = u->m_pieceWidth[kKaraokePieceOffset], sh = u->m_pieceHeight[kKaraokePieceOffset];
    if (lit < 1 || !sung)
        return;
    // the column table ends at kKaraokeMaxColumns
    const int last = std::min({lit, w - 2, sw - 1, kKaraokeMaxColumns - 1});
    for (int i = 0; i <= last; ++i) {
        if (u->m_columnTime[i] == 0)
            continue;
        const int cx = x + i;
        if (cx < 0 || cx >= m_width)
            continue;
        for (int row = 0; row < sh; ++row) {
            const int cy = y + row;
            if (cy >= 0 && cy < m_height)
                m_output[size_t(cy) * m_width + cx] = sung[size_t(row) * sw + i];
        }
    }
}

void CScreenRenderer::DrawCue(int g) {
    auto blit = [&](const KaraokeCue& cue) {
        if (!cue.pixels.empty())
            m_surface->Blit(cue.x, cue.y, cue.width, cue.height, cue.pixels.data());
    };
    switch (m_record.wipeOutKind) {
    case 0: {
        const KaraokeCue& before = m_cues[0];
        const KaraokeCue& after = m_cues[1];
        if (g >= kCueFrames - 1) {
            blit(after);
            break;
        }
        blit(before);
        m_surface->SetClip(0, 0, before.x + before.width * g / kCueFrames - 1, m_height - 1);
        blit(after);
        m_surface->SetClip(0, 0, m_width - 1, m_height - 1);
        break;
    }
    case 1: {
        if (g == 0)
            break;
        const int64_t t = 4 * int64_t(g);
        int picture = t <= 66 ? 0 : (t >= 100 && t <= 166) ? 1 : (t >= 200 && t <= 266) ? 2 : -1;
        if (picture >= 0 && !m_cues[picture].pixels.empty())
            m_surface->Blit(m_cues[0].x, m_cues[0].y, m_cues[picture].width,
                            m_cues[picture].height, m_cues[picture].pixels.data());
        break;
    }
    case 2: {
        const KaraokeCue& bar = m_cues[0];
        const KaraokeCue& ball = m_cues[1];
        blit(bar);
        if (g < 1 || ball.pixels.empty())
            break;
        int x = bar.x - ball.width;
        if (g < kCueFrames - 1) {
            const int rolling = ball.x + (bar.x - ball.width - ball.x) * g / kCueFrames;
            if (rolling + ball.width < bar.x)
                x = rolling;
        }
        const int y = bar.y + (bar.height - ball.height) / 2;
        m_surface->AlphaBlit(x + 2, y, ball.width, ball.height, ball.pixels.data(), 255);
        break;
    }
    default:
        break;
    }
}
