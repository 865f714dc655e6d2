// CKaraokeTrack: the recorded syllable times of a karaoke screen as boxes on a time track, the
// second view of the karaoke play page. Each singer's times (tenths of a second, 16 bits
// unsigned, in the screen record) give one box per time: box j of a unit starts at time j,
// lasts until the next time of the row and carries the unit's syllable j (the unit's last box
// has no text). Singer 1's boxes come first, then singer 2's (only on a two-singer screen).
//
// Scale: among boxes with text and a positive duration, the one with the least
// duration / (8 x text bytes + 6) makes W = 8 x bytes + 6 pixels stand for D = its duration;
// a time t lies at x = 24 + t x W / D of the track bitmap. Rows: singer 1 at y 40, singer 2 at
// y 64, 23 pixels high; a mouse y gives the row (y - 16) / 24.
//
// Counts and times from a damaged project are cut to the table (1,000 a singer) and made
// non-decreasing when the track is built; the screen's times are written back only for rows
// the operator dragged, held within 0..65535 and in order.
#pragma once

#include <cstdint>
#include <vector>

#include "model/screen_record.h"

class CTitleUnit;

struct KaraokeBox {
    int32_t start;     // tenths of a second
    int32_t duration;  // tenths of a second, 0 or more
    char text[34];     // the syllable, cut on a whole character, NUL-terminated
    int32_t singer;    // 1 or 2
};

class CKaraokeTrack {
public:
    static constexpr int kOriginX = 24;
    static constexpr int kRowTop[2] = {40, 64};
    static constexpr int kBoxHeight = 23;
    static constexpr int kMaxTime = 65535;

    enum DragMode { kNoDrag, kLeftEdge, kRightEdge, kWholeRow };

    // The track of screen s of g_screenTable with its units of g_unitTable; false (and an
    // empty track) when s names no karaoke screen.
    bool Build(int screen);
    // The same from a record and the singers' units in item order.
    void Build(const ScreenRecord& record, const std::vector<const CTitleUnit*>& singer1,
               const std::vector<const CTitleUnit*>& singer2);

    int BoxCount() const { return int(m_boxes.size()); }
    int RowCount(int singer) const { return singer == 1 ? m_count1 : singer == 2 ? int(m_boxes.size()) - m_count1 : 0; }
    const KaraokeBox& Box(int i) const { return m_boxes[size_t(i)]; }
    int ScaleWidth() const { return m_w; }
    int ScaleTime() const { return m_d; }
    int EndTime() const;

    int XOf(int64_t t) const;
    int TimeOf(int x) const;
    static int RowAt(int y) { return (y - 16) / 24; }  // 1 singer 1, 2 singer 2
    // The box's span in the bitmap, x(start) - 24 to x(start + duration) - 25; its width may be
    // 0 or less, and such a box is not drawn.
    int BoxLeft(int i) const { return XOf(Box(i).start) - kOriginX; }
    int BoxRight(int i) const { return XOf(int64_t(Box(i).start) + Box(i).duration) - kOriginX - 1; }
    // The number of minor steps between two major ticks of the ruler for a scale time d.
    static int MinorSteps(int d);

    // A press at track x (the page's x plus the scroll, so x(t) marks time t as the page shows
    // it; the bitmap is shown from page x 24) in a row: which box and which drag; the box is -1
    // and the mode kNoDrag when no box of the row holds x.
    DragMode HitTest(int x, int row, int* box) const;
    // Starts the drag HitTest finds; false when there is none.
    bool BeginDrag(int x, int row);
    // The mouse at track x; ctrl lifts the limits of the edges' neighbours as the page
    // describes.
    void DragTo(int x, bool ctrl);
    void EndDrag() { m_mode = kNoDrag; }
    DragMode Mode() const { return m_mode; }
    // The singer whose row the drag moves (0 without a drag).
    int DragSinger() const { return m_mode != kNoDrag && m_box >= 0 && m_box < BoxCount() ? Box(m_box).singer : 0; }
    bool RowChanged(int singer) const { return singer == 1 ? m_changed1 : singer == 2 && m_changed2; }

    // The start times of every changed row into the screen record's arrays.
    void WriteBack(ScreenRecord& record) const;

private:
    void AddRow(const std::vector<const CTitleUnit*>& units, const int16_t* times, int count, int singer);
    void ChooseScale();
    int RowBegin(int singer) const { return singer == 1 ? 0 : m_count1; }
    int RowEnd(int singer) const { return singer == 1 ? m_count1 : int(m_boxes.size()); }
    void MarkChanged(int singer);

    std::vector<KaraokeBox> m_boxes;
    int m_count1 = 0;
    bool m_twoSingers = false;
    int m_w = 6, m_d = 1;
    DragMode m_mode = kNoDrag;
    int m_box = -1;
    int m_lastX = 0;
    bool m_changed1 = false, m_changed2 = false;
};
