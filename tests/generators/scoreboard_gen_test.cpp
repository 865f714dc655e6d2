// The scoreboard generator on sports screens: the hidden field units and the display items,
// the fields' contents from the match, the serve ball, background units and a load's field
// units, the frame count and the table order around a play, and the hidden units in a
// project file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/title_files.h"
#include "platform/win/user.h"
#include "scoreboard_fixture.h"

using scoreboardtest::ScoreboardTest;

namespace {

std::vector<int> AllFieldTags() {
    std::vector<int> tags;
    for (int tag = 1001; tag <= 1046; ++tag)
        if ((tag <= 1007) || (tag >= 1010 && tag <= 1013) || (tag >= 1020 && tag <= 1031) || tag >= 1040)
            tags.push_back(tag);
    return tags;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> tags;
    for (int tag = first; tag <= last; ++tag) tags.push_back(tag);
    return tags;
}

std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

// A new sports screen gets its 30 field units once, all hidden and with the sample match;
// a display item shows its fields and its background units, and only those of its screen.
TEST_F(ScoreboardTest, ANewSportsScreenGetsThirtyHiddenFieldsThatItsItemsShow) {
    CScoreboardGen board;
    board.BuildUnits();
    ASSERT_EQ(g_unitCount, 30);
    EXPECT_EQ(Sorted(TagsAt(-100)), AllFieldTags());
    EXPECT_TRUE(TagsAt(0).empty());
    EXPECT_TRUE(board.HasFieldUnits());
    const SportMatchRecord sample = SportMatchOf(g_screenTable[0]);
    EXPECT_EQ(sample.game, 5);
    EXPECT_EQ(Text(1001), std::string(sample.home.name));
    EXPECT_EQ(Text(1021), std::string(sample.away.name));
    EXPECT_EQ(std::string(Field(1005)->m_fill[0].pictureFile), "--sysimagepath--game\\pingpang.tga");
    EXPECT_EQ(Field(1012)->m_fill[0].colour, 0xFF0000FFu);
    EXPECT_EQ(Field(1012)->m_fill[0].alphaValue, 80);
    board.BuildUnits();
    EXPECT_EQ(g_unitCount, 30);

    // screen 1 gets its own set, which screen 0's operations never touch
    g_currentScreen = 1;
    board.BuildUnits();
    EXPECT_EQ(g_unitCount, 60);
    EXPECT_EQ(TagsAt(-101).size(), 30u);
    g_currentScreen = 0;
    EXPECT_LT(board.FindFieldUnit(1003), 30);

    // background units of items 2 and 0, hidden
    for (int tag : {502, 502, 500}) OperatorUnit("底", 10, 10)->m_tag = tag;
    for (int i = 60; i < 63; ++i) g_unitTable[i]->m_screen = HiddenScreenIndex(0);
    g_selectedUnit = 4;
    board.ShowItem(SPORT_TOTAL_SCORE, 1);
    std::vector<int> shown = Range(1020, 1031);
    shown.insert(shown.begin(), {502, 502});
    EXPECT_EQ(Sorted(TagsAt(0)), shown);
    EXPECT_EQ(TagsAt(-100).size(), 19u);
    EXPECT_EQ(TagsAt(-101).size(), 30u);
    EXPECT_EQ(g_selectedUnit, -1);

    board.ShowItem(SPORT_CURRENT_SCORE, 1);
    board.ShowItem(SPORT_TOTAL_SCORE, 0);
    shown = Range(1001, 1007);
    shown.insert(shown.begin(), 500);
    EXPECT_EQ(Sorted(TagsAt(0)), shown);
    board.ShowItem(SPORT_VENUE, 1);  // backgrounds only: none here
    EXPECT_EQ(TagsAt(0).size(), 8u);
    board.ShowItem(SPORT_CURRENT_SCORE, 0);
    EXPECT_TRUE(TagsAt(0).empty());
}

// Without room for the whole board nothing is built, and the operator is told.
TEST_F(ScoreboardTest, ANearlyFullUnitTableGetsNoHalfBoard) {
    g_unitCount = kMaxUnits - 29;  // empty slots stand for the units
    cgtest::ClearMessageBoxes();
    CScoreboardGen().BuildUnits();
    EXPECT_EQ(g_unitCount, kMaxUnits - 29);
    EXPECT_EQ(g_unitTable[kMaxUnits - 29], nullptr);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "图元已满, 不能再增加图元!");
    EXPECT_EQ(SportMatchOf(g_screenTable[0]).game, 0);
    g_unitCount = kMaxUnits - 30;
    CScoreboardGen().BuildUnits();
    EXPECT_EQ(g_unitCount, kMaxUnits);
    EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);
}

// What each field shows of the match: names, the current score, games won, the score table
// with its blank cells, the sides picture, and the player.
TEST_F(ScoreboardTest, FieldsShowTheMatch) {
    CScoreboardGen board;
    board.BuildUnits();
    Match([](SportMatchRecord& m) {
        std::memset(&m, 0, sizeof m);
        std::strcpy(m.home.name, "主队甲");
        std::strcpy(m.away.name, "客队乙");
        m.game = 3;
        m.homeScores[0] = 21, m.awayScores[0] = 18;
        m.homeScores[1] = 18, m.awayScores[1] = 21;
        std::strcpy(m.player.name, "陈明");
        std::strcpy(m.player.english, "Chen Ming");
        m.player.age = 24, m.player.height = 178, m.player.number = 9;
        m.player.weight = 62.3f;
        std::strcpy(m.player.photo, "D:\\photos\\chen.tga");
    });
    board.UpdateAllFields();
    const struct {
        int tag;
        const char* text;
    } fields[] = {
        {1001, "主队甲"}, {1002, "客队乙"}, {1003, "0"},        {1004, "0"},      {1006, "1"},
        {1007, "1"},      {1010, "主队甲"}, {1011, "客队乙"},   {1020, "主队甲"}, {1021, "客队乙"},
        {1022, "21"},     {1023, "18"},     {1024, "18"},       {1025, "21"},     {1026, " "},
        {1027, " "},      {1028, " "},      {1029, " "},        {1030, " "},      {1031, " "},
        {1040, "陈明"},   {1046, "Chen Ming"}, {1041, "24 岁"}, {1042, "178 cm"}, {1043, "62.30 kg"},
        {1044, "9"},
    };
    for (const auto& f : fields) EXPECT_EQ(Text(f.tag), f.text) << f.tag;
    EXPECT_EQ(std::string(Field(1045)->m_fill[0].pictureFile), "D:\\photos\\chen.tga");
    EXPECT_EQ(Field(1045)->m_fill[0].fillKind, 3);

    // a side that scores fills the game's row; the sides swap the picture's names
    Match([](SportMatchRecord& m) {
        m.homeScores[2] = 4;
        m.sides = 1;
    });
    board.UpdateAllFields();
    EXPECT_EQ(Text(1003), "4");
    EXPECT_EQ(Text(1026), "4");
    EXPECT_EQ(Text(1027), "0");
    EXPECT_EQ(Text(1010), "客队乙");
    EXPECT_EQ(Text(1011), "主队甲");

    // the weight as the team list shows it
    for (const auto& [kg, text] : {std::pair{62.05f, "62.05 kg"}, {65.0f, "65.0 kg"}, {62.3f, "62.30 kg"}}) {
        Match([kg = kg](SportMatchRecord& m) { m.player.weight = kg; });
        board.UpdateField(1043);
        EXPECT_EQ(Text(1043), text);
    }

    // a game outside 1..10 from a damaged record counts what the table holds (games 1 and 3)
    Match([](SportMatchRecord& m) { m.game = 99; });
    board.UpdateScoreFields(0);
    EXPECT_EQ(Text(1003), "0");
    EXPECT_EQ(Text(1006), "2");
    Match([](SportMatchRecord& m) { m.game = -5; });
    board.UpdateScoreFields(0);
    EXPECT_EQ(Text(1006), "0");

    // a photo path longer than a unit's picture path is cut to 125 bytes
    Match([](SportMatchRecord& m) {
        std::memset(m.player.photo, 'p', sizeof m.player.photo);
    });
    board.UpdateField(1045);
    EXPECT_EQ(std::string(Field(1045)->m_fill[0].pictureFile), std::string(125, 'p'));

    // an update for a tag without a unit changes nothing
    const int count = g_unitCount;
    board.UpdateField(1099);
    board.UpdateField(1008);
    EXPECT_EQ(g_unitCount, count);
}

// The ball goes to the serving side's row, by the distance between the two name rows, and
// stays where it is when it is there already; other screen kinds and a missing unit leave it.
TEST_F(ScoreboardTest, TheServeBallFollowsTheServingSide) {
    CScoreboardGen board;
    board.BuildUnits();
    auto centre = [](int tag) { return (Field(tag)->m_rect.top + Field(tag)->m_rect.bottom) / 2; };
    const int distance = centre(1002) - centre(1001);
    ASSERT_GT(distance, 0);
    const int home = centre(1005);
    const struct {
        int serving, kind, ballOffset;
    } steps[] = {
        {0, SK_SPORTS, 0},  {1, SK_SPORTS, distance}, {1, SK_SPORTS, distance},
        {0, SK_TITLE, distance}, {0, SK_SPORTS, 0},   {2, SK_SPORTS, distance},
    };
    for (const auto& step : steps) {
        Match([&](SportMatchRecord& m) { m.serving = step.serving; });
        g_screenTable[0].kind = step.kind;
        board.UpdateScoreFields(0);
        EXPECT_EQ(centre(1005), home + step.ballOffset) << step.serving << " " << step.kind;
    }
    g_screenTable[0].kind = SK_SPORTS;
    RemoveUnitAt(board.FindFieldUnit(1002));
    Match([](SportMatchRecord& m) { m.serving = 0; });
    board.PlaceServeBall();
    EXPECT_EQ(centre(1005), home + distance);
}

// A background load: its untagged units become the item's, hidden; a field unit that came
// with it replaces the older one and takes its text; the operator's own units stay his, also
// when the background is changed again.
TEST_F(ScoreboardTest, ABackgroundLoadAdoptsOnlyItsOwnUnits) {
    CScoreboardGen board;
    board.BuildUnits();
    CTitleUnit* own = OperatorUnit("自己的", 30, 500);
    const std::string oldScore = Text(1003);
    CTitleUnit* oldScoreUnit = Field(1003);

    board.DeleteBackgroundUnits(SPORT_CURRENT_SCORE);
    EXPECT_EQ(g_sportUnitBase, 31);
    CTitleUnit* plate1 = OperatorUnit("底图", 0, 0);
    CTitleUnit* plate2 = OperatorUnit("底图二", 0, 300);
    CTitleUnit* loadedScore = OperatorUnit("88", 600, 20);
    loadedScore->m_tag = 1003;
    board.AdoptBackgroundUnits(SPORT_CURRENT_SCORE);

    EXPECT_EQ(g_unitCount, 33);
    EXPECT_EQ(g_sportUnitBase, 33);
    EXPECT_EQ(own->m_tag, 0);
    EXPECT_EQ(own->m_screen, 0);
    EXPECT_EQ(plate1->m_tag, 500);
    EXPECT_EQ(plate2->m_tag, 500);
    EXPECT_EQ(plate1->m_screen, HiddenScreenIndex(0));
    EXPECT_EQ(Field(1003), loadedScore);
    EXPECT_EQ(loadedScore->m_text, oldScore);
    EXPECT_EQ(loadedScore->m_screen, HiddenScreenIndex(0));
    EXPECT_GT(loadedScore->m_rect.left, 500);  // where the load put it
    EXPECT_TRUE(std::none_of(g_unitTable, g_unitTable + g_unitCount, [&](CTitleUnit* u) { return u == oldScoreUnit; }));

    board.ShowItem(SPORT_CURRENT_SCORE, 1);
    EXPECT_EQ(plate1->m_screen, 0);

    // the next background of the item: the old plates go, the operator's unit stays; a field
    // unit of a tag the screen has no more is dropped with the load
    board.DeleteBackgroundUnits(SPORT_CURRENT_SCORE);
    EXPECT_EQ(g_unitCount, 31);
    RemoveUnitAt(board.FindFieldUnit(1040));
    board.DeleteBackgroundUnits(SPORT_PLAYER);
    CTitleUnit* stray = OperatorUnit("无", 5, 5);
    stray->m_tag = 1040;
    board.AdoptBackgroundUnits(SPORT_PLAYER);
    EXPECT_EQ(board.FindFieldUnit(1040), -1);
    EXPECT_EQ(g_unitCount, 30);
    EXPECT_EQ(own->m_tag, 0);
    EXPECT_EQ(own->m_screen, 0);
    EXPECT_EQ(std::count(g_unitTable, g_unitTable + g_unitCount, own), 1);
    EXPECT_EQ(g_unitTable[g_unitCount], nullptr);
}

// The frame count comes from the shown units; the play leaves the unit table in its order.
TEST_F(ScoreboardTest, PlayCountsTheShownUnitsAndKeepsTheTableOrder) {
    CScoreboardGen board;
    OperatorUnit("前", 10, 10)->m_screen = 1;
    board.BuildUnits();
    OperatorUnit("后", 10, 60)->m_effectLength = 7;
    for (int i = 0; i < g_unitCount; ++i) g_unitTable[i]->m_startFrame = 0;
    Field(1020)->m_effectLength = 400;  // hidden: not counted

    board.Play();  // no card: only the count
    EXPECT_EQ(g_screenTable[0].wipeInLength, 7);

    board.ShowItem(SPORT_CURRENT_SCORE, 1);
    Field(1003)->m_startFrame = 10;
    Field(1003)->m_effectLength = 30;
    const std::vector<CTitleUnit*> before(g_unitTable, g_unitTable + g_unitCount);
    MakeCard("32");
    board.Play();
    EXPECT_EQ(g_screenTable[0].wipeInLength, 40);
    EXPECT_EQ(std::vector<CTitleUnit*>(g_unitTable, g_unitTable + g_unitCount), before);

    // nothing shown: nothing to play, the card cleared
    board.ShowItem(SPORT_CURRENT_SCORE, 0);
    RemoveUnitAt(g_unitCount - 1);
    board.Play();
    EXPECT_EQ(g_screenTable[0].wipeInLength, 0);
}

// Hidden units are saved and come back with their screen from the project file.
TEST_F(ScoreboardTest, HiddenUnitsComeBackWithTheProject) {
    CScoreboardGen board;
    board.BuildUnits();
    g_currentScreen = 2;
    board.BuildUnits();
    board.ShowItem(SPORT_SIDES, 1);
    g_currentScreen = 0;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "cg_scoreboard_project.zcg";
    const std::string name = WindowsNameForPath(file.string());
    ASSERT_TRUE(SaveProject(name.c_str()));
    std::vector<std::pair<int, int>> before;
    for (int i = 0; i < g_unitCount; ++i) before.emplace_back(g_unitTable[i]->m_tag, g_unitTable[i]->m_screen);

    ASSERT_EQ(LoadProjectStatus(name.c_str()), SFS_READ);
    std::vector<std::pair<int, int>> after;
    for (int i = 0; i < g_unitCount; ++i) after.emplace_back(g_unitTable[i]->m_tag, g_unitTable[i]->m_screen);
    EXPECT_EQ(after, before);
    EXPECT_EQ(TagsAt(2).size(), 4u);
    EXPECT_EQ(TagsAt(-102).size(), 26u);
    std::filesystem::remove(file);
}

// The hook of the screen operations: hidden units of later screens move with them.
TEST_F(ScoreboardTest, HiddenUnitsMoveWithTheirScreens) {
    CScoreboardGen board;
    for (int s : {0, 2}) {
        g_currentScreen = s;
        board.BuildUnits();
    }
    OperatorUnit("x", 0, 0)->m_screen = -7;  // not a hidden index: left alone
    CScoreboardGen::ShiftHiddenUnits(1, 1);
    EXPECT_EQ(TagsAt(-100).size(), 30u);
    EXPECT_EQ(TagsAt(-103).size(), 30u);
    CScoreboardGen::ShiftHiddenUnits(1, -1);
    EXPECT_EQ(TagsAt(-102).size(), 30u);
    CScoreboardGen::ShiftHiddenUnits(0, -1);  // screen 0 has nowhere to go
    EXPECT_EQ(TagsAt(-100).size(), 30u);
    EXPECT_EQ(TagsAt(-101).size(), 30u);
    EXPECT_EQ(TagsAt(-7).size(), 1u);
}
