// The stock-quote generators: a full table of 4,000 records read from quote files and ranked,
// a rank page composed in the page frame, and the diagonal wipe that brings a page onto the
// card (50 steps of one field each).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "generators/quote_pages.h"
#include "generators/quote_table.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "playout/card_wrap.h"
#include "render/raster_surface.h"

namespace {

// Quote files of 2,000 Shanghai and 2,000 Shenzhen A shares at their fixed offsets, in a
// folder of their own that becomes the current directory.
class QuoteFiles {
public:
    QuoteFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cg_quote_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        m_dir = pattern;
        Write(0, "SHOW128.DBF", "600");
        Write(1, "SJSHQ.DBF", "000");
        SetCurrentDirectoryA(WindowsNameForPath(m_dir.string()).c_str());
    }
    ~QuoteFiles() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

private:
    void Write(int exchange, const char* name, const char* prefix) {
        const CQuoteTable::FileLayout& l = CQuoteTable::Layout(exchange);
        std::string bytes(size_t(l.headerBytes) + 1, ' ');
        auto put = [](std::string& block, const int at[2], const std::string& text) {
            block.replace(size_t(at[0]), text.size(), text);
        };
        for (int i = 0; i < 2000; ++i) {
            std::string block(size_t(l.blockBytes), ' ');
            char code[8], number[32];
            std::snprintf(code, sizeof code, "%s%03d", prefix, i % 999 + 1);
            block.replace(0, 6, code);
            block.replace(6, 8, "股票名称");
            put(block, l.previousClose, "10.00");
            std::snprintf(number, sizeof number, "%.2f", 9.0 + (i * 7919 % 200) / 100.0);
            put(block, l.latest, number);
            std::snprintf(number, sizeof number, "%d", 100000 + i * 7411 % 900000);
            put(block, l.turnover, number);
            put(block, l.volume, "123456");
            bytes += block;
        }
        std::ofstream(m_dir / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::filesystem::path m_dir;
};

void BM_QuoteTableLoadAndRank(benchmark::State& state) {
    QuoteFiles files;
    CQuoteTable table;
    for (auto _ : state) {
        table.Load();
        benchmark::DoNotOptimize(table.m_count);
    }
    if (table.m_count != 4000) state.SkipWithError("the table did not fill");
}
BENCHMARK(BM_QuoteTableLoadAndRank)->Unit(benchmark::kMillisecond);

void BM_QuoteTableRank(benchmark::State& state) {
    QuoteFiles files;
    CQuoteTable table;
    table.Load();
    for (auto _ : state) {
        table.Rank(0);
        table.Rank(1);
    }
}
BENCHMARK(BM_QuoteTableRank)->Unit(benchmark::kMillisecond);

// Without a card the page is composed and the wipe has nowhere to go.
void BM_QuoteRankPageCompose(benchmark::State& state) {
    QuoteFiles files;
    HDC dc = CreateCompatibleDC(nullptr);
    g_glyphDC = dc;
    std::strcpy(g_fontTemplate.faceChinese, "黑体");
    std::strcpy(g_fontTemplate.faceWestern, "Arial");
    CQuoteTable table;
    table.Load();
    CQuotePages pages(&table);
    for (auto _ : state) pages.ShowRankPage(0, 1);
    g_glyphDC = nullptr;
    DeleteDC(dc);
}
BENCHMARK(BM_QuoteRankPageCompose)->Unit(benchmark::kMillisecond);

// The whole wipe; its items are its 50 steps.
void BM_QuoteWipeIn(benchmark::State& state) {
    setenv("ZOLCG_CARD", "32", 1);
    setenv("ZOLCG_CARD_SINK", "none", 1);
    CCardWrap card(0);
    if (!card.Ready()) {
        state.SkipWithError("no simulated card");
        return;
    }
    CRasterSurface surface(card.GetMemAddress(), 720, 1364, 0);
    g_card = &card;
    g_cardSurface = &surface;
    CQuoteTable table;
    {
        CQuotePages pages(&table);
        for (int i = 0; i < 720 * 576; ++i) pages.m_frame[i] = 0xFF000000u | uint32_t(i);
        for (auto _ : state) pages.WipeIn(state.iterations() % 4);
        state.SetItemsProcessed(state.iterations() * 50);
    }
    g_cardSurface = nullptr;
    g_card = nullptr;
    card.DeInit();
}
BENCHMARK(BM_QuoteWipeIn)->Unit(benchmark::kMillisecond);

}  // namespace
