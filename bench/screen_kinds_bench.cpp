// Frames of the moving screen kinds through the importer's frame request, as a host asks for
// them: a roll of twenty lines of credits in mid-roll, a crawl of 40 characters, a lyrics
// line holding over a fixed caption, and a karaoke line being sung with the next one waiting.
// Each file is written by the system's own writer and opened once; the frames are warm.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/import_entry.h"
#include "app/render_session.h"
#include "model/screen_record.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/host/importer_records.h"
#include "platform/win/paths.h"
#include "render/glyph_effects.h"

namespace {

// Each slot is nulled as its unit is deleted, so the table keeps no dangling pointer. ImportedFile
// calls this again once the file is saved.
void ClearModel() {
    for (int i = 0; i < g_unitCount; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
}

// The rectangle's bottom is inclusive: height 32 about centre 40 gives top 24 and bottom 55.
// CentreAt follows Relayout, so it acts on the laid-out unit. The table owns the new unit until
// ClearModel deletes it; the returned pointer is only for further changes.
CTitleUnit* Text(const char* text, int height, int centreY, int item, int tag = 0) {
    int top = centreY - height / 2;
    CTitleUnit* u = new CTitleUnit(nullptr, nullptr, 40, top, 680, top + height - 1);
    std::snprintf(u->m_text, sizeof u->m_text, "%s", text);
    u->m_edgeWidth = 2;
    u->m_shadowX = u->m_shadowY = 3;
    u->m_effectFlags = CEffectFlags::kFace | CEffectFlags::kEdge | CEffectFlags::kShadow;
    u->m_item = item;
    u->m_tag = tag;
    u->Relayout();
    u->CentreAt(360, centreY);
    g_unitTable[g_unitCount++] = u;
    return u;
}

// Must come before the first Text call of a builder, because it deletes the units already in the
// table. The result refers to slot 0 of the global table, so the builder's later settings go
// straight into the model that is saved.
ScreenRecord& Screen(int kind) {
    ClearModel();
    g_currentScreen = 0;
    g_currentScreenKind = kind;
    ScreenRecord& s = g_screenTable[0];
    InitScreenRecord(&s, kind);
    s.kind = kind;
    g_screenCount = 1;
    return s;
}

void BuildRoll() {
    ScreenRecord& s = Screen(SK_ROLL);
    s.wipeOutLength = 1;
    s.background.colour = 0xFF102040u;
    s.background.alphaValue = 255;
    // Line centres lie 52 pixels apart, from 40 to 1028, so the roll is taller than the 576-line
    // frame.
    for (int i = 0; i < 20; ++i)
        Text(i % 2 ? "摄像 Camera 灯光 Lighting" : "北京电视台 出品 2026", 32, 40 + i * 52, 0);
}

void BuildCrawl() {
    ScreenRecord& s = Screen(SK_CRAWL);
    s.crawl.items[0].speed = 1;
    s.background.colour = 0xC0102040u;
    Text("新闻快讯 今日本市晴转多云 气温十二到二十度 Zol CG 2026", 40, 500, 0);
}

void BuildLyrics() {
    ScreenRecord& s = Screen(SK_LYRICS);
    s.wipeOutKind = LT_FADE;
    s.wipeOutLength = 0;
    s.holdLength = 50;
    // The caption shares item 0 with the first lyric line; tag 99 is what sets it apart. The two
    // lyric lines have the same centre, 470, and differ by item.
    Text("歌词 LYRICS", 32, 60, 0, 99);
    Text("春天在那青翠的山林里 In the green hills", 48, 470, 0);
    Text("这里有红花呀 Red flowers here", 48, 470, 1);
}

void BuildKaraoke() {
    ScreenRecord& s = Screen(SK_KARAOKE);
    s.wipeInKind = 1;
    s.wipeOutKind = 1;
    int count = 0, time = 40;
    const char* const lines[] = {"月亮代表我的心 Moon River", "甜蜜蜜 你笑得甜蜜蜜 sweet"};
    for (int i = 0; i < 2; ++i) {
        CTitleUnit* u = Text(lines[i], 48, 420 + 70 * i, i);
        u->Render(3);
        // Neither count nor time restarts for the second line, so both lines share one rising
        // list. If the first line had four entries they would be 40, 46, 52 and 58, and the second
        // line would start at 64.
        for (int w = 0; w < u->m_wordCountPlusOne; ++w) {
            s.karaoke.wordTimes1[count++] = int16_t(time);
            time += 6;
        }
    }
    s.wordCount1 = int16_t(count);
}

// An open importer file and the host's picture record of its frame request.
class ImportedFile {
public:
    // The build callback fills the global model, which is written to disk and then emptied before
    // the session opens, so the frames have to come from the file.
    explicit ImportedFile(void (*build)()) {
        InitImporterGlobals();
        build();
        path_ = (std::filesystem::temp_directory_path() / "cg_bench_kind.acg").string();
        std::string name = WindowsNameForPath(path_);
        SaveScreenFile(name.c_str(), 0);
        ClearModel();
        session_ = std::make_unique<ImportSession>();
        OpenRenderSession(name.c_str(), session_.get());
        handleData_ = reinterpret_cast<char*>(session_.get());
        pixels_.resize(720 * 576);
        image_.width = 720;
        image_.height = 576;
        image_.pixels = pixels_.data();
        // The record holds the address of the handle member, which in turn points to the session.
        // Both stay valid because the unique_ptr member and the declared destructor rule out
        // copying and moving this object.
        image_.privateData = &handleData_;
    }
    // The session is closed while its object still exists and before the file is removed; the
    // unique_ptr frees it afterwards.
    ~ImportedFile() {
        CloseRenderSession(session_.get());
        std::filesystem::remove(path_);
    }
    int Frames() const { return session_->frameCount; }
    void Frame(int n) {
        image_.position = n;
        ImportDispatch(IMPORT_GET_FRAME, nullptr, nullptr, &image_);
        benchmark::DoNotOptimize(pixels_.data());
    }

private:
    std::string path_;
    std::unique_ptr<ImportSession> session_;
    char* handleData_ = nullptr;
    ImportImageRecord image_{};
    std::vector<uint32_t> pixels_;
};

// The position is a fraction of the frame count, cut to a whole number: 0.5 of 101 frames gives
// frame 50. One request is made before the loop, so first-time work stays out of the timing.
void Run(benchmark::State& state, void (*build)(), double at) {
    ImportedFile file(build);
    const int n = int(file.Frames() * at);
    file.Frame(n);
    for (auto _ : state)
        file.Frame(n);
}

void BM_ImportRollFrame20Lines(benchmark::State& state) { Run(state, BuildRoll, 0.5); }
BENCHMARK(BM_ImportRollFrame20Lines)->Unit(benchmark::kMicrosecond);

void BM_ImportCrawlFrame(benchmark::State& state) { Run(state, BuildCrawl, 0.5); }
BENCHMARK(BM_ImportCrawlFrame)->Unit(benchmark::kMicrosecond);

void BM_ImportLyricsHoldFrame(benchmark::State& state) { Run(state, BuildLyrics, 0.2); }
BENCHMARK(BM_ImportLyricsHoldFrame)->Unit(benchmark::kMicrosecond);

void BM_ImportKaraokeFrame(benchmark::State& state) { Run(state, BuildKaraoke, 0.4); }
BENCHMARK(BM_ImportKaraokeFrame)->Unit(benchmark::kMicrosecond);

// The title screen's hold frame by the same road, for comparison.
void BM_ImportTitleHoldFrame(benchmark::State& state) {
    // The lambda captures nothing, which is what lets it convert to the plain function pointer Run
    // takes.
    Run(state, [] {
        ScreenRecord& s = Screen(SK_TITLE);
        s.wipeInKind = 9;
        s.wipeInLength = 25;
        s.holdLength = 50;
        s.wipeOutKind = SW_FADE;
        s.wipeOutLength = 25;
        Text("新闻联播今日要闻国际国内财经体育", 44, 140, 0);
        Text("北京上海广州深圳天津重庆南京", 44, 270, 0);
        Text("字幕机广播电视节目制作播出系统", 44, 400, 0);
    }, 0.5);
}
BENCHMARK(BM_ImportTitleHoldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
