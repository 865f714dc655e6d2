// End to end: the launch host starts the editor from the plug-in it loads, on the null display
// and on an X server of the test's own driven through the XTest extension; the importer host
// walks the edit request.
// (GoogleTest first: the X headers define names such as None and Bool)
#include <gtest/gtest.h>

#include "common/xvfb_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host_run.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/paths.h"

namespace fs = std::filesystem;

namespace {

fs::path TempFolder(const char* name) {
    fs::path folder = fs::path(CG_BINARY_DIR) / "test-system" / "editor-host" / name;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    return folder;
}

// The command run in the folder, with its own system folder there.
std::string In(const fs::path& folder, const std::string& command) {
    return "cd '" + folder.string() + "' && ZOLCG_SYSTEM_DIR='" + folder.string() + "' " + command;
}

struct Bmp {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    uint32_t Pixel(int x, int y) const {  // 0xRRGGBB of a 24-bit bottom-up picture
        const size_t row = (size_t(width) * 3 + 3) & ~size_t(3);
        const uint8_t* p = bytes.data() + 54 + (size_t(height) - 1 - y) * row + size_t(x) * 3;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

Bmp ReadBmp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    Bmp b;
    b.bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (b.bytes.size() < 54 || b.bytes[0] != 'B' || b.bytes[1] != 'M') return {};
    b.width = int(b.bytes[18] | b.bytes[19] << 8);
    b.height = int(b.bytes[22] | b.bytes[23] << 8);
    return b;
}

TEST(EditorHost, OnTheNullDisplayTheFramesPictureIsWrittenAndTheLaunchEnds) {
    const fs::path folder = TempFolder("null");
    hostrun::Ran run = hostrun::Start(In(folder, "ZOLCG_DISPLAY=null " + hostrun::Program("editor_host") +
                                                     " --image frame.bmp"));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("LaunchCG returned 1"), std::string::npos);
    const Bmp frame = ReadBmp(folder / "frame.bmp");
    ASSERT_EQ(frame.width, 1024);
    ASSERT_EQ(frame.height, 768);
    // the screen strip, the right mode picture and the panel, each where the frame puts it
    EXPECT_LT(frame.Pixel(40, 400) & 0xFF, 0x20u);  // the strip's dark film
    EXPECT_EQ(frame.Pixel(830, 690), 0x102050u);
    EXPECT_NE(frame.Pixel(900, 300), frame.Pixel(40, 400));

    hostrun::Ran refused = hostrun::Start(In(folder, "ZOLCG_DISPLAY=null " + hostrun::Program("editor_host") +
                                                         " --identity 7"));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find("refused identity 7"), std::string::npos) << refused.out;
    hostrun::Ran bad = hostrun::Start(In(folder, hostrun::Program("editor_host") + " --identity x"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("bad identity"), std::string::npos) << bad.out;
}

TEST(EditorHost, TheImporterHostsEditRunsTheEditorAndSaysWhatCameBack) {
    const fs::path folder = TempFolder("importer");
    hostrun::Ran made = hostrun::Start(In(folder, hostrun::Program("title_writer") + " one.acg"));
    ASSERT_EQ(made.status, 0) << made.out;
    // nothing can reach an editor on the null display: it closes at once, handing nothing back
    for (const std::string& what : {std::string("--new"), std::string("one.acg")}) {
        hostrun::Ran run =
            hostrun::Start(In(folder, "ZOLCG_DISPLAY=null " + hostrun::Program("importer_host") + " edit " + what));
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find(what == "--new" ? "result 14" : "result 300"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("unchanged"), std::string::npos) << run.out;
    }
    hostrun::Ran missing = hostrun::Start(In(folder, hostrun::Program("importer_host") + " edit none.acg"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.out.find("cannot open"), std::string::npos) << missing.out;
}

// A crawl title shows the crawl page with its clock: on the null display the edit still ends.
TEST(EditorHost, TheImporterHostsEditOfACrawlEndsOnTheNullDisplay) {
    const fs::path folder = TempFolder("importer-crawl");
    hostrun::Ran made = hostrun::Start(In(folder, hostrun::Program("title_writer") + " crawl.acg --kind crawl"));
    ASSERT_EQ(made.status, 0) << made.out;
    hostrun::Ran run =
        hostrun::Start(In(folder, "ZOLCG_DISPLAY=null " + hostrun::Program("importer_host") + " edit crawl.acg"));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("unchanged"), std::string::npos) << run.out;
}

// The host's file opened at the editor's start: the title's screen is shown in the title
// window (and in the screen strip's thumbnail), which for a new title stays empty.
TEST(EditorHost, TheImporterHostsEditShowsTheHostsFile) {
    const fs::path folder = TempFolder("importer-picture");
    hostrun::Ran made = hostrun::Start(In(folder, hostrun::Program("title_writer") + " one.acg"));
    ASSERT_EQ(made.status, 0) << made.out;
    const std::string edit = "ZOLCG_DISPLAY=null " + hostrun::Program("importer_host") + " edit ";
    hostrun::Ran shown = hostrun::Start(In(folder, edit + "one.acg --image one.bmp"));
    ASSERT_EQ(shown.status, 0) << shown.out;
    EXPECT_NE(shown.out.find("unchanged"), std::string::npos) << shown.out;
    hostrun::Ran empty = hostrun::Start(In(folder, edit + "--new --image new.bmp"));
    ASSERT_EQ(empty.status, 0) << empty.out;
    const Bmp title = ReadBmp(folder / "one.bmp"), none = ReadBmp(folder / "new.bmp");
    ASSERT_EQ(title.width, 1024);
    ASSERT_EQ(none.width, 1024);
    // inside the title window (80..799 across, 30..605 down in the client) and the strip's
    // thumbnail of the screen (the strip is 78 wide), and only there
    int inside = 0, strip = 0, outside = 0;
    for (int y = 0; y < 768; y += 2)
        for (int x = 0; x < 1024; x += 2) {
            const bool differs = title.Pixel(x, y) != none.Pixel(x, y);
            const bool inTitle = x >= 90 && x < 790 && y >= 60 && y < 600;
            (inTitle ? inside : x < 80 ? strip : outside) += differs;
        }
    EXPECT_GT(inside, 500);
    EXPECT_GT(strip, 10);
    EXPECT_EQ(outside, 0);

    hostrun::Ran misplaced = hostrun::Start(In(folder, hostrun::Program("importer_host") + " info one.acg --image x.bmp"));
    EXPECT_EQ(misplaced.status, 2);
    EXPECT_NE(misplaced.out.find("--image is for edit"), std::string::npos) << misplaced.out;
}

// The operator's steps on the null display: a text unit typed and Add to gallery chosen, with
// the new title's name answered; the host reports the file it got back, which reads back with
// the unit; the same on the host's own file; and Live Bypass and Play TimeLine through the
// launch host, which logs each selector it is called with.
TEST(EditorHost, AddToGalleryHandsTheEditedTitleBackToTheHost) {
    const fs::path folder = TempFolder("gallery");
    hostrun::Ran made = hostrun::Start(In(folder, hostrun::Program("title_writer") + " one.acg"));
    ASSERT_EQ(made.status, 0) << made.out;
    const std::string edit = "ZOLCG_DISPLAY=null " + hostrun::Program("importer_host") + " edit ";
    auto unitsOf = [](const fs::path& file) {
        std::vector<std::string> texts;
        for (int i = 0; i < g_unitCount; ++i) delete g_unitTable[i];
        g_unitCount = 0;
        if (!LoadScreenFile(WindowsNameForPath(file.string()).c_str(), 0)) return texts;
        for (int i = 0; i < g_unitCount; ++i) {
            texts.push_back(g_unitTable[i]->m_text);
            delete g_unitTable[i];
            g_unitTable[i] = nullptr;
        }
        g_unitCount = 0;
        return texts;
    };
    const size_t before = unitsOf(folder / "one.acg").size();
    ASSERT_GT(before, 0u);

    hostrun::Ran fresh = hostrun::Start(In(folder, edit + "--new --type News --answer news.acg --command 6065"));
    ASSERT_EQ(fresh.status, 0) << fresh.out;
    EXPECT_NE(fresh.out.find("result 17"), std::string::npos) << fresh.out;
    EXPECT_NE(fresh.out.find("changed " + WindowsNameForPath((folder / "news.acg").string())), std::string::npos)
        << fresh.out;
    EXPECT_EQ(unitsOf(folder / "news.acg"), std::vector<std::string>{"News"});

    hostrun::Ran edited = hostrun::Start(In(folder, edit + "one.acg --type Added --command 6065"));
    ASSERT_EQ(edited.status, 0) << edited.out;
    EXPECT_NE(edited.out.find("result 17"), std::string::npos) << edited.out;
    EXPECT_NE(edited.out.find("one.acg"), std::string::npos) << edited.out;
    const std::vector<std::string> after = unitsOf(folder / "one.acg");
    ASSERT_EQ(after.size(), before + 1) << (after.empty() ? "" : after.back());
    EXPECT_EQ(after.back(), "Added");

    hostrun::Ran launched = hostrun::Start(In(folder, "ZOLCG_DISPLAY=null " + hostrun::Program("editor_host") +
                                                          " --command 6184 --command 6184 --command 6068"));
    ASSERT_EQ(launched.status, 0) << launched.out;
    const size_t on = launched.out.find("callback selector 14 (0, 0, 0, 4660)");
    const size_t off = launched.out.find("callback selector 15 (0, 0, 0, 4660)");
    const size_t play = launched.out.find("callback selector 11 (0, 1, 0, 4660)");
    ASSERT_NE(on, std::string::npos) << launched.out;
    ASSERT_NE(off, std::string::npos) << launched.out;
    ASSERT_NE(play, std::string::npos) << launched.out;
    EXPECT_LT(on, off);
    EXPECT_LT(off, play);
    EXPECT_NE(launched.out.find("LaunchCG returned 1"), std::string::npos) << launched.out;
}

// Without a host the launch host starts the editor on its own, with the simulated card: the
// Device menu's ColorBar puts bars on air, and ClearScn after it leaves black (the card's sink
// writes what is on air as TGA fields; the last one is what stayed on air).
TEST(EditorHost, OnItsOwnTheEditorPutsColourBarsOnAirAndClearsThem) {
    const fs::path folder = TempFolder("standalone");
    auto lastOnAir = [&](const std::string& air) -> uint32_t {
        std::vector<fs::path> fields;
        for (const auto& entry : fs::directory_iterator(folder / air)) fields.push_back(entry.path());
        if (fields.empty()) return 0xDEADu;
        std::sort(fields.begin(), fields.end());
        std::ifstream in(fields.back(), std::ios::binary);
        const std::string b((std::istreambuf_iterator<char>(in)), {});
        const size_t at = 18 + (size_t(100) * 720 + 45) * 3;  // 24-bit rows, top-down
        if (b.size() < at + 3) return 0xDEADu;
        return uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 1])) << 8 | uint8_t(b[at]);
    };
    const std::string start = "ZOLCG_DISPLAY=null ZOLCG_CARD=32 ZOLCG_CARD_SINK=tga ";
    hostrun::Ran bars = hostrun::Start(
        In(folder, start + "ZOLCG_CARD_OUT=bars " + hostrun::Program("editor_host") + " --standalone --command 4018"));
    ASSERT_EQ(bars.status, 0) << bars.out;
    EXPECT_NE(bars.out.find("StandaloneCG returned 1"), std::string::npos) << bars.out;
    EXPECT_EQ(bars.out.find("callback selector"), std::string::npos) << bars.out;
    EXPECT_EQ(lastOnAir("bars"), 0xFEFEFEu);
    hostrun::Ran cleared = hostrun::Start(In(folder, start + "ZOLCG_CARD_OUT=black " + hostrun::Program("editor_host") +
                                                         " --standalone --command 4018 --command 4019"));
    ASSERT_EQ(cleared.status, 0) << cleared.out;
    EXPECT_EQ(lastOnAir("black"), 0u);
}

// Save As from the host's edit: each file type the operator picks in the dialog writes its file
// whole from the host's title (the sample's white text on the left of the picture): a 32-bit
// TGA still, a 24-bit BMP still, a numbered TGA sequence of every frame and a 24-bit AVI of
// them; nothing half-written stays beside them.
TEST(EditorHost, SaveAsWritesTheStillsTheSequenceAndTheClipOfTheHostsTitle) {
    const fs::path folder = TempFolder("exports");
    ASSERT_EQ(hostrun::Start(In(folder, hostrun::Program("title_writer") + " one.acg")).status, 0);
    hostrun::Ran info = hostrun::Start(In(folder, hostrun::Program("importer_host") + " info one.acg"));
    ASSERT_EQ(info.status, 0) << info.out;
    const size_t at = info.out.find("frames ");
    ASSERT_NE(at, std::string::npos) << info.out;
    const int frames = std::atoi(info.out.c_str() + at + 7);
    ASSERT_GT(frames, 0);
    const std::string edit = "ZOLCG_DISPLAY=null " + hostrun::Program("importer_host") + " edit one.acg ";
    auto bytesOf = [&](const char* name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    auto le = [](const std::string& b, size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | uint8_t(b[at + size_t(i)]);
        return v;
    };
    constexpr size_t kPixels = size_t(720) * 576;
    // the text's pixels: in a 32-bit TGA some are opaque and bright
    auto litPixels = [&](const std::string& tga) {
        int lit = 0;
        const size_t start = 18 + uint8_t(tga[0]);
        for (size_t p = start; p + 4 <= tga.size(); p += 4)
            if (uint8_t(tga[p + 3]) == 255 && uint8_t(tga[p]) > 200 && uint8_t(tga[p + 1]) > 200) ++lit;
        return lit;
    };

    hostrun::Ran tga = hostrun::Start(In(folder, edit + "--answer still.tga --command 57604"));
    ASSERT_EQ(tga.status, 0) << tga.out;
    const std::string still = bytesOf("still.tga");
    ASSERT_EQ(still.size(), 50 + kPixels * 4);
    EXPECT_EQ(uint8_t(still[2]), 2);
    EXPECT_EQ(le(still, 12, 2), 720u);
    EXPECT_EQ(le(still, 14, 2), 576u);
    EXPECT_EQ(uint8_t(still[16]), 32);
    EXPECT_GT(litPixels(still), 100);

    hostrun::Ran bmp = hostrun::Start(In(folder, edit + "--file-type 3 --answer still.bmp --command 57604"));
    ASSERT_EQ(bmp.status, 0) << bmp.out;
    const Bmp b = ReadBmp(folder / "still.bmp");
    ASSERT_EQ(b.bytes.size(), 54 + kPixels * 3);
    EXPECT_EQ(b.width, 720);
    EXPECT_EQ(b.height, 576);
    EXPECT_EQ(b.bytes[28] | b.bytes[29] << 8, 24);

    hostrun::Ran sequence = hostrun::Start(In(folder, edit + "--file-type 7 --answer seq.tga --command 57604"));
    ASSERT_EQ(sequence.status, 0) << sequence.out;
    int written = 0, lit = 0;
    for (int n = 0; n < frames; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "seq%04d.tga", n);
        const std::string frame = bytesOf(name);
        if (frame.size() == 50 + kPixels * 4) ++written;
        if (n == frames / 2) lit = litPixels(frame);
    }
    EXPECT_EQ(written, frames);
    EXPECT_GT(lit, 100);

    hostrun::Ran avi = hostrun::Start(In(folder, edit + "--file-type 5 --answer clip.avi --command 57604"));
    ASSERT_EQ(avi.status, 0) << avi.out;
    const std::string clip = bytesOf("clip.avi");
    ASSERT_GT(clip.size(), kPixels * 3 * size_t(frames));
    EXPECT_EQ(clip.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(le(clip, 4, 4) + 8, clip.size());
    const size_t avih = clip.find("avih");
    ASSERT_NE(avih, std::string::npos);
    EXPECT_EQ(le(clip, avih + 8 + 16, 4), uint32_t(frames));
    const size_t strf = clip.find("strf");
    ASSERT_NE(strf, std::string::npos);
    EXPECT_EQ(le(clip, strf + 8 + 14, 2), 24u);

    // no temporary name of the exports is left
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("still", 0) != 0 && name.rfind("seq", 0) != 0 && name.rfind("clip", 0) != 0) continue;
        EXPECT_TRUE(name == "still.tga" || name == "still.bmp" || name == "clip.avi" ||
                    (name.size() == 11 && name.compare(7, 4, ".tga") == 0))
            << name;
    }
}

// A unit typed and Preview run (the screens played on the monitor), then the editor closed:
// the plug-in leaves nothing of the preview behind when the host unloads it, and the host
// ends as after any other run.
TEST(EditorHost, APreviewRunEndsCleanlyWhenThePluginIsUnloaded) {
    const fs::path folder = TempFolder("preview");
    hostrun::Ran run = hostrun::Start(In(folder, "ZOLCG_DISPLAY=null " + hostrun::Program("editor_host") +
                                                     " --standalone --type Hi --command 6000"));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("StandaloneCG returned 1"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("LeakSanitizer"), std::string::npos) << run.out;
}

// ---- on an X server ----

struct XClient {
    ::Display* x = nullptr;
    ~XClient() {
        if (x) XCloseDisplay(x);
    }
    // The mapped top-level window of that size, or 0.
    Window Find(int width, int height) {
        Window root, parent, *kids = nullptr;
        unsigned n = 0;
        Window found = 0;
        XQueryTree(x, DefaultRootWindow(x), &root, &parent, &kids, &n);
        for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(x, kids[i], &a) && a.map_state == IsViewable && a.width == width &&
                a.height == height)
                found = kids[i];
        }
        if (kids) XFree(kids);
        return found;
    }
    // How many top-level windows are mapped (the frame, and any pop-up over it).
    int Shown() {
        Window root, parent, *kids = nullptr;
        unsigned n = 0;
        int shown = 0;
        XQueryTree(x, DefaultRootWindow(x), &root, &parent, &kids, &n);
        for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(x, kids[i], &a) && a.map_state == IsViewable) ++shown;
        }
        if (kids) XFree(kids);
        return shown;
    }
    std::string Title(Window w) {
        Atom utf8 = XInternAtom(x, "UTF8_STRING", False), name = XInternAtom(x, "_NET_WM_NAME", False);
        Atom type;
        int format;
        unsigned long count, left;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(x, w, name, 0, 1024, False, utf8, &type, &format, &count, &left, &data) == Success &&
            data)
            title.assign(reinterpret_cast<char*>(data), count);
        if (data) XFree(data);
        if (title.empty()) {  // WM_NAME in whatever encoding it was set
            XTextProperty property{};
            if (XGetWMName(x, w, &property) && property.value) {
                char** list = nullptr;
                int n = 0;
                if (Xutf8TextPropertyToTextList(x, &property, &list, &n) == Success && n > 0 && list)
                    title = list[0];
                if (list) XFreeStringList(list);
                XFree(property.value);
            }
        }
        return title;
    }
    void Click(int sx, int sy) {
        XTestFakeMotionEvent(x, -1, sx, sy, 0);
        XTestFakeButtonEvent(x, 1, True, 0);
        XTestFakeButtonEvent(x, 1, False, 0);
        XSync(x, False);
    }
    void Key(KeySym k, bool control = false, bool shift = false) {
        const KeyCode ctrl = XKeysymToKeycode(x, XK_Control_L), shiftKey = XKeysymToKeycode(x, XK_Shift_L);
        if (control) XTestFakeKeyEvent(x, ctrl, True, 0);
        if (shift) XTestFakeKeyEvent(x, shiftKey, True, 0);
        KeyCode code = XKeysymToKeycode(x, k);
        XTestFakeKeyEvent(x, code, True, 0);
        XTestFakeKeyEvent(x, code, False, 0);
        if (shift) XTestFakeKeyEvent(x, shiftKey, False, 0);
        if (control) XTestFakeKeyEvent(x, ctrl, False, 0);
        XSync(x, False);
    }
    // Letters, capitals with Shift.
    void Type(const std::string& text) {
        for (char c : text) {
            const bool capital = c >= 'A' && c <= 'Z';
            Key(KeySym(capital ? c - 'A' + 'a' : c), false, capital);
        }
    }
};

template <class F>
bool WaitFor(F done, double seconds) {
    const double until = cgtest::MonotonicSeconds() + seconds;
    while (!done()) {
        if (cgtest::MonotonicSeconds() > until) return false;
        usleep(20000);
    }
    return true;
}

void Settle() { usleep(400000); }

// The middle column of the unit-tool bar, docked at the frame's left under the main tool bar,
// the font bar and the tool option bar, in frame pixels: its first row and the rows' pitch.
constexpr int kUnitToolColumn = 46, kUnitToolFirstRow = 89, kUnitToolRow = 27;

// An end-to-end test on an X server of its own, driven through the XTest extension; skipped
// where there is no server or it lacks XTest. The editor host runs with its system folder, its
// log (host.log) and its exit status (status) in a folder of the test's.
class OnAnXServer : public ::testing::Test {
protected:
    struct Ended {
        int code = -1;
        std::string log;
    };

    void SetUp() override {
        if (server.name.empty()) GTEST_SKIP() << "no X server for the end-to-end test: " << server.why;
        client.x = XOpenDisplay(server.name.c_str());
        ASSERT_TRUE(client.x);
        int event, error, major, minor;
        if (!XTestQueryExtension(client.x, &event, &error, &major, &minor))
            GTEST_SKIP() << "the X server has no XTest extension";
    }
    void TearDown() override {
        for (int i = 0; i < g_unitCount; ++i) {
            delete g_unitTable[i];
            g_unitTable[i] = nullptr;
        }
        g_unitCount = 0;
    }

    // The editor host started in a new folder of that name; false, the host ended, when its
    // 1,024 x 768 frame never shows.
    bool Start(const char* name) {
        folder = TempFolder(name);
        const std::string command = In(folder, "env -u ZOLCG_DISPLAY DISPLAY=" + server.name + " " +
                                                   hostrun::Program("editor_host") + " > '" +
                                                   (folder / "host.log").string() + "' 2>&1; echo $? > '" +
                                                   (folder / "status").string() + "'");
        host = popen(command.c_str(), "r");
        if (!host) return false;
        if (!WaitFor([&] { return (frame = client.Find(1024, 768)) != 0; }, 60)) {
            pclose(host);
            host = nullptr;
            return false;
        }
        Settle();
        return true;
    }
    // The text tool, a click into the title window, the text and Enter.
    void TypeTextUnit(const std::string& text) {
        client.Click(kUnitToolColumn, kUnitToolFirstRow);  // the text tool, second button of the first row
        Settle();
        // window layer: a border of 4 and a caption of 20, then the menu bar; the client area
        // starts at (4, 44), the title window at (80, 30) of it
        client.Click(4 + 80 + 200, 44 + 30 + 200);
        Settle();
        client.Type(text);
        client.Key(XK_Return);
        Settle();
    }
    // Ctrl+S, the project's name typed into the save dialog and Enter; whether the project
    // file came.
    bool SaveAs(const std::string& leaf) {
        client.Key(XK_s, true);
        Settle();
        client.Type(leaf);
        client.Key(XK_Return);
        const bool saved = WaitFor([&] { return fs::exists(folder / (leaf + ".lst")); }, 20);
        Settle();
        return saved;
    }
    // The close box clicked; the host's exit status and log once it has ended.
    Ended Close() {
        client.Click(1024 - 4 - 10, 4 + 10);
        pclose(host);
        host = nullptr;
        Ended ended;
        std::ifstream status(folder / "status");
        status >> ended.code;
        std::ifstream in(folder / "host.log");
        ended.log.assign(std::istreambuf_iterator<char>(in), {});
        return ended;
    }
    int LoadSaved(const std::string& leaf) {
        return LoadProject(WindowsNameForPath((folder / (leaf + ".lst")).string()).c_str());
    }

    cgtest::XvfbServer server;
    XClient client;
    fs::path folder;
    FILE* host = nullptr;
    Window frame = 0;
};

// The operator's road on a real display: the frame shows at 1024 x 768, the text tool, a click
// into the title window, "Hello" and Enter, Ctrl+S, the project's name typed into the save
// dialog, the close box. The project holds the text unit and is named in the window's title,
// and the launch ends with 1.
TEST_F(OnAnXServer, TheOperatorSavesAProjectAndClosesTheEditor) {
    ASSERT_TRUE(Start("x11")) << "the frame never showed";
    TypeTextUnit("Hello");
    EXPECT_TRUE(SaveAs("show"));
    const std::string title = client.Title(frame);
    EXPECT_EQ(title.rfind(GbkToUtf8("Quib字幕 2.84") + "   ", 0), 0u) << title;
    EXPECT_NE(title.find("show.lst"), std::string::npos) << title;
    const Ended ended = Close();
    EXPECT_EQ(ended.code, 0) << ended.log;
    EXPECT_NE(ended.log.find("LaunchCG returned 1"), std::string::npos) << ended.log;
    ASSERT_EQ(LoadSaved("show"), 1);
    ASSERT_EQ(g_unitCount, 1);
    EXPECT_EQ(g_unitTable[0]->m_kind, 1);
    EXPECT_STREQ(g_unitTable[0]->m_text, "Hello");
}

// The drawing road on a real display, as a new operator takes it: the star tool on the
// unit-tool bar, a drag in the title window, Ctrl+S, a name typed into the save dialog and
// Enter, the close box. The saved project holds one star of the dragged centre and radius.
TEST_F(OnAnXServer, TheOperatorDrawsAStarAndSavesIt) {
    ASSERT_TRUE(Start("x11-star")) << "the frame never showed";
    // the unit-tool bar holds three buttons a row: the star is the middle one of the third row
    client.Click(kUnitToolColumn, kUnitToolFirstRow + 2 * kUnitToolRow);
    Settle();
    // the title window's client area starts at (80, 30) of the frame's client area
    const int x0 = 4 + 80, y0 = 44 + 30;
    XTestFakeMotionEvent(client.x, -1, x0 + 300, y0 + 250, 0);
    XTestFakeButtonEvent(client.x, 1, True, 0);
    for (int k = 1; k <= 8; ++k) XTestFakeMotionEvent(client.x, -1, x0 + 300, y0 + 250 - k * 10, 0);
    XTestFakeButtonEvent(client.x, 1, False, 0);
    XSync(client.x, False);
    Settle();
    EXPECT_TRUE(SaveAs("star"));
    const Ended ended = Close();
    EXPECT_NE(ended.log.find("LaunchCG returned 1"), std::string::npos) << ended.log;
    ASSERT_EQ(LoadSaved("star"), 1) << ended.log;
    ASSERT_EQ(g_unitCount, 1);
    const CTitleUnit* star = g_unitTable[0];
    EXPECT_EQ(star->m_kind, 60);
    EXPECT_EQ(star->m_radius, 80);
    EXPECT_EQ((star->m_rect.left + star->m_rect.right) / 2, 300);
    EXPECT_EQ((star->m_rect.top + star->m_rect.bottom) / 2, 250);
}

// The text page on a real display: a unit typed in place and selected, 120 typed into the
// page's height field over its text and entered; the saved project's unit is 120 high.
TEST_F(OnAnXServer, TheHeightTypedIntoTheTextPageReachesTheSavedUnit) {
    ASSERT_TRUE(Start("x11-text-page")) << "the frame never showed";
    TypeTextUnit("Tall");
    client.Click(kUnitToolColumn - 23, kUnitToolFirstRow);  // the select tool, first button
    Settle();
    client.Click(4 + 80 + 215, 44 + 30 + 215);  // on the unit
    Settle();
    // the panel at (802, 30) of the client, its page 30 below its top; the height field at
    // (172, 347) of the page
    client.Click(4 + 802 + 172 + 20, 44 + 30 + 30 + 347 + 10);
    Settle();
    client.Key(XK_End);
    for (int i = 0; i < 3; ++i) client.Key(XK_BackSpace);  // an emptied field is no error
    client.Type("120");
    client.Key(XK_Return);
    Settle();
    const bool saved = SaveAs("tall");  // Ctrl+S with the focus still in the page's field
    const Ended ended = Close();
    EXPECT_EQ(ended.code, 0) << ended.log;
    ASSERT_TRUE(saved) << ended.log;
    EXPECT_EQ(ended.log.find("Please enter"), std::string::npos) << ended.log;
    ASSERT_EQ(LoadSaved("tall"), 1);
    ASSERT_EQ(g_unitCount, 1);
    EXPECT_STREQ(g_unitTable[0]->m_text, "Tall");
    EXPECT_EQ(g_unitTable[0]->m_charHeight, 120);
}

// The crawl page on a real display: the screen kinds on the option bar, 左飞 clicked, a line
// typed into the title window, the page's 超快 clicked and 3 typed over the run count, Ctrl+S
// and a name. The saved project's screen is a crawl screen whose item runs very fast, 3 times.
TEST_F(OnAnXServer, TheOperatorSetsACrawlOnItsPlayPage) {
    ASSERT_TRUE(Start("x11-crawl")) << "the frame never showed";
    client.Click(kUnitToolColumn - 23, kUnitToolFirstRow + 3 * kUnitToolRow);  // the screen kinds
    Settle();
    client.Click(694, 59);  // 左飞 on the option bar
    Settle();
    TypeTextUnit("News");
    client.Click(176, 679);  // the crawl page's 超快
    Settle();
    client.Click(556, 752);  // the run count, after its 1
    Settle();
    client.Key(XK_End);
    client.Key(XK_BackSpace);
    client.Type("3");
    Settle();
    const bool saved = SaveAs("crawl");
    const Ended ended = Close();
    ASSERT_TRUE(saved) << ended.log;
    ASSERT_EQ(LoadSaved("crawl"), 1) << ended.log;
    const ScreenRecord& screen = g_screenTable[0];
    EXPECT_EQ(screen.kind, SK_CRAWL);
    EXPECT_EQ(screen.crawl.items[0].speed, 0);
    EXPECT_EQ(screen.wipeOutLength, 0);
    EXPECT_EQ(screen.crawl.items[0].repeat, 3);
    ASSERT_EQ(g_unitCount, 1);
    EXPECT_STREQ(g_unitTable[0]->m_text, "News");
}

// A tool chosen on the unit-tool bar and the mouse gone straight on into the title window, as
// an operator draws: no tip of the tool's button comes up there later, and none stays.
TEST_F(OnAnXServer, NoToolTipFollowsTheMouseIntoTheTitleWindow) {
    ASSERT_TRUE(Start("x11-tip")) << "the frame never showed";
    const int before = client.Shown();
    client.Click(kUnitToolColumn - 23, kUnitToolFirstRow + kUnitToolRow);  // the ellipse tool
    XTestFakeMotionEvent(client.x, -1, 4 + 80 + 300, 44 + 30 + 300, 0);
    XSync(client.x, False);
    usleep(1200000);  // well past the tip's delay
    EXPECT_EQ(client.Shown(), before);
    const Ended ended = Close();
    EXPECT_EQ(ended.code, 0) << ended.log;
}

}  // namespace
