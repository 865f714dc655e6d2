/*
 * Builds and drives the scoreboard of a sports screen, made of title units in the shared unit
 * table that are recognised by their tags. BuildUnits stores a sample match and creates 30 hidden
 * field units; the Update methods copy the current screen's match record into them, and ShowItem
 * switches them between the plain and the hidden form of the screen index. Background units that a
 * load has appended are tagged by AdoptBackgroundUnits and removed by DeleteBackgroundUnits, with
 * g_sportUnitBase marking where the appended ones begin. Play reorders the table for the length of
 * one play.
 */
#include "generators/scoreboard_gen.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "generators/sport_match.h"
#include "generators/team_library.h"
#include "model/hidden_units.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/template_style.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "model/unit_stream.h"
#include "platform/win/user.h"
#include "playout/card_wrap.h"
#include "playout/play_engine.h"
#include "playout/title_window_link.h"

// The first table index that AdoptBackgroundUnits looks at. RemoveUnits sets it to the end of the
// table, so units appended after a removal lie at or beyond it.
int32_t g_sportUnitBase = 0;

namespace {

constexpr char kBallPicture[] = "--sysimagepath--game\\pingpang.tga";
constexpr char kPictureText[] = "\x14";
constexpr uint32_t kMarkerColour = 0xFF0000FF;
constexpr int kMarkerAlpha = 80;
constexpr int kPhotoPathChars = 125;  // a unit's picture path with its NUL and a spare byte

// A field unit's tag, kind and place as the board is built, in the order of building.
struct FieldPlace {
    int tag;
    bool picture;
    int x, y, w, h;
};
constexpr FieldPlace kFieldPlaces[] = {
    {1001, false, 250, 350, 50, 30}, {1002, false, 250, 400, 50, 30},
    {1003, false, 350, 350, 50, 30}, {1004, false, 350, 400, 50, 30},
    {1005, true, 400, 350, 40, 40},  {1006, false, 450, 350, 50, 30},
    {1007, false, 450, 400, 50, 30}, {1012, true, 100, 100, 150, 80},
    {1013, true, 480, 400, 150, 80}, {1010, false, 140, 120, 50, 30},
    {1011, false, 520, 420, 50, 30}, {1020, false, 300, 200, 50, 30},
    {1021, false, 420, 200, 50, 30}, {1022, false, 300, 250, 50, 30},
    {1023, false, 420, 250, 50, 30}, {1024, false, 300, 290, 50, 30},
    {1025, false, 420, 290, 50, 30}, {1026, false, 300, 330, 50, 30},
    {1027, false, 420, 330, 50, 30}, {1028, false, 300, 370, 50, 30},
    {1029, false, 420, 370, 50, 30}, {1030, false, 300, 410, 50, 30},
    {1031, false, 420, 410, 50, 30}, {1040, false, 200, 160, 50, 30},
    {1046, false, 200, 200, 50, 30}, {1041, false, 200, 240, 50, 30},
    {1042, false, 200, 280, 50, 30}, {1043, false, 200, 320, 50, 30},
    {1044, false, 200, 360, 50, 30}, {1045, true, 300, 160, 80, 80},
};
static_assert(std::size(kFieldPlaces) == 30);

// The three lists together hold 27 of the 30 built tags. The pictures 1005, 1012 and 1013 are in
// none of them: their content comes from the build, and only the place of 1005 follows the match.
constexpr int kScoreTags[] = {1003, 1004, 1006, 1007, 1022, 1023, 1024, 1025, 1026,
                              1027, 1028, 1029, 1030, 1031};
constexpr int kPlayerTags[] = {1040, 1041, 1042, 1043, 1044, 1045, 1046};
constexpr int kNameTags[] = {1001, 1002, 1010, 1011, 1020, 1021};

// The field tags of display items 0..3 (items 4 and 5 have backgrounds only).
struct ItemTags {
    int first, last;
};
// The ranges cover each of the 30 built tags once, 7 + 4 + 12 + 7. A field added outside them
// would be built hidden and ShowItem could not bring it up.
constexpr ItemTags kItemTags[] = {{1001, 1007}, {1010, 1013}, {1020, 1031}, {1040, 1046}};

bool CurrentScreenValid() { return g_currentScreen >= 0 && g_currentScreen < kMaxScreens; }

// The match lives in the kind-specific area, which other kinds use for their own records.
bool CurrentScreenIsSports() { return CurrentScreenValid() && g_screenTable[g_currentScreen].kind == SK_SPORTS; }

int UnitLimit() { return std::clamp(int(g_unitCount), 0, kMaxUnits); }

// Whether the unit belongs to the current screen, shown or hidden.
bool OnCurrentScreen(const CTitleUnit* unit) {
    return unit && CurrentScreenValid() && DecodeScreenIndex(unit->m_screen) == g_currentScreen;
}

void RedrawTitleWindow() {
    if (g_titleWindowLink.redraw) g_titleWindowLink.redraw(0);
}

// A picture fill as the picture command sets it, the path cut to whole characters.
void SetPictureFill(FillLayer& layer, const char* path, size_t limit) {
    layer.fillKind = 3;
    layer.option = 1;
    layer.alphaMode = 3;
    layer.alphaValue = 255;
    std::memset(layer.pictureFile, 0, sizeof layer.pictureFile);
    // The buffer is zeroed and at most its size less one is copied, so the path stays terminated
    // whatever limit the caller passes.
    std::memcpy(layer.pictureFile, path, GbkPrefixLength(path, std::min(limit, sizeof layer.pictureFile - 1)));
}

// A fixed text field of a record, which need not be terminated.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

std::string Number(int value) { return std::to_string(value); }

bool GameInRange(int game) { return game >= 1 && game <= kSportGames; }

int CurrentScore(const int32_t* scores, int game) { return GameInRange(game) ? scores[game - 1] : 0; }

// Games 1 .. game - 1 that the first side won.
int GamesWon(const int32_t* mine, const int32_t* theirs, int game) {
    // The game in progress is left out. In the sample match, with game 5 running after 11:7, 8:11,
    // 11:9 and 9:11, each side has won 2. An equal score counts for neither side, and a game
    // number past the last counts all games.
    const int played = std::clamp(game - 1, 0, kSportGames);
    int won = 0;
    for (int g = 0; g < played; ++g)
        if (mine[g] > theirs[g]) ++won;
    return won;
}

// The content of a text field; false for tags without text content.
bool FieldContent(int tag, const SportMatchRecord& m, std::string& out) {
    const PlayerRecord& p = m.player;
    const std::string home = FieldText(m.home.name, sizeof m.home.name);
    const std::string away = FieldText(m.away.name, sizeof m.away.name);
    if (tag >= 1022 && tag <= 1031) {
        // The tags run in pairs, home then away, one pair for each game: 1027 gives 5 / 2 = 2, the
        // third game, and the odd difference makes it the away cell.
        const int g = (tag - 1022) / 2;
        const bool homeCell = (tag - 1022) % 2 == 0;
        // A game counts as not played while neither side has a point, and both its cells are
        // blank; at 11:0 the loser's cell shows 0.
        if (m.homeScores[g] <= 0 && m.awayScores[g] <= 0) out = " ";
        else out = Number(homeCell ? m.homeScores[g] : m.awayScores[g]);
        return true;
    }
    switch (tag) {
    case 1001: case 1020: out = home; return true;
    case 1002: case 1021: out = away; return true;
    case 1003: out = Number(CurrentScore(m.homeScores, m.game)); return true;
    case 1004: out = Number(CurrentScore(m.awayScores, m.game)); return true;
    case 1006: out = Number(GamesWon(m.homeScores, m.awayScores, m.game)); return true;
    case 1007: out = Number(GamesWon(m.awayScores, m.homeScores, m.game)); return true;
    // Tags 1010 and 1011 swap the names when sides is set, while 1001, 1002, 1020 and 1021 keep
    // home and away fixed.
    case 1010: out = m.sides != 0 ? away : home; return true;
    case 1011: out = m.sides != 0 ? home : away; return true;
    case 1040: out = FieldText(p.name, sizeof p.name); return true;
    case 1046: out = FieldText(p.english, sizeof p.english); return true;
    case 1041: out = Number(p.age) + " 岁"; return true;
    case 1042: out = Number(p.height) + " cm"; return true;
    case 1043: out = FormatWeight(p.weight) + " kg"; return true;
    case 1044: out = Number(p.number); return true;
    default: return false;
    }
}

void Refresh(CTitleUnit* unit) {
    unit->Relayout();
    unit->Render(3);
}

// Destroys every unit for which doomed() holds and closes the gaps; the generator's base
// follows the new count.
template <class Doomed>
void RemoveUnits(Doomed doomed) {
    for (int i = 0; i < UnitLimit();) {
        if (g_unitTable[i] && doomed(g_unitTable[i])) {
            // The next unit has moved to position i, so i must not advance, or that unit would be
            // skipped. UnitLimit is asked again in each round because the count has dropped.
            RemoveUnitAt(i);
            continue;
        }
        ++i;
    }
    // Set even when nothing was removed, so that a call also marks the present end of the table
    // for the next AdoptBackgroundUnits.
    g_sportUnitBase = g_unitCount;
}

int VerticalCentre(const CTitleUnit* unit) { return (unit->m_rect.top + unit->m_rect.bottom) / 2; }

void CopyText(char* to, const char* text) { CopyTextField(to, text, kUnitTextSize); }

void FillTeam(TeamRecord& team, int id, const char* name, const char* english, const char* coach,
              const char* leader) {
    team.id = id;
    team.second = id + 1;
    CopyTextField(team.name, name, sizeof team.name);
    CopyTextField(team.english, english, sizeof team.english);
    CopyTextField(team.coach, coach, sizeof team.coach);
    CopyTextField(team.leader, leader, sizeof team.leader);
}

}  // namespace

// Does nothing when the screen already has a unit tagged 1000 or more, shown or hidden. Otherwise
// the sample match is stored over whatever match the screen held, before the units are made,
// because UpdateAllFields reads it at the end.
void CScoreboardGen::BuildUnits() {
    if (!CurrentScreenIsSports() || HasFieldUnits()) return;
    // the board is made whole or not at all: a later build would not complete a part of it
    if (UnitLimit() + int(std::size(kFieldPlaces)) > kMaxUnits) {
        ::MessageBoxA(g_mainFrameWnd, "图元已满, 不能再增加图元!", "图元", MB_OK | MB_ICONWARNING);
        return;
    }
    FillSampleMatch();
    const char* texts[] = {"主队", "客队", "0"};
    for (const FieldPlace& f : kFieldPlaces) {
        if (f.picture) {
            AddPictureField(f.tag == 1005 ? kBallPicture : nullptr, f.tag, f.x, f.y, f.w, f.h);
        } else {
            // These texts are provisional: UpdateAllFields replaces each of them with a value from
            // the match.
            const char* text = f.tag == 1001 || f.tag == 1020 ? texts[0]
                               : f.tag == 1002 || f.tag == 1021 ? texts[1]
                                                                : texts[2];
            AddTextField(f.tag, text, f.x, f.y, f.w, f.h);
        }
    }
    UpdateAllFields();
}

// A tag that the current screen already has is left alone, so no second unit is made for it. The
// table holds the unit once InsertUnitAt succeeds; until then it belongs to this method, which
// deletes it on failure.
void CScoreboardGen::AddTextField(int tag, const char* text, int x, int y, int w, int h) {
    if (!CurrentScreenValid() || FindFieldUnit(tag) >= 0) return;
    auto* unit = new CTitleUnit(g_titleWnd, &g_fontTemplate, x, y, x + w, y + h);
    const int index = UnitLimit();
    if (!InsertUnitAt(index, unit)) {
        delete unit;
        return;
    }
    ApplyTemplateStyle(index);
    CopyText(unit->m_text, text ? text : "");
    unit->m_originX = x;
    unit->m_originY = y;
    Refresh(unit);
    unit->m_tag = tag;
    // The unit starts hidden but still counts as the screen's own, so updates reach it; ShowItem
    // later gives it the plain screen index.
    unit->m_screen = HiddenScreenIndex(g_currentScreen);
}

void CScoreboardGen::AddPictureField(const char* path, int tag, int x, int y, int w, int h) {
    if (!CurrentScreenValid() || FindFieldUnit(tag) >= 0) return;
    auto* unit = new CTitleUnit(g_titleWnd, x, y, x + w, y + h, 0);
    const int index = UnitLimit();
    if (!InsertUnitAt(index, unit)) {
        delete unit;
        return;
    }
    ApplyTemplateStyle(index);
    FillLayer& face = unit->m_fill[0];
    // With a path the unit becomes a picture without edge or pen. Without one, only the colour and
    // alpha of its first fill change, and the rest stays as the template style left it.
    if (path && path[0]) {
        CopyText(unit->m_text, kPictureText);
        SetPictureFill(face, path, sizeof face.pictureFile - 1);
        unit->m_edgeWidth = 0;
        unit->m_penWidth = 0;
    } else {
        face.colour = kMarkerColour;
        face.alphaValue = kMarkerAlpha;
    }
    Refresh(unit);
    unit->m_tag = tag;
    unit->m_screen = HiddenScreenIndex(g_currentScreen);
}

// A tag without a unit on the current screen is passed over, so the tag lists can be run on a
// board that lacks some fields. Hidden units are updated too and are therefore current when they
// are shown.
void CScoreboardGen::UpdateField(int tag) {
    if (!CurrentScreenValid()) return;
    const int index = FindFieldUnit(tag);
    if (index < 0) return;
    CTitleUnit* unit = g_unitTable[index];
    const SportMatchRecord match = SportMatchOf(g_screenTable[g_currentScreen]);
    std::string text;
    // The photo is a fill, not a text, so it is handled ahead of FieldContent, which returns false
    // for 1045.
    if (tag == 1045) {
        const std::string photo = FieldText(match.player.photo, sizeof match.player.photo);
        CopyText(unit->m_text, kPictureText);
        SetPictureFill(unit->m_fill[0], photo.c_str(), kPhotoPathChars);
    } else if (FieldContent(tag, match, text)) {
        CopyText(unit->m_text, text.c_str());
    }
    Refresh(unit);
}

void CScoreboardGen::UpdateScoreFields(int redraw) {
    for (int tag : kScoreTags) UpdateField(tag);
    // The ball has no content to update; it shows the serving side by the row it stands in.
    PlaceServeBall();
    if (redraw) RedrawTitleWindow();
}

void CScoreboardGen::UpdatePlayerFields(int redraw) {
    for (int tag : kPlayerTags) UpdateField(tag);
    if (redraw) RedrawTitleWindow();
}

void CScoreboardGen::UpdateNameFields(int redraw) {
    for (int tag : kNameTags) UpdateField(tag);
    if (redraw) RedrawTitleWindow();
}

// Only the last call asks for a redraw, so the window is drawn once, after all fields have
// changed.
void CScoreboardGen::UpdateAllFields() {
    UpdateScoreFields(0);
    UpdatePlayerFields(0);
    UpdateNameFields(1);
}

void CScoreboardGen::ShowItem(int item, int show) {
    if (item < 0 || item >= kSportDisplayItems) return;
    if (item < int(std::size(kItemTags)))
        for (int tag = kItemTags[item].first; tag <= kItemTags[item].last; ++tag) ShowFieldUnits(tag, show);
    ShowBackgroundUnits(item, show);
    // The selection is dropped whatever it was, so that no unit just hidden stays selected.
    g_selectedUnit = -1;
    g_currentUnit = g_templateUnit;
    RedrawTitleWindow();
}

// Changes all units with the tag, not just the first, since several background units share one
// tag. Shown and hidden units both match, so repeating a call changes nothing.
void CScoreboardGen::ShowFieldUnits(int tag, int show) {
    if (!CurrentScreenValid()) return;
    const int shown = show ? g_currentScreen : HiddenScreenIndex(g_currentScreen);
    for (int i = 0, n = UnitLimit(); i < n; ++i)
        if (CTitleUnit* unit = g_unitTable[i]; OnCurrentScreen(unit) && unit->m_tag == tag) unit->m_screen = shown;
}

void CScoreboardGen::ShowBackgroundUnits(int item, int show) {
    if (item < 0 || item >= kSportDisplayItems) return;
    ShowFieldUnits(kBackgroundTagBase + item, show);
}

// Returns the lowest index with the tag. AdoptBackgroundUnits relies on this to meet the older
// field unit before the one just loaded.
int CScoreboardGen::FindFieldUnit(int tag) {
    for (int i = 0, n = UnitLimit(); i < n; ++i)
        if (const CTitleUnit* unit = g_unitTable[i]; OnCurrentScreen(unit) && unit->m_tag == tag) return i;
    return -1;
}

bool CScoreboardGen::HasFieldUnits() {
    for (int i = 0, n = UnitLimit(); i < n; ++i)
        if (const CTitleUnit* unit = g_unitTable[i]; OnCurrentScreen(unit) && unit->m_tag >= 1000) return true;
    return false;
}

// Finds the row the ball is nearer to and, if that is not the serving side's row, moves it by the
// distance between the rows. With rows at 365 and 415 and the ball at 370, a serve by the away
// side moves it 50 down to 420, and the next change brings it back to 370. An offset from the row
// given by hand is thus kept.
void CScoreboardGen::PlaceServeBall() {
    if (!CurrentScreenIsSports()) return;
    CTitleUnit *home = nullptr, *away = nullptr, *ball = nullptr;
    for (int i = 0, n = UnitLimit(); i < n; ++i) {
        CTitleUnit* unit = g_unitTable[i];
        if (!OnCurrentScreen(unit)) continue;
        if (unit->m_tag == 1001) home = unit;
        if (unit->m_tag == 1002) away = unit;
        if (unit->m_tag == 1005) ball = unit;
    }
    if (!home || !away || !ball) return;
    const int64_t homeRow = VerticalCentre(home), awayRow = VerticalCentre(away), ballRow = VerticalCentre(ball);
    // Squares compare the distances without regard to sign; 64 bits keep them from overflowing.
    const int64_t a = homeRow - ballRow, b = awayRow - ballRow;
    // ties count as the away row
    const bool atAway = a * a >= b * b;
    const int64_t dy = atAway ? homeRow - awayRow : awayRow - homeRow;
    const bool servingAway = SportMatchOf(g_screenTable[g_currentScreen]).serving != 0;
    // No move when the ball already stands in the right row, so repeated score updates do not
    // shift it. A distance beyond the coordinate limit is ignored, which also makes the narrowing
    // to int lossless.
    if (atAway != servingAway && dy >= -kMaxUnitCoordinate && dy <= kMaxUnitCoordinate) ball->MoveBy(0, int(dy));
}

// Sets the screen's length, plays the screen with its fields on top of its backgrounds, and puts
// the table back in order. The length is stored even when there is no card to play on.
void CScoreboardGen::Play() {
    if (!CurrentScreenValid()) return;
    const int screen = g_currentScreen;
    int64_t frames = 0;
    for (int i = 0, n = UnitLimit(); i < n; ++i)
        if (const CTitleUnit* unit = g_unitTable[i]; unit && unit->m_screen == screen)
            frames = std::max(frames, int64_t(unit->m_startFrame) + unit->m_effectLength);
    g_screenTable[screen].wipeInLength = int32_t(std::min<int64_t>(frames, kMaxTitleFrames));

    if (!g_card || !g_card->Ready()) return;
    // Cleared before the length is tested, so that a screen with nothing to play still empties the
    // output.
    g_card->Clear();
    if (g_screenTable[screen].wipeInLength <= 0) return;

    // played from an ordered table: other screens, then the screen's backgrounds and the
    // operator's units, then its field units; the saved order comes back afterwards
    const int count = UnitLimit();
    const std::vector<CTitleUnit*> saved(g_unitTable, g_unitTable + count);
    std::vector<CTitleUnit*> ordered;
    // The three passes put each entry into exactly one group, null entries into the first, so the
    // reordered list has as many entries as the table and can be copied over it.
    ordered.reserve(saved.size());
    for (CTitleUnit* unit : saved)
        if (!OnCurrentScreen(unit)) ordered.push_back(unit);
    for (CTitleUnit* unit : saved)
        if (OnCurrentScreen(unit) && unit->m_tag < 1000) ordered.push_back(unit);
    for (CTitleUnit* unit : saved)
        if (OnCurrentScreen(unit) && unit->m_tag >= 1000) ordered.push_back(unit);
    std::copy(ordered.begin(), ordered.end(), g_unitTable);

    CPlayEngine engine;
    // Wipes are used only when the engine does not need live rendering for this screen and
    // g_card16Bit is clear; both ways run on the reordered table.
    if (!engine.NeedsLiveRender(screen) && !g_card16Bit) engine.PlayScreenWipes(screen, 0);
    else engine.PlayScreenLive(screen, 0);

    // the play pumps messages: units that went meanwhile stay gone, new ones keep their place
    // after the others
    const int now = UnitLimit();
    // Saved pointers are only compared, never followed, since a unit removed during the play may
    // already be destroyed. If A, B, C were saved, B went and D was added, the table becomes A, C,
    // D.
    const std::unordered_set<CTitleUnit*> present(g_unitTable, g_unitTable + now);
    const std::unordered_set<CTitleUnit*> before(saved.begin(), saved.end());
    std::vector<CTitleUnit*> restored;
    restored.reserve(size_t(now));
    for (CTitleUnit* unit : saved)
        if (present.count(unit)) restored.push_back(unit);
    for (int i = 0; i < now; ++i)
        if (!before.count(g_unitTable[i])) restored.push_back(g_unitTable[i]);
    std::copy(restored.begin(), restored.end(), g_unitTable);
}

// Turns freshly loaded units into the background of an item. Untagged ones get the item's tag;
// loaded field units take over the text of the board's existing ones and replace them. All adopted
// units end up hidden until ShowItem shows the item.
void CScoreboardGen::AdoptBackgroundUnits(int item) {
    if (!CurrentScreenValid() || item < 0 || item >= kSportDisplayItems) return;
    const int screen = g_currentScreen;
    // only what the last load appended: the operator's own units stay his
    const int base = std::clamp(int(g_sportUnitBase), 0, UnitLimit());
    for (int i = base, n = UnitLimit(); i < n; ++i) {
        CTitleUnit* unit = g_unitTable[i];
        if (!unit || unit->m_screen != screen) continue;
        if (unit->m_tag == 0) {
            unit->m_tag = kBackgroundTagBase + item;
            unit->m_screen = HiddenScreenIndex(screen);
        } else if (unit->m_tag >= 1000) {
            const int j = FindFieldUnit(unit->m_tag);
            if (j < 0) continue;
            // The loaded unit brings its own look and place, while the text on the board must
            // survive the change of background.
            if (j != i) CopyText(unit->m_text, g_unitTable[j]->m_text);
            unit->m_screen = HiddenScreenIndex(screen);
            Refresh(unit);
            // Only marked here, because removing it now would shift the units this loop has yet to
            // visit. The new tag also keeps FindFieldUnit from finding the old unit again.
            g_unitTable[j]->m_tag = kDoomedTag;
        }
    }
    // Also moves the base past the adopted units, so that a later call does not take them for
    // another item.
    RemoveUnits([](const CTitleUnit* unit) { return unit->m_tag == kDoomedTag; });
}

// Removes the item's background units, shown or hidden, from the current screen only. Since
// RemoveUnits then sets the base to the end, a background loaded next is what AdoptBackgroundUnits
// will find.
void CScoreboardGen::DeleteBackgroundUnits(int item) {
    if (!CurrentScreenValid() || item < 0 || item >= kSportDisplayItems) return;
    RemoveUnits([item](const CTitleUnit* unit) {
        return OnCurrentScreen(unit) && unit->m_tag == kBackgroundTagBase + item;
    });
}

void CScoreboardGen::FillSampleMatch() {
    if (!CurrentScreenIsSports()) return;
    SportMatchRecord m;
    // Zeroing leaves the photo path empty and sets serving and sides to 0, so the home side serves
    // and the names are not swapped.
    std::memset(&m, 0, sizeof m);
    FillTeam(m.home, 1000, "红星队", "Red Star", "张教练", "王领队");
    FillTeam(m.away, 1001, "蓝天队", "Blue Sky", "李教练", "赵领队");
    PlayerRecord& p = m.player;
    p.teamId = m.home.id;
    p.number = 7;
    CopyTextField(p.name, "陈明", sizeof p.name);
    CopyTextField(p.english, "Chen Ming", sizeof p.english);
    p.height = 178;
    p.weight = 68.5f;
    p.age = 24;
    // With four games behind it, the fifth shows 6:5 as the current score and 2:2 in games won.
    m.game = 5;
    const int32_t home[] = {11, 8, 11, 9, 6}, away[] = {7, 11, 9, 11, 5};
    std::copy(std::begin(home), std::end(home), m.homeScores);
    std::copy(std::begin(away), std::end(away), m.awayScores);
    StoreSportMatch(g_screenTable[g_currentScreen], m);
}

// Renumbers the hidden units of screen from and of those above it; units shown on a screen are
// left alone. With from 3 and by 1, a unit hidden on screen 5 goes to 6, and one on screen 2
// stays.
void CScoreboardGen::ShiftHiddenUnits(int from, int by) {
    for (int i = 0, n = UnitLimit(); i < n; ++i) {
        CTitleUnit* unit = g_unitTable[i];
        if (!unit || !IsHiddenScreenIndex(unit->m_screen)) continue;
        const int screen = DecodeScreenIndex(unit->m_screen);
        const int moved = screen + by;
        // The shift is made on the decoded screen number and then encoded again, so the range test
        // sees a real screen. A unit whose new screen would fall outside the table keeps its old
        // one.
        if (screen >= from && moved >= 0 && moved < kMaxScreens) unit->m_screen = HiddenScreenIndex(moved);
    }
}
