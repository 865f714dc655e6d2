// End to end: the sample title previewed by the preview host in the preview window on the
// null display, and the window's picture at the end.
#include <gtest/gtest.h>

#include <cstdio>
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

}  // namespace
