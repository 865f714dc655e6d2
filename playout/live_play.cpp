// Live play of screens whose units move by themselves. No frame is played live on the card;
// which screens would need it is decided here.
#include <algorithm>
#include <cstring>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "playout/play_engine.h"

void CPlayEngine::PlayScreenLive(int, int) {}

bool CPlayEngine::NeedsLiveRender(int screen) {
    if (screen < 0 || screen >= kMaxScreens) return false;
    const int kind = g_screenTable[screen].kind;
    if (kind != SK_TITLE && kind != SK_ANIMATION && kind != SK_SPORTS) return false;
    for (int i = 0, n = std::clamp(g_unitCount, 0, kUnitSlots); i < n; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != screen) continue;
        char name[sizeof u->m_effectFile + 1] = {};
        std::memcpy(name, u->m_effectFile, sizeof u->m_effectFile);
        if (std::strstr(name, ".FLT") || std::strstr(name, ".flt") || std::strstr(name, ".FLS") ||
            std::strstr(name, ".fls"))
            return true;
        if (!name[0] && u->m_playMode < 1000) return true;
    }
    return false;
}

void CPlayEngine::PreviewScreenLive(int) {}

void CPlayEngine::DrawUnitSourceOnCanvas(int, int) {}
