/*
 * Writes lower thirds and crawls of Chinese text as title files, and builds ASS scripts from the
 * same texts. A writer empties the global title model with BeginScreen, fills screen 0 and the
 * unit table with lines from MakeLine, then saves and empties it again with EndScreen. Whatever
 * units the model held before are therefore lost. The script functions leave the model alone and
 * only join strings, starting from AssHead.
 */
#include "bench/lower_third.h"

#include <cstdio>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "platform/win/paths.h"
#include "render/glyph_effects.h"

namespace lower_third {

namespace {

// Each text twice: GBK for the title model (the execution character set), UTF-8 for libass.
struct Text {
    const char* gbk;
    const char8_t* utf8;
};
// Pastes u8 in front of the literal, so both encodings come from one text and cannot drift apart.
// The argument must be a bare string literal.
#define CG_TEXT(s) Text{s, u8##s}
const Text kLines[kVariants][2] = {
    {CG_TEXT("中华人民共和国广播电视台新闻联播今日要闻"),
     CG_TEXT("天气预报体育新闻财经报道国际时事综合频道")},
    {CG_TEXT("北京上海广州深圳天津重庆南京杭州成都武汉"),
     CG_TEXT("春夏秋冬东西南北山川河流湖海风雨雷电云雾")},
    {CG_TEXT("字幕机节目制作播出系统演播室导播直播录像"),
     CG_TEXT("金木水火土日月星辰光明黑白红黄蓝绿青紫灰")},
};
#undef CG_TEXT

// The index is the line, here and in kAssFaces, so the two arrays must keep the same order.
constexpr const char* kFaces[2] = {"宋体", "黑体"};
constexpr const char* kAssFaces[2] = {"AR PL UMing CN", "WenQuanYi Zen Hei"};
constexpr int kLeft = 40;
// The tops are 50 apart for cells 40 high, which leaves 10 rows between the lines; the second ends
// at row 546 of 576.
constexpr int kTops[2] = {456, 506};

void ClearUnits() {
    for (int i = 0; i < g_unitCount; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
}

CTitleUnit* MakeLine(int line, int variant, bool both = false) {
    CTitleUnit* u = new CTitleUnit(nullptr, nullptr, kLeft, kTops[line], kLeft + 40,
                                   kTops[line] + 40);
    std::snprintf(u->m_text, sizeof u->m_text, "%s%s", kLines[variant][line].gbk,
                  both ? kLines[variant][1].gbk : "");
    std::snprintf(u->m_faceChinese, sizeof u->m_faceChinese, "%s", kFaces[line]);
    u->m_charWidth = 20;  // half a full-width character: square glyphs
    u->m_charHeight = 40;
    u->m_originX = kLeft;
    u->m_originY = kTops[line];
    u->m_edgeWidth = 2;
    u->m_shadowX = u->m_shadowY = 4;
    u->m_blurAmount = 2;  // a 5 x 5 box
    u->m_effectFlags = CEffectFlags::kFace | CEffectFlags::kEdge | CEffectFlags::kShadow |
                       CEffectFlags::kShadowHard | CEffectFlags::kBlur;
    const uint32_t colours[4] = {0xFFFFFFFFu, 0xFF000000u, 0x99000000u, 0x99000000u};
    for (int k = 0; k < 4; ++k) {
        u->m_fill[k].colour = colours[k];
        // The alpha is the top byte of the colour and is also kept in a field of its own:
        // 0x99000000 gives 153.
        u->m_fill[k].alphaValue = int16_t(colours[k] >> 24);
    }
    u->m_screen = 0;
    u->m_item = 0;
    // Comes last, so that the layout sees the text, sizes and effects set above.
    u->Relayout();
    return u;
}

}  // namespace

namespace {

// The title model emptied and screen 0 made of that kind; the glyph DC made when there is none
// (true: the caller deletes it).
bool BeginScreen(int kind) {
    // A DC that is already there is used as it stands and left for its owner; EndScreen deletes
    // only one made here.
    const bool ownDC = g_glyphDC == nullptr;
    if (ownDC) {
        g_glyphDC = CreateCompatibleDC(nullptr);
        SetBkMode(g_glyphDC, TRANSPARENT);
    }
    ClearUnits();
    g_currentScreen = 0;
    g_currentScreenKind = kind;
    InitScreenRecord(&g_screenTable[0], kind);
    g_screenTable[0].kind = kind;
    g_screenCount = 1;
    return ownDC;
}

bool EndScreen(const std::string& path, bool ownDC) {
    // The units must still exist while the file is written. The result is held back so that a
    // failed save is cleaned up too.
    const bool saved = SaveScreenFile(WindowsNameForPath(path).c_str(), 0);
    ClearUnits();
    if (ownDC) {
        DeleteDC(g_glyphDC);
        g_glyphDC = nullptr;
    }
    return saved;
}

// The script's resolution equals the frame's, so its coordinates and sizes are pixels of the 720 x
// 576 picture.
std::string AssHead() {
    std::string s =
        "[Script Info]\n"
        "ScriptType: v4.00+\n"
        "PlayResX: 720\n"
        "PlayResY: 576\n"
        "WrapStyle: 2\n"
        "ScaledBorderAndShadow: yes\n"
        "\n"
        "[V4+ Styles]\n"
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
        "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
        "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n";
    // ASS counts alpha the other way, 0 being opaque: the shadow's &H66 is 102 = 255 - 153,
    // matching the 0x99 in MakeLine. Size 40, outline 2 and shadow 4 repeat the unit's values and
    // must change with them.
    for (int line = 0; line < 2; ++line)
        s += std::string("Style: Line") + char('0' + line) + "," + kAssFaces[line] +
             ",40,&H00FFFFFF,&H00FFFFFF,&H00000000,&H66000000,0,0,0,0,100,100,0,0,1,2,4,7,"
             "0,0,0,1\n";
    s += "\n[Events]\n"
         "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    return s;
}

}  // namespace

bool WriteCrawl(const std::string& path, int variant) {
    // Tested before BeginScreen, so a bad variant leaves the model untouched.
    if (variant < 0 || variant >= kVariants)
        return false;
    const bool ownDC = BeginScreen(SK_CRAWL);
    g_screenTable[0].crawl.items[0].speed = 1;
    g_unitTable[g_unitCount++] = MakeLine(0, variant, true);
    return EndScreen(path, ownDC);
}

std::string AssCrawlScript(int variant) {
    // An unknown variant falls back to 0 here, where WriteCrawl refuses it.
    if (variant < 0 || variant >= kVariants)
        variant = 0;
    std::string s = AssHead();
    char head[160];
    std::snprintf(head, sizeof head, "Dialogue: 0,0:00:00.00,0:00:20.00,Line0,,0,0,%d,Banner;4;0;0,{\\blur2}",
                  kTops[0]);
    s += head;
    // Appended outside the buffer: each text takes 60 bytes in UTF-8, and two of them with the
    // head would not fit in 160. The cast is needed because char8_t does not convert to char.
    s += reinterpret_cast<const char*>(kLines[variant][0].utf8);
    s += reinterpret_cast<const char*>(kLines[variant][1].utf8);
    s += "\n";
    return s;
}

// With the default hold the title lasts 25 + 50 + 25 = 100 frames, the 4 seconds of AssScript at
// 25 frames a second. Another hold changes only the title.
bool WriteTitle(const std::string& path, int wipeIn, int variant, int hold, uint32_t flags) {
    if (variant < 0 || variant >= kVariants)
        return false;
    const bool ownDC = BeginScreen(SK_TITLE);
    ScreenRecord& s = g_screenTable[0];
    s.wipeInKind = wipeIn;
    s.wipeInLength = 25;
    s.holdLength = hold;
    s.wipeOutKind = SW_FADE;
    s.wipeOutLength = 25;
    for (int line = 0; line < 2; ++line) {
        CTitleUnit* u = MakeLine(line, variant);
        if (flags != 0) {
            u->m_effectFlags = flags;
            // MakeLine has already laid the unit out with its own flags, so new ones need a second
            // layout.
            u->Relayout();
        }
        g_unitTable[g_unitCount++] = u;
    }
    return EndScreen(path, ownDC);
}

std::string AssScript(int variant) {
    if (variant < 0 || variant >= kVariants)
        variant = 0;
    std::string s = AssHead();
    for (int line = 0; line < 2; ++line) {
        char head[160];
        std::snprintf(head, sizeof head,
                      "Dialogue: 0,0:00:00.00,0:00:04.00,Line%d,,0,0,0,,{\\blur2\\an7\\pos(%d,%d)}",
                      line, kLeft, kTops[line]);
        s += head;
        s += reinterpret_cast<const char*>(kLines[variant][line].utf8);
        s += "\n";
    }
    return s;
}

}  // namespace lower_third
