// The state button and the notify button: what they send for clicks and drags, driven by
// mouse messages, and the state button's pictures.
#include <memory>

#include "resources/skin_msg_box_ids.h"
#include "widget_fixture.h"
#include "widgets/notify_button.h"
#include "widgets/state_bmp_button.h"

namespace {

using namespace widgettest;

const uint32_t kState1 = Rgb(0x58, 0xB0, 0x58);  // the yes picture
const uint32_t kState2 = Rgb(0xE0, 0x98, 0x40);  // the no picture
const uint32_t kState0 = Rgb(0x90, 0x90, 0xA8);  // the cancel picture

// The native button is made first and the wrapper then subclasses it by its id, so mouse messages
// sent to hwnd pass through CStateBmpButton. A test calls Use before anything else, as SetUp gives
// the button no pictures or state.
class StateButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        hwnd = MakeButton(1291, "", 20, 20, 53, 23);
        button = std::make_unique<CStateBmpButton>();
        ASSERT_TRUE(button->SubclassDlgItem(1291, parent.get()));
    }
    void TearDown() override {
        // The wrapper is attached to a child of parent, so it goes before the base fixture takes
        // the windows down.
        button.reset();
        WidgetTest::TearDown();
    }
    // The pictures go in the order of states 1, 2, 0. Pumping lets the repaint finish before Face
    // takes its snapshot.
    void Use(int state) {
        button->SetBitmaps(IDB_SKIN_YES_NORMAL, IDB_SKIN_NO_NORMAL, IDB_SKIN_CANCEL_NORMAL, state);
        cgtest::PumpPending();
    }
    // One pixel is enough to tell the states apart, since the expected colours of the three
    // pictures differ.
    uint32_t Face() { return Snapshot(hwnd).At(5, 5); }
    // Clicks far enough from the last one not to make a double click.
    void ClickIt() {
        // x_ starts at 10, so the clicks fall at 30, 10, 30 and so on, 20 pixels apart.
        x_ = x_ == 10 ? 30 : 10;
        Button(hwnd, true, x_, 10);
        Button(hwnd, false, x_, 10);
    }
    int x_ = 10;

    HWND hwnd = nullptr;
    std::unique_ptr<CStateBmpButton> button;
};

TEST_F(StateButtonTest, AClickTellsTheParentAndTogglesOneAndTwo) {
    Use(1);
    EXPECT_EQ(Face(), kState1);
    ClickIt();
    ASSERT_EQ(parent->Count(WM_PERSON_BUTTON), 1);
    EXPECT_EQ(parent->sent.back().wParam, 3u);  // 1291 - 1288
    EXPECT_EQ(parent->sent.back().lParam, 0);
    EXPECT_EQ(button->GetState(), 2);
    EXPECT_EQ(Face(), kState2);
    ClickIt();
    EXPECT_EQ(parent->Count(WM_PERSON_BUTTON), 2);
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_EQ(Face(), kState1);
    // Press and release came at the same point with no move between, so no drag began.
    EXPECT_EQ(frame->Count(WM_BEGIN_LIBRARY_DRAG), 0);
}

TEST_F(StateButtonTest, StateZeroIgnoresClicksButStillStartsADrag) {
    Use(0);
    EXPECT_EQ(Face(), kState0);
    ClickIt();
    EXPECT_EQ(parent->Count(WM_PERSON_BUTTON), 0);
    EXPECT_EQ(button->GetState(), 0);
    // This press is 15 pixels right of ClickIt's at 30, so the two do not pair as a double click.
    Button(hwnd, true, 45, 15);
    Move(hwnd, 46, 16);
    ASSERT_EQ(frame->Count(WM_BEGIN_LIBRARY_DRAG), 1);
    EXPECT_EQ(frame->sent.back().wParam, WPARAM(DRAG_PERSON_KEY));
    // The drag carries the same index as the click notification: 1291 - 1288 = 3.
    EXPECT_EQ(frame->sent.back().lParam, 3);
}

TEST_F(StateButtonTest, PressMoveAndReleaseDragsButNeitherTogglesNorNotifies) {
    Use(2);
    Button(hwnd, true, 10, 10);
    Move(hwnd, 12, 10);
    Move(hwnd, 30, 15);  // one drag for the whole move
    Button(hwnd, false, 30, 15);
    EXPECT_EQ(frame->Count(WM_BEGIN_LIBRARY_DRAG), 1);
    EXPECT_EQ(parent->Count(WM_PERSON_BUTTON), 0);
    EXPECT_EQ(button->GetState(), 2);
    EXPECT_EQ(Face(), kState2);
    // the next plain click works again
    ClickIt();
    // The count covers the whole test, so 1 also shows that the release after the drag added
    // nothing.
    EXPECT_EQ(parent->Count(WM_PERSON_BUTTON), 1);
    EXPECT_EQ(button->GetState(), 1);
}

class NotifyButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        hwnd = MakeButton(1075, "Track", 20, 20, 60, 22, BS_PUSHBUTTON);
        button = std::make_unique<CNotifyButton>();
        ASSERT_TRUE(button->SubclassDlgItem(1075, parent.get()));
    }
    void TearDown() override {
        button.reset();
        WidgetTest::TearDown();
    }
    HWND hwnd = nullptr;
    std::unique_ptr<CNotifyButton> button;
};

TEST_F(NotifyButtonTest, APressedMoveStartsOneTrackDrag) {
    Button(hwnd, true, 10, 10);
    Move(hwnd, 12, 10);
    Move(hwnd, 14, 10);
    ASSERT_EQ(frame->Count(WM_BEGIN_LIBRARY_DRAG), 1);
    EXPECT_EQ(frame->sent.back().wParam, WPARAM(DRAG_FLY_TRACK));
    EXPECT_EQ(frame->sent.back().lParam, 4);  // 1075 - 1071
    Button(hwnd, false, 14, 10);
    // a plain click is a click, and no drag
    Move(hwnd, 40, 10);
    // The pointer was brought to 40 with the button up, so no move follows this press to start a
    // drag.
    Button(hwnd, true, 40, 10);
    Button(hwnd, false, 40, 10);
    EXPECT_EQ(frame->Count(WM_BEGIN_LIBRARY_DRAG), 1);
    // A lower bound, because the count also takes in any command sent by the release that ended
    // the drag.
    EXPECT_GE(parent->Count(WM_COMMAND), 1);
}

}  // namespace
