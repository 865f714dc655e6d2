/*
 * Checks message boxes and the key table without a user. MessageBoxA returns queued answers first,
 * then a default picked from its buttons, and logs each box for the tests to read. SetKeyDown
 * feeds the table that GetKeyState and GetAsyncKeyState read.
 */
#include <gtest/gtest.h>

#include "platform/win/user.h"

class MessageBoxes : public ::testing::Test {
protected:
    // The log outlives a test, so without this the indexes used below would not start at the
    // test's own boxes.
    void SetUp() override { cgtest::ClearMessageBoxes(); }
};

TEST_F(MessageBoxes, UnansweredBoxesGetTheCarefulButton) {
    struct Case {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDNO},
        {MB_YESNOCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDABORT},
    };
    for (const auto& k : cases) EXPECT_EQ(MessageBoxA(nullptr, "确定删除吗?", "图元删除", k.type), k.answer) << k.type;
    const auto& boxes = cgtest::MessageBoxes();
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(boxes[1].text, "确定删除吗?");
    EXPECT_EQ(boxes[1].caption, "图元删除");
    // The one type argument is logged in parts: 0x21 splits into buttons 1 and icon 0x20.
    EXPECT_EQ(boxes[1].buttons, UINT(MB_OKCANCEL));
    EXPECT_EQ(boxes[1].icon, UINT(MB_ICONQUESTION));
}

TEST_F(MessageBoxes, QueuedAnswersComeFirstInOrder) {
    cgtest::QueueMessageBoxAnswer(IDYES);
    cgtest::QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "a", nullptr, MB_YESNO), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "b", nullptr, MB_OKCANCEL), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "c", nullptr, MB_YESNO), IDNO);  // queue used up
    EXPECT_EQ(cgtest::MessageBoxes()[0].caption, "Error");
}

TEST(KeyState, TableReadsBackWithSidesAndToggles) {
    cgtest::ResetKeyState();
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    SetKeyDown(VK_RCONTROL, true);
    // The top bit of the 16-bit result means down, which makes it negative; the lowest bit is the
    // toggle.
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetKeyState(VK_F11), 0);
    SetKeyDown(VK_RCONTROL, false);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
    SetKeyDown(VK_CAPITAL, true);
    SetKeyDown(VK_CAPITAL, false);
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);  // up, toggled on
    // Codes outside the 256 virtual keys read as 0.
    EXPECT_EQ(GetKeyState(-1) | GetKeyState(300), 0);
    cgtest::ResetKeyState();
}
