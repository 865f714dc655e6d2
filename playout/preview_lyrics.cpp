// Lyric lines on the frame canvas and manual lyric timing by keys.
//
// A line comes in with the in-effect of its screen's transition and is kept, box and
// picture, in g_lyricLineRecord; its out-effect takes it from there, after checking that the
// record still fits the frame. Every effect ends with plane 0 holding what the window shows:
// the line in place after an in-effect, nothing of it after an out-effect.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "effects/ani_source.h"
#include "model/title_unit.h"
#include "playout/card_access.h"
#include "playout/lyric_line_units.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "playout/preview_step.h"
#include "render/frame_canvas.h"
#include "render/image_util.h"
#include "render/play_clock.h"

using namespace cardplay;

namespace {

// Builds a lyric line from its title units into one ARGB image, plays it in and later out, and
// records the times of both while an operator presses keys. PreviewLyricLineIn composes the image,
// picks an effect through Effect and kLyricInMap, then moves the image to g_lyricLineRecord, from
// which PreviewLyricLineOut takes it back. The stepped effects draw, present and wait in
// EndPreviewStep, where a pumped message can set g_playStop; those that run end with it at 1.
// RecordLyricTiming drives both directions and needs key 0 first, which finds the last line and
// resets the marks.
enum LyricIn { LI_CUT, LI_FADE, LI_FROM_LEFT, LI_FROM_RIGHT, LI_FROM_ABOVE, LI_FROM_BOTTOM, LI_ROLL };
// The order differs from LyricIn, so each direction has its own map. Read together they carry the
// motion on: transition 1 comes in from the right and goes out to the left, transition 3 comes in
// from the bottom and goes out upwards.
enum LyricOut { LO_CUT, LO_FADE, LO_TO_RIGHT, LO_TO_LEFT, LO_DOWN, LO_UP };

// By LyricTransition 0 to 10; transitions outside the table come in and go out as cuts.
constexpr int kLyricInMap[11] = {1, 3, 2, 5, 4, 0, 6, 0, 0, 0, 0};
// Transition 6 rolls in but has no counterpart here, so its line goes out as a cut.
constexpr int kLyricOutMap[11] = {1, 3, 2, 5, 4, 0, 0, 0, 0, 0, 0};

// Positions are worked out from g_frameWidth and g_frameHeight, so a canvas of another size is
// refused here. The effects ask again for themselves and return without drawing on null.
CFrameCanvas* Canvas() {
    CFrameCanvas* c = g_frameCanvas;
    if (!c || !c->m_plane0 || c->m_redirected || c->m_width != g_frameWidth || c->m_height != g_frameHeight)
        return nullptr;
    return c;
}

// The transition length in steps: 25, 50 or 75 by the screen's speed.
int TransitionSteps(int screen) {
    // For lyric screens wipeOutLength is read as a speed index, not as a number of steps. A
    // missing screen and any value but 1 or 2 give 25, so the result is at least 25 and the
    // effects can divide by it.
    const ScreenRecord* r = Screen(screen);
    const int speed = r ? r->wipeOutLength : 0;
    return speed == 1 ? 50 : speed == 2 ? 75 : 25;
}

// One unit with tag 99 on the screen is enough. The count is clamped to the table's size and empty
// slots are skipped.
bool HasLyricBackground(int screen) {
    for (int i = 0, n = std::clamp(g_unitCount, 0, kUnitSlots); i < n; ++i)
        if (const CTitleUnit* u = g_unitTable[i]; u && u->m_screen == screen && u->m_tag == 99) return true;
    return false;
}

// Gives 0, a cut, for a screen with a lyric background whatever its transition. Only the cuts call
// DrawLyricBackground; the stepped effects erase and redraw the line's area without it.
int Effect(int screen, const int (&map)[11]) {
    const ScreenRecord* r = Screen(screen);
    if (!r || HasLyricBackground(screen)) return 0;
    const int transition = r->wipeOutKind;
    return transition >= 0 && transition <= 10 ? map[transition] : 0;
}

// trunc(a x b / d) for the effects' positions.
int Part(int64_t a, int64_t b, int d) { return d > 0 ? int(a * b / d) : 0; }

// Out-effects erase to the texture when g_previewOverTexture is set, else to 0.
void EraseOut(CFrameCanvas& c, int x, int y, int w, int h) {
    if (g_previewOverTexture) c.EraseRect(x, y, w, h);
    else c.FillRect(x, y, w, h, 0);
}

// Steps first .. end - 1 of an effect, each drawn and shown, until the end or a stop; g_playStop
// is left as the messages set it, for the caller to finish on.
template <typename Draw>
void ShowSteps(CPlayEngine& engine, CFrameCanvas& c, int first, int end, Draw draw) {
    // Finished effects leave g_playStop at 1, so without this reset the next one would break off
    // after its first step.
    g_playStop = 0;
    for (int s = first; s < end; ++s) {
        draw(s);
        c.Present(0);
        EndPreviewStep(engine);
        if (g_playStop) break;
    }
}

// Narrows the canvas clip to a box for the life of the object. The box is cut with the clip
// already set, so it can't widen it, and the destructor puts the old clip back on every way out.
struct ClipKeeper {
    CFrameCanvas& c;
    int left, top, right, bottom;
    ClipKeeper(CFrameCanvas& canvas, int l, int t, int r, int b) : c(canvas) {
        c.GetClip(left, top, right, bottom);
        c.SetClip(std::max(l, left), std::max(t, top), std::min(r, right), std::min(b, bottom));
    }
    ~ClipKeeper() { c.SetClip(left, top, right, bottom); }
};

// The record of the line on air, when it still fits the frame.
bool RecordedLine(int& x, int& y, int& w, int& h) {
    // The bounds are inclusive, so left 10 and right 19 make a width of 10. A cleared record has
    // no pixels, while w and h are at least 1 here, so the size test turns it down whatever its
    // bounds. The outputs may be written even when the result is false.
    const LyricLineRecord& r = g_lyricLineRecord;
    if (r.left < 0 || r.top < 0 || r.right < r.left || r.bottom < r.top || r.right >= g_frameWidth ||
        r.bottom >= g_frameHeight)
        return false;
    x = r.left;
    y = r.top;
    w = r.right - r.left + 1;
    h = r.bottom - r.top + 1;
    return r.pixels.size() == size_t(w) * size_t(h);
}

}  // namespace

void CPlayEngine::PreviewLyricLineIn(int screen, int line) {
    const int W = g_frameWidth, H = g_frameHeight;
    // Cleared before anything can fail, so that a line that is not drawn leaves no older picture
    // for the out-effect.
    g_lyricLineRecord = LyricLineRecord{};
    int left, top, right, bottom;
    const std::vector<CTitleUnit*> units = lyricline::LineUnits(screen, line, left, top, right, bottom);
    // The box gets a margin of 30 columns and 10 rows, held inside the frame with inclusive ends:
    // on a frame 1920 wide, 20 to 1900 becomes 0 to 1919.
    left = std::max(left - 30, 0);
    right = std::min(right + 30, W - 1);
    top = std::max(top - 10, 0);
    bottom = std::min(bottom + 10, H - 1);
    if (!units.empty() && right >= left && bottom >= top && Canvas()) {
        const int w = right - left + 1, h = bottom - top + 1;
        std::vector<uint32_t> image(size_t(w) * h, 0);
        // Later units blend over earlier ones, in box coordinates: a unit at 200 with a piece at 5
        // in a box starting at 170 lands in column 35.
        for (CTitleUnit* u : units)
            for (int p = 0, n = std::clamp<int>(u->m_pieceCount, 0, kUnitMaxPieces); p < n; ++p)
                if (u->m_pieceImage[p])
                    CImageUtil::ArgbBlendBlit(u->m_pieceImage[p], u->m_rect.left + u->m_pieceX[p] - left,
                                              u->m_rect.top + u->m_pieceY[p] - top, u->m_pieceWidth[p],
                                              u->m_pieceHeight[p], image.data(), w, h, 0, 0);
        int effect = Effect(screen, kLyricInMap);
        if (effect > LI_ROLL) effect = LI_CUT;
        switch (effect) {
        case LI_FADE: PreviewLyricInFade(screen, image.data(), left, top, w, h); break;
        case LI_FROM_LEFT: PreviewLyricInFromLeft(screen, image.data(), left, top, w, h); break;
        case LI_FROM_RIGHT: PreviewLyricInFromRight(screen, image.data(), left, top, w, h); break;
        case LI_FROM_ABOVE: PreviewLyricInFromAbove(screen, image.data(), left, top, w, h); break;
        case LI_FROM_BOTTOM: PreviewLyricInFromBottom(screen, image.data(), left, top, w, h); break;
        case LI_ROLL: PreviewLyricInRoll(screen, image.data(), left, top, w, h); break;
        default: PreviewLyricInCut(screen, image.data(), left, top, w, h); break;
        }
        // The record is filled only after the effect, which reads the image through a plain
        // pointer; moving the vector earlier would leave image.data() without the pixels. While
        // the effect pumps messages, the record stays empty.
        g_lyricLineRecord.left = left;
        g_lyricLineRecord.top = top;
        g_lyricLineRecord.right = right;
        g_lyricLineRecord.bottom = bottom;
        g_lyricLineRecord.pixels = std::move(image);
    }
    // Set even when nothing was drawn. PreviewTakeOut uses the screen number to find that a lyric
    // line is on air, and the out-effect then copes with the empty record.
    g_onAirLyricScreen = screen;
    g_onAirLyricLine = line;
}

void CPlayEngine::PreviewLyricInCut(int screen, const uint32_t* image, int x, int y, int w, int h) {
    CFrameCanvas* c = Canvas();
    if (!c || !image) return;
    // The whole canvas is erased, not just the box, so background, line and person captions are
    // all drawn again, in that order from bottom to top, before the single Present.
    c->Erase();
    DrawLyricBackground(screen, 1);
    c->AlphaBlit(x, y, w, h, image, 255, 0);
    DrawShownPersonCaptions();
    c->Present(0);
}

void CPlayEngine::PreviewLyricInFade(int screen, const uint32_t* image, int x, int y, int w, int h) {
    CFrameCanvas* c = Canvas();
    if (!c || !image) return;
    const int d = TransitionSteps(screen);
    std::vector<uint32_t> step(size_t(w) * h);
    ShowSteps(*this, *c, 0, d, [&](int s) {
        // With d = 25 the alpha runs 0 at step 0, 122 at step 12 and 234 at step 23. Step 24 would
        // give only 244, so the last step is set to 255.
        const int k = s >= d - 1 ? 255 : s * 255 / d;
        for (size_t i = 0; i < step.size(); ++i)
            step[i] = k > 0 ? CImageUtil::ScaleAlpha(image[i], k) : 0;
        // Each step blends over what lies in the box; without the erase the earlier, fainter
        // copies would add up.
        c->EraseRect(x, y, w, h);
        c->AlphaBlit(x, y, w, h, step.data(), 255, 0);
    });
    g_playStop = 1;
}

namespace {

// The line slides in along a row to x; every step but the last is erased after it shows.
template <typename At>
void SlideInAlongRow(CPlayEngine& engine, int screen, const uint32_t* image, int x, int y, int w, int h, At at) {
    CFrameCanvas* c = Canvas();
    if (!c || !image) return;
    const int d = TransitionSteps(screen);
    if (!g_previewOverTexture) c->EraseRect(x, y, w, h);
    g_playStop = 0;
    for (int s = 0; s < d; ++s) {
        const bool last = s >= d - 1;
        // The formula stops short of the target at the last step, so x is used there. From the
        // left with x = 100, w = 200 and d = 25, step 0 stands at -200, step 5 at -140 and step 24
        // would stand at 88.
        const int place = last ? x : at(s, d);
        c->AlphaBlit(place, y, w, h, image, 255, 0);
        c->Present(0);
        if (!last) c->EraseRect(place, y, w, h);
        EndPreviewStep(engine);
        if (g_playStop) {
            // a stopped slide still leaves the line in place
            if (!last) {
                // The step just shown is already erased from the canvas, so the line is drawn
                // again at its final place.
                c->AlphaBlit(x, y, w, h, image, 255, 0);
                c->Present(0);
            }
            break;
        }
    }
    g_playStop = 1;
}

// The line drops into its box from above or rises from below, clipped to the box.
template <typename At>
void SlideInAlongColumn(CPlayEngine& engine, int screen, const uint32_t* image, int x, int y, int w, int h, At at) {
    CFrameCanvas* c = Canvas();
    if (!c || !image) return;
    const int d = TransitionSteps(screen);
    // The line starts a full height away from its box; the clip hides whatever is still outside,
    // so neighbouring rows stay untouched.
    ClipKeeper clip(*c, x, y, x + w - 1, y + h - 1);
    ShowSteps(engine, *c, 0, d, [&](int s) {
        // With y = 600, h = 50 and d = 25, a line from above stands at 550, then 574 at step 12;
        // one from below at 650, then 626. Both end exactly on 600.
        const int place = s >= d - 1 ? y : at(s, d);
        c->EraseRect(x, y, w, h);
        c->AlphaBlit(x, place, w, h, image, 255, 0);
    });
    g_playStop = 1;
}

}  // namespace

void CPlayEngine::PreviewLyricInFromLeft(int screen, const uint32_t* image, int x, int y, int w, int h) {
    SlideInAlongRow(*this, screen, image, x, y, w, h, [&](int s, int d) { return Part(s, x + w, d) - w; });
}

void CPlayEngine::PreviewLyricInFromRight(int screen, const uint32_t* image, int x, int y, int w, int h) {
    const int W = g_frameWidth;
    SlideInAlongRow(*this, screen, image, x, y, w, h, [&](int s, int d) { return W - Part(s, W - x, d); });
}

void CPlayEngine::PreviewLyricInFromAbove(int screen, const uint32_t* image, int x, int y, int w, int h) {
    SlideInAlongColumn(*this, screen, image, x, y, w, h, [&](int s, int d) { return Part(s, h, d) - h + y; });
}

void CPlayEngine::PreviewLyricInFromBottom(int screen, const uint32_t* image, int x, int y, int w, int h) {
    SlideInAlongColumn(*this, screen, image, x, y, w, h, [&](int s, int d) { return y - Part(s, h, d) + h; });
}

void CPlayEngine::PreviewLyricInRoll(int screen, const uint32_t* image, int x, int y, int w, int h) {
    CFrameCanvas* c = Canvas();
    if (!c || !image || w < 1 || h < 1) return;
    const int d = TransitionSteps(screen);
    std::unique_ptr<CAniSource> source(new CAniSource(image, x, y, x + w - 1, y + h - 1, d, 0));
    // Steps count from 1 to d here because s is also the frame number asked of the source.
    ShowSteps(*this, *c, 1, d + 1, [&](int s) {
        int fx = 0, fy = 0, fw = 0, fh = 0;
        const uint32_t* frame = source->GetGeneratorFrame(s, &fx, &fy, &fw, &fh);
        // A frame brings its own rectangle, which need not cover the box, so the whole box is
        // erased first.
        c->EraseRect(x, y, w, h);
        if (frame && fw > 0 && fh > 0) c->AlphaBlit(fx, fy, fw, fh, frame, 255, 0);
    });
    g_playStop = 1;
}

void CPlayEngine::PreviewLyricLineOut(int screen, int) {
    int x, y, w, h;
    // EraseOut and the out-fade read this flag: from here on they put back the texture instead of
    // 0. It stays set after the call.
    g_previewOverTexture = 1;
    if (!RecordedLine(x, y, w, h) || !Canvas()) {
        g_lyricLineRecord = LyricLineRecord{};
        return;
    }
    // The picture moves to a local that outlives the effect, so image stays valid while messages
    // are pumped. The record is then reset, so the same line can't be taken out twice.
    const LyricLineRecord line = std::move(g_lyricLineRecord);
    g_lyricLineRecord = LyricLineRecord{};
    const uint32_t* image = line.pixels.data();
    switch (Effect(screen, kLyricOutMap)) {
    case LO_FADE: PreviewLyricOutFade(screen, image, x, y, w, h); break;
    case LO_TO_RIGHT: PreviewLyricOutToRight(screen, image, x, y, w, h); break;
    case LO_TO_LEFT: PreviewLyricOutToLeft(screen, image, x, y, w, h); break;
    case LO_DOWN: PreviewLyricOutDown(screen, image, x, y, w, h); break;
    case LO_UP: PreviewLyricOutUp(screen, image, x, y, w, h); break;
    default: PreviewLyricOutCut(screen, image, x, y, w, h); break;
    }
}

void CPlayEngine::PreviewLyricOutCut(int screen, const uint32_t*, int x, int y, int w, int h) {
    CFrameCanvas* c = Canvas();
    if (!c) return;
    EraseOut(*c, x, y, w, h);
    DrawLyricBackground(screen, 1);
    c->Present(0);
}

void CPlayEngine::PreviewLyricOutFade(int screen, const uint32_t* image, int x, int y, int w, int h) {
    CFrameCanvas* c = Canvas();
    if (!c || !image) return;
    const int d = TransitionSteps(screen);
    std::vector<uint32_t> step(size_t(w) * h);
    ShowSteps(*this, *c, 0, d, [&](int s) {
        // With d = 25 the alpha falls from 255 at step 0 to 20 at step 23; step 24 would still
        // give 10, so the last step is forced to 0 and leaves background only.
        const int k = s >= d - 1 ? 0 : (d - s) * 255 / d;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                const size_t i = size_t(row) * w + col;
                const uint32_t bg = g_previewOverTexture ? c->TexturePixel(x + col, y + row) : 0;
                step[i] = k > 0 ? CImageUtil::ArgbOver(CImageUtil::ScaleAlpha(image[i], k), bg, 0) : bg;
            }
        // The step image already contains the background, so it is copied with Blit and needs no
        // erase before it.
        c->Blit(x, y, w, h, step.data());
    });
    // Read before g_playStop is set to 1 below, while it still tells a stop from a fade that ran
    // to its end.
    if (g_playStop) {
        // a stopped fade still takes the line off
        EraseOut(*c, x, y, w, h);
        c->Present(0);
    }
    g_playStop = 1;
}

namespace {

// The line slides away along its row; its last place is erased at the end, so that nothing
// of it stays on the canvas.
template <typename At>
void SlideOutAlongRow(CPlayEngine& engine, int screen, const uint32_t* image, int x, int y, int w, int h, At at) {
    CFrameCanvas* c = Canvas();
    if (!c || !image) return;
    const int d = TransitionSteps(screen);
    // Each step erases where the line stood in the step before, beginning with its resting place.
    int previous = x;
    ShowSteps(engine, *c, 0, d, [&](int s) {
        const int place = at(s, d);
        EraseOut(*c, previous, y, w, h);
        c->AlphaBlit(place, y, w, h, image, 255, 0);
        previous = place;
    });
    // The last step can still show part of the line: to the right with W = 1920, x = 100 and d =
    // 25, step 24 stands at 1847, leaving 73 columns inside the frame.
    EraseOut(*c, previous, y, w, h);
    c->Present(0);
    g_playStop = 1;
}

// Slides the line out of its box up or down, clipped to the box. first shifts the step range:
// downwards it runs 0 to d - 1 and starts at rest, upwards 1 to d, so the first step already moves
// and the last stands a full height above. The closing erase removes what a stop, or the downward
// slide's last step, leaves.
template <typename At>
void SlideOutAlongColumn(CPlayEngine& engine, int screen, const uint32_t* image, int x, int y, int w, int h,
                         int first, At at) {
    CFrameCanvas* c = Canvas();
    if (!c || !image) return;
    const int d = TransitionSteps(screen);
    ClipKeeper clip(*c, x, y, x + w - 1, y + h - 1);
    ShowSteps(engine, *c, first, d + first, [&](int s) {
        EraseOut(*c, x, y, w, h);
        c->AlphaBlit(x, at(s, d), w, h, image, 255, 0);
    });
    EraseOut(*c, x, y, w, h);
    c->Present(0);
    g_playStop = 1;
}

}  // namespace

void CPlayEngine::PreviewLyricOutToRight(int screen, const uint32_t* image, int x, int y, int w, int h) {
    const int W = g_frameWidth;
    SlideOutAlongRow(*this, screen, image, x, y, w, h, [&](int s, int d) { return Part(s, W - x, d) + x; });
}

void CPlayEngine::PreviewLyricOutToLeft(int screen, const uint32_t* image, int x, int y, int w, int h) {
    SlideOutAlongRow(*this, screen, image, x, y, w, h, [&](int s, int d) { return x - Part(s, x + w, d); });
}

void CPlayEngine::PreviewLyricOutDown(int screen, const uint32_t* image, int x, int y, int w, int h) {
    SlideOutAlongColumn(*this, screen, image, x, y, w, h, 0, [&](int s, int d) { return y + Part(s, h, d); });
}

void CPlayEngine::PreviewLyricOutUp(int screen, const uint32_t* image, int x, int y, int w, int h) {
    SlideOutAlongColumn(*this, screen, image, x, y, w, h, 1, [&](int s, int d) { return y - Part(s, h, d); });
}

// ---- manual timing ----

namespace {

// The next mark, or false when the list is full.
bool StoreMark(ScreenRecord& r, int value) {
    // The count is checked at both ends because it is used as the index.
    if (g_lyricTimingCount < 0 || g_lyricTimingCount >= kLyricMarks) return false;
    r.lyricMarks[g_lyricTimingCount++] = value;
    return true;
}

}  // namespace

// A full mark list ends the run with its 1,000 marks kept, as if the last line had passed.
int CPlayEngine::RecordLyricTiming(int key) {
    // The result tells the caller how the run stands: 0 is over or refused, 1 goes on, 2 goes on
    // with a line just brought in. Marks are centiseconds from the first key 13, positive for a
    // line coming in and negated for one going out: in at once, out after 3.2 seconds and the next
    // in after 4 gives 0, -320, 400.
    const int screen = g_currentScreen;
    ScreenRecord* r = Screen(screen);
    if (!r || r->kind != SK_LYRICS) return 0;
    // Apart from the resets to 0, markCount is written only here, so the marks of an unfinished
    // run don't count.
    auto finish = [&]() {
        r->markCount = std::clamp(g_lyricTimingCount, 0, kLyricMarks);
        return 0;
    };
    switch (key) {
    case 0: {
        int last = -1;
        for (int i = 0, n = std::clamp(g_unitCount, 0, kUnitSlots); i < n; ++i)
            if (const CTitleUnit* u = g_unitTable[i]; u && u->m_screen == screen) last = std::max<int>(last, u->m_item);
        g_lyricTimingLastLine = last;
        g_lyricTimingLine = -1;
        // Returns before markCount is reset, so a screen without units keeps the marks it had.
        if (last < 0) return 0;
        r->markCount = 0;
        g_lyricTimingCount = 0;
        // Without a usable canvas the timing still runs, just with nothing shown.
        if (CFrameCanvas* c = Canvas()) {
            c->FillFromTexture();
            c->Present(0);
        }
        return 1;
    }
    case 27:
        r->markCount = 0;
        return 0;
    case 32: {
        // Before the first line is in there is nothing to take out, so the key is ignored.
        if (g_lyricTimingCount <= 0) return 1;
        // The mark is stored before the out-effect, which takes a second or more when stepped;
        // storing it afterwards would add that time to the mark.
        if (!StoreMark(*r, -ElapsedCentiseconds(g_lyricTimingStart))) return finish();
        PreviewLyricLineOut(screen, g_lyricTimingLine);
        if (g_lyricTimingLine < g_lyricTimingLastLine) return 1;
        return finish();
    }
    case 13: {
        // The clock starts with the first line, not with key 0, so waiting before it does not
        // shift the marks.
        if (g_lyricTimingCount <= 0) GetPlayClockTime(&g_lyricTimingStart);
        const int t = ElapsedCentiseconds(g_lyricTimingStart);
        ++g_lyricTimingLine;
        if (g_lyricTimingLine <= g_lyricTimingLastLine) {
            if (!StoreMark(*r, t)) return finish();
            PreviewLyricLineIn(screen, g_lyricTimingLine);
            return 2;
        }
        // Past the last line this key only closes that line. The result of StoreMark can be
        // ignored, as the run ends either way.
        StoreMark(*r, -t);
        return finish();
    }
    default: return 1;
    }
}
