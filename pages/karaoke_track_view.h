// CKaraokeTrackView: the picture of a karaoke time track (CKaraokeTrack) that the karaoke page
// shows at page x 24: a band of 90 rows holding the top strip, the time ruler and the two rows
// of boxes.
//
// The whole track is as wide as x(end) + the track width - x(0), which for a long song at a fine
// scale runs to millions of pixels; the band therefore holds only the part on show (bitmap
// columns scroll x .. scroll x + the track width) and is drawn again when the scroll changes.
// Bitmap x b stands for time b x D / W (x(t) - 24 with the track's scale).
//
// Ruler: major ticks every 2W from x 0 (y 31..37) with a middle one at + W, minor ticks
// (y 33..37) at (W x k + s / 2) / s after each of them (s = CKaraokeTrack::MinorSteps(D)),
// and at each 2W tick its time as "%02d:%02d" (whole seconds, tenths) at x - 16, y 16.
// Boxes: singer 1's row at y 40, singer 2's at y 64, 23 high, from BoxLeft to BoxRight,
// drawn only when that width is positive, with the syllable centred 4 pixels below the top.
#pragma once

#include "pages/karaoke_track.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"

class CKaraokeTrackView {
public:
    static constexpr int kHeight = 90;
    static constexpr int kRowBand = 24;  // a row's band, cleared before the row is drawn again
    static constexpr COLORREF kInk = RGB(0x20, 0x20, 0x20);
    static constexpr COLORREF kLabelInk = RGB(0x10, 0x10, 0x10);
    static constexpr COLORREF kBoxFill = 0x20A0A0;  // COLORREF 0x00BBGGRR
    static constexpr int kStripSourceX = 304, kStripWidth = 10, kStripHeight = 38;

    CKaraokeTrackView() = default;
    ~CKaraokeTrackView() { Close(); }
    CKaraokeTrackView(const CKaraokeTrackView&) = delete;
    CKaraokeTrackView& operator=(const CKaraokeTrackView&) = delete;

    // A band `width` wide compatible with dc, and the top strip from the track background
    // bitmap `backgroundId`; false when the band cannot be made.
    bool Open(CDC* dc, int width, UINT backgroundId);
    void Close();
    bool IsOpen() const { return m_dc.GetSafeHdc() != nullptr; }
    int Width() const { return m_width; }

    // The whole band for bitmap columns from scrollX on.
    void Draw(const CKaraokeTrack& track, int scrollX);
    // One singer's row band cleared and its boxes drawn again.
    void DrawRow(const CKaraokeTrack& track, int singer, int scrollX);
    // The band copied to (x, y) of dc.
    void Show(CDC* dc, int x, int y);

    // The whole track's width for a track of that scale and end: x(end) + width - x(0).
    static int64_t TrackWidth(const CKaraokeTrack& track, int width);

private:
    void DrawRuler(const CKaraokeTrack& track, int scrollX);
    void DrawBoxes(const CKaraokeTrack& track, int singer, int scrollX);
    void Fill(int top, int height);

    CDC m_dc, m_stripDC;
    CBitmap m_bitmap, m_strip;
    HGDIOBJ m_oldBitmap = nullptr, m_oldStrip = nullptr;
    CPen m_pen;
    CBrush m_boxBrush;
    CFont m_rulerFont, m_boxFont;
    int m_width = 0;
};
