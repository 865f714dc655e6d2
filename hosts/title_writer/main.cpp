// title_writer OUT.acg: writes the sample animation title file, a title screen of three text
// units in Chinese and Latin with edge and shadow that comes in column by column from the
// left, holds, and fades out. It goes through the title model and its file writer as the
// editor's Save does.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "model/screen_record.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/shell_services.h"
#include "model/title_unit.h"
#include "platform/win/font_query.h"
#include "platform/win/gdi.h"
#include "platform/win/paths.h"
#include "render/glyph_effects.h"

namespace {

struct SampleLine {
    const char* text;
    int height;  // character height in pixels
    int centreY;
    uint32_t face;
    uint32_t edge;
};

const SampleLine kLines[] = {
    {"新闻直播 Zol CG", 64, 200, 0xFFFCFCFCu, 0xFF1040A0u},
    {"北京 Beijing 2026", 48, 300, 0xFFFFD040u, 0xFF080808u},
    {"字幕机 Titling System", 40, 390, 0xFFFCFCFCu, 0xFF802010u},
};

CTitleUnit* MakeLine(const SampleLine& line) {
    int top = line.centreY - line.height / 2;
    CTitleUnit* unit = new CTitleUnit(nullptr, nullptr, 40, top, 680, top + line.height - 1);
    std::snprintf(unit->m_text, sizeof unit->m_text, "%s", line.text);
    unit->m_fill[0].colour = line.face;
    unit->m_fill[1].colour = line.edge;
    unit->m_fill[2].colour = 0xA0000000u;  // shadow
    unit->m_edgeWidth = 3;
    unit->m_shadowX = 4;
    unit->m_shadowY = 4;
    unit->m_effectFlags = CEffectFlags::kFace | CEffectFlags::kEdge | CEffectFlags::kShadow;
    unit->m_screen = 0;
    unit->m_item = 0;
    unit->Relayout();
    unit->CentreAt(360, line.centreY);
    return unit;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: title_writer OUT.acg\n");
        return 2;
    }
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(argv[1], ec).lexically_normal().string();
    if (ec || GbkToUtf8(Utf8ToGbk(absolute)) != absolute) {
        std::fprintf(stderr, "title_writer: the name %s has characters that the titling system's "
                             "code page (GBK) cannot hold\n", argv[1]);
        return 2;
    }
    // the sample's units name the system's default faces, 宋体 and Arial
    if (!IsFontFaceAvailable("宋体", GB2312_CHARSET) && !IsFontFaceAvailable("Arial", ANSI_CHARSET)) {
        std::fprintf(stderr, "title_writer: none of the title's fonts is installed, nor any to "
                             "stand in for them; install the fonts with make deps\n");
        return 2;
    }
    // layout selects the units' fonts here, as in the editor's title window
    g_glyphDC = CreateCompatibleDC(nullptr);
    SetBkMode(g_glyphDC, TRANSPARENT);
    g_currentScreen = 0;
    g_currentScreenKind = SK_TITLE;
    ScreenRecord& screen = g_screenTable[0];
    InitScreenRecord(&screen, SK_TITLE);
    screen.kind = SK_TITLE;
    screen.wipeInKind = 9;  // columns revealed from the left
    screen.wipeInLength = 25;
    screen.inEdgeBand = 1;
    screen.inEdgeColour = 0xFFFFFFFFu;
    screen.holdLength = 50;
    screen.wipeOutKind = SW_FADE;
    screen.wipeOutLength = 25;
    g_screenCount = 1;
    for (const SampleLine& line : kLines)
        g_unitTable[g_unitCount++] = MakeLine(line);

    std::string out = WindowsNameForPath(argv[1]);
    bool saved = SaveScreenFile(out.c_str(), 0);
    for (int i = 0; i < g_unitCount; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
    DeleteDC(g_glyphDC);
    g_glyphDC = nullptr;
    if (!saved) {
        std::fprintf(stderr, "title_writer: cannot write %s\n", argv[1]);
        return 2;
    }
    std::printf("%s\n", argv[1]);
    return 0;
}
