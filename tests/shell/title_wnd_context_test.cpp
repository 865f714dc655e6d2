// The title window's services for the right button: which unit lies under a point.
#include "title_wnd_fixture.h"

namespace titlewnd_test {
namespace {

using TitleWndContextTest = TitleWndTest;

// The areas decide the expected hits: unit 0 covers 20000 pixels, unit 1 inside it 1600, units 2
// and 3 have 2500 each.
TEST_F(TitleWndContextTest, TheSmallestUnitUnderThePointIsHitNeverTheGroup) {
    AddBlock(100, 100, 200, 100, 0xFFFF0000u);  // 0
    AddBlock(150, 120, 40, 40, 0xFF00FF00u);    // 1, inside 0
    AddBlock(400, 300, 50, 50, 0xFF0000FFu);    // 2
    AddBlock(420, 320, 50, 50, 0xFF0000FFu);    // 3, as large as 2, overlapping it
    CTitleUnit* other = AddBlock(600, 100, 50, 50, 0xFF0000FFu);  // 4, on another item
    // The point (620, 120) lies in this unit and must still give -1, because the unit belongs to
    // another item.
    other->m_item = g_currentItem + 1;
    for (int i = 0; i < g_unitCount; ++i) g_unitTable[i]->ResetHandles();
    // the group unit's frame over everything
    g_unitTable[kGroupUnitSlot]->m_rect = RECT{0, 0, 719, 575};
    g_unitTable[kGroupUnitSlot]->ResetHandles();
    struct Row {
        POINT p;
        int hit;
    };
    // (430, 330) lies in both 2 and 3, which are equally large, and the lower index wins; (465,
    // 365) lies in 3 alone. -1 stands for a point in the window without a unit, -99 for one
    // outside it.
    const Row rows[] = {
        {{110, 110}, 0}, {{160, 130}, 1}, {{430, 330}, 2}, {{465, 365}, 3},
        {{620, 120}, -1}, {{700, 500}, -1}, {{-5, 10}, -99}, {{725, 10}, -99},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.p.x * 1000 + row.p.y);
        EXPECT_EQ(title->HitTestUnit(row.p.x, row.p.y), row.hit);
    }
    // the view origin moves the window over the scene
    g_viewOriginX = 100;
    // With the origin at 100, x 790 falls on window column 690, inside, and x 50 on -50, outside.
    EXPECT_EQ(title->HitTestUnit(790, 10), -1);
    EXPECT_EQ(title->HitTestUnit(50, 10), -99);
    // The origin is a global and would outlast this test.
    g_viewOriginX = 0;
}

}  // namespace
}  // namespace titlewnd_test

namespace titlewnd_test {
namespace {

TEST_F(TitleWndContextTest, ThePopUpFollowsTheToolAndWhatLiesUnderThePoint) {
    AddBlock(100, 100, 200, 100, 0xFFFF0000u);  // 0
    AddBlock(150, 120, 40, 40, 0xFF00FF00u);    // 1, inside 0
    for (int i = 0; i < g_unitCount; ++i) g_unitTable[i]->ResetHandles();
    struct Row {
        const char* name;
        int tool, selected;
        POINT p;
        int popup;
    };
    // Popup 0 is for a unit, 1 for empty space, 3 for the selected group. Tool 8 gives 4 whatever
    // lies under the point.
    const Row rows[] = {
        {"a unit", 0, -1, {110, 110}, 0},
        {"the smaller unit inside it", 1, -1, {160, 130}, 0},
        {"empty space", 0, -1, {500, 400}, 1},
        {"the selected unit before a smaller one", 0, 0, {160, 130}, 0},
        {"the group", 0, kGroupUnitSlot, {160, 130}, 3},
        {"empty space with the group", 0, kGroupUnitSlot, {500, 400}, 1},
        {"the key-frame tool, anywhere", 8, -1, {500, 400}, 4},
        {"the key-frame tool on a unit", 8, -1, {110, 110}, 4},
    };
    CTitleUnit* group = g_unitTable[kGroupUnitSlot];
    // The group's frame surrounds both blocks with a margin of 10, so (160, 130) is inside it and
    // (500, 400) is not.
    group->m_rect = RECT{90, 90, 310, 210};
    group->ResetHandles();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The selection is an input of the choice as well, so each row sets it before asking.
        g_selectedUnit = row.selected;
        EXPECT_EQ(title->ContextPopupFor(row.tool, row.p.x, row.p.y), row.popup);
    }
    g_selectedUnit = -1;
}

}  // namespace
}  // namespace titlewnd_test
