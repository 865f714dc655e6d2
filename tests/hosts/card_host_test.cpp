// End to end: the sample title played on the simulated titling card by the card host, and
// what was on air written by the card.
// (GoogleTest first: the X headers define names such as None and Bool)
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/xvfb_server.h"
#include "host_run.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Program;
using hostrun::Ran;
using hostrun::Start;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> bgr;  // rows top-down
    size_t Lit() const {
        size_t n = 0;
        for (size_t i = 0; i + 2 < bgr.size(); i += 3) n += (bgr[i] | bgr[i + 1] | bgr[i + 2]) > 40;
        return n;
    }
};

Picture Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    Picture p;
    if (b.size() < 18 || b[2] != 2 || b[16] != 24 || !(b[17] & 0x20)) return p;
    p.width = b[12] | b[13] << 8;
    p.height = b[14] | b[15] << 8;
    if (b.size() != 18 + size_t(p.width) * p.height * 3) return {};
    p.bgr.assign(b.begin() + 18, b.end());
    return p;
}

std::vector<fs::path> Fields(const fs::path& dir) {
    std::vector<fs::path> all;
    for (const auto& e : fs::directory_iterator(dir)) all.push_back(e.path());
    std::sort(all.begin(), all.end());
    return all;
}

class CardHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = fs::path(CG_BINARY_DIR) / "test-card-host";
        fs::remove_all(dir);
        fs::create_directories(dir);
        title = (dir / "sample.acg").string();
        Ran written = Start(Program("title_writer") + " '" + title + "'");
        ASSERT_EQ(written.status, 0) << written.out;
    }
    Ran Host(const std::string& args) { return Start(Program("card_host") + " " + args); }
    static fs::path dir;
    static std::string title;
};
fs::path CardHost::dir;
std::string CardHost::title;

TEST_F(CardHost, PlaysTheSampleInHoldsAndTakesItOut) {
    fs::path out = dir / "pal";
    Ran r = Host("play '" + title + "' --out '" + out.string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    // a wipe's frames are paced one vertical blank each, a field; the fade by its key levels
    EXPECT_NE(r.out.find("in lines right (25 frames: 25 fields on the card), hold 50 frames (100 fields), "
                         "out fade (25 frames: 18 fields on the card)"),
              std::string::npos)
        << r.out;
    std::vector<fs::path> fields = Fields(out);
    ASSERT_GE(fields.size(), 30u);
    // the column wipe, one blank a step, then the hold of 100 fields without a change
    EXPECT_EQ(fields[0].filename(), "field_000001.tga");
    EXPECT_EQ(fields[24].filename(), "field_000025.tga");
    Picture early = Read(fields[4]), held = Read(fields[24]), last = Read(fields.back());
    ASSERT_EQ(held.width, 720);
    ASSERT_EQ(held.height, 576);
    EXPECT_GT(held.Lit(), 5000u);
    EXPECT_LT(early.Lit(), held.Lit() / 3);
    EXPECT_GE(fields[25].filename().string(), "field_000125.tga");
    EXPECT_EQ(last.Lit(), 0u);  // faded out and cleared
}

TEST_F(CardHost, SixteenBitNtscCard) {
    fs::path out = dir / "ntsc";
    Ran r = Host("play '" + title + "' --card 5 --ntsc --out '" + out.string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<fs::path> fields = Fields(out);
    ASSERT_GE(fields.size(), 25u);
    Picture held = Read(fields[24]);
    EXPECT_EQ(held.height, 480);
    EXPECT_GT(held.Lit(), 5000u);
}

// A sample of one kind written and played; the pictures on air it left.
std::vector<fs::path> PlayKind(const fs::path& dir, const char* kind, const std::string& says) {
    const std::string file = (dir / (std::string(kind) + ".acg")).string();
    Ran written = Start(Program("title_writer") + " '" + file + "' --kind " + kind);
    EXPECT_EQ(written.status, 0) << written.out;
    fs::path out = dir / kind;
    Ran r = Start(Program("card_host") + " play '" + file + "' --out '" + out.string() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(says), std::string::npos) << r.out;
    return fs::exists(out) ? Fields(out) : std::vector<fs::path>{};
}

size_t MostLit(const std::vector<fs::path>& fields) {
    size_t most = 0;
    for (size_t i = 0; i < fields.size(); i += std::max<size_t>(1, fields.size() / 10))
        most = std::max(most, Read(fields[i]).Lit());
    return most;
}

// The crawl sample plays the same road; its 400 pictures on air take the simulated card some
// seconds to write, so its columns and pans are tested in the play-out tests instead.
TEST_F(CardHost, RollsUpStopsHoldsAndIsTakenOut) {
    std::vector<fs::path> fields = PlayKind(dir, "roll", "roll: speed 0, stopped at row 480, held 25 frames");
    ASSERT_GE(fields.size(), 50u);
    EXPECT_GT(MostLit(fields), 1000u);
    EXPECT_EQ(Read(fields.back()).Lit(), 0u);
}

TEST_F(CardHost, PlaysTheLyricLinesInTurn) {
    std::vector<fs::path> fields =
        PlayKind(dir, "lyrics", "lyrics: 3 lines, transition 0 at speed 0, each held 50 frames");
    // a fixed caption makes every line a cut: one picture a line, and the take-out's, where
    // the caption stays
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_GT(MostLit(fields), 1000u);
    EXPECT_NE(Read(fields[0]).bgr, Read(fields[1]).bgr);
    EXPECT_GT(Read(fields[3]).Lit(), 0u);
    EXPECT_LT(Read(fields[3]).Lit(), Read(fields[2]).Lit());
}

TEST_F(CardHost, RefusesWithOneLine) {
    const std::string crawl = (dir / "crawl-items.acg").string();
    ASSERT_EQ(Start(Program("title_writer") + " '" + crawl + "' --kind crawl").status, 0);
    const struct {
        std::string args, message;
    } cases[] = {
        {"play '" + (dir / "missing.acg").string() + "'", "card_host: cannot open " + (dir / "missing.acg").string() + ": no such file\n"},
        {"play '" + title + "' --card none", "card_host: the titling card is not ready\n"},
        {"play '" + title + "' --screen 3", "card_host: screen 3 of"},
        {"play '" + title + "' --card 7", "card_host: bad card type: 7"},
        {"play '" + title + "' --screen x", "card_host: bad screen: x"},
        {"show '" + title + "'", "card_host: usage: card_host play FILE"},
        {"play '" + crawl + "' --item 99", "card_host: screen 0 of " + crawl + " has no item 99 (items 0 to 0)"},
    };
    for (const auto& c : cases) {
        Ran r = Host(c.args + " --out '" + (dir / "refused").string() + "'");
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out.rfind(c.message, 0), 0u) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

}  // namespace

TEST_F(CardHost, ControlDialogPlaysTheSampleAndEndsTheRun) {
    fs::path out = dir / "control";
    Ran r = Host("control '" + title + "' --out '" + out.string() + "' --keys enter,enter");
    ASSERT_EQ(r.status, 0) << r.out;
    // the only screen played, then the next Play ends the run
    EXPECT_NE(r.out.find("closed with result 2 (the run ended)"), std::string::npos) << r.out;
    std::vector<fs::path> fields = Fields(out);
    ASSERT_GE(fields.size(), 20u);
    EXPECT_GT(MostLit(fields), 5000u);
    EXPECT_EQ(Read(fields.back()).Lit(), 0u) << "the Play that ends the run takes the title out";
}

// On the free-running card every wait ends when its time has passed: the hold between items
// of auto-play, the karaoke count-in and song. A hang is cut off by timeout and fails.
TEST_F(CardHost, AutoPlayHoldsBetweenItemsAndEnds) {
    for (const char* kind : {"title", "lyrics"}) {
        const std::string file = (dir / (std::string("auto-") + kind + ".acg")).string();
        ASSERT_EQ(Start(Program("title_writer") + " '" + file + "' --kind " + kind).status, 0);
        fs::path out = dir / (std::string("auto-") + kind);
        Ran r = Start("timeout 120 " + Program("card_host") + " control '" + file + "' --out '" + out.string() +
                      "' --keys auto,enter,close");
        ASSERT_EQ(r.status, 0) << kind << r.out;
        EXPECT_NE(r.out.find("closed with result 1 (closed)"), std::string::npos) << r.out;
        std::vector<fs::path> fields = Fields(out);
        ASSERT_GE(fields.size(), 3u) << kind;
        EXPECT_GT(MostLit(fields), 1000u) << kind;
    }
}

TEST_F(CardHost, KaraokeIsSungToItsEndOnAir) {
    const std::string file = (dir / "karaoke.acg").string();
    ASSERT_EQ(Start(Program("title_writer") + " '" + file + "' --kind karaoke").status, 0);
    fs::path out = dir / "karaoke";
    Ran r = Start("timeout 300 " + Program("card_host") + " play '" + file + "' --out '" + out.string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<fs::path> fields = Fields(out);
    // the lines come in, are lit column by column and go out again
    ASSERT_GE(fields.size(), 100u);
    EXPECT_GT(MostLit(fields), 5000u);
    EXPECT_EQ(Read(fields.back()).Lit(), 0u);
}

TEST_F(CardHost, LyricLinesPlayedFromTheDialogReachTheCard) {
    const std::string file = (dir / "dialog-lyrics.acg").string();
    ASSERT_EQ(Start(Program("title_writer") + " '" + file + "' --kind lyrics").status, 0);
    fs::path out = dir / "dialog-lyrics";
    Ran r = Start("timeout 120 " + Program("card_host") + " control '" + file + "' --out '" + out.string() +
                  "' --keys enter,enter,space,close");
    ASSERT_EQ(r.status, 0) << r.out;
    // two lines in turn, the second taken out to the caption, then all out with the dialog
    std::vector<fs::path> fields = Fields(out);
    ASSERT_EQ(fields.size(), 5u);
    const Picture first = Read(fields[1]), second = Read(fields[2]), caption = Read(fields[3]);
    EXPECT_GT(first.Lit(), 5000u);
    EXPECT_GT(second.Lit(), 5000u);
    EXPECT_NE(first.bgr, second.bgr);
    EXPECT_GT(caption.Lit(), 0u);
    EXPECT_LT(caption.Lit(), first.Lit());
    EXPECT_EQ(Read(fields[4]).Lit(), 0u);
}

TEST_F(CardHost, ControlOnADisplayThatCannotBeOpenedRunsOnTheNullDisplay) {
    // a display number no server answers on
    int number = 900;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
    Ran r = Start("env -u ZOLCG_DISPLAY DISPLAY=:" + std::to_string(number) + " timeout 120 " + Program("card_host") +
                  " control '" + title + "' --out '" + (dir / "no-display").string() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("play-out control closed with result"), std::string::npos) << r.out;
    const std::string said = "cannot open the X display :" + std::to_string(number) + "; using the null display";
    ASSERT_NE(r.out.find(said), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(said), r.out.rfind(said));  // one line
}

TEST_F(CardHost, ControlOnAnXDisplayClosesAfterTheLastKey) {
    cgtest::XvfbServer server;
    if (server.name.empty()) GTEST_SKIP() << "no X server for the display run: " << server.why;
    Ran r = Start("env -u ZOLCG_DISPLAY DISPLAY=" + server.name + " timeout 120 " + Program("card_host") + " control '" +
                  title + "' --keys enter,esc,close --out '" + (dir / "on-x").string() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("key enter\nkey esc\nkey close\nplay-out control closed with result 1 (closed)"),
              std::string::npos)
        << r.out;
}

// The caption's close box (and Alt+F4, which posts the same close) ends the dialog through its
// Cancel path, whose result 2 is also the one of a run that ended: the operator closed it.
TEST_F(CardHost, ControlClosedByTheOperatorSaysSo) {
    fs::path out = dir / "closebox";
    Ran r = Host("control '" + title + "' --out '" + out.string() + "' --keys enter,closebox");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("closed with result 2 (the operator closed it)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("the run ended"), std::string::npos) << r.out;
    r = Host("control '" + title + "' --out '" + out.string() + "' --keys close");
    EXPECT_NE(r.out.find("closed with result 1 (closed)"), std::string::npos) << r.out;
}

TEST_F(CardHost, ControlRefusesAnUnknownKeyAndTwoClocks) {
    Ran r = Host("control '" + title + "' --keys enter,jump");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("unknown key jump"), std::string::npos) << r.out;
    r = Host("control '" + title + "' --realtime --free-running");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--realtime and --free-running exclude each other"), std::string::npos) << r.out;
}

// An operator who drives the dialog on a display sees it in real time: the card's fields are
// those of the clock on the wall, and the Play comes the second or so after the start that
// the operator took to press Enter.
TEST_F(CardHost, ControlOnADisplayPlaysInRealTime) {
    cgtest::XvfbServer server;
    if (server.name.empty()) GTEST_SKIP() << "no X server for the dialog on a display: " << server.why;
    Display* x = XOpenDisplay(server.name.c_str());
    ASSERT_NE(x, nullptr);
    const fs::path out = dir / "on-display";
    FILE* run = popen(("env -u ZOLCG_DISPLAY DISPLAY=" + server.name + " timeout 60 " + Program("card_host") +
                       " control '" + title + "' --out '" + out.string() + "' 2>&1")
                          .c_str(),
                      "r");
    ASSERT_NE(run, nullptr);
    // Enter over the dialog after a second, then again to end the run
    XTestFakeMotionEvent(x, -1, 300, 200, 0);
    const KeyCode enter = XKeysymToKeycode(x, XK_Return);
    for (int k = 0; k < 2; ++k) {
        sleep(1);
        XTestFakeKeyEvent(x, enter, True, 0);
        XTestFakeKeyEvent(x, enter, False, 0);
        XFlush(x);
    }
    std::string said;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, run)) said.append(buffer, n);
    pclose(run);
    XCloseDisplay(x);
    EXPECT_NE(said.find("closed with result 2 (the run ended)"), std::string::npos) << said;
    std::vector<fs::path> fields = Fields(out);
    ASSERT_GE(fields.size(), 20u) << said;
    // the first picture the better part of a second into the run, fifty fields a second
    EXPECT_GE(fields[0].filename().string(), "field_000020.tga");
    EXPECT_GT(MostLit(fields), 5000u);
}
