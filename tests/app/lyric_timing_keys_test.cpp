// The importer's frame request hands the Ctrl, F11 and F12 keys to the lyric timing recorder
// of the file's renderer before it renders the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/import_entry.h"
#include "app/render_session.h"
#include "common/model_reset.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "render/screen_renderer.h"

namespace fs = std::filesystem;

namespace {

class LyricTimingKeys : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        ScreenRecord& s = g_screenTable[0];
        InitScreenRecord(&s, SK_LYRICS);
        s.kind = SK_LYRICS;
        s.holdLength = 100;
        g_screenCount = 1;
        for (int line = 0; line < 2; ++line) {
            RECT r = {100, 400, 299, 439};
            CTitleUnit* u = new CTitleUnit(nullptr, r);
            u->m_kind = UK_TEXT;
            u->m_item = line;
            g_unitTable[g_unitCount++] = u;
        }
        path = fs::temp_directory_path() / ("cg_lyric_keys_" + std::to_string(::getpid()) + ".acg");
        ASSERT_TRUE(SaveScreenFile(WindowsNameForPath(path.string()).c_str(), 0));
        session = std::make_unique<ImportSession>();
        ASSERT_EQ(OpenRenderSession(WindowsNameForPath(path.string()).c_str(), session.get()), SFS_READ);
    }
    void TearDown() override {
        for (int key : {VK_CONTROL, VK_F11, VK_F12})
            SetKeyDown(key, false);
        CloseRenderSession(session.get());
        fs::remove(path);
        cgtest::ResetTitleModel();
    }
    void Frame(int n, int key = 0) {
        if (key)
            SetKeyDown(key, true);
        RenderSessionFrame(n, session.get());
        if (key)
            SetKeyDown(key, false);
    }
    int State() const { return session->renderer->LyricRecorderState(); }
    fs::path path;
    std::unique_ptr<ImportSession> session;
};

TEST_F(LyricTimingKeys, KeysDriveTheRecorder) {
    Frame(0, VK_F11);  // no recording: the key does nothing
    EXPECT_EQ(State(), 0);
    Frame(1, VK_CONTROL);  // at line 0's start: between lines at once
    EXPECT_EQ(State(), 2);
    Frame(2, VK_F11);
    EXPECT_EQ(State(), 3);
    Frame(3, VK_F12);
    EXPECT_EQ(State(), 5);
    EXPECT_EQ(session->renderer->LyricTableEntry(0).in, 3);
    Frame(4, VK_F11);  // line 0 closes, line 1 comes in
    EXPECT_EQ(State(), 3);
    Frame(5, VK_F11);  // line 1 was the last: the recording is done
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(session->renderer->Record().markCount, 5);
}

}  // namespace
