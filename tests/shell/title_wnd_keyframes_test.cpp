// The key-frame tool of the title window: the path with its markers and the current key
// frame's box, driven through the message queue; scaling, moving, adding and deleting key
// frames, and what the unit keeps of them.
#include <cmath>
#include <functional>
#include <string>

#include "shell/shell_globals.h"
#include "title_wnd_fixture.h"

namespace titlewnd_test {
namespace {

class TitleWndKeyFramesTest : public TitleWndTest {
protected:
    void SetUp() override {
        TitleWndTest::SetUp();
        g_screenTable[0].background.alphaValue = 255;
        cgtest::PumpPending();
        cgtest::ClearMessageBoxes();
        FrameMessages().clear();
    }
    void TearDown() override {
        cgtest::ClearMessageBoxes();
        g_currentTool = 0;
        TitleWndTest::TearDown();
    }
    // A 100 x 60 unit of 50 frames at (350, 270) with its own key frames at the points given.
    CTitleUnit* Unit(std::vector<POINT> keys) {
        CTitleUnit* u = AddBlock(350, 270, 100, 60, 0xFF00FF00u);
        u->m_rect = RECT{350, 270, 450, 330};
        u->m_effectLength = 50;
        u->m_keyFrameCount = int(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            u->InitKeyFrame(&u->m_keyFrames[i]);
            u->m_keyFrames[i].x = int16_t(keys[i].x);
            u->m_keyFrames[i].y = int16_t(keys[i].y);
            u->m_keyFrames[i].scaleX = u->m_keyFrames[i].scaleY = 1.0f;
            u->m_keyFrames[i].alpha = 255;
            u->m_keyFrames[i].layer = 0;
        }
        title->Redraw(0);
        g_currentTool = 8;
        title->SelectUnit(0);
        FrameMessages().clear();
        return u;
    }
    static std::vector<uint32_t> Memory() { return MemorySnapshot(); }
    std::vector<uint32_t> Window() const {
        int w = 0, h = 0;
        return cgtest::WindowPixels(title->m_hWnd, &w, &h);
    }
};

TEST_F(TitleWndKeyFramesTest, ACornerDragScalesTheBoxAboutItsMarker) {
    CTitleUnit* u = Unit({{200, 200}, {400, 300}});
    ASSERT_EQ(title->KeyFrameUnit(), 0);
    ASSERT_EQ(title->CurrentKeyFrame(), 1);  // the last one is current
    // the first key frame's marker makes it current
    Click(POINT{200, 200});
    ASSERT_EQ(title->CurrentKeyFrame(), 0);
    const RECT box = title->KeyFrameBox();
    EXPECT_EQ(box.left, 150);
    EXPECT_EQ(box.bottom, 230);
    // the bottom-right handle 10 px right and 10 px down
    Drag(POINT{box.right + 4, box.bottom + 4}, POINT{box.right + 14, box.bottom + 14});
    EXPECT_FLOAT_EQ(title->EditedKeyFrame(0).scaleX, float((100 + 2 * 10 - 0.00005) * 1.0 / 100));
    EXPECT_FLOAT_EQ(title->EditedKeyFrame(0).scaleY, float((60 + 2 * 10 - 0.00005) * 1.0 / 60));
    const RECT grown = title->KeyFrameBox();
    EXPECT_EQ(grown.left, box.left - 10);
    EXPECT_EQ(grown.right, box.right + 10);
    EXPECT_EQ(grown.top, box.top - 10);
    EXPECT_EQ(grown.bottom, box.bottom + 10);
    // not the last key frame: the unit keeps its rectangle and takes the key frame
    EXPECT_EQ(u->m_rect.left, 350);
    EXPECT_FLOAT_EQ(u->m_keyFrames[0].scaleX, title->EditedKeyFrame(0).scaleX);
    EXPECT_EQ(UndoRecords(), (std::vector<Undo>{{UNDO_UNIT_EDITED, 0}}));
    EXPECT_EQ(Count(WM_MODEL_CHANGED, CHANGE_KEYFRAMES), 1);
}

TEST_F(TitleWndKeyFramesTest, ScalingTheLastKeyFrameResizesTheUnitAndNothingDividesByZero) {
    CTitleUnit* u = Unit({{200, 200}, {400, 300}});
    RECT box = title->KeyFrameBox();
    // the last key frame's box 20 px wider and higher: the unit takes it, and the first key
    // frame keeps the size it shows
    Drag(POINT{box.right + 4, box.bottom + 4}, POINT{box.right + 14, box.bottom + 14});
    EXPECT_EQ(UndoRecords(), (std::vector<Undo>{{UNDO_UNIT_EDITED, 0}}));
    EXPECT_NEAR(u->m_keyFrames[0].scaleX * 120.0, 100.0, 0.01);
    EXPECT_NEAR(u->m_keyFrames[0].scaleY * 80.0, 60.0, 0.01);
    EXPECT_NEAR(u->m_keyFrames[1].scaleX, 1.0, 0.001);

    // the top-left handle dragged far past the marker: the box shrinks to nothing
    box = title->KeyFrameBox();
    Drag(POINT{box.left - 4, box.top - 4}, POINT{box.left + 300, box.top + 200});
    EXPECT_FLOAT_EQ(title->EditedKeyFrame(1).scaleX, 0.0f);
    EXPECT_GE(u->m_rect.right - u->m_rect.left, 1);
    EXPECT_GE(u->m_rect.bottom - u->m_rect.top, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(std::isfinite(u->m_keyFrames[i].scaleX)) << i;
        EXPECT_TRUE(std::isfinite(u->m_keyFrames[i].scaleY)) << i;
    }
    // and it grows again from there
    const RECT small = title->KeyFrameBox();
    Drag(POINT{small.right + 4, small.bottom + 4}, POINT{small.right + 34, small.bottom + 24});
    EXPECT_GT(title->KeyFrameBox().right - title->KeyFrameBox().left, 40);
    EXPECT_EQ(u->m_keyFrameCount, 2);
}

TEST_F(TitleWndKeyFramesTest, MovingTheLastKeyFrameMovesTheUnit) {
    CTitleUnit* u = Unit({{200, 200}, {400, 300}});
    Drag(POINT{410, 310}, POINT{450, 330});
    EXPECT_EQ(title->EditedKeyFrame(1).x, 440);
    EXPECT_EQ(title->EditedKeyFrame(1).y, 320);
    EXPECT_EQ((u->m_rect.left + u->m_rect.right) / 2, 440);
    EXPECT_EQ((u->m_rect.top + u->m_rect.bottom) / 2, 320);
    // another key frame moves alone
    Click(POINT{200, 200});
    Drag(POINT{210, 208}, POINT{230, 218});
    EXPECT_EQ(u->m_keyFrames[0].x, 220);
    EXPECT_EQ((u->m_rect.left + u->m_rect.right) / 2, 440);
    EXPECT_EQ(Count(WM_MODEL_CHANGED, CHANGE_KEYFRAMES), 2);
}

TEST_F(TitleWndKeyFramesTest, NewKeyFramesShareTheirNeighbours) {
    CTitleUnit* u = Unit({{100, 100}, {200, 100}});
    u->m_keyFrames[0].alpha = 200;
    u->m_keyFrames[1].alpha = 100;
    u->m_keyFrames[1].layer = 100;
    u->m_keyFrames[1].scaleX = 2.0f;
    title->ReloadKeyFrames();
    int share = 0;
    EXPECT_EQ(title->FindKeyFrameSlot(125, 100, share), 1);
    EXPECT_EQ(share, 25);
    EXPECT_EQ(title->FindKeyFrameSlot(130, 140, share), 0);  // no segment's box holds it
    EXPECT_EQ(share, 50);

    // a right press stores the point, Add puts the key frame there: 75 % earlier, 25 % later
    Click(POINT{125, 100}, 1);
    title->AddKeyFrame();
    ASSERT_EQ(title->KeyFrameCount(), 3);
    const KeyFrameRecord& k = title->EditedKeyFrame(1);
    EXPECT_EQ(k.x, 125);
    EXPECT_EQ(k.alpha, 175);
    EXPECT_EQ(k.layer, 25);
    EXPECT_FLOAT_EQ(k.scaleX, 1.25f);
    EXPECT_EQ(u->m_keyFrameCount, 3);
    EXPECT_EQ(u->m_keyFrames[2].x, 200);

    // outside every segment: key frame 0 at the point
    Click(POINT{300, 400}, 1);
    title->AddKeyFrame();
    ASSERT_EQ(title->KeyFrameCount(), 4);
    EXPECT_EQ(title->EditedKeyFrame(0).x, 300);
    EXPECT_EQ(title->EditedKeyFrame(0).y, 400);
    EXPECT_EQ(title->EditedKeyFrame(1).x, 100);

    // sixteen is the most
    while (title->KeyFrameCount() < 16) title->AddKeyFrame();
    cgtest::ClearMessageBoxes();
    title->AddKeyFrame();
    EXPECT_EQ(title->KeyFrameCount(), 16);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "Too many key frames");
}

TEST_F(TitleWndKeyFramesTest, PresetKeyFramesBecomeTheUnitsOwnWithTheEditorsCount) {
    CTitleUnit* u = Unit({});
    u->m_playMode = PM_STATIC;
    u->m_keyFrameCount = 0;
    title->ReloadKeyFrames();
    EXPECT_EQ(title->KeyFrameCount(), 0);  // a static unit has no preset

    // a preset that moves: its key frames show, and the first change makes them the unit's
    for (int mode = 2; mode < 200 && title->KeyFrameCount() < 2; ++mode) {
        u->m_playMode = mode;
        title->DeselectUnit();
        title->SelectUnit(0);
    }
    const int shown = title->KeyFrameCount();
    ASSERT_GE(shown, 2) << "no play mode with a preset of two key frames or more";
    EXPECT_EQ(u->m_keyFrameCount, 0);
    Click(POINT{20, 20}, 1);
    title->AddKeyFrame();
    EXPECT_EQ(u->m_keyFrameCount, shown + 1);
    EXPECT_EQ(title->KeyFrameCount(), shown + 1);

    // deleting asks first and keeps at least three
    title->NextKeyFrame();
    if (title->CurrentKeyFrame() < 0) Click(POINT{title->KeyFrameMarker(0).x, title->KeyFrameMarker(0).y});
    ASSERT_GE(title->CurrentKeyFrame(), 0);
    cgtest::QueueMessageBoxAnswer(IDCANCEL);
    title->DeleteKeyFrame();
    EXPECT_EQ(u->m_keyFrameCount, shown + 1);
    if (shown + 1 >= 3) {
        cgtest::QueueMessageBoxAnswer(IDOK);
        title->DeleteKeyFrame();
        EXPECT_EQ(u->m_keyFrameCount, shown);
        EXPECT_EQ(title->CurrentKeyFrame(), -1);
        // without a current key frame the commands do nothing
        title->SetKeyFrameLayer(5, 1);
        title->DeleteKeyFrame();
        EXPECT_EQ(u->m_keyFrameCount, shown);
    }
}

TEST_F(TitleWndKeyFramesTest, MarkersOutsideTheFrameSitOnTheMarginTowardsTheirNeighbour) {
    Unit({{-500, 288}, {360, 288}, {360, 2000}, {1500, 3000}});
    EXPECT_EQ(title->KeyFrameMarker(0).x, 4);
    EXPECT_EQ(title->KeyFrameMarker(0).y, 288);
    EXPECT_EQ(title->KeyFrameMarker(1).x, 360);
    EXPECT_EQ(title->KeyFrameMarker(2).x, 360);
    EXPECT_EQ(title->KeyFrameMarker(2).y, g_frameHeight - 5);
    // no inside neighbour: where its key frame is
    EXPECT_EQ(title->KeyFrameMarker(3).x, 1500);
    EXPECT_EQ(title->KeyFramePathCount(), 50);
}

TEST_F(TitleWndKeyFramesTest, ThePathAndStampsDrawnTwiceAreGone) {
    Unit({{200, 200}, {400, 300}, {500, 120}});
    const std::vector<uint32_t> window = Window(), memory = Memory();
    title->DrawKeyFramePath(-1);
    EXPECT_NE(Memory(), memory);
    title->DrawKeyFramePath(-1);
    title->DrawKeyFrameBox(1);
    title->DrawKeyFrameBox(1);
    title->DeselectUnit();  // releases the window DC: what was drawn reaches the window
    title->SelectUnit(0);
    EXPECT_EQ(Window(), window);
    EXPECT_EQ(Memory(), memory);

    // marker 1's stamp alone: the path drawn with marker 0, then with marker 1, cancels out
    const std::vector<uint32_t> before = Memory();
    title->DrawKeyFramePath(0);
    title->DrawKeyFramePath(1);
    const std::vector<uint32_t> after = Memory();
    title->DrawKeyFramePath(1);
    title->DrawKeyFramePath(0);
    RECT changed{10000, 10000, -1, -1};
    for (int y = 0; y < g_frameHeight; ++y)
        for (int x = 0; x < g_frameWidth; ++x) {
            const size_t i = size_t(y) * g_frameWidth + x;
            if (before[i] == after[i] || x > 300) continue;
            changed = RECT{std::min<LONG>(changed.left, x), std::min<LONG>(changed.top, y),
                           std::max<LONG>(changed.right, x), std::max<LONG>(changed.bottom, y)};
        }
    // one digit: the stamp's corner at (x - 8, y - 10), its ellipse from its row 2 down
    EXPECT_EQ(changed.left, 200 - 8);
    EXPECT_EQ(changed.top, 200 - 10 + 2);
    EXPECT_LE(changed.right, 200 - 8 + 16);
    EXPECT_EQ(changed.bottom, 200 - 10 + 16);
    EXPECT_EQ(Memory(), before);
}

}  // namespace
}  // namespace titlewnd_test
