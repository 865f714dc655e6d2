// Karaoke play-out on the card or the frame canvas: a start cue that ends at the first word,
// then the lines lit column by column as their times pass, each line coming in two seconds
// before its first word and going out two seconds after its last. The screen's other units
// are extras the operator shows and hides with F1 to F8.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "effects/ani_source.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "playout/card_access.h"
#include "playout/karaoke_extra.h"
#include "playout/overlay_access.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/frame_canvas.h"
#include "render/image_util.h"
#include "render/play_clock.h"
#include "render/raster_surface.h"

namespace {

using overlay::Unit;

// Largest side of a cue picture in pixels; it bounds the buffers in CuePicture and LoadCueMark.
constexpr int kMaxCueSide = 1024;
// "按‘确定’键进 KARLAOK‘入口点’" and "   等待入口点   " in GBK
const char kCueText[] =
    "\xB0\xB4\xA1\xAE\xC8\xB7\xB6\xA8\xA1\xAF\xBC\xFC\xBD\xF8 KARLAOK\xA1\xAE\xC8\xEB\xBF\xDA\xB5\xE3\xA1\xAF";
const char kCueCaption[] = "   \xB5\xC8\xB4\xFD\xC8\xEB\xBF\xDA\xB5\xE3   ";

bool IsFunctionKey(int key) { return key >= VK_F1 && key <= VK_F8; }

// Pumps once; false when the play is to stop.
bool Pump(CPlayEngine& engine) {
    // The cues and the play loops both come through here, so F1 to F8 also work while a cue is
    // running.
    const int key = engine.PumpMessages();
    if (IsFunctionKey(key)) engine.OnKaraokeKey(key);
    return !g_playStop;
}

// The card is filled with zero pixels, while the canvas gets its background texture back and is
// presented.
void ClearOutput(int toCard) {
    if (toCard) {
        if (g_cardSurface) g_cardSurface->FillRect(0, 0, g_frameWidth - 1, g_frameHeight - 1, 0);
    } else if (g_frameCanvas) {
        g_frameCanvas->FillFromTexture();
        g_frameCanvas->Present(0);
    }
}

// The first time of the unit's singer, as the lead of a cue in hundredths: the cue ends
// three seconds before the first word.
int CueLead(const CTitleUnit* u) {
    const ScreenRecord* s = cardplay::Screen(u->m_screen);
    if (!s) return 0;
    const bool first = s->wipeInKind == 1 || u->m_karaokeSinger == 1;
    // Word times are tenths and the result is hundredths: a first word at 50 gives (50 - 30) * 10
    // = 200, so a three-second cue starts at 2 s and runs up to the word at 5 s. A word earlier
    // than 30 gives a negative lead, and the steps already due are shown without waiting.
    return (int(first ? s->karaoke.wordTimes1[0] : s->karaoke.wordTimes2[0]) - 30) * 10;
}

// A picture of the cue at (x, y), with the background the cue covers.
struct CuePicture {
    int x, y, w, h;
    std::vector<uint32_t> background;
    CuePicture(int x0, int y0, int width, int height) : x(x0), y(y0), w(width), h(height) {}

    bool Valid() const { return w >= 1 && h >= 1 && w <= kMaxCueSide && h <= kMaxCueSide; }

    // Must run before Mark, which copies this buffer. On the card the background stays zero,
    // because only the canvas texture is read back.
    void SaveBackground(int toCard) {
        background.assign(size_t(w) * size_t(h), 0);
        if (toCard || !g_frameCanvas) return;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) background[size_t(r) * w + c] = g_frameCanvas->TexturePixel(x + c, y + r);
    }
    // Mark n over the background.
    std::vector<uint32_t> Mark(CPlayEngine& engine, int n) const {
        // LoadCueMark writes only the visible pixels of the picture, so the background shows
        // through the rest, and a picture that does not load leaves plain background.
        std::vector<uint32_t> image = background;
        engine.LoadCueMark(image.data(), w, h, n);
        return image;
    }
};

void Show(int toCard, int x, int y, int w, int h, const uint32_t* pixels) {
    if (toCard) {
        if (g_cardSurface) g_cardSurface->Blit(x, y, w, h, pixels);
    } else if (g_frameCanvas) {
        g_frameCanvas->PresentBufferRect(x, y, w, h, pixels);
    }
}

// Blocks until the operator confirms; the clock of the song starts then.
void WaitForEntry(SYSTEMTIME* start) {
    // The clock is read only after the box closes, so the time spent waiting does not count as
    // song time.
    MessageBoxA(nullptr, kCueText, kCueCaption, MB_OK);
    GetPlayClockTime(start);
}

CTitleUnit* SingerUnit(const int* list, int n, int i) { return i >= 0 && i < n ? Unit(list[i]) : nullptr; }

}  // namespace

// ---- extras ----

KaraokeExtra::KaraokeExtra(int unitIndex, int toCard) : m_unitIndex(unitIndex), m_toCard(toCard) {
    CTitleUnit* u = Unit(unitIndex);
    if (!u || !u->GetAnimationSource()) return;
    // The extra byte ends the name even when the field is filled to its last character.
    char name[sizeof u->m_fill[0].pictureFile + 1] = {};
    std::memcpy(name, u->m_fill[0].pictureFile, sizeof u->m_fill[0].pictureFile);
    int w = 0, h = 0;
    m_frameCount = std::max(CImageUtil::GetImageSize(name, w, h), 0);
    if (m_frameCount != 0) GetPlayClockTime(&m_start);
}

KaraokeExtra::~KaraokeExtra() { delete m_source; }

void KaraokeExtra::Toggle() {
    if (m_shown)
        Hide();
    else
        Step(0);
}

// Tick 0 starts the extra; other ticks move a running animation on by at most one frame. A still
// unit is drawn once at tick 0 and then needs no stepping.
void KaraokeExtra::Step(int tick) {
    CTitleUnit* u = Unit(m_unitIndex);
    if (!u) return;
    const bool animated = u->GetAnimationSource() != 0;
    if (tick == 0) {
        if (!animated) {
            if (m_toCard)
                u->DrawToCard();
            else
                u->DrawFrame(-2, 0);
            m_shown = 1;
            m_currentFrame = 1;
            return;
        }
        // A fresh source and clock make every showing start at frame 0, which falls through to the
        // code below and is drawn in this same call.
        if (m_frameCount != 0) {
            delete m_source;
            m_source = u->CreateEffectSource();
            GetPlayClockTime(&m_start);
            m_currentFrame = 0;
            m_shown = 1;
        }
    } else if (!animated) {
        return;
    }
    if (!m_shown || !m_source || m_currentFrame < 0 || m_currentFrame > m_frameCount) return;
    // Frames are 4 hundredths apart: frame 10 is due at 40. A late call shows the next frame in
    // order, so none is skipped and later ticks catch up.
    if (::ElapsedCentiseconds(m_start) < 4 * int64_t(m_currentFrame)) return;
    // One frame period after the last picture the animation is over: with 50 frames, frame 49 is
    // due at 196 and the area is erased at 200. Clearing m_shown lets the next key press start it
    // again.
    if (m_currentFrame == m_frameCount) {
        u->EraseArea(m_toCard);
        delete m_source;
        m_source = nullptr;
        m_shown = 0;
        return;
    }
    int x = 0, y = 0, w = 0, h = 0;
    const uint32_t* frame = m_source->GetFlsFrame(m_currentFrame, &x, &y, &w, &h);
    // A frame with no picture draws nothing but still counts, which keeps the timing.
    if (frame && w > 0 && h > 0) {
        if (m_toCard) {
            if (g_cardSurface) g_cardSurface->Blit(x, y, w, h, frame);
        } else if (g_frameCanvas) {
            g_frameCanvas->AlphaBlit(x, y, w, h, frame, 255, 0);
            g_frameCanvas->PresentRect(x, y, w, h);
        }
    }
    ++m_currentFrame;
}

void KaraokeExtra::Hide() {
    if (!m_shown) return;
    // If the unit has been deleted there is nothing to erase, but the state is still reset and the
    // source freed.
    if (CTitleUnit* u = Unit(m_unitIndex)) u->EraseArea(m_toCard);
    m_shown = 0;
    m_currentFrame = -1;
    delete m_source;
    m_source = nullptr;
}

// Slots 1 to 8 match F1 to F8 and are filled in unit table order; slot 0 stays unused and units
// after the eighth get no key.
void CPlayEngine::PrepareKaraokeExtras(int screen, int toCard) {
    ReleaseKaraokeExtras();
    const ScreenRecord* s = cardplay::Screen(screen);
    if (!s || s->kind != SK_KARAOKE) return;
    int next = 1;
    for (int i = 0; i < overlay::UnitCount() && next <= 8; ++i) {
        const CTitleUnit* u = Unit(i);
        if (!u || u->m_screen != screen) continue;
        if (u->m_tag == 0 && u->m_karaokeSinger != 0) continue;  // a line of the song
        g_karaokeExtras[next++] = new KaraokeExtra(i, toCard);
    }
}

void CPlayEngine::TickKaraokeExtras() {
    // Any value but 0 will do here, as 0 would show the hidden extras.
    for (int n = 1; n <= 8; ++n)
        if (g_karaokeExtras[n]) g_karaokeExtras[n]->Step(-1);
}

void CPlayEngine::ReleaseKaraokeExtras() {
    for (KaraokeExtra*& extra : g_karaokeExtras) {
        if (!extra) continue;
        // The destructor frees only the source, so the picture has to be taken off the output
        // first.
        extra->Hide();
        delete extra;
        extra = nullptr;
    }
}

void CPlayEngine::OnKaraokeKey(int virtualKey) {
    // VK_F1 is 112, so F1 gives 1 and F8 gives 8.
    const int n = virtualKey - 111;
    if (n >= 1 && n <= 8 && g_karaokeExtras[n]) g_karaokeExtras[n]->Toggle();
}

// ---- play ----

void CPlayEngine::PlayKaraoke(int screen, int toCard) {
    const ScreenRecord* s = cardplay::Screen(screen);
    if (!s || (s->wipeInKind != 1 && s->wipeInKind != 2)) return;
    if (toCard && !cardplay::CardReady()) return;
    // the cue already listens for a stop
    g_playStop = 0;
    // Made before the cue starts, so that the function keys find their extras while it runs.
    PrepareKaraokeExtras(screen, toCard);
    if (s->wipeInKind == 1)
        PlayKaraokeOneSinger(screen, toCard);
    else
        PlayKaraokeTwoSingers(screen, toCard);
    // The play functions return early in several places; releasing here covers all of them.
    ReleaseKaraokeExtras();
    g_playStop = 1;
}

// Like the other cues, answers 1 to go on with the song and 0 when stopped. It sets start when the
// operator confirms; a unit without pieces skips the wait and start keeps the caller's time.
int CPlayEngine::CueCountdown(int unitIndex, int toCard, SYSTEMTIME* start) {
    CTitleUnit* u = Unit(unitIndex);
    if (!u || u->m_pieceCount <= 0) return 1;
    const int L = CueLead(u);
    // A 30 by 30 square ending at the left edge of the first piece and centred on its height: a
    // piece 60 high at y 400 puts it at y 415.
    CuePicture cue(u->m_rect.left + u->m_pieceX[0] - 30,
                   u->m_rect.top + u->m_pieceY[0] + u->m_pieceHeight[0] / 2 - 15, 30, 30);
    cue.SaveBackground(toCard);
    // Loaded before the wait, so that reading the files takes no time from the song.
    std::vector<uint32_t> marks[3] = {cue.Mark(*this, 1), cue.Mark(*this, 2), cue.Mark(*this, 3)};
    WaitForEntry(start);
    // pictures 1, 2 and 3 a second apart, each taken off two thirds of a second later
    int step = 0;
    while (step < 6) {
        // Even steps show a mark and odd ones restore the background. With L = 200 the six steps
        // fall due at 200, 266, 300, 366, 400 and 466.
        const int due = L + (step / 2) * 100 + (step % 2 ? 66 : 0);
        if (ElapsedCentiseconds(*start) >= due) {
            Show(toCard, cue.x, cue.y, cue.w, cue.h, step % 2 ? cue.background.data() : marks[step / 2].data());
            ++step;
            continue;
        }
        if (!Pump(*this)) return 0;
    }
    return 1;
}

int CPlayEngine::CueWipe(int unitIndex, int toCard, SYSTEMTIME* start) {
    CTitleUnit* u = Unit(unitIndex);
    if (!u || u->m_pieceCount <= 0) return 1;
    const int L = CueLead(u);
    const int hh = (u->m_rect.bottom - u->m_rect.top) * 3 / 4, ww = hh * 3 / 2;
    CuePicture cue(u->m_rect.left + u->m_pieceX[0] - ww, u->m_rect.top + u->m_pieceY[0] + u->m_pieceHeight[0] / 2 - hh / 2,
                   ww, hh);
    // An empty or oversized picture is not shown, but the operator must still confirm, since that
    // starts the song's clock.
    if (!cue.Valid()) {
        WaitForEntry(start);
        return 1;
    }
    cue.SaveBackground(toCard);
    const std::vector<uint32_t> before = cue.Mark(*this, 4), after = cue.Mark(*this, 5);
    Show(toCard, cue.x, cue.y, ww, hh, before.data());
    WaitForEntry(start);
    // picture 5 wipes over it from the left in three seconds
    std::vector<uint32_t> column(static_cast<size_t>(hh));
    int c = 0;
    while (c < ww) {
        // Columns are spread evenly over 300 hundredths: with L = 200 and ww = 90, column 45 is
        // due at 350 and the last, 89, at 496.
        if (ElapsedCentiseconds(*start) >= L + int64_t(c) * 300 / ww) {
            // Show takes tightly packed pixels, so the column is gathered from the wider picture
            // first.
            for (int r = 0; r < hh; ++r) column[r] = after[size_t(r) * ww + c];
            Show(toCard, cue.x + c, cue.y, 1, hh, column.data());
            ++c;
            continue;
        }
        if (!Pump(*this)) return 0;
    }
    return 1;
}

int CPlayEngine::CueBall(int unitIndex, int toCard, SYSTEMTIME* start) {
    CTitleUnit* u = Unit(unitIndex);
    if (!u || u->m_pieceCount <= 0) return 1;
    const int L = CueLead(u);
    const int h = u->m_rect.bottom - u->m_rect.top, ww = h * 3 / 2;
    CuePicture cue(u->m_rect.left + u->m_pieceX[0] - ww, u->m_rect.top + u->m_pieceY[0] + u->m_pieceHeight[0] / 2 - h / 2,
                   ww, h);
    // the ball needs room to travel beside the bar
    if (!cue.Valid() || h < 15 || ww < 25) {
        WaitForEntry(start);
        return 1;
    }
    cue.SaveBackground(toCard);
    // The bar takes the last ten columns of the picture; the ball travels in what is left.
    const int travel = ww - 10;
    std::vector<uint32_t> bar(size_t(10) * h, 0), ball(15 * 15, 0);
    LoadCueMark(bar.data(), 10, h, 7);
    LoadCueMark(ball.data(), 15, 15, 6);
    // the track left of the bar, cleared before each step of the ball
    std::vector<uint32_t> track(size_t(travel) * h);
    for (int r = 0; r < h; ++r)
        std::copy_n(cue.background.data() + size_t(r) * ww, travel, track.data() + size_t(r) * travel);
    WaitForEntry(start);
    Show(toCard, cue.x + travel, cue.y, 10, h, bar.data());
    int j = 0;
    while (j < 30) {
        // Thirty steps across the track. With ww = 90, travel is 80 and step 15 puts the ball at
        // 40. From step 25 it would no longer fit, so it is held at ww - 23 = 67, two columns over
        // the bar; these last steps share one due time and pass together.
        int b = travel * j / 30;
        if (travel < b + 15) b = ww - 23;
        if (ElapsedCentiseconds(*start) >= L + int64_t(b) * 300 / travel) {
            // Drawing the whole track first wipes off the ball's previous place.
            Show(toCard, cue.x, cue.y, travel, h, track.data());
            Show(toCard, cue.x + b, cue.y + (h - 15) / 2, 15, 15, ball.data());
            ++j;
            continue;
        }
        if (!Pump(*this)) return 0;
    }
    return 1;
}

void CPlayEngine::LoadCueMark(uint32_t* buffer, int width, int height, int n) {
    if (!buffer || width < 1 || height < 1 || width > kMaxCueSide || height > kMaxCueSide) return;
    char name[300];
    // For n = 4 the name is libs\okmk4.bmp under the program directory.
    std::snprintf(name, sizeof name, "%s\\%sokmk%d.bmp", g_programDir, "libs\\", n);
    std::vector<uint32_t> picture(size_t(width) * size_t(height), 0);
    if (!CImageUtil::LoadImageFile(name, width, height, picture.data())) return;
    // Zero and opaque black pixels count as transparent and leave the buffer as it was.
    for (size_t i = 0; i < picture.size(); ++i)
        if (picture[i] != 0 && picture[i] != 0xFF000000u) buffer[i] = picture[i];
}

namespace {

// The kind comes from the screen's wipeOutKind: 0 wipe, 1 countdown, any other value the ball.
int RunCue(CPlayEngine& engine, int kind, int unitIndex, int toCard, SYSTEMTIME* start) {
    if (kind == 0) return engine.CueWipe(unitIndex, toCard, start);
    if (kind == 1) return engine.CueCountdown(unitIndex, toCard, start);
    return engine.CueBall(unitIndex, toCard, start);
}

}  // namespace

void CPlayEngine::PlayKaraokeOneSinger(int screen, int toCard) {
    const ScreenRecord* s = cardplay::Screen(screen);
    if (!s || s->wordCount1 <= 0) return;
    int list[kKaraokeListUnits];
    // Deals the recorded times out to the units as well as listing them; with no times or no units
    // it gives 0 and the output is left untouched.
    const int n = PrepareKaraokeUnits(screen, list, 1);
    if (n == 0) return;
    ClearOutput(toCard);
    SYSTEMTIME start;
    // A provisional clock, needed to bring in the first line; the cue sets it again when the
    // operator confirms.
    GetPlayClockTime(&start);
    Unit(list[0])->LyricLineIn(toCard, 0, start);
    if (RunCue(*this, s->wipeOutKind, list[0], toCard, &start) <= 0) return;
    g_playStop = 0;
    int i = 0;
    bool stopped = false;
    for (;;) {
        CTitleUnit* current = Unit(list[i]);
        // Each pass serves up to three lines: the one before going out, the one after coming in,
        // and the current one being lit.
        CTitleUnit* before = SingerUnit(list, n, i - 1);
        CTitleUnit* next = i < n - 1 ? SingerUnit(list, n, i + 1) : nullptr;
        if (!current) break;
        if (before) before->LyricLineOut(toCard, 200, start);
        if (next) next->LyricLineIn(toCard, 200, start);
        const int r = current->StepKaraoke(start, toCard);
        if (r == 2) {
            // Only a state still at 0 is raised to 1, so a neighbour whose move has already begun
            // or ended is not started again.
            if (before && before->m_lineOutState == 0) before->m_lineOutState = 1;
            if (next && next->m_lineInState == 0) next->m_lineInState = 1;
        }
        // An answer of 0 means the current line is done; the song ends when the list runs out.
        if (r == 0 && ++i >= n) break;
        if (!Pump(*this)) {
            stopped = true;
            break;
        }
        TickKaraokeExtras();
    }
    CTitleUnit* last = Unit(list[n - 1]);
    // After a song played to its end, the last line stays one more second and then leaves at once;
    // after a stop it is left as it is.
    if (!stopped && last && last->m_lineInState == 2) {
        WaitCentiseconds(100);
        last->LyricLineOut(toCard, 0, start);
    }
}

void CPlayEngine::PlayKaraokeTwoSingers(int screen, int toCard) {
    const ScreenRecord* s = cardplay::Screen(screen);
    if (!s || s->wordCount1 <= 0) return;
    int list1[kKaraokeListUnits], list2[kKaraokeListUnits];
    const int m1 = PrepareKaraokeUnits(screen, list1, 1);
    const int m2 = PrepareKaraokeUnits(screen, list2, 2);
    // Both singers need times and units; otherwise nothing is shown.
    if (m1 == 0 || m2 == 0) return;
    ClearOutput(toCard);
    CTitleUnit* first1 = Unit(list1[0]);
    CTitleUnit* first2 = Unit(list2[0]);
    const int t1 = s->karaoke.wordTimes1[0], t2 = s->karaoke.wordTimes2[0];
    // The singer with the earlier first word leads and gets the cue; on a tie it is singer 1.
    CTitleUnit* leader = t1 > t2 ? first2 : first1;
    CTitleUnit* other = leader == first1 ? first2 : first1;
    SYSTEMTIME start;
    GetPlayClockTime(&start);
    first1->m_lineInState = first2->m_lineInState = 1;
    leader->LyricLineIn(toCard, 0, start);
    // both first lines show at once when they start within three seconds of each other
    if (std::abs(t1 - t2) < 31) other->LyricLineIn(toCard, 0, start);
    const int leaderIndex = leader == first1 ? list1[0] : list2[0];
    if (RunCue(*this, s->wipeOutKind, leaderIndex, toCard, &start) <= 0) return;
    g_playStop = 0;
    int i1 = 0, i2 = 0;
    // Moves one singer on by one pass. Each singer has a list and an index of his own, so the two
    // can be on different lines or sing at once.
    auto step = [&](const int* list, int m, int& i) {
        // Runs before the end test, so a singer's last line can still go out while the other sings
        // on.
        if (i > 0)
            if (CTitleUnit* done = Unit(list[i - 1])) done->LyricLineOut(toCard, 200, start);
        if (i >= m) return;
        CTitleUnit* u = Unit(list[i]);
        // A unit that no longer exists counts as finished, which keeps the list moving.
        if (!u || u->StepKaraoke(start, toCard) == 0) {
            if (u) u->m_lineOutState = 1;
            ++i;
            if (i < m)
                if (CTitleUnit* next = Unit(list[i])) next->m_lineInState = 1;
        }
    };
    for (;;) {
        step(list1, m1, i1);
        step(list2, m2, i2);
        // A stop leaves at once and skips the closing wait and the last lines' exit.
        if (!Pump(*this)) return;
        if (i1 >= m1 && i2 >= m2) break;
        TickKaraokeExtras();
    }
    WaitCentiseconds(100);
    if (CTitleUnit* u = Unit(list1[m1 - 1])) u->LyricLineOut(toCard, 0, start);
    if (CTitleUnit* u = Unit(list2[m2 - 1])) u->LyricLineOut(toCard, 0, start);
}
