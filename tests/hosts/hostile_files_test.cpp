// End to end: the hosts given files that are not what they claim to be and a machine that
// does not let them write, and what each of them says and leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host_run.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Program;
using hostrun::Ran;
using hostrun::Start;

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

int Lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// Files in a folder whose names are not those of finished pictures.
std::vector<std::string> Strays(const fs::path& folder, const std::string& ending) {
    std::vector<std::string> strays;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() < ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
            strays.push_back(name);
    }
    return strays;
}

class HostileFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = fs::path(CG_BINARY_DIR) / "test-hostile-files";
        fs::remove_all(dir);
        fs::create_directories(dir);
        title = dir / "sample.acg";
        Ran written = Start(Program("title_writer") + " " + Quoted(title));
        ASSERT_EQ(written.status, 0) << written.out;
        bytes = Slurp(title);
    }
    // The sample with four bytes of its header replaced.
    static fs::path WithHeaderWord(const char* name, size_t at, uint32_t value) {
        std::string b = bytes;
        std::memcpy(&b[at], &value, 4);
        Put(dir / name, b);
        return dir / name;
    }
    static Ran Card(const std::string& args, const std::string& env = "") {
        return Start(env + "timeout 300 " + Program("card_host") + " " + args);
    }
    static fs::path dir, title;
    static std::string bytes;
};
fs::path HostileFiles::dir, HostileFiles::title;
std::string HostileFiles::bytes;

// Every host refuses a file with the same one line: it cannot be opened, it is not an
// animation title file, or it is damaged.
TEST_F(HostileFiles, EveryHostGivesTheSameAnswer) {
    fs::create_directories(dir / "folder.acg");
    fs::remove(dir / "pipe.acg");
    ASSERT_EQ(Start("mkfifo " + Quoted(dir / "pipe.acg")).status, 0);
    Put(dir / "text.acg", std::string(600, 't'));
    std::string flipped = bytes;
    flipped[20] ^= 0x04;  // one bit of the signature
    Put(dir / "flipped.acg", flipped);
    Put(dir / "cut.acg", bytes.substr(0, bytes.size() - 100));
    Put(dir / "longer.acg", bytes + std::string(64, '\0'));
    const fs::path block16 = WithHeaderWord("block16.acg", 80, 16);
    const std::string damaged = " is damaged: cut short or holding values no title has";
    const struct {
        fs::path file;
        std::string says;
    } cases[] = {
        {dir / "missing.acg", "cannot open " + (dir / "missing.acg").string() + ": no such file"},
        {dir / "folder.acg", "cannot open " + (dir / "folder.acg").string() + ": it is a folder"},
        {dir / "pipe.acg", (dir / "pipe.acg").string() + " is not an animation title file (not a regular file)"},
        {dir / "text.acg", (dir / "text.acg").string() + " is not an animation title file"},
        {dir / "flipped.acg", (dir / "flipped.acg").string() + " is not an animation title file"},
        {dir / "cut.acg", (dir / "cut.acg").string() + damaged},
        {dir / "longer.acg", (dir / "longer.acg").string() + damaged},
        {block16, block16.string() + damaged},
    };
    for (const auto& c : cases) {
        const std::string runs[4][2] = {
            {"importer_host", Program("importer_host") + " info " + Quoted(c.file)},
            {"importer_host", "ZOLCG_DISPLAY=null timeout 300 " + Program("importer_host") + " edit " + Quoted(c.file)},
            {"card_host", "timeout 300 " + Program("card_host") + " play " + Quoted(c.file) + " --out " +
                              Quoted(dir / "refused")},
            {"preview_host", "timeout 300 " + Program("preview_host") + " " + Quoted(c.file)},
        };
        for (const auto& run : runs) {
            SCOPED_TRACE(run[1]);
            Ran r = Start(run[1]);
            EXPECT_EQ(r.status, 2) << r.out;
            EXPECT_EQ(r.out.rfind(run[0] + ": " + c.says, 0), 0u) << r.out;
            EXPECT_EQ(Lines(r.out), 1) << r.out;
        }
    }
}

// The frame count of a title is what its renderer plays, whatever the header's play time.
TEST_F(HostileFiles, InfoCountsTheFramesTheTitlePlays) {
    Ran plain = Start(Program("importer_host") + " info " + Quoted(title));
    ASSERT_EQ(plain.status, 0) << plain.out;
    ASSERT_NE(plain.out.find("frames 100\n"), std::string::npos) << plain.out;
    for (uint32_t playTime : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        const fs::path file = WithHeaderWord("play_time.acg", 76, playTime);
        Ran r = Start(Program("importer_host") + " info " + Quoted(file));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, plain.out) << playTime;
        Ran past = Start(Program("importer_host") + " render " + Quoted(file) + " --from 100 --to 100 --out " +
                         Quoted(dir / "play_time"));
        EXPECT_EQ(past.status, 2) << past.out;
        EXPECT_NE(past.out.find("is past the title's 100 frames"), std::string::npos) << past.out;
    }
}

// A module whose file is cut short is refused before it is loaded, in one line that names it.
TEST_F(HostileFiles, ModulesCutShortAreRefusedByName) {
    const fs::path lib = fs::path(CG_BINARY_DIR) / "lib";
    const std::string plugin = Slurp(lib / "Zol_CG.prm");
    ASSERT_GT(plugin.size(), 100000u);
    Put(dir / "cut.prm", plugin.substr(0, plugin.size() / 2));
    Ran r = Start(Program("importer_host") + " info " + Quoted(title) + " --plugin " + Quoted(dir / "cut.prm"));
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(r.out.rfind("importer_host: cannot load the plug-in " + (dir / "cut.prm").string() + ": it is cut short", 0),
              0u)
        << r.out;
    EXPECT_EQ(Lines(r.out), 1) << r.out;

    // the card's driver beside a copy of the card host, cut short
    const fs::path beside = dir / "cut-card";
    fs::create_directories(beside);
    fs::copy_file(Program("card_host"), beside / "card_host", fs::copy_options::overwrite_existing);
    const std::string driver = Slurp(lib / "xomdll.so");
    ASSERT_GT(driver.size(), 10000u);
    Put(beside / "xomdll.so", driver.substr(0, driver.size() / 3));
    r = Start("timeout 300 " + (beside / "card_host").string() + " play " + Quoted(title) + " --out " +
              Quoted(beside / "out"));
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(r.out.rfind("card_host: no titling card: XOMDLL.dll cannot be loaded: " + (beside / "xomdll.so").string() +
                              ": it is cut short",
                          0),
              0u)
        << r.out;
    EXPECT_EQ(Lines(r.out), 1) << r.out;
}

// Pictures that cannot be written fail the play, and no part of one is left behind.
TEST_F(HostileFiles, PicturesThatCannotBeWrittenFailThePlay) {
    Put(dir / "a-file", "x");
    const fs::path limited = dir / "limited";
    fs::remove_all(limited);
    const struct {
        std::string prefix, out, says;
    } cases[] = {
        {"", (dir / "a-file" / "out").string(), "cannot make the folder"},
        // a field is 1.2 MB; files may grow to 512 KB
        {"ulimit -f 1000; ", limited.string(), "cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        Ran r = Start(c.prefix + "exec " + Program("card_host") + " play " + Quoted(title) + " --out '" + c.out + "'");
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find("pictures on air could not be written in " + c.out + ": " + c.says), std::string::npos)
            << r.out;
        EXPECT_EQ(Lines(r.out.substr(r.out.find("card_host: "))), 1) << r.out;
    }
    EXPECT_TRUE(Strays(limited, ".tga").empty());
    EXPECT_TRUE(fs::is_empty(limited));

    Ran empty = Card("play " + Quoted(title) + " --out ''");
    EXPECT_EQ(empty.status, 2) << empty.out;
    EXPECT_EQ(empty.out, "card_host: --out needs a folder name\n");

    // the picture before stays when the new one cannot be written whole
    const fs::path image = dir / "window.bmp";
    Put(image, "the picture before");
    Ran preview = Start("ulimit -f 100; exec " + Program("preview_host") + " " + Quoted(title) + " --one --image " +
                        Quoted(image));
    EXPECT_EQ(preview.status, 2) << preview.out;
    EXPECT_EQ(preview.out.rfind("preview_host: cannot write the image " + image.string() + ": File too large", 0), 0u)
        << preview.out;
    EXPECT_EQ(Slurp(image), "the picture before");
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("window.bmp", 0) == 0) beside.push_back(e.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"window.bmp"});
}

// A play ended by SIGINT or SIGTERM leaves finished pictures only.
TEST_F(HostileFiles, AnInterruptedPlayLeavesNoTemporaries) {
    for (const char* signal : {"INT", "TERM"}) {
        const fs::path out = dir / (std::string("interrupted-") + signal);
        fs::remove_all(out);
        // with job control, so that the program in the background is not started with SIGINT ignored
        Ran r = Start("bash -c 'set -m; " + Program("card_host") + " play " + title.string() +
                      " --realtime --out " + out.string() + " > /dev/null & pid=$!; sleep 1.5; kill -" + signal +
                      " $pid; wait $pid; echo status $?'");
        EXPECT_NE(r.out.find(std::string("status ") + (signal[0] == 'I' ? "130" : "143")), std::string::npos) << r.out;
        EXPECT_TRUE(fs::exists(out)) << r.out;
        EXPECT_TRUE(Strays(out, ".tga").empty()) << signal << ": " << Strays(out, ".tga").front();
    }
}

// A background picture the card cannot show is said in one line, and the play goes on over
// black; a pipe named as one does not hold the card.
TEST_F(HostileFiles, ABackgroundTheCardCannotShowIsSaid) {
    const fs::path small = dir / "small.tga";
    std::string tga(18 + 4 * 4 * 3, '\0');
    tga[2] = 2;
    tga[12] = 4;
    tga[14] = 4;
    tga[16] = 24;
    Put(small, tga);
    fs::create_directories(dir / "folder.tga");
    fs::remove(dir / "pipe.tga");
    ASSERT_EQ(Start("mkfifo " + Quoted(dir / "pipe.tga")).status, 0);
    const struct {
        fs::path file;
        std::string says;
    } cases[] = {
        {dir / "missing.tga", "is missing"},
        {dir / "folder.tga", "is a folder"},
        {dir / "pipe.tga", "is not a regular file"},
        {small, "is 4 x 4 where the card shows 720 x 576"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path out = dir / "background";
        fs::remove_all(out);
        Ran r = Card("play " + Quoted(title) + " --out " + Quoted(out), "ZOLCG_CARD_BACKGROUND=" + Quoted(c.file) + " ");
        EXPECT_EQ(r.status, 0) << r.out;
        const std::string line = "card_host: the background picture " + c.file.string() + " " + c.says +
                                 "; the background is black\n";
        EXPECT_EQ(r.out.rfind(line, 0), 0u) << r.out;
        EXPECT_EQ(r.out.find("card_host:", 1), std::string::npos) << r.out;
    }
}

// The card host says what a karaoke screen played: its singers and lines. (The song plays by
// its word times, on the machine's clock.)
TEST_F(HostileFiles, KaraokeOnTheCardIsSaidAsKaraoke) {
    const fs::path karaoke = dir / "karaoke.acg";
    ASSERT_EQ(Start(Program("title_writer") + " " + Quoted(karaoke) + " --kind karaoke").status, 0);
    Ran r = Card("play " + Quoted(karaoke) + " --realtime --out " + Quoted(dir / "karaoke"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("screen 0, karaoke: one singer, 3 lines lit word by word"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(" in cut ("), std::string::npos) << r.out;
}

}  // namespace
