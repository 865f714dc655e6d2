// End to end: the sample title previewed by the preview host in the preview window on the
// null display, and the window's picture at the end; on a display of the test's own, the
// window as the preview runs.
// (GoogleTest first: the X headers define names such as None and Bool)
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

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

TEST(PreviewHost, PreviewsTheFirstItemIntoTheWindow) {
    const fs::path dir = fs::path(CG_BINARY_DIR) / "test-preview-host";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string title = (dir / "sample.acg").string();
    ASSERT_EQ(Start(Program("title_writer") + " '" + title + "'").status, 0);
    const fs::path image = dir / "window.bmp";
    Ran r = Start(Program("preview_host") + " '" + title + "' --one --image '" + image.string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("previewed from screen 0, item 0 (one item)"), std::string::npos) << r.out;
    std::ifstream in(image, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    const int width = b[18] | b[19] << 8;
    EXPECT_GE(width, 720);
    // the wipe-in ended with the title on the canvas
    const size_t offset = b[10] | b[11] << 8 | b[12] << 16;
    size_t lit = 0;
    for (size_t i = offset; i + 2 < b.size(); i += 3) lit += (b[i] | b[i + 1] | b[i + 2]) > 40;
    EXPECT_GT(lit, 5000u);

    Ran refused = Start(Program("preview_host") + " '" + (dir / "missing.acg").string() + "'");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "preview_host: cannot open " + (dir / "missing.acg").string() + ": no such file\n");
}

// On a display the preview paints each step into its window as it goes, a step a frame (the
// crawl sample's 219 steps take nearly nine seconds), and ESC ends it within a step.
TEST(PreviewHost, PaintsEachStepIntoTheWindowAndEndsOnEscape) {
    cgtest::XvfbServer server;
    if (server.name.empty()) GTEST_SKIP() << "no X server for the preview on a display: " << server.why;
    Display* x = XOpenDisplay(server.name.c_str());
    ASSERT_NE(x, nullptr);
    const fs::path dir = fs::path(CG_BINARY_DIR) / "test-preview-host-x";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string title = (dir / "crawl.acg").string();
    ASSERT_EQ(Start(Program("title_writer") + " '" + title + "' --kind crawl").status, 0);

    const double start = cgtest::MonotonicSeconds();
    FILE* run = popen(("env -u ZOLCG_DISPLAY DISPLAY=" + server.name + " " + Program("preview_host") + " '" +
                       title + "' 2>&1")
                          .c_str(),
                      "r");
    ASSERT_NE(run, nullptr);
    // the window's pictures as it runs: what shows, and how many differ from the one before
    int shown = 0, changes = 0;
    std::vector<char> last;
    for (int k = 0; k < 12; ++k) {
        usleep(200000);
        XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, 720, 600, AllPlanes, ZPixmap);
        if (!image) continue;
        std::vector<char> now(image->data, image->data + size_t(image->bytes_per_line) * image->height);
        size_t lit = 0;
        for (int py = 0; py < 600; py += 2)
            for (int px = 0; px < 720; px += 2) lit += (XGetPixel(image, px, py) & 0xF0F0F0) == 0xF0F0F0;
        XDestroyImage(image);
        shown += lit > 10;
        changes += !last.empty() && now != last;
        last.swap(now);
    }
    // ESC over the window
    XTestFakeMotionEvent(x, -1, 360, 300, 0);
    const KeyCode escape = XKeysymToKeycode(x, XK_Escape);
    XTestFakeKeyEvent(x, escape, True, 0);
    XTestFakeKeyEvent(x, escape, False, 0);
    XFlush(x);
    const double escaped = cgtest::MonotonicSeconds();
    std::string out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, run)) out.append(buffer, n);
    const int status = pclose(run);
    const double ended = cgtest::MonotonicSeconds();
    XCloseDisplay(x);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_GE(shown, 8) << "the crawl shows in the window as it runs";
    EXPECT_GE(changes, 8) << "each sample finds the crawl moved on";
    EXPECT_GT(escaped - start, 2.0) << "still running when ESC came";
    EXPECT_LT(ended - escaped, 1.5) << out;
}

}  // namespace
