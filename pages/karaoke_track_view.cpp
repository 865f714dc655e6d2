/*
 * Renders the visible slice of a karaoke track into an off-screen bitmap and copies it to the
 * page. Open has to succeed first, because drawing and copying return at once while the band has
 * no device context. A new scroll position needs Draw, which repaints background, strip, ruler and
 * both box rows; a change inside one singer's row needs just DrawRow, and Show then brings the
 * band to the screen. The track is passed in with each call and not kept.
 */
#include "pages/karaoke_track_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pages/control_colour.h"
#include "platform/win/gdi.h"

bool CKaraokeTrackView::Open(CDC* dc, int width, UINT backgroundId) {
    Close();
    m_width = std::max(1, width);
    if (!m_dc.CreateCompatibleDC(dc) || !m_bitmap.CreateCompatibleBitmap(dc, m_width, kHeight)) {
        Close();
        return false;
    }
    m_oldBitmap = m_dc.SelectObject(m_bitmap.m_hObject);
    // the strip along the top comes from the track view's background
    CBitmap background;
    if (background.LoadBitmap(backgroundId) && m_stripDC.CreateCompatibleDC(dc) &&
        m_strip.CreateCompatibleBitmap(dc, kStripWidth, kStripHeight)) {
        m_oldStrip = m_stripDC.SelectObject(m_strip.m_hObject);
        CDC source;
        if (source.CreateCompatibleDC(dc)) {
            HGDIOBJ old = source.SelectObject(background.m_hObject);
            m_stripDC.BitBlt(0, 0, kStripWidth, kStripHeight, &source, kStripSourceX, 0, SRCCOPY);
            source.SelectObject(old);
        }
    }
    m_pen.CreatePen(PS_SOLID, 1, kInk);
    m_boxBrush.CreateSolidBrush(kBoxFill);
    m_rulerFont.CreateFont(16, 6, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    m_boxFont.CreateFont(16, 8, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "System");
    return true;
}

// Selecting the original bitmaps back releases ours from the contexts, so that DeleteObject can
// free them. Open also comes here when it fails halfway, hence the null checks.
void CKaraokeTrackView::Close() {
    if (m_oldBitmap) m_dc.SelectObject(m_oldBitmap);
    if (m_oldStrip) m_stripDC.SelectObject(m_oldStrip);
    m_oldBitmap = m_oldStrip = nullptr;
    m_dc.DeleteDC();
    m_stripDC.DeleteDC();
    m_bitmap.DeleteObject();
    m_strip.DeleteObject();
    m_pen.DeleteObject();
    m_boxBrush.DeleteObject();
    m_rulerFont.DeleteObject();
    m_boxFont.DeleteObject();
    m_width = 0;
}

// The extra width lets the scroll run until the end time stands at the left edge: this width less
// the view is x(end) - x(0).
int64_t CKaraokeTrackView::TrackWidth(const CKaraokeTrack& track, int width) {
    return int64_t(track.XOf(track.EndTime())) + width - track.XOf(0);
}

void CKaraokeTrackView::Fill(int top, int height) {
    const RECT r{0, top, m_width, top + height};
    ::FillRect(m_dc.GetSafeHdc(), &r, PageControlBrush());
}

void CKaraokeTrackView::Draw(const CKaraokeTrack& track, int scrollX) {
    if (!IsOpen()) return;
    Fill(0, kHeight);
    if (m_stripDC.GetSafeHdc()) {
        // the tiles keep their places on the whole track while it scrolls
        for (int x = -(scrollX % kStripWidth); x < m_width; x += kStripWidth)
            m_dc.BitBlt(x, 0, kStripWidth, kStripHeight, &m_stripDC, 0, 0, SRCCOPY);
    }
    DrawRuler(track, scrollX);
    DrawBoxes(track, 1, scrollX);
    DrawBoxes(track, 2, scrollX);
}

void CKaraokeTrackView::DrawRow(const CKaraokeTrack& track, int singer, int scrollX) {
    if (!IsOpen() || (singer != 1 && singer != 2)) return;
    Fill(CKaraokeTrack::kRowTop[singer - 1], kRowBand);
    DrawBoxes(track, singer, scrollX);
}

void CKaraokeTrackView::DrawRuler(const CKaraokeTrack& track, int scrollX) {
    const int w = std::max(1, track.ScaleWidth()), d = track.ScaleTime();
    const int steps = std::max(1, CKaraokeTrack::MinorSteps(d));
    const int saved = m_dc.SaveDC();
    m_dc.SelectObject(m_pen.m_hObject);
    m_dc.SelectObject(m_rulerFont.m_hObject);
    m_dc.SetTextColor(kLabelInk);
    m_dc.SetBkMode(TRANSPARENT);
    auto tick = [&](int64_t x, int top) {
        if (x < scrollX - 1 || x > int64_t(scrollX) + m_width) return;
        m_dc.MoveTo(int(x - scrollX), top);
        m_dc.LineTo(int(x - scrollX), 37);
    };
    // a label reaches 16 pixels left of its tick and about as far right
    const int64_t major = 2 * int64_t(w);
    // The range of major ticks is widened by 48 pixels on both sides so that a label half out of
    // view is still drawn. With w 30, scroll 1000 and a band 600 wide, k runs from 952 / 60 = 15
    // to 1648 / 60 = 27.
    const int64_t first = std::max<int64_t>(0, (int64_t(scrollX) - 48) / major);
    const int64_t last = (int64_t(scrollX) + m_width + 48) / major;
    for (int64_t k = first; k <= last; ++k) {
        const int64_t x = k * major;
        for (int64_t base : {x, x + w}) {
            tick(base, 31);
            // Adding steps / 2 rounds to the nearest pixel: w 30 in 4 steps puts the minor ticks
            // at 8, 15 and 23.
            for (int j = 1; j < steps; ++j) tick(base + (int64_t(w) * j + steps / 2) / steps, 33);
        }
        // x is a multiple of 2w, so the division is exact: d 7 and k 2 give t 28, shown as 02:08.
        const int64_t t = x * d / w;
        char label[32];
        std::snprintf(label, sizeof label, "%02d:%02d", int(t / 10), int(t % 10));
        m_dc.TextOut(int(x - 16 - scrollX), 16, label);
    }
    m_dc.RestoreDC(saved);
}

void CKaraokeTrackView::DrawBoxes(const CKaraokeTrack& track, int singer, int scrollX) {
    const int top = CKaraokeTrack::kRowTop[singer - 1];
    const int saved = m_dc.SaveDC();
    m_dc.SelectObject(m_pen.m_hObject);
    m_dc.SelectObject(m_boxBrush.m_hObject);
    m_dc.SelectObject(m_boxFont.m_hObject);
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.SetTextColor(RGB(0, 0, 0));
    const int right = scrollX + m_width;
    for (int i = 0; i < track.BoxCount(); ++i) {
        const KaraokeBox& box = track.Box(i);
        if (box.singer != singer) continue;
        const int l = track.BoxLeft(i), r = track.BoxRight(i);
        if (r - l <= 0 || r < scrollX || l >= right) continue;
        // BoxRight names the last column inside the box while a RECT ends one past it, hence the +
        // 1.
        const RECT place{l - scrollX, top, r - scrollX + 1, top + CKaraokeTrack::kBoxHeight};
        m_dc.Rectangle(&place);
        const int bytes = int(strnlen(box.text, sizeof box.text));
        if (!bytes) continue;
        const RECT inside{place.left + 1, place.top + 1, place.right - 1, place.bottom - 1};
        // Centring counts 8 pixels a byte, the width the box font is created with. A box from 0 to
        // 59 with 4 bytes starts its text at (59 - 32) / 2 = 13; a text wider than the box gets a
        // negative shift and is clipped inside the frame.
        m_dc.ExtTextOut(place.left + (r - l - 8 * bytes) / 2, top + 4, ETO_CLIPPED, &inside, box.text, UINT(bytes),
                        nullptr);
    }
    m_dc.RestoreDC(saved);
}

void CKaraokeTrackView::Show(CDC* dc, int x, int y) {
    if (IsOpen() && dc) dc->BitBlt(x, y, m_width, kHeight, &m_dc, 0, 0, SRCCOPY);
}
