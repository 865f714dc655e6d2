// End to end: the sample writer makes a title file, the importer host loads the plug-in and
// lists, measures and renders it as a video editor would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The outcome of one command once it has ended. The status has no default value, so Start sets it
// to -1 before anything can fail.
struct Outcome {
    int status;
    std::string out;
};

// Runs the command through the shell and waits for it to end. popen pipes stdout alone, so the
// redirection is appended to bring stderr in too. In a list such as "ulimit -f 200; exec host ..."
// the redirection belongs to the last command, which is the one whose messages the tests read.
Outcome Start(const std::string& command) {
    Outcome run{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    // Reads until the command closes its end of the pipe, so that a long output cannot fill the
    // pipe and stall it. The count goes to append because a block is not null-terminated.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    int status = pclose(pipe);
    // An exit status exists only for a command that exited by itself. One ended by a signal gives
    // -1, the same as a failed popen, and no test here expects that value.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Program(const char* name) {
    return std::string(CG_BINARY_DIR) + "/hosts/" + name;
}

// A decoded picture. Width 0 with no pixels stands for a file that could not be read as one, so a
// check of the width also checks that the frame was written.
struct Tga {
    int width = 0, height = 0;
    // The four file bytes of a pixel are copied as they stand: blue, green, red, alpha. On a
    // little-endian machine alpha is therefore the top byte.
    std::vector<uint32_t> pixels;  // rows top-down
};

// Reads an uncompressed true-colour TGA (type 2) with 32 bits a pixel and gives an empty Tga for
// anything else. A missing file leaves the byte vector empty and falls out at the same size check.
Tga ReadTga(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    Tga t;
    if (b.size() < 18 || b[2] != 2 || b[16] != 32)
        return t;
    // Both sizes are 16-bit little-endian numbers: bytes 208 and 2 give 208 + 2 * 256 = 720.
    t.width = b[12] | b[13] << 8;
    t.height = b[14] | b[15] << 8;
    // Bit 5 of the descriptor byte says that the first stored row is the top one. Without it the
    // rows run from the bottom up.
    bool topDown = b[17] & 0x20;
    // The size must match to the byte: 720 x 576 needs 18 + 1,658,880 bytes. A cut frame gives a
    // fresh empty Tga here, because t already carries the header's width and height.
    if (b.size() != 18 + size_t(t.width) * t.height * 4)
        return {};
    t.pixels.resize(size_t(t.width) * t.height);
    for (int y = 0; y < t.height; ++y) {
        // In a bottom-up file of 576 rows, stored row 0 lands in row 575, so pixels can be indexed
        // from the top in either case.
        int row = topDown ? y : t.height - 1 - y;
        std::memcpy(&t.pixels[size_t(row) * t.width], &b[18 + size_t(y) * t.width * 4], size_t(t.width) * 4);
    }
    return t;
}

// Counts the pixels whose alpha is not zero, however faint, and ignores their colour.
size_t Visible(const Tga& t) {
    size_t n = 0;
    for (uint32_t p : t.pixels)
        n += (p >> 24) != 0;
    return n;
}

class ImporterHost : public ::testing::Test {
protected:
    // Runs once before the tests of the suite. The folder is emptied first so that frames left by
    // an earlier run cannot satisfy a check. The sample is shared, so a test that needs a broken
    // or renamed title makes its own file from it.
    static void SetUpTestSuite() {
        dir = fs::path(CG_BINARY_DIR) / "test-hosts";
        fs::remove_all(dir);
        fs::create_directories(dir);
        title = (dir / "sample.acg").string();
        Outcome written = Start(Program("title_writer") + " '" + title + "'");
        ASSERT_EQ(written.status, 0) << written.out;
    }
    // The arguments become part of a shell command line, so callers put paths in single quotes.
    Outcome Host(const std::string& args) { return Start(Program("importer_host") + " " + args); }
    static fs::path dir;
    static std::string title;
};
fs::path ImporterHost::dir;
std::string ImporterHost::title;

TEST_F(ImporterHost, InfoAndFormats) {
    Outcome info = Host("info '" + title + "'");
    EXPECT_EQ(info.status, 0) << info.out;
    // The whole output is compared, so an added line fails the test too. With 100 frames the valid
    // numbers are 0 to 99, which the range checks in the other tests build on.
    EXPECT_EQ(info.out, "width 720\nheight 576\nframes 100\nrate 25\n");
    Outcome formats = Host("formats");
    EXPECT_EQ(formats.status, 0) << formats.out;
    EXPECT_NE(formats.out.find("plugin ZOL CG Files     \n"), std::string::npos) << formats.out;
    EXPECT_NE(formats.out.find("import _ACG\n"), std::string::npos);
    EXPECT_NE(formats.out.find("type _XMK\nname Zol CG\nfiles Zol CG Files\nextensions acg\n"),
              std::string::npos);
}

TEST_F(ImporterHost, RendersFirstMiddleAndLastFrames) {
    fs::path out = dir / "frames";
    // Each frame comes from a separate run of the host, so it has to be right without the frames
    // before it having been rendered. The range includes both ends, hence one picture written.
    for (int n : {0, 50, 99}) {
        Outcome r = Host("render '" + title + "' --from " + std::to_string(n) + " --to " +
                     std::to_string(n) + " --out '" + out.string() + "'");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, "written 1\n");
    }
    char name[32];
    auto frame = [&](int n) {
        std::snprintf(name, sizeof name, "frame_%05d.tga", n);
        return ReadTga(out / name);
    };
    Tga first = frame(0), middle = frame(50), last = frame(99);
    ASSERT_EQ(middle.width, 720);
    ASSERT_EQ(middle.height, 576);
    // the hold shows the whole title; the first frame of the column wipe only its left edge;
    // the last frame of the fade keeps no alpha
    EXPECT_GT(Visible(middle), 5000u);
    EXPECT_LT(Visible(first), Visible(middle) / 4);
    EXPECT_EQ(Visible(last), 0u);
    // Columns 360 to 719 must still be empty in frame 0, which shows that the wipe starts from the
    // left and not merely with few pixels.
    size_t rightHalf = 0;
    for (int y = 0; y < 576; ++y)
        for (int x = 360; x < 720; ++x)
            rightHalf += (first.pixels[size_t(y) * 720 + x] >> 24) != 0;
    EXPECT_EQ(rightHalf, 0u);

    // the device-context target gives the same picture
    fs::path viaDc = dir / "dc";
    Outcome r = Host("render '" + title + "' --from 50 --to 50 --target dc --out '" + viaDc.string() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    Tga dc = ReadTga(viaDc / "frame_00050.tga");
    // Compares whole pixels, alpha included, so a target that drew the right colours but lost the
    // alpha would fail.
    EXPECT_EQ(dc.pixels, middle.pixels);

    // the host's own size
    fs::path small = dir / "small";
    r = Host("render '" + title + "' --from 50 --to 51 --size 360x288 --out '" + small.string() + "'");
    EXPECT_EQ(r.out, "written 2\n");
    EXPECT_EQ(ReadTga(small / "frame_00051.tga").width, 360);
}

// Wrong ranges, missing options, unknown commands and no command at all share one form of failure:
// status 2 and a single line that starts with the host's name. Frame 100 is refused because the
// last one is 99.
TEST_F(ImporterHost, FailuresExitWithOneLine) {
    const char* cases[] = {
        "info '/no/such/file.acg'",
        "render SAMPLE --from 0 --to 100",
        "render SAMPLE --from 5 --to 2",
        "render SAMPLE --from 0",
        "info SAMPLE --plugin /no/such/plugin.prm",
        "info SAMPLE --size 0x10",
        "dance",
        "",
    };
    // Each literal is copied into a string of its own, since the placeholder is replaced in place
    // by the quoted title path.
    for (std::string args : cases) {
        size_t at = args.find("SAMPLE");
        if (at != std::string::npos)
            args.replace(at, 6, "'" + title + "'");
        Outcome r = Host(args);
        EXPECT_EQ(r.status, 2) << args;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(r.out.rfind("importer_host: ", 0), 0u) << args << ": " << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << ": " << r.out;
    }
}

// Every host answers --help and -h with its usage, also after other arguments.
TEST_F(ImporterHost, EveryHostPrintsItsUsageWhenAsked) {
    // The third form names a file that was never made; asking for help must win over the other
    // arguments and still exit with 0.
    for (const char* host : {"importer_host", "card_host", "preview_host", "title_writer"})
        for (const char* ask : {" --help", " -h", " info x.acg -h"}) {
            Outcome r = Start(Program(host) + ask);
            EXPECT_EQ(r.status, 0) << host << ask << ": " << r.out;
            EXPECT_EQ(r.out.rfind(std::string("usage: ") + host + " ", 0), 0u) << host << ask << ": " << r.out;
        }
}

// Files that are not whole titles are refused with one line that says which file and why.
TEST_F(ImporterHost, FilesThatAreNotWholeTitlesSayWhy) {
    std::ifstream in(title, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Writes the content under the name in the test folder, replacing what was there, and returns
    // the path for use in the arguments.
    auto put = [&](const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << content;
        return (dir / name).string();
    };
    const std::string cut = put("cut.acg", bytes.substr(0, bytes.size() - 100));
    const std::string header = put("header.acg", bytes.substr(0, 512));
    // Even 300 bytes keep the start of a real title, so the expected answer is "damaged". The text
    // file starts with other bytes and is expected to be no title at all.
    const std::string shortHeader = put("short.acg", bytes.substr(0, 300));
    const std::string text = put("text.acg", "not a title at all, but long enough to hold a magic\n"
                                             "where a title keeps it, which it does not.\n");
    fs::create_directories(dir / "folder.acg");
    fs::remove(dir / "pipe.acg");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. The host
    // has to look at the kind of file first, or this test would hang; /dev/zero likewise has no
    // end to read to.
    ASSERT_EQ(Start("mkfifo '" + (dir / "pipe.acg").string() + "'").status, 0);
    const struct {
        std::string args, says;
    } cases[] = {
        {"info '" + cut + "'", " is damaged: "},
        {"render '" + cut + "' --from 0 --to 0 --out '" + (dir / "cut").string() + "'", " is damaged: "},
        {"info '" + header + "'", " is damaged: "},
        {"info '" + shortHeader + "'", " is damaged: "},
        {"info '" + text + "'", text + " is not an animation title file\n"},
        {"info /dev/zero", "/dev/zero is not an animation title file (not a regular file)\n"},
        {"info '" + (dir / "pipe.acg").string() + "'", "not an animation title file (not a regular file)"},
        {"info '" + (dir / "missing.acg").string() + "'", "cannot open " + (dir / "missing.acg").string() + ": no such file\n"},
        {"info '" + (dir / "folder.acg").string() + "'", ": it is a folder\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = Host(c.args);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_EQ(r.out.rfind("importer_host: ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

// A name the system's code page cannot hold is refused, not turned into another name.
TEST_F(ImporterHost, NamesBeyondTheCodePageAreRefused) {
    // The emoji has no place in GBK. The cast is needed where u8 literals are of type char8_t; the
    // path then takes the UTF-8 bytes unchanged.
    const fs::path odd = dir / reinterpret_cast<const char*>(u8"title_\U0001F600.acg");
    // A whole copy of the sample stands under the name, so the refusal can come from the name
    // alone.
    fs::copy_file(title, odd, fs::copy_options::overwrite_existing);
    Outcome r = Host("info '" + odd.string() + "'");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("code page (GBK) cannot hold"), std::string::npos) << r.out;

    const fs::path written = dir / reinterpret_cast<const char*>(u8"new_\U0001F600.acg");
    r = Start(Program("title_writer") + " '" + written.string() + "'");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("code page (GBK) cannot hold"), std::string::npos) << r.out;
    // The writer must refuse before it creates anything, under this name at least.
    EXPECT_FALSE(fs::exists(written));
    // a name GBK holds goes through
    const fs::path chinese = dir / reinterpret_cast<const char*>(u8"字幕.acg");
    r = Start(Program("title_writer") + " '" + chinese.string() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Host("info '" + chinese.string() + "'").status, 0);
}

// With no font installed the writer and the renderer say so instead of drawing nothing.
TEST_F(ImporterHost, NoFontsIsSaidOnce) {
    const fs::path config = dir / "no-fonts.conf";
    // A configuration that lists no font folders makes fontconfig find no fonts, whatever the
    // machine has installed.
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    // Set in front of the command, the variable holds for that one program and leaves the other
    // tests their fonts.
    const std::string env = "FONTCONFIG_FILE='" + config.string() + "' ";
    Outcome w = Start(env + Program("title_writer") + " '" + (dir / "nofonts.acg").string() + "'");
    EXPECT_EQ(w.status, 2) << w.out;
    EXPECT_NE(w.out.find("install the fonts"), std::string::npos) << w.out;
    EXPECT_EQ(std::count(w.out.begin(), w.out.end(), '\n'), 1) << w.out;
    EXPECT_FALSE(fs::exists(dir / "nofonts.acg"));
    // Renders the sample written earlier with fonts present, so this failure is the renderer's own
    // and not the writer's.
    Outcome r = Start(env + Program("importer_host") + " render '" + title + "' --from 50 --to 50 --out '" +
                      (dir / "nofonts").string() + "'");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("no font is installed"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

// A render cut off while it writes a frame leaves no cut frame under the frame's name.
TEST_F(ImporterHost, AnInterruptedFrameLeavesNoCutFrame) {
    const fs::path out = dir / "limited";
    // A frame left here earlier would make the check for its absence fail.
    fs::remove_all(out);
    fs::create_directories(out);
    // files may grow to 100 KB: the frame (1.6 MB) cannot be written whole
    Outcome r = Start("ulimit -f 200; exec " + Program("importer_host") + " render '" + title +
                      "' --from 50 --to 50 --out '" + out.string() + "'");
    // Going over the limit raises SIGXFSZ, which can end the host by signal (-1 here) or be
    // handled and turned into an error status, so any status but 0 is accepted.
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_FALSE(fs::exists(out / "frame_00050.tga"));
}

// Each moving screen kind, written by the sample writer, measured and rendered by the host
// through the plug-in.
struct KindCase {
    const char* kind;
    int frames;
    // Frame numbers from 0, each below frames.
    std::vector<int> shown;  // frames with a picture
};

TEST_F(ImporterHost, EveryScreenKindEndToEnd) {
    const KindCase cases[] = {
        {"roll", 121, {40}},
        {"crawl", 219, {100}},
        {"lyrics", 300, {60, 260}},
        {"karaoke", 530, {0, 300}},
    };
    for (const KindCase& c : cases) {
        // The file is named after its kind; the lyrics and roll checks after the loop read these
        // same files again.
        const std::string file = (dir / (std::string(c.kind) + ".acg")).string();
        Outcome written = Start(Program("title_writer") + " '" + file + "' --kind " + c.kind);
        ASSERT_EQ(written.status, 0) << written.out;
        Outcome info = Host("info '" + file + "'");
        EXPECT_EQ(info.out, "width 720\nheight 576\nframes " + std::to_string(c.frames) + "\nrate 25\n")
            << c.kind;
        fs::path out = dir / c.kind;
        auto frame = [&](int n) {
            Outcome r = Host("render '" + file + "' --from " + std::to_string(n) + " --to " +
                             std::to_string(n) + " --out '" + out.string() + "'");
            EXPECT_EQ(r.status, 0) << c.kind << " " << n << ": " << r.out;
            char name[32];
            std::snprintf(name, sizeof name, "frame_%05d.tga", n);
            return ReadTga(out / name);
        };
        for (int n : c.shown)
            EXPECT_GT(Visible(frame(n)), 2000u) << c.kind << " frame " << n;
    }
    // every lyric line, while it is held, stands inside the frame: nothing lit at its edges
    fs::path lyrics = dir / "lyrics";
    for (int n : {60, 160, 260}) {
        Outcome lines = Host("render '" + (dir / "lyrics.acg").string() + "' --from " + std::to_string(n) +
                             " --to " + std::to_string(n) + " --out '" + lyrics.string() + "'");
        EXPECT_EQ(lines.status, 0) << lines.out;
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05d.tga", n);
        const Tga t = ReadTga(lyrics / name);
        // The loop below indexes with a fixed width of 720, so another width must stop the test
        // here.
        ASSERT_EQ(t.width, 720);
        size_t edges = 0;
        // Looks at columns 0 and 719 of each row; a line too wide for the frame or placed outside
        // it would light one of them.
        for (int y = 0; y < t.height; ++y)
            edges += (t.pixels[size_t(y) * 720] >> 24 != 0) + (t.pixels[size_t(y) * 720 + 719] >> 24 != 0);
        EXPECT_EQ(edges, 0u) << "lyrics frame " << n;
    }
    // the roll holds at its stop row: its last frames are the same picture
    fs::path roll = dir / "roll";
    Outcome r = Host("render '" + (dir / "roll.acg").string() + "' --from 110 --to 120 --out '" +
                     roll.string() + "'");
    // Frames 110 to 120, both included, make 11; 120 is the last of the roll's 121.
    EXPECT_EQ(r.out, "written 11\n");
    // Two empty frames would also be equal, so the last one must first be seen to hold a picture.
    EXPECT_GT(Visible(ReadTga(roll / "frame_00120.tga")), 2000u);
    EXPECT_EQ(ReadTga(roll / "frame_00110.tga").pixels, ReadTga(roll / "frame_00120.tga").pixels);
}

}  // namespace
