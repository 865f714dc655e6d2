/*
 * Turns the stored word times of a karaoke screen into boxes with a start and a duration, lets the
 * mouse move their edges or a whole row, and puts the starts back into the record. Both singers'
 * boxes share m_boxes, singer 1's first, with m_count1 marking where singer 2's begin. Build fills
 * the boxes and picks the scale that XOf and TimeOf use; BeginDrag then records what was hit,
 * DragTo edits that singer's row and marks it changed, and WriteBack stores the marked rows.
 */
#include "pages/karaoke_track.h"

#include <algorithm>
#include <cstring>

#include "model/title_model.h"
#include "model/title_unit.h"

namespace {

// Character index -> byte offset in a GBK text of n bytes; n for an index past the end.
size_t ByteOfChar(const char* text, size_t n, int index) {
    size_t at = 0;
    for (int c = 0; c < index && at < n; ++c) at += (uint8_t(text[at]) >= 0x80 && at + 1 < n) ? 2 : 1;
    return std::min(at, n);
}

// Characters first..last of the unit's text, cut on a whole character to fit `out` with its NUL.
void SyllableText(const CTitleUnit& u, int first, int last, char (&out)[34]) {
    std::memset(out, 0, sizeof out);
    const size_t n = strnlen(u.m_text, sizeof u.m_text);
    if (first < 0 || last < first) return;
    const size_t from = ByteOfChar(u.m_text, n, first), to = ByteOfChar(u.m_text, n, last + 1);
    size_t at = from, put = 0;
    while (at < to) {
        const size_t width = (uint8_t(u.m_text[at]) >= 0x80 && at + 1 < to) ? 2 : 1;
        // 33 bytes are free before the NUL: 16 double-byte characters fill 32, and a 17th is left
        // out whole instead of being split.
        if (put + width > sizeof out - 1) break;
        std::memcpy(out + put, u.m_text + at, width);
        put += width;
        at += width;
    }
}

// Read as unsigned, a stored count of -1 becomes 65535 and is clamped to kKaraokeWordTimes.
int TimesIn(int16_t count) { return std::clamp<int>(uint16_t(count), 0, kKaraokeWordTimes); }

}  // namespace

bool CKaraokeTrack::Build(int screen) {
    m_boxes.clear();
    m_count1 = 0;
    if (screen < 0 || screen >= kMaxScreens || g_screenTable[screen].kind != SK_KARAOKE) return false;
    std::vector<const CTitleUnit*> rows[2];
    for (int singer = 1; singer <= 2; ++singer) {
        for (int i = 0; i < std::clamp(g_unitCount, 0, kMaxUnits); ++i) {
            const CTitleUnit* u = g_unitTable[i];
            if (u && u->m_screen == screen && u->m_karaokeSinger == singer) rows[singer - 1].push_back(u);
        }
        std::stable_sort(rows[singer - 1].begin(), rows[singer - 1].end(),
                         [](const CTitleUnit* a, const CTitleUnit* b) { return a->m_item < b->m_item; });
    }
    Build(g_screenTable[screen], rows[0], rows[1]);
    return true;
}

void CKaraokeTrack::Build(const ScreenRecord& record, const std::vector<const CTitleUnit*>& singer1,
                          const std::vector<const CTitleUnit*>& singer2) {
    m_boxes.clear();
    m_mode = kNoDrag;
    m_box = -1;
    m_changed1 = m_changed2 = false;
    m_twoSingers = record.wipeInKind != 1;
    AddRow(singer1, record.karaoke.wordTimes1, TimesIn(record.wordCount1), 1);
    m_count1 = int(m_boxes.size());
    // on a one-singer screen both singers' lines use the first times
    if (m_twoSingers) AddRow(singer2, record.karaoke.wordTimes2, TimesIn(record.wordCount2), 2);
    ChooseScale();
}

void CKaraokeTrack::AddRow(const std::vector<const CTitleUnit*>& units, const int16_t* raw, int count, int singer) {
    // a damaged project's times are taken in order: none before the one before it
    std::vector<int> times(static_cast<size_t>(count));
    // Raw times are unsigned 16-bit values, and 100, 80, 150 become 100, 100, 150, so no duration
    // below comes out negative.
    for (int k = 0; k < count; ++k) times[size_t(k)] = std::max<int>(uint16_t(raw[k]), k ? times[size_t(k) - 1] : 0);
    int next = 0;
    for (const CTitleUnit* u : units) {
        if (!u) continue;
        // A unit uses one time more than it has words. With 3 words and times 100, 150, 200, 260,
        // the word boxes last 50, 50 and 60; the fourth box has no text, starts at 260 and runs to
        // the next unit's first time, or lasts 0 at the row's end.
        const int k = std::clamp(u->m_wordCountPlusOne, 0, kUnitTextSize + 1);
        for (int j = 0; j < k && next < count; ++j, ++next) {
            KaraokeBox box{};
            box.start = times[size_t(next)];
            box.duration = next + 1 < count ? times[size_t(next) + 1] - box.start : 0;
            if (j + 1 < k && j < kUnitTextSize) SyllableText(*u, u->m_wordFirst[j], u->m_wordLast[j], box.text);
            box.singer = singer;
            m_boxes.push_back(box);
        }
    }
}

void CKaraokeTrack::ChooseScale() {
    // Finds the box with the least time per pixel its text needs, at 8 pixels a byte plus 6. Four
    // bytes lasting 76 give 76 / 38 = 2.0, two bytes lasting 33 give 33 / 22 = 1.5, so 22 pixels
    // stand for 33 units and the longer text gets 50 pixels, more than its 38. A ratio of 99 or
    // more does not set the scale here.
    double best = 99.0;
    bool found = false;
    for (const KaraokeBox& b : m_boxes) {
        const int bytes = int(strnlen(b.text, sizeof b.text));
        if (!bytes || b.duration <= 0) continue;
        const double ratio = double(b.duration) / (8 * bytes + 6);
        if (ratio < best) {
            best = ratio;
            m_w = 8 * bytes + 6;
            m_d = b.duration;
            found = true;
        }
    }
    if (found) return;
    // no box has both: the first box sets the scale, and a zero duration stands as 1
    m_w = m_boxes.empty() ? 6 : 8 * int(strnlen(m_boxes[0].text, sizeof m_boxes[0].text)) + 6;
    // Together with the 6 in m_w this keeps both scale values above 0, as XOf and TimeOf divide by
    // them.
    m_d = m_boxes.empty() ? 1 : std::max(1, m_boxes[0].duration);
}

int CKaraokeTrack::EndTime() const {
    int end = 0;
    for (int singer = 1; singer <= 2; ++singer)
        if (RowEnd(singer) > RowBegin(singer)) {
            const KaraokeBox& last = m_boxes[size_t(RowEnd(singer)) - 1];
            end = std::max(end, last.start + last.duration);
        }
    return end;
}

// The 64-bit product cannot overflow at these sizes. Both directions truncate, so with 22 pixels
// to 33 units time 50 maps to 33 pixels past the origin and back to 49.
int CKaraokeTrack::XOf(int64_t t) const { return kOriginX + int(t * m_w / m_d); }

int CKaraokeTrack::TimeOf(int x) const { return int((int64_t(x) - kOriginX) * m_d / m_w); }

// From 6 up, the result is the largest divisor below d: 12 gives 6, 9 gives 3, and a prime such as
// 7 gives 1.
int CKaraokeTrack::MinorSteps(int d) {
    if (d < 6) return d;
    for (int k = d / 2; k > 1; --k)
        if (d % k == 0) return k;
    return 1;
}

CKaraokeTrack::DragMode CKaraokeTrack::HitTest(int x, int row, int* box) const {
    if (box) *box = -1;
    if (row != 1 && row != 2) return kNoDrag;
    for (int i = RowBegin(row); i < RowEnd(row); ++i) {
        // Both ends count as inside, so an x on the border of two boxes goes to the earlier one.
        // With a box from 40 to 60, 40 and 41 are its left edge, 59 and 60 its right.
        const int left = BoxLeft(i) + kOriginX, right = BoxRight(i) + kOriginX;
        if (x < left || x > right) continue;
        if (box) *box = i;
        if (x < left + 2) return kLeftEdge;
        if (x > right - 2) return kRightEdge;
        return kWholeRow;
    }
    return kNoDrag;
}

bool CKaraokeTrack::BeginDrag(int x, int row) {
    m_mode = HitTest(x, row, &m_box);
    m_lastX = x;
    return m_mode != kNoDrag;
}

void CKaraokeTrack::MarkChanged(int singer) {
    if (singer == 1) m_changed1 = true;
    else m_changed2 = true;
}

void CKaraokeTrack::DragTo(int x, bool ctrl) {
    if (m_mode == kNoDrag || m_box < 0 || m_box >= BoxCount()) return;
    const int singer = m_boxes[size_t(m_box)].singer;
    const int begin = RowBegin(singer), end = RowEnd(singer), i = m_box;
    KaraokeBox* b = m_boxes.data();
    // how far the row's end may still move up before a time leaves 16 bits
    const int rowEnd = b[end - 1].start + b[end - 1].duration;
    const int room = kMaxTime - rowEnd;
    int64_t t = TimeOf(x);
    // Without Ctrl just the border moves: boxes 100 + 50 and 150 + 60 dragged to 170 become 100 +
    // 70 and 170 + 40. With Ctrl the second keeps its 60 and the later boxes shift by 20.
    if (m_mode == kLeftEdge) {
        const int lower = i > begin ? b[i - 1].start : 0;
        const int64_t upper = ctrl ? int64_t(b[i].start) + room : int64_t(b[i].start) + b[i].duration;
        t = std::clamp<int64_t>(t, lower, std::max<int64_t>(lower, upper));
        const int change = int(t) - b[i].start;
        if (i > begin) b[i - 1].duration = int(t) - b[i - 1].start;
        b[i].start = int(t);
        if (!ctrl) b[i].duration -= change;
        else
            for (int j = i + 1; j < end; ++j) b[j].start += change;
    } else if (m_mode == kRightEdge) {
        // The box may shrink to 0 but not below. Without Ctrl the next box's end is the upper
        // limit, so that one cannot go negative either.
        const int lower = b[i].start;
        const int oldEnd = b[i].start + b[i].duration;
        int64_t upper = int64_t(oldEnd) + room;
        if (!ctrl && i + 1 < end) upper = int64_t(b[i + 1].start) + b[i + 1].duration;
        t = std::clamp<int64_t>(t, lower, std::max<int64_t>(lower, upper));
        const int change = int(t) - oldEnd;
        b[i].duration = int(t) - b[i].start;
        if (i + 1 < end) {
            b[i + 1].start = int(t);
            if (!ctrl) b[i + 1].duration -= change;
            else
                for (int j = i + 2; j < end; ++j) b[j].start += change;
        }
    } else {
        // the row may not start before 0 (the reference then stays) and stops at the end of
        // the 16-bit times
        const int change = std::min(TimeOf(x) - TimeOf(m_lastX), room);
        // Starts ascend within a row, so testing the first one covers the rest.
        if (b[begin].start + change < 0) return;
        for (int j = begin; j < end; ++j) b[j].start += change;
        // Steps are differences of absolute times, so rounding does not build up over many small
        // moves.
        m_lastX = x;
    }
    MarkChanged(singer);
}

// Durations are not stored, since AddRow derives them from neighbouring starts. Box k of a row
// goes to time k because AddRow made one box per time.
void CKaraokeTrack::WriteBack(ScreenRecord& record) const {
    for (int singer = 1; singer <= 2; ++singer) {
        if (!RowChanged(singer)) continue;
        // a one-singer screen keeps singer 2's lines on the first times
        int16_t* times = singer == 1 || !m_twoSingers ? record.karaoke.wordTimes1 : record.karaoke.wordTimes2;
        int previous = 0;
        for (int i = RowBegin(singer), k = 0; i < RowEnd(singer) && k < kKaraokeWordTimes; ++i, ++k) {
            previous = std::clamp(m_boxes[size_t(i)].start, previous, kMaxTime);
            // Kept as the unsigned bit pattern: 40000 is stored as -25536, and AddRow's uint16_t
            // cast reads 40000 again.
            times[k] = int16_t(uint16_t(previous));
        }
    }
}
