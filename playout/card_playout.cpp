// Screens on air on the titling card: the entry by screen kind, title and animation screens
// with their wipe-in, the still picture, unit wipes into card memory, take-out and reset.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "model/title_unit.h"
#include "playout/card_access.h"
#include "playout/card_driver.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "playout/screen_background.h"
#include "playout/unit_players.h"
#include "render/frame_canvas.h"
#include "render/image_util.h"
#include "render/screen_renderer.h"

using namespace cardplay;

namespace cardplay {

// Card type 6 gets a plain cut in place of the two vertical slides, and other kinds pass through
// unchanged. Without the library xom_card_type answers 0, so the slides then stay as they are.
int EffectiveWipe(int wipe) {
    if ((wipe == SW_SLIDE_UP || wipe == SW_SLIDE_DOWN) && xomdll::xom_card_type() == 6) return SW_CUT;
    return wipe;
}

// Null stands for an index outside 0..kMaxScreens - 1, so callers test the result before using the
// record.
ScreenRecord* Screen(int screen) {
    return screen >= 0 && screen < kMaxScreens ? &g_screenTable[screen] : nullptr;
}

// The two depths step rows differently: 16-bit rows are g_frameWidth pixels apart, 32-bit rows
// g_cardStride. With a stride of 1024, x = 3, y = 2 is element 2051. Nothing is checked here, so
// the caller keeps x and y inside card memory.
void StorePixel(int x, int y, uint32_t argb) {
    if (g_card16Bit)
        static_cast<uint16_t*>(g_card->GetMemAddress())[size_t(y) * g_frameWidth + x] =
            CImageUtil::ArgbTo1555(argb);
    else
        static_cast<uint32_t*>(g_card->GetMemAddress())[size_t(y) * g_cardStride + x] = argb;
}

// Reads with the 32-bit layout alone, so it is meant for when g_card16Bit is not set.
uint32_t LoadPixel(int x, int y) {
    return static_cast<uint32_t*>(g_card->GetMemAddress())[size_t(y) * g_cardStride + x];
}

// Turns a mask picture into one grey level per pixel (levelOf) and the ascending list of levels
// that occur (levels). A mask holding just 0, 128 and 255 gives levels {0, 128, 255}, so a caller
// can step through the greys present. When the picture does not load, both outputs keep their old
// contents.
bool LoadMaskLevels(const char* path, int w, int h, std::vector<uint8_t>& levelOf,
                    std::vector<int>& levels) {
    if (w < 1 || h < 1 || !path || !path[0]) return false;
    std::vector<uint32_t> mask(size_t(w) * h, 0);
    char name[260] = {};
    // One byte less than the buffer is copied, so the zeroed last byte ends the string even for a
    // longer path.
    std::strncpy(name, path, sizeof name - 1);
    if (!CImageUtil::LoadImageFile(name, w, h, mask.data())) return false;
    bool present[256] = {};
    levelOf.resize(mask.size());
    for (size_t i = 0; i < mask.size(); ++i) {
        // The clamp also keeps the level a valid index into present.
        levelOf[i] = uint8_t(std::clamp(GetLuminance(mask[i]), 0, 255));
        present[levelOf[i]] = true;
    }
    levels.clear();
    for (int v = 0; v < 256; ++v)
        if (present[v]) levels.push_back(v);
    return !levels.empty();
}

}  // namespace cardplay

void CPlayEngine::PlayScreen(int screen, int item) {
    if (!CardReady()) return;
    const ScreenRecord* r = Screen(screen);
    int x = 0, y = 0;
    g_card->GetOrigin(&x, &y);
    if (x != 0 || y != 0) {
        // A window away from the origin is cleared before it moves back, so the old picture is not
        // carried into the new screen.
        g_card->Clear();
        g_card->MoveWindows(0, 0);
    }
    // An invalid screen gets kind -1 and falls to the default case: nothing plays, but the output
    // flags below are still reset.
    const int kind = r ? r->kind : -1;
    switch (kind) {
    case SK_TITLE:
    case SK_ANIMATION: PlayStaticScreen(screen, 0); break;
    case SK_CRAWL: PlayCrawl(screen, item, 0); break;
    case SK_ROLL: PlayRoll(screen, 0); break;
    case SK_LYRICS: PlayLyricLine(screen, item, 0); break;
    case SK_KARAOKE: PlayKaraoke(screen, 1); break;
    default: break;
    }
    g_outputCleared = 0;
    g_hiddenPageReady = 0;
    // Runs after g_hiddenPageReady is lowered, since a page prepared for the previous screen no
    // longer counts. Crawls and rolls go without one.
    if (kind != SK_CRAWL && kind != SK_ROLL) PrepareHiddenPage();
}

// Picks one of four ways in: a wipe of the whole composed still when wipeInKind is 0 or more, else
// the pack file, else unit wipes straight into 32-bit card memory, else live rendering.
void CPlayEngine::PlayStaticScreen(int screen, int startFrame) {
    ScreenRecord* r = Screen(screen);
    if (!r || !CardReady()) return;
    int left, top, right, bottom;
    GetScreenBounds(screen, &left, &top, &right, &bottom);
    // a screen without units and background covers nothing
    g_playRectX = left;
    g_playRectY = top;
    // Bounds are inclusive, hence the + 1: left 10 and right 19 give a width of 10. The floor of 0
    // covers empty bounds.
    g_playRectWidth = std::max(0, right - left + 1);
    g_playRectHeight = std::max(0, bottom - top + 1);
    // A screen without a wipe-in length leaves here with the play rectangle already set but the
    // on-air marks untouched.
    if (r->wipeInLength <= 0) return;
    if (r->wipeInKind >= 0) {
        const int wipe = EffectiveWipe(r->wipeInKind);
        const int W = g_frameWidth, H = g_frameHeight;
        uint32_t* still = new (std::nothrow) uint32_t[size_t(W) * H]();
        if (!still) return;
        ComposeStill(screen, still, 0);
        // A mask file takes precedence over the wipe kind.
        if (r->wipeInMask[0]) {
            WipeInGreyMask(screen, still, startFrame);
        } else {
            switch (wipe) {
            case SW_FADE: WipeInFade(screen, still); break;
            case SW_SLIDE_UP: WipeInUp(screen, still); break;
            case SW_SLIDE_DOWN: WipeInDown(screen, still); break;
            case SW_SLIDE_LEFT: WipeInLeft(screen, still); break;
            case SW_SLIDE_RIGHT: WipeInRight(screen, still); break;
            // Kinds 6..9 become line directions 0..3, and 10..13 diagonal directions 0..3, so kind
            // 12 is diagonal direction 2.
            case 6: case 7: case 8: case 9: WipeInLines(screen, wipe - 6, still, startFrame); break;
            case 10: case 11: case 12: case 13:
                WipeInDiagonals(screen, wipe - 10, still, startFrame);
                break;
            default: WipeInCut(screen, still); break;
            }
        }
        delete[] still;
    } else if (r->packMade) {
        PlayPackFile(screen, startFrame);
    } else if (!NeedsLiveRender(screen) && !g_card->Is16Bit()) {
        PlayScreenWipes(screen, startFrame);
    } else {
        PlayScreenLive(screen, startFrame);
    }
    // TakeOut later reads these marks. A static screen and a lyric line exclude each other, so the
    // lyric pair is dropped.
    g_onAirScreen = screen;
    g_onAirLyricScreen = -1;
    g_onAirLyricLine = -1;
}

void CPlayEngine::ComposeStill(int screen, uint32_t* buffer, int withTexture) {
    const int W = g_frameWidth, H = g_frameHeight;
    if (!buffer || W < 1 || H < 1) return;
    // one private canvas serves every still: making its planes and texture afresh each time
    // costs more than drawing the still. It only draws into the caller's buffer and presents
    // nowhere; a still asked for while it is in use gets a canvas of its own. It goes with the
    // module (a host unloads the plug-in and may load it again).
    static std::unique_ptr<CFrameCanvas> stillCanvas;
    std::unique_ptr<CFrameCanvas> own;
    // A canvas still drawing for an outer call is not replaced, even when the frame size has
    // changed, because that call holds a reference to it.
    if (stillCanvas && !stillCanvas->m_redirected && (stillCanvas->m_width != W || stillCanvas->m_height != H))
        stillCanvas.reset();
    if (!stillCanvas) stillCanvas.reset(new (std::nothrow) CFrameCanvas(W, H, nullptr, nullptr));
    CFrameCanvas* use = stillCanvas.get();
    if (!use || use->m_redirected) {
        own.reset(new (std::nothrow) CFrameCanvas(W, H, nullptr, nullptr));
        use = own.get();
    }
    if (!use) return;
    CFrameCanvas& canvas = *use;
    const int texture = withTexture && g_cloudBackground ? 1 : 0;
    canvas.SetTexture(texture, nullptr, W, H);
    canvas.RedirectTo(buffer, W, H);
    // The background goes in first, then the units in table order, so later units are drawn over
    // earlier ones.
    RenderScreenBackground(W, H, buffer, screen, texture);
    for (int i = 0, n = std::clamp(g_unitCount, 0, kUnitSlots); i < n; ++i)
        if (CTitleUnit* u = g_unitTable[i]; u && u->m_screen == screen) u->DrawOnCanvas(&canvas);
    // The canvas outlives this call while the caller frees the buffer, so it must not keep
    // pointing there.
    canvas.RedirectTo(nullptr, 0, 0);
}

// Draws the background once, then advances the units' wipes together, one frame per vertical
// blank. With startFrame 10 and length 25 it draws frames 10..24.
void CPlayEngine::PlayScreenWipes(int screen, int startFrame) {
    const ScreenRecord* r = Screen(screen);
    if (!r || !CardReady()) return;
    const int n = std::clamp(g_unitCount, 0, kUnitSlots);
    std::vector<CUnitWipe*> wipes(n, nullptr);
    for (int i = 0; i < n; ++i)
        if (g_unitTable[i] && g_unitTable[i]->m_screen == screen) wipes[i] = NewUnitWipe(i, g_cardSurface);
    const int W = g_frameWidth, H = g_frameHeight;
    if (uint32_t* background = new (std::nothrow) uint32_t[size_t(W) * H]()) {
        RenderScreenBackground(W, H, background, screen, 0);
        g_cardSurface->Blit(0, 0, W, H, background);
        delete[] background;
    }
    g_playStop = 0;
    for (int f = startFrame; f < r->wipeInLength; ++f) {
        for (CUnitWipe* wipe : wipes)
            if (wipe) DrawUnitWipe(wipe, f, nullptr);
        g_card->WaitVblank(1);
        // Message handling inside the loop is what lets another handler raise g_playStop and end
        // the wipe early.
        PumpMessages();
        if (g_playStop) break;
    }
    g_playStop = 1;
    for (CUnitWipe* wipe : wipes) DeleteUnitWipe(wipe);
}

void CPlayEngine::MarkScreenOnAir(int screen) {
    g_onAirScreen = screen;
    g_onAirLyricScreen = -1;
    g_onAirLyricLine = -1;
    g_outputCleared = 0;
    g_hiddenPageReady = 0;
}

// An ordinary take-out returns at once if the output is already cleared; an immediate one clears
// regardless.
void CPlayEngine::TakeOut(int immediate) {
    if (g_outputCleared && !immediate) return;
    if (!CardReady()) return;
    int x = 0, y = 0;
    g_card->GetOrigin(&x, &y);
    // The out transition needs the window at the origin. A window left elsewhere is cleared and
    // moved back instead.
    if (x == 0 && y == 0 && !immediate) {
        if (g_onAirScreen >= 0) {
            OutTransition(g_onAirScreen, 0);
            ClearPersonCaptionFlags(100);
        } else if (g_onAirLyricScreen >= 0) {
            TakeOutLyricLine(g_onAirLyricScreen, g_onAirLyricLine);
        } else {
            g_card->Clear();
            g_card->MoveWindows(0, 0);
        }
    } else {
        g_card->Clear();
        g_card->MoveWindows(0, 0);
    }
    TickLogo(0, -2);
    TickClocks(0, -2);
    TickTimedLogo(0, -2);
    g_outputCleared = 1;
    // Reset last, because the transitions above take these indices as arguments.
    g_onAirScreen = g_onAirLyricScreen = g_onAirLyricLine = -1;
    g_hiddenPageReady = 0;
}

// The state is reset before the card is checked, so it holds even when no card is ready.
void CPlayEngine::ResetOutput() {
    g_onAirScreen = g_onAirLyricScreen = g_onAirLyricLine = -1;
    g_outputCleared = 1;
    g_hiddenPageReady = 1;
    if (g_outputMode == 2) {
        if (g_frameCanvas) {
            g_frameCanvas->FillFromTexture();
            g_frameCanvas->Present(0);
        }
        return;
    }
    if (!CardReady()) return;
    int x = 0, y = 0;
    g_card->GetOrigin(&x, &y);
    if (x != 0 || y != 0) {
        // Covers two frame heights, so with a height of 576 rows 0..1151 are wiped before the
        // window returns to the origin.
        g_cardSurface->FillRect(0, 0, g_frameWidth - 1, 2 * g_frameHeight - 1, 0);
        g_card->MoveWindows(0, 0);
    }
}
