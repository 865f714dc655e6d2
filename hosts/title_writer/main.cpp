// title_writer OUT.acg [--kind title|roll|crawl|lyrics|karaoke]: writes a sample animation
// title file of one screen kind, going through the title model and its file writer as the
// editor's Save does.
//
//   title    three text units in Chinese and Latin with edge and shadow that come in column
//            by column from the left, hold, and fade out (the default)
//   roll     twenty lines of credits rolling up to the stop row, where they hold
//   crawl    one line of 40 characters crawling from right to left on a band
//   lyrics   three lines fading in and out in turn under a fixed caption
//   karaoke  three lines of one singer lit word by word, with the timed word list
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "hosts/host_usage.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/font_query.h"
#include "platform/win/gdi.h"
#include "platform/win/paths.h"
#include "render/glyph_effects.h"

namespace {

struct TextStyle {
    int height;  // character height in pixels
    uint32_t face;
    uint32_t edge;
};

constexpr TextStyle kHeadline = {64, 0xFFFCFCFCu, 0xFF1040A0u};
constexpr TextStyle kGold = {48, 0xFFFFD040u, 0xFF080808u};
constexpr TextStyle kCaption = {40, 0xFFFCFCFCu, 0xFF802010u};
constexpr TextStyle kCredit = {32, 0xFFFCFCFCu, 0xFF202020u};

// A text unit centred at (centreX, centreY), of the given line and tag.
CTitleUnit* AddText(const char* text, const TextStyle& style, int centreX, int centreY, int item = 0,
                    int tag = 0) {
    int top = centreY - style.height / 2;
    CTitleUnit* unit = new CTitleUnit(nullptr, nullptr, 40, top, 680, top + style.height - 1);
    std::snprintf(unit->m_text, sizeof unit->m_text, "%s", text);
    unit->m_fill[0].colour = style.face;
    unit->m_fill[1].colour = style.edge;
    unit->m_fill[2].colour = 0xA0000000u;  // shadow
    unit->m_edgeWidth = 3;
    unit->m_shadowX = 4;
    unit->m_shadowY = 4;
    unit->m_effectFlags = CEffectFlags::kFace | CEffectFlags::kEdge | CEffectFlags::kShadow;
    unit->m_screen = 0;
    unit->m_item = item;
    unit->m_tag = tag;
    unit->Relayout();
    unit->CentreAt(centreX, centreY);
    g_unitTable[g_unitCount++] = unit;
    return unit;
}

ScreenRecord& NewScreen(int kind) {
    g_currentScreen = 0;
    g_currentScreenKind = kind;
    ScreenRecord& screen = g_screenTable[0];
    InitScreenRecord(&screen, kind);
    screen.kind = kind;
    g_screenCount = 1;
    return screen;
}

void WriteTitle() {
    ScreenRecord& screen = NewScreen(SK_TITLE);
    screen.wipeInKind = 9;  // columns revealed from the left
    screen.wipeInLength = 25;
    screen.inEdgeBand = 1;
    screen.inEdgeColour = 0xFFFFFFFFu;
    screen.holdLength = 50;
    screen.wipeOutKind = SW_FADE;
    screen.wipeOutLength = 25;
    AddText("新闻直播 Zol CG", kHeadline, 360, 200);
    AddText("北京 Beijing 2026", kGold, 360, 300);
    AddText("字幕机 Titling System", kCaption, 360, 390);
}

void WriteRoll() {
    static const char* const kCredits[] = {
        "制片人 Producer", "王小明", "导演 Director", "李华", "摄像 Camera", "张伟 刘洋",
        "灯光 Lighting", "陈静", "录音 Sound", "赵磊", "剪辑 Editor", "孙丽",
        "字幕 Titles", "Zol CG", "美术 Art", "周敏", "音乐 Music", "吴刚",
        "北京电视台 出品", "2026",
    };
    ScreenRecord& screen = NewScreen(SK_ROLL);
    screen.wipeOutLength = 0;  // 12 rows a frame
    screen.stopRow = 480;
    screen.holdLength = 25;
    screen.background.colour = 0xFF102040u;
    screen.background.alphaValue = 255;
    for (int i = 0; i < 20; ++i)
        AddText(kCredits[i], i % 2 == 0 ? kCredit : kGold, 360, 40 + i * 52, 0);
}

void WriteCrawl() {
    ScreenRecord& screen = NewScreen(SK_CRAWL);
    screen.crawl.items[0].speed = 1;  // 8 columns a frame
    screen.background.colour = 0xC0102040u;
    screen.background.alphaValue = 192;
    AddText("新闻快讯 今日本市晴转多云 气温十二到二十度 Zol CG 2026", kCaption, 360, 500);
}

void WriteLyrics() {
    ScreenRecord& screen = NewScreen(SK_LYRICS);
    screen.wipeOutKind = LT_FADE;
    screen.wipeOutLength = 0;  // 25 frames in and out
    screen.holdLength = 50;
    // fixed under every line; its characters are composed each behind the one before, so it
    // goes without a shadow that would fall over the next one
    CTitleUnit* caption = AddText("歌词 LYRICS", kCredit, 120, 60, 0, 99);
    caption->m_effectFlags = CEffectFlags::kFace | CEffectFlags::kEdge;
    AddText("春天在哪里呀 Where is spring", kGold, 360, 470, 0);
    AddText("春天在那青翠的山林里", kGold, 360, 470, 1);
    AddText("这里有红花呀 Red flowers here", kGold, 360, 470, 2);
}

void WriteKaraoke() {
    ScreenRecord& screen = NewScreen(SK_KARAOKE);
    screen.wipeInKind = 1;   // one singer
    screen.wipeOutKind = 1;  // the count-down cue
    screen.wipeOutLength = 0;
    const char* const lines[] = {"月亮代表我的心", "Moon River wider than a mile", "甜蜜蜜 你笑得甜蜜蜜"};
    int count = 0;
    int time = 40;  // tenths of a second: the first word at 4 s
    for (int i = 0; i < 3; ++i) {
        CTitleUnit* unit = AddText(lines[i], kGold, 360, i % 2 == 0 ? 420 : 490, i);
        unit->Render(3);  // a karaoke line knows its words once it is rendered
        const int words = unit->m_wordCountPlusOne - 1;
        for (int w = 0; w <= words && count < kKaraokeWordTimes; ++w) {
            screen.karaoke.wordTimes1[count++] = int16_t(time);
            if (w < words)
                time += 6;  // 0.6 s a word
        }
        time += 10;  // a second between lines
    }
    screen.wordCount1 = int16_t(count);
}

constexpr const char* kUsage =
    "usage: title_writer OUT.acg [--kind title|roll|crawl|lyrics|karaoke]\n"
    "Writes a sample animation title file of one screen kind (default title).\n";

}  // namespace

int main(int argc, char** argv) {
    if (hostusage::Asked(argc, argv)) return hostusage::Print(kUsage);
    std::string kind = "title";
    if (argc == 4 && std::strcmp(argv[2], "--kind") == 0)
        kind = argv[3];
    else if (argc != 2)
        kind.clear();
    if (kind != "title" && kind != "roll" && kind != "crawl" && kind != "lyrics" && kind != "karaoke") {
        std::fprintf(stderr, "usage: title_writer OUT.acg [--kind title|roll|crawl|lyrics|karaoke]\n");
        return 2;
    }
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(argv[1], ec).lexically_normal().string();
    if (ec || GbkToUtf8(Utf8ToGbk(absolute)) != absolute) {
        std::fprintf(stderr, "title_writer: the name %s has characters that the titling system's "
                             "code page (GBK) cannot hold\n", argv[1]);
        return 2;
    }
    // the samples' units name the system's default faces, 宋体 and Arial
    if (!IsFontFaceAvailable("宋体", GB2312_CHARSET) && !IsFontFaceAvailable("Arial", ANSI_CHARSET)) {
        std::fprintf(stderr, "title_writer: none of the title's fonts is installed, nor any to "
                             "stand in for them; install the fonts with make deps\n");
        return 2;
    }
    // layout selects the units' fonts here, as in the editor's title window
    g_glyphDC = CreateCompatibleDC(nullptr);
    SetBkMode(g_glyphDC, TRANSPARENT);
    if (kind == "title")
        WriteTitle();
    else if (kind == "roll")
        WriteRoll();
    else if (kind == "crawl")
        WriteCrawl();
    else if (kind == "lyrics")
        WriteLyrics();
    else
        WriteKaraoke();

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
