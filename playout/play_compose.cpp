// Frame composition: the unit players of a screen, the drawing order by depth and the two
// render surfaces that pre-rendering and live play draw their frames into.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/kernel.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "playout/screen_background.h"
#include "playout/unit_players.h"
#include "render/raster_surface.h"
#include "render/render_surfaces.h"

namespace {

constexpr int kSurfaceRows = 1364;  // the rows of the card memory

int UnitCount() { return std::clamp(g_unitCount, 0, kUnitSlots); }

bool ValidScreen(int screen) { return screen >= 0 && screen < kMaxScreens; }

// A unit whose effect file cannot be opened plays as a plain unit for this play only: its
// play mode and effect string are set aside here and given back when the play ends, so the
// project keeps the effect for when the file is there again.
struct SetAsideEffect {
    // Not owned: the unit must outlive the play, because ReleaseUnitSources writes the saved
    // values back through this pointer.
    CTitleUnit* unit;
    int32_t playMode;
    // As large as the unit's own field, so the whole field is copied both ways whether or not it
    // ends in a zero.
    char effectFile[sizeof(CTitleUnit::m_effectFile)];
};
// Filled by PrepareUnitSources and emptied by ReleaseUnitSources.
std::vector<SetAsideEffect> g_setAside;

int32_t g_savedUnitCount = 0;

// The pixel memory of one running composition. A non-null background marks it as active:
// ComposeFrame and EndComposition do nothing without it. The two render surfaces draw into buffers
// but do not replace this ownership.
struct Composition {
    uint32_t* background = nullptr;
    uint32_t* buffers[2] = {};
};
Composition g_composition;

bool EffectFileOpens(const CTitleUnit* unit) {
    // One byte longer than the field and zeroed, so the copy ends in a zero even when the field is
    // full.
    char name[sizeof unit->m_effectFile + 1] = {};
    std::memcpy(name, unit->m_effectFile, sizeof unit->m_effectFile);
    // a light-effect string starts with its direction digit
    const char* path = std::strstr(name, ".FLT") ? name + 1 : name;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// Nulling the slots matters as much as deleting: ComposeFrame picks a unit's player by what its
// slot holds.
void DropPlayObjects(int i) {
    DeleteUnitWipe(g_unitWipes[i]);
    g_unitWipes[i] = nullptr;
    DeleteUnitAniSource(g_unitAniSources[i]);
    g_unitAniSources[i] = nullptr;
}

void DropFrameTable(CTitleUnit* unit) {
    delete[] unit->m_frameTable;
    unit->m_frameTable = nullptr;
}

}  // namespace

// Builds what ComposeFrame needs to draw each unit. A crawl prepares every unit of the screen
// whatever its item; a roll resets them all but animates only those of the item; other screens
// touch only the item's units and give each an animation source, a wipe or its own built
// animation. ReleaseUnitSources is the counterpart.
void CPlayEngine::PrepareUnitSources(int screen, int item) {
    if (ValidScreen(screen)) {
        const ScreenRecord& r = g_screenTable[screen];
        const int n = UnitCount();
        if (r.kind == SK_CRAWL) {
            for (int i = 0; i < n; ++i) {
                CTitleUnit* u = g_unitTable[i];
                if (!u || u->m_screen != screen) continue;
                DropPlayObjects(i);
                DropFrameTable(u);
                u->m_playMode = PM_STATIC;
                u->m_effectLength = r.wipeInLength;
                u->BuildAnimation(0, -1);
            }
        } else if (r.kind == SK_ROLL) {
            // The lowest bottom edge of the whole screen has to be known before any unit is built,
            // hence two passes. Bottoms of 300 and 480 pass 480 to each unit of the item.
            int lowest = 0;
            for (int i = 0; i < n; ++i) {
                CTitleUnit* u = g_unitTable[i];
                if (!u || u->m_screen != screen) continue;
                DropPlayObjects(i);
                DropFrameTable(u);
                u->m_playMode = 2;
                u->m_effectLength = r.wipeInLength;
                lowest = std::max<int>(lowest, u->m_rect.bottom);
            }
            for (int i = 0; i < n; ++i) {
                CTitleUnit* u = g_unitTable[i];
                if (u && u->m_screen == screen && u->m_item == item) u->BuildAnimation(lowest, 0);
            }
        } else {
            for (int i = 0; i < n; ++i) {
                CTitleUnit* u = g_unitTable[i];
                if (!u || u->m_screen != screen || u->m_item != item) continue;
                DropPlayObjects(i);
                DropFrameTable(u);
                const int source = UnitAnimationSource(u);
                if (source == 1 || source == 2) {
                    g_unitAniSources[i] = NewUnitAniSource(u);
                } else if (u->m_effectFile[0]) {
                    if (EffectFileOpens(u)) {
                        g_unitWipes[i] = NewUnitWipe(i, nullptr);
                    } else {
                        // The copy is taken before the fields change. With its effect string
                        // emptied the unit no longer asks for a wipe and gets its own animation
                        // instead.
                        SetAsideEffect saved{u, u->m_playMode, {}};
                        std::memcpy(saved.effectFile, u->m_effectFile, sizeof saved.effectFile);
                        g_setAside.push_back(saved);
                        u->m_playMode = PM_NONE;
                        u->m_effectFile[0] = 0;
                        u->BuildAnimation(0, 0);
                    }
                } else if (u->m_playMode < 1000) {
                    // Without an effect file, modes below 1000 use the unit's own animation and
                    // the others a wipe. ComposeFrame splits at the same value, so the two must
                    // change together.
                    u->BuildAnimation(0, 0);
                } else {
                    g_unitWipes[i] = NewUnitWipe(i, nullptr);
                }
            }
        }
    }
    // Taken before the first SortUnitsByDepth of the play, so that the release can undo the
    // sorting.
    SaveUnitOrder();
}

void CPlayEngine::ReleaseUnitSources(int screen, int item) {
    for (int i = 0, n = UnitCount(); i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != screen || u->m_item != item) continue;
        // Play objects are dropped while the table is still in sorted order, because
        // RestoreUnitOrder moves only g_unitTable and not the two arrays that run beside it.
        DropPlayObjects(i);
        u->EndAnimation();
    }
    // Every set-aside unit is given back here, without a look at screen or item.
    for (const SetAsideEffect& s : g_setAside) {
        s.unit->m_playMode = s.playMode;
        std::memcpy(s.unit->m_effectFile, s.effectFile, sizeof s.effectFile);
    }
    g_setAside.clear();
    RestoreUnitOrder();
}

// Puts the unit table in ascending order of depth at this frame, so ComposeFrame, which draws from
// the front, lays the highest key on top. Empty slots count as 0. Keys 5, 2, 7 become 2, 5, 7 with
// one swap. The table stays sorted from frame to frame until RestoreUnitOrder.
void CPlayEngine::SortUnitsByDepth(int frame) {
    const int n = UnitCount();
    std::vector<int> key(n);
    for (int i = 0; i < n; ++i) key[i] = g_unitTable[i] ? g_unitTable[i]->GetDepthAtFrame(frame) : 0;
    // the sort leaves a table in order as it is, and most frames find it so
    if (std::is_sorted(key.begin(), key.end())) return;
    for (int i = 0; i + 1 < n; ++i) {
        int best = i;
        for (int j = i + 1; j < n; ++j)
            if (key[j] < key[best]) best = j;
        if (best == i) continue;
        std::swap(key[i], key[best]);
        // Wipes and animation sources are found by the unit's index, so all three arrays have to
        // move together.
        std::swap(g_unitTable[i], g_unitTable[best]);
        std::swap(g_unitWipes[i], g_unitWipes[best]);
        std::swap(g_unitAniSources[i], g_unitAniSources[best]);
    }
}

void CPlayEngine::SaveUnitOrder() {
    g_savedUnitCount = UnitCount();
    std::copy(g_unitTable, g_unitTable + g_savedUnitCount, g_savedUnitOrder);
}

void CPlayEngine::RestoreUnitOrder() {
    // The smaller count is used, so a table that has shrunk since the save is not written past its
    // present end.
    const int n = std::min(g_savedUnitCount, UnitCount());
    std::copy(g_savedUnitOrder, g_savedUnitOrder + n, g_unitTable);
}

void CPlayEngine::DrawUnitSourceOnSurface(int unitIndex, int frame, int surface) {
    if (unitIndex < 0 || unitIndex >= UnitCount() || surface < 0 || surface > 1) return;
    CTitleUnit* u = g_unitTable[unitIndex];
    CAniSource* source = g_unitAniSources[unitIndex];
    if (!u || !source || !g_renderSurface[surface]) return;
    // Before its start frame the unit is not drawn; past its effect length it holds the last
    // position. With start 10 and length 25, frame 50 gives 40, cut to 25.
    int local = frame - u->m_startFrame;
    if (local < 0) return;
    local = std::min<int>(local, u->m_effectLength);
    char name[sizeof u->m_effectFile + 1] = {};
    std::memcpy(name, u->m_effectFile, sizeof u->m_effectFile);
    const bool fls = std::strstr(name, ".FLS") || std::strstr(name, ".fls");
    int x = 0, y = 0, w = 0, h = 0;
    // An .FLS source is asked for frames counted from 0, the others from 1: on the unit's start
    // frame that is 0 or 1.
    const uint32_t* image = AniSourceFrame(source, fls, fls ? local : local + 1, &x, &y, &w, &h);
    if (image) g_renderSurface[surface]->AlphaBlit(x, y, w, h, image, 255);
}

// Allocates the background and two frame buffers, renders the background once and prepares the
// units of item 0. Only after true may ComposeFrame draw, and EndComposition must run before the
// next call, since the globals are overwritten here.
bool CPlayEngine::BeginComposition(int screen) {
    const int W = g_frameWidth, H = g_frameHeight;
    if (W < 1 || W > 8192 || H < 1 || H > kSurfaceRows || !ValidScreen(screen)) return false;
    // The buffers have the full card height whatever the frame height: at width 720 each holds
    // 982080 pixels.
    const size_t pixels = size_t(W) * kSurfaceRows;
    Composition c;
    c.background = new (std::nothrow) uint32_t[pixels]();
    c.buffers[0] = new (std::nothrow) uint32_t[pixels]();
    c.buffers[1] = new (std::nothrow) uint32_t[pixels]();
    CRasterSurface* s0 = c.buffers[0] ? new (std::nothrow) CRasterSurface(c.buffers[0], W, kSurfaceRows, 0) : nullptr;
    CRasterSurface* s1 = c.buffers[1] ? new (std::nothrow) CRasterSurface(c.buffers[1], W, kSurfaceRows, 0) : nullptr;
    // Nothing global has been set yet, so a failed allocation only has to free the local pieces;
    // deleting a null pointer does nothing.
    if (!c.background || !s0 || !s1) {
        delete s0;
        delete s1;
        delete[] c.background;
        delete[] c.buffers[0];
        delete[] c.buffers[1];
        return false;
    }
    g_composition = c;
    g_renderSurface[0] = s0;
    g_renderSurface[1] = s1;
    RenderScreenBackground(W, H, c.background, screen, 0);
    // surface 1 stands for the frame before the first one
    std::fill(c.buffers[1], c.buffers[1] + size_t(W) * H, 0u);
    PrepareUnitSources(screen, 0);
    return true;
}

// Draws one frame over a copy of the background and returns the surface it used. Surfaces
// alternate with index (0, 1, 0, ...), so the frame before stays intact in the other one. The
// surface number is returned even when nothing could be drawn.
int CPlayEngine::ComposeFrame(int screen, int frame, int index) {
    const int s = index & 1;
    if (!g_composition.background || !g_renderSurface[s]) return s;
    SortUnitsByDepth(frame);
    // Overwrites the surface's older frame, but only the visible rows; those below the frame
    // height are not touched.
    std::memcpy(g_composition.buffers[s], g_composition.background,
                size_t(g_frameWidth) * g_frameHeight * 4);
    for (int i = 0; i < UnitCount(); ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != screen || u->m_pieceCount < 1) continue;
        if (g_unitAniSources[i])
            DrawUnitSourceOnSurface(i, frame, s);
        else if (u->m_playMode < 1000 && !u->m_effectFile[0])
            u->DrawFrameToSurface(frame, s);
        else
            DrawUnitWipe(g_unitWipes[i], frame, g_renderSurface[s]);
    }
    return s;
}

void CPlayEngine::EndComposition(int screen) {
    if (!g_composition.background) return;
    // Units are released first, then the surfaces, then the buffers those surfaces draw into. The
    // reset at the end makes a second call return at once.
    ReleaseUnitSources(screen, 0);
    delete g_renderSurface[0];
    delete g_renderSurface[1];
    g_renderSurface[0] = g_renderSurface[1] = nullptr;
    delete[] g_composition.background;
    delete[] g_composition.buffers[0];
    delete[] g_composition.buffers[1];
    g_composition = Composition();
}
