// End to end: the card host's stocks command over quote files of the test's own, the stock
// play-out dialog driven by clicks on the null display, and what the card put on air.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generators/quote_files.h"
#include "host_run.h"
#include "platform/win/paths.h"

namespace fs = std::filesystem;

namespace {

using quotefiles::Quote;
using quotefiles::Share;

// A written field: 24-bit TGA rows, counted by exact colour.
struct OnAir {
    std::vector<uint8_t> bytes;
    bool Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        return bytes.size() == 18 + 720 * 576 * 3 && bytes[2] == 2 && bytes[16] == 24;
    }
    int Count(uint32_t rgb) const {
        int n = 0;
        for (size_t i = 18; i + 2 < bytes.size(); i += 3)
            n += bytes[i] == (rgb & 0xFF) && bytes[i + 1] == ((rgb >> 8) & 0xFF) && bytes[i + 2] == (rgb >> 16);
        return n;
    }
};

class CardHostStocks : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(CG_BINARY_DIR) / "test-card-host-stocks";
        fs::remove_all(dir);
        fs::create_directories(dir / "quotes");
        fs::create_directories(dir / "program" / "libs");
        fs::create_directories(dir / "system");
        // the program folder, as the registry names it (the store is UTF-8)
        std::ofstream(dir / "system" / "registry.txt")
            << reinterpret_cast<const char*>(u8"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kmx(Podak)公司\\Quib字幕\\2.84]\n")
            << "ZolCGPath=" << WindowsNameForPath((dir / "program").string()) << "\n";
        // the index page's background: one colour
        std::vector<uint8_t> tga(18, 0);
        tga[2] = 2, tga[12] = 720 & 0xFF, tga[13] = 720 >> 8, tga[14] = 576 & 0xFF, tga[15] = 576 >> 8;
        tga[16] = 24, tga[17] = 0x20;
        for (int i = 0; i < 720 * 576; ++i) tga.insert(tga.end(), {0x40, 0x30, 0x20});
        std::ofstream(dir / "program" / "libs" / fs::path(u8"沪深指数底图.tga"), std::ios::binary)
            .write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
        Quote date{"000000", "", "", "", "", "0", "20240625"};
        Quote shanghai{"000001", "上证指数", "3000.00", "3030.00", "250000000000", "100"};
        Quote shenzhen{"399001", "深证成指", "9000.00", "8910.00", "180000000000", "100"};
        quotefiles::Write(dir / "quotes", 0, quotefiles::File(0, {date, shanghai, Share("600001", "一号", 1)}));
        quotefiles::Write(dir / "quotes", 1, quotefiles::File(1, {shenzhen, Share("000001", "二号", -1)}));
    }
    hostrun::Ran Stocks(const std::string& keys, const std::string& out) {
        return hostrun::Start("ZOLCG_SYSTEM_DIR='" + (dir / "system").string() + "' timeout 300 " +
                              hostrun::Program("card_host") + " stocks '" + (dir / "quotes").string() + "' --out '" +
                              (dir / out).string() + "' --keys " + keys);
    }
    std::vector<fs::path> Fields(const std::string& out) const {
        std::vector<fs::path> all;
        for (const auto& e : fs::directory_iterator(dir / out)) all.push_back(e.path());
        std::sort(all.begin(), all.end());
        return all;
    }
    fs::path dir;
};

// Only the index page, for a second: its wipe, the wait, then a cleared card.
TEST_F(CardHostStocks, TheIndexPagePlaysOverItsBackgroundAndTheCardIsClearedAfterIt) {
    hostrun::Ran r = Stocks("read,gainers,money,shanghai,shenzhen,interval=1,play", "index");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("key read\nkey gainers\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("play: 100 fields on the card\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("stock play-out closed with result 1"), std::string::npos) << r.out;
    const std::vector<fs::path> fields = Fields("index");
    ASSERT_GE(fields.size(), 3u);
    // the wipe on its way (part background, part not yet), then the whole page
    OnAir page, picture;
    int most = 0;
    bool partial = false;
    for (const fs::path& f : fields) {
        ASSERT_TRUE(picture.Read(f)) << f;
        const int background = picture.Count(0x203040);
        partial = partial || (background > 50000 && background < 300000);
        if (background > most) most = background, page = picture;
    }
    EXPECT_TRUE(partial);
    EXPECT_GT(most, 300000);               // the background
    EXPECT_GT(page.Count(0xFFFF00), 1000);  // the yellow headings and labels
    EXPECT_GT(page.Count(0xFF0000), 50);    // Shanghai rose
    EXPECT_GT(page.Count(0x00FF00), 50);    // Shenzhen fell
    EXPECT_GT(page.Count(0xFFFFFF), 200);   // the values
    // and at the end, nothing on air
    OnAir last;
    ASSERT_TRUE(last.Read(fields.back()));
    EXPECT_EQ(last.Count(0x000000), 720 * 576) << fields.back();
}

TEST_F(CardHostStocks, EscapeInTheWaitEndsThePlayWithinAFieldAndNothingIsLeftOnAir) {
    hostrun::Ran r = Stocks("read,interval=100,play,esc@2000", "escape");
    ASSERT_EQ(r.status, 0) << r.out;
    // "key esc at field N of the play", then "play: M fields on the card"
    const size_t at = r.out.find("key esc at field "), ended = r.out.find("play: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    ASSERT_NE(ended, std::string::npos) << r.out;
    const int pressed = std::atoi(r.out.c_str() + at + 17), over = std::atoi(r.out.c_str() + ended + 6);
    EXPECT_GE(pressed, 99);
    EXPECT_LE(over - pressed, 1) << r.out;
    OnAir last;
    ASSERT_TRUE(last.Read(Fields("escape").back()));
    EXPECT_EQ(last.Count(0x000000), 720 * 576);
}

TEST_F(CardHostStocks, PlayBeforeAReadAndBadArgumentsAreSaid) {
    hostrun::Ran r = Stocks("play,exit", "idle");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("play: nothing read to play"), std::string::npos) << r.out;
    r = Stocks("read,jump", "idle");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("unknown key jump"), std::string::npos) << r.out;
    r = hostrun::Start(hostrun::Program("card_host") + " stocks '" + (dir / "none").string() + "' --keys exit");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("no folder"), std::string::npos) << r.out;
}

}  // namespace
