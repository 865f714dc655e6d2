// The PC preview: the project played on the frame canvas from the current screen and item to
// the end, each item brought in, held a second and taken out; crawl screens crawl their items
// under their overlays. A handwriting unit can also be previewed alone.
#include <algorithm>
#include <vector>

#include "model/title_unit.h"
#include "playout/card_access.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "playout/preview_step.h"
#include "playout/screen_background.h"
#include "playout/title_window_link.h"
#include "playout/unit_players.h"
#include "render/frame_canvas.h"

using namespace cardplay;

// Walks the project from the current screen and item to the last screen that has a unit, sending
// crawl screens to PreviewCrawl and all others through PreviewItem to a player for their kind.
// Three shared flags steer this: g_previewBusy keeps a second walk from starting, g_previewStop
// ends the walk, and g_playStop ends the player that is running. The players also record in the
// on-air globals what they leave on the canvas. PreviewHandwriting stands outside the walk and
// puts the canvas back as it found it. The hooks in g_titleWindowLink are optional and are tested
// before each call.
TitleWindowLink g_titleWindowLink;

namespace {

CFrameCanvas* Canvas() {
    CFrameCanvas* c = g_frameCanvas;
    // Both planes must exist and match the frame size, because PreviewHandwriting copies whole
    // frames to and from them on the strength of this check alone.
    if (!c || !c->m_plane0 || !c->m_plane1 || c->m_redirected || c->m_width != g_frameWidth ||
        c->m_height != g_frameHeight)
        return nullptr;
    return c;
}

// The background of a screen in the title window's background picture, over the texture.
void RenderBackgroundImage(int screen) {
    if (g_backgroundImage && g_frameWidth > 0 && g_frameHeight > 0)
        RenderScreenBackground(g_frameWidth, g_frameHeight, g_backgroundImage, screen, 1);
}

}  // namespace

// With oneStep set, a single item or crawl is played and the walk ends there, without the hold,
// the take-out or the redraw hook.
void CPlayEngine::PreviewScreens(int oneStep) {
    // Messages are pumped while a crawl plays, so a command can call this again before the first
    // walk has returned.
    if (g_previewBusy) return;
    if (g_titleWindowLink.fixZeroDurations) g_titleWindowLink.fixZeroDurations();
    int screen = g_currentScreen, item = g_currentItem;
    g_previewBusy = 1;
    g_previewStop = 0;
    int lastScreen = -1;
    // A screen without units keeps -1, so the walk leaves it after one pass. With a last item of
    // 2, items 0 to 2 are played and item 3 moves on to item 0 of the next screen.
    std::vector<int> lastItem(kMaxScreens, -1);
    for (int i = 0, n = std::clamp(g_unitCount, 0, kUnitSlots); i < n; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen < 0 || u->m_screen >= kMaxScreens) continue;
        lastScreen = std::max<int>(lastScreen, u->m_screen);
        lastItem[size_t(u->m_screen)] = std::max<int>(lastItem[size_t(u->m_screen)], u->m_item);
    }
    if (CFrameCanvas* c = Canvas()) c->Erase();
    while (screen >= 0 && screen <= lastScreen && screen < kMaxScreens && !g_previewStop) {
        const int kind = g_screenTable[screen].kind;
        if (kind != SK_CRAWL) {
            PreviewItem(screen, item);
            if (oneStep) {
                g_previewStop = 1;
                break;
            }
            WaitCentiseconds(100);
            // A stop during the hold leaves before the take-out, so the item is not taken off.
            if (g_previewStop) break;
            PreviewTakeOut(0);
            ++item;
            // a karaoke screen plays whole, as one item
            if (item > lastItem[size_t(screen)] || kind == SK_KARAOKE) {
                ++screen;
                item = 0;
            }
        } else {
            PreviewCrawl(screen, item);
            if (oneStep) {
                g_previewStop = 1;
                break;
            }
            if (g_previewStop) break;
            ++screen;
            item = 0;
        }
    }
    // PreviewCrawl redraws the background picture for each crawl screen it plays, so the current
    // screen's background has to be drawn again at the end.
    RenderBackgroundImage(g_currentScreen);
    if (!oneStep && g_titleWindowLink.redraw) g_titleWindowLink.redraw(-1);
    g_previewBusy = 0;
}

// Only the lyric player is given the item; the other kinds play by screen alone. Crawl screens
// have no case here because PreviewScreens sends them to PreviewCrawl.
void CPlayEngine::PreviewItem(int screen, int item) {
    const ScreenRecord* r = Screen(screen);
    switch (r ? r->kind : -1) {
    case SK_TITLE:
    case SK_ANIMATION: PreviewTitleScreen(screen); break;
    case SK_ROLL: PreviewRoll(screen); break;
    case SK_LYRICS: PreviewLyricLineIn(screen, item); break;
    case SK_KARAOKE: PlayKaraoke(screen, 0); break;
    default: break;
    }
    g_outputCleared = 0;
    g_hiddenPageReady = 0;
}

void CPlayEngine::PreviewTitleScreen(int screen) {
    const ScreenRecord* r = Screen(screen);
    if (!r) return;
    int left, top, right, bottom;
    GetScreenBounds(screen, &left, &top, &right, &bottom);
    g_playRectX = left;
    g_playRectY = top;
    // The bounds are inclusive, hence the added 1: left 10 and right 19 give a width of 10.
    // Reversed bounds give 0 rather than a negative size.
    g_playRectWidth = std::max(0, right - left + 1);
    g_playRectHeight = std::max(0, bottom - top + 1);
    // With no wipe-in length nothing is shown, so the on-air globals keep their values, although
    // the play rectangle has already been set.
    if (r->wipeInLength <= 0) return;
    // A wipe-in kind of 0 or more takes precedence: a made pack file is played only when the kind
    // is negative.
    if (r->wipeInKind >= 0) PreviewStaticScreen(screen);
    else if (r->packMade) PreviewPackFile(screen);
    else PreviewScreenLive(screen);
    // what leaves with the wipe-out: the still of a title screen, else what the canvas shows
    if (CFrameCanvas* c = Canvas()) {
        if (r->kind == SK_TITLE) RenderTitleStill(c->m_plane1, screen, 0, nullptr, nullptr, nullptr, nullptr);
        else c->CopyPlanes(2);
    }
    g_onAirScreen = screen;
    g_onAirLyricScreen = -1;
    g_onAirLyricLine = -1;
}

// Fills items in ascending order and returns how many there are; the array must hold 500 entries.
// An item shared by several units is listed once: units in items 2, 2 and 5 with firstItem 1 give
// 2 and 5. A negative firstItem starts at 0, and items of 500 or more are left out.
int CPlayEngine::ListCrawlItems(int screen, int firstItem, int* items) {
    const ScreenRecord* r = Screen(screen);
    if (!r || r->kind != SK_CRAWL || !items) return 0;
    int count[500] = {};
    for (int i = 0, n = std::clamp(g_unitCount, 0, kUnitSlots); i < n; ++i)
        if (const CTitleUnit* u = g_unitTable[i]; u && u->m_screen == screen && u->m_item >= 0 && u->m_item < 500)
            ++count[u->m_item];
    int listed = 0;
    for (int item = std::max(firstItem, 0); item < 500; ++item)
        if (count[item] > 0) items[listed++] = item;
    return listed;
}

// Steps each listed item until PreviewCrawlStep returns 2. A result of 1 or more is presented;
// anything lower shows nothing, and the loop only pumps messages before it tries again.
void CPlayEngine::PreviewCrawl(int screen, int firstItem) {
    CFrameCanvas* c = Canvas();
    const int W = g_frameWidth, H = g_frameHeight;
    int items[500];
    const int n = ListCrawlItems(screen, firstItem, items);
    RenderBackgroundImage(screen);
    g_playStop = 0;
    ArmDigitalClock(screen);
    ArmRoundClock(screen);
    bool ended = false;
    for (int k = 0; k < n && !ended; ++k) {
        bool drawn = false;
        for (;;) {
            // Once an item has shown a step, the background is laid down again before the next, or
            // the earlier positions would remain visible. The flag starts anew with each item, so
            // its first step is drawn over what the canvas already holds.
            if (drawn && c && g_backgroundImage) c->Blit(0, 0, W, H, g_backgroundImage);
            const int step = PreviewCrawlStep(screen, items[k]);
            // The overlays are drawn after the crawl step and before Present, so that they lie on
            // top of the moving items.
            DrawStationLogo(screen, 0, 1);
            DrawCornerLogo(screen, 0, 1);
            DrawRoundClock(screen, 0, 1);
            DrawDigitalClock(screen, 0, 1);
            if (step >= 1) {
                drawn = true;
                if (c) c->Present(0);
            }
            if (step == 2) {
                // The end of an item ends the whole crawl only if a stop was asked for; otherwise
                // the next item follows.
                ended = g_playStop != 0;
                break;
            }
            if (step >= 1)
                EndPreviewStep(*this);
            else
                PumpMessages();
            if (g_playStop) {
                ended = true;
                break;
            }
        }
    }
    // Reached after a stop and with an empty item list too, so the clocks armed above are always
    // stopped again.
    AnimateStationLogo(screen, -1, -1, 0);
    AnimateCornerLogo(screen, -1, -1, 0);
    StopDigitalClock();
    StopRoundClock();
    if (c) {
        c->FillFromTexture();
        c->Present(0);
    }
    // The canvas holds only its texture now, so nothing is recorded as on air; PreviewItem clears
    // this flag again after the next item.
    g_outputCleared = 1;
    g_playStop = 1;
    g_onAirScreen = g_onAirLyricScreen = g_onAirLyricLine = -1;
    g_hiddenPageReady = 0;
}

void CPlayEngine::PreviewHandwriting(CTitleUnit* unit) {
    if (!unit) return;
    int i = -1;
    for (int k = 0, n = std::clamp(g_unitCount, 0, kUnitSlots); k < n; ++k)
        if (g_unitTable[k] == unit) {
            i = k;
            break;
        }
    // A unit that is not in the table borrows the selected unit's slot, since the drawing call
    // below finds its source by slot number.
    if (i < 0) i = g_selectedUnit;
    if (i < 0 || i >= kUnitSlots || unit->m_playMode != PM_HANDWRITING) return;
    CFrameCanvas* c = Canvas();
    if (!c) return;
    g_playStop = 0;
    g_unitAniSources[i] = nullptr;
    const size_t plane = size_t(g_frameWidth) * g_frameHeight;
    // One buffer holds both planes, plane 0 first and plane 1 directly behind it.
    std::vector<uint32_t> saved(2 * plane);
    std::copy_n(c->m_plane0, plane, saved.data());
    std::copy_n(c->m_plane1, plane, saved.data() + plane);
    CAniSource* source = UnitAnimationSource(unit) ? NewUnitAniSource(unit) : nullptr;
    g_unitAniSources[i] = source;
    if (source) {
        c->Clear(0);
        for (int f = 0; f < unit->m_effectLength;) {
            c->Clear(0);
            DrawUnitSourceOnCanvas(i, f);
            // The count moves on between the two drawing steps: with an effect length of 3, the
            // unit is drawn at 0, 1 and 2 and the source's frames are fetched at 1, 2 and 3.
            ++f;
            int x = 0, y = 0, w = 0, h = 0;
            if (const uint32_t* frame = AniSourceFrame(source, false, f, &x, &y, &w, &h); frame && w > 0 && h > 0)
                c->AlphaBlit(x, y, w, h, frame, 255, 0);
            c->Present(0);
            EndPreviewStep(*this);
            if (g_playStop) break;
        }
        DeleteUnitAniSource(source);
        unit->FreeComposedImage();
        // The source has just been deleted, so the slot must not go on pointing to it.
        g_unitAniSources[i] = nullptr;
    }
    // The planes are put back even when no source could be made or the preview was stopped early.
    std::copy_n(saved.data(), plane, c->m_plane0);
    std::copy_n(saved.data() + plane, plane, c->m_plane1);
    c->PresentBuffer(c->m_plane0, g_frameWidth, g_frameHeight);
    g_playStop = 1;
}
