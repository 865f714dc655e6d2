/*
 * Runs the operator's page for a match: a working copy of the screen's match record, the page's
 * own members beside it, and the controls that show them. An operator action changes the members
 * or the copy, SaveToScreen merges both into the screen table, and a CScoreboardGen made on the
 * spot then refreshes the units. EditScope brackets such an action so that it makes one undo step
 * however many saves it causes. m_loading is set while code fills the controls, because their
 * change messages would otherwise be taken for the operator's input.
 */
#include "generators/def_sport.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "generators/back_plate_dlg.h"
#include "generators/game_set_dlg.h"
#include "generators/scoreboard_gen.h"
#include "generators/team_lib_dlg.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_stream.h"
#include "pages/control_colour.h"
#include "pages/page_classes.h"
#include "pages/proj_mode_library.h"
#include "platform/afx/dc.h"
#include "platform/afx/ddx.h"
#include "platform/win/commctrl.h"
#include "platform/win/user.h"
#include "render/picture_unit.h"
#include "resources/def_sport_ids.h"

// Lies outside the match record, so one value serves whichever screen is loaded; UpdateServe(true)
// sets it from the side serving at that moment.
int g_firstServer = 0;

namespace {

const bool kRegistered = RegisterAttributePage("CDefSport", [](int) -> CPropertyPage* { return new CDefSport; });

// Ordered by display item, as is kPlateIds: ItemOf turns a control id into the item by its place
// here, so both tables must keep the same order.
constexpr UINT kToggleIds[kSportDisplayItems] = {IDC_SPORT_SHOW_CURRENT, IDC_SPORT_SHOW_SIDES, IDC_SPORT_SHOW_TOTAL,
                                                 IDC_SPORT_SHOW_PLAYER,  IDC_SPORT_SHOW_VENUE, IDC_SPORT_SHOW_TEAM};
constexpr UINT kPlateIds[kSportDisplayItems] = {IDC_SPORT_PLATE_CURRENT, IDC_SPORT_PLATE_SIDES, IDC_SPORT_PLATE_TOTAL,
                                                IDC_SPORT_PLATE_PLAYER,  IDC_SPORT_PLATE_VENUE, IDC_SPORT_PLATE_TEAM};
constexpr char kPlateCaption[] = "底版";

// Gives -1 for an id that is not in the table; OnToggle and ChooseBackPlate refuse that value.
int ItemOf(const UINT (&ids)[kSportDisplayItems], UINT id) {
    for (int item = 0; item < kSportDisplayItems; ++item)
        if (ids[item] == id) return item;
    return -1;
}

// The range is tested before the table is read, so an unset current screen simply counts as no
// sports screen.
bool OnSportsScreen() {
    return g_currentScreen >= 0 && g_currentScreen < kMaxScreens && g_screenTable[g_currentScreen].kind == SK_SPORTS;
}

// A text field of a record up to its NUL or its end.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Overwrites the last byte whatever it holds: text that fills the field to its end loses that
// byte, shorter text stays as it is.
template <size_t N>
void Terminate(char (&field)[N]) {
    field[N - 1] = 0;
}

void TerminateTeam(TeamRecord& t) {
    Terminate(t.name);
    Terminate(t.english);
    Terminate(t.coach);
    Terminate(t.leader);
}

// The number at the start of an edit field's text (at most 10 characters are read); false
// when the field holds none.
bool FieldNumber(HWND dialog, int id, long& value) {
    char text[11] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    // strtol leaves end at the start when it finds no digits, which tells an empty field from a
    // typed 0. Trailing text is ignored: "12ab" gives 12.
    return end != text;
}

// One operator action: when it changed the current screen's record, the record as it was
// goes into the undo ring first and the frame hears of the change afterwards. Actions inside
// an action count as the outer one.
class EditScope {
public:
    // The screen number is fixed here, so the closing half works on the same screen even if the
    // current one changes meanwhile. The scope must open before the action's first SaveToScreen,
    // or the copy would already hold the change.
    explicit EditScope(int& depth) : m_depth(depth), m_screen(g_currentScreen) {
        if (m_depth++ == 0 && Valid()) m_before = g_screenTable[m_screen];
    }
    ~EditScope() {
        // The decrement stands first in the test because every scope has to undo its own
        // increment, also the inner ones that return here.
        if (--m_depth != 0 || !Valid()) return;
        ScreenRecord& now = g_screenTable[m_screen];
        // An action that left the record's bytes alone makes no undo step and no announcement.
        if (std::memcmp(&now, &m_before, sizeof now) == 0) return;
        const ScreenRecord after = now;
        // RecordScreenEdit is given just the screen's number, so the earlier record is put back
        // into the table for the length of that call and the new one restored after it.
        now = m_before;
        RecordScreenEdit(m_screen);
        now = after;
        AnnounceScreenEdit(m_screen);
    }
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

private:
    bool Valid() const { return m_screen >= 0 && m_screen < kMaxScreens; }
    int& m_depth;
    int m_screen;
    ScreenRecord m_before{};
};

// Shared by the scopes of all handlers; this is how a scope knows whether it is the outermost.
int g_editDepth = 0;

}  // namespace

IMPLEMENT_DYNCREATE(CDefSport, CPropertyPage)

BEGIN_MESSAGE_MAP(CDefSport, CPropertyPage)
    ON_CONTROL(CBN_SELCHANGE, IDC_SPORT_HOME_TEAM, OnHomeTeam)
    ON_CONTROL(CBN_SELCHANGE, IDC_SPORT_AWAY_TEAM, OnAwayTeam)
    ON_CONTROL(CBN_SELCHANGE, IDC_SPORT_PLAYER, OnPlayer)
    ON_BN_CLICKED(IDC_SPORT_LIST_HOME, OnListedSide)
    ON_BN_CLICKED(IDC_SPORT_LIST_AWAY, OnListedSide)
    ON_EN_CHANGE(IDC_SPORT_HOME_SCORE, OnHomeScoreTyped)
    ON_EN_CHANGE(IDC_SPORT_AWAY_SCORE, OnAwayScoreTyped)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SPORT_HOME_SPIN, OnHomeSpin)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SPORT_AWAY_SPIN, OnAwaySpin)
    ON_EN_CHANGE(IDC_SPORT_GAME, OnGameTyped)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SPORT_GAME_SPIN, OnGameSpin)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SPORT_SERVE_HOME, IDC_SPORT_SERVE_AWAY, OnServe)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SPORT_SHOW_PLAYER, IDC_SPORT_SHOW_TOTAL, OnToggle)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SPORT_SHOW_TEAM, IDC_SPORT_SHOW_TEAM, OnToggle)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SPORT_PLATE_VENUE, IDC_SPORT_PLATE_SIDES, OnPlate)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SPORT_PLATE_TEAM, IDC_SPORT_PLATE_TEAM, OnPlate)
    ON_BN_CLICKED(IDC_SPORT_NEW_GAME, OnNewGame)
    ON_BN_CLICKED(IDC_SPORT_RULES, OnRules)
    ON_BN_CLICKED(IDC_SPORT_TEAM_LIBRARY, OnTeamLibrary)
    ON_BN_CLICKED(IDC_SPORT_PLAY, OnPlay)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDefSport::CDefSport() : CPropertyPage(IDD_DEF_SPORT), m_teams(kMaxTeams), m_players(kMaxPlayers), m_match{} {
    (void)kRegistered;
}

// The window goes while the button, spin and combo members still exist, since members are
// destroyed after this body has run.
CDefSport::~CDefSport() {
    if (m_hWnd) DestroyWindow();
}

void CDefSport::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_SPORT_GAME_SPIN, m_gameSpin);
    DDX_Control(dx, IDC_SPORT_AWAY_SPIN, m_awaySpin);
    DDX_Control(dx, IDC_SPORT_HOME_SPIN, m_homeSpin);
    DDX_Control(dx, IDC_SPORT_AWAY_TEAM, m_awayCombo);
    DDX_Control(dx, IDC_SPORT_HOME_TEAM, m_homeCombo);
    DDX_Control(dx, IDC_SPORT_PLAYER, m_playerCombo);
    DDX_Radio(dx, IDC_SPORT_LIST_HOME, m_listedSide);
    DDX_Text(dx, IDC_SPORT_HOME_SCORE, m_homeScore);
    DDX_Text(dx, IDC_SPORT_AWAY_SCORE, m_awayScore);
    DDX_Text(dx, IDC_SPORT_GAME, m_game);
    // The range is enforced when data moves from the controls to the members; ShowFields uses the
    // other direction.
    DDV_MinMaxInt(dx, m_game, 1, kSportGames);
}

BOOL CDefSport::OnInitDialog() {
    // Stays set until the first ShowFields is done, so that filling the edit fields does not run
    // the score and game handlers.
    m_loading = true;
    CPropertyPage::OnInitDialog();
    for (int& on : m_display) on = 0;
    for (int item = 0; item < kSportDisplayItems; ++item) {
        CBmpButton& toggle = m_itemToggles[item];
        toggle.SubclassDlgItem(int(kToggleIds[item]), this);
        toggle.SetBitmaps(IDB_SPORT_TOGGLE_PRESSED, IDB_SPORT_TOGGLE_NORMAL, IDB_SPORT_TOGGLE_HOVER,
                          CBmpButton::kToggleUp);
    }
    m_serveHome.SubclassDlgItem(IDC_SPORT_SERVE_HOME, this);
    m_serveHome.SetBitmaps(IDB_SPORT_SERVE_PRESSED, IDB_SPORT_SERVE_NORMAL, IDB_SPORT_SERVE_PRESSED,
                           CBmpButton::kToggleDown);
    m_serveAway.SubclassDlgItem(IDC_SPORT_SERVE_AWAY, this);
    m_serveAway.SetBitmaps(IDB_SPORT_SERVE_PRESSED, IDB_SPORT_SERVE_NORMAL, IDB_SPORT_SERVE_PRESSED,
                           CBmpButton::kToggleUp);
    m_homeSpin.SetRange32(0, kMaxScore);
    m_awaySpin.SetRange32(0, kMaxScore);
    m_gameSpin.SetRange32(1, kSportGames);
    ShowFields();
    m_loading = false;
    ReloadTeamLibrary();
    return TRUE;
}

// ---- the record ----

void CDefSport::ClampMatch() {
    SportMatchRecord& m = m_match;
    // Must hold before LoadFromScreen goes on, which indexes the score arrays with game - 1.
    m.game = std::clamp<int32_t>(m.game, 1, kSportGames);
    for (int g = 0; g < kSportGames; ++g) {
        m.homeScores[g] = std::clamp<int32_t>(m.homeScores[g], 0, kMaxScore);
        m.awayScores[g] = std::clamp<int32_t>(m.awayScores[g], 0, kMaxScore);
    }
    // With an empty library teamCount - 1 would be -1 and clamp would get an upper bound below its
    // lower one; max makes both indexes 0 instead.
    const int lastTeam = std::max(m_teamCount - 1, 0);
    m.homeTeam = std::clamp<int32_t>(m.homeTeam, 0, lastTeam);
    m.awayTeam = std::clamp<int32_t>(m.awayTeam, 0, lastTeam);
    m.serving = m.serving ? 1 : 0;
    m.serveChange = m.serveChange ? 1 : 0;
    // 0 is allowed and means no automatic change: UpdateServe returns before it divides by this
    // number.
    m.pointsPerServe = std::clamp<int32_t>(m.pointsPerServe, 0, 9);
    m.matchPoint = std::clamp<int32_t>(m.matchPoint, 1, kMaxScore);
    m.sides = m.sides ? 1 : 0;
    for (int32_t& on : m.display) on = on ? 1 : 0;
    for (BackPlateChoice& plate : m.plates) {
        // An unknown kind falls back to no background. The mode index is left alone here, as
        // LoadBackPlate and the mode reader deal with it.
        if (plate.kind > 2) plate.kind = 0;
        Terminate(plate.path);
    }
    TerminateTeam(m.home);
    TerminateTeam(m.away);
    Terminate(m.player.name);
    Terminate(m.player.english);
    Terminate(m.player.photo);
}

// Gathers the members that mirror controls into m_match. The serve, the rules, the backgrounds and
// the player are changed in m_match directly, so their handlers must call this too before the
// screen has them.
void CDefSport::SaveToScreen() {
    m_match.game = m_game;
    // Guards the arrays: the scores on the page belong to game m_game, stored at m_game - 1.
    if (m_game >= 1 && m_game <= kSportGames) {
        m_match.homeScores[m_game - 1] = m_homeScore;
        m_match.awayScores[m_game - 1] = m_awayScore;
    }
    std::copy(std::begin(m_display), std::end(m_display), std::begin(m_match.display));
    // a team index beyond the library (an empty one too) names no team: its copy is zeroed
    m_match.homeTeam = m_homeTeam;
    m_match.home = m_homeTeam >= 0 && m_homeTeam < m_teamCount ? m_teams[size_t(m_homeTeam)] : TeamRecord{};
    m_match.awayTeam = m_awayTeam;
    m_match.away = m_awayTeam >= 0 && m_awayTeam < m_teamCount ? m_teams[size_t(m_awayTeam)] : TeamRecord{};
    // The box knows the selection once it exists; before that the remembered position stands in.
    // Without a selection the box gives -1.
    m_match.player.listPosition = m_playerCombo.m_hWnd ? m_playerCombo.GetCurSel() : m_playerPosition;
    // only the sports screen the page was loaded from takes its match
    if (OnSportsScreen() && g_currentScreen == m_screen) StoreSportMatch(g_screenTable[m_screen], m_match);
}

void CDefSport::LoadFromScreen(int screen, bool buildBoard) {
    if (screen < 0 || screen >= kMaxScreens) return;
    m_screen = screen;
    m_match = SportMatchOf(g_screenTable[screen]);
    ClampMatch();
    // Held while the combos are set and until the members below all come from the new record.
    m_loading = true;
    m_homeTeam = m_match.homeTeam;
    m_awayTeam = m_match.awayTeam;
    m_playerPosition = m_match.player.listPosition;
    if (m_hWnd) {
        m_homeCombo.SetCurSel(m_homeTeam);
        m_awayCombo.SetCurSel(m_awayTeam);
        const int listed = m_playerCombo.GetCount();
        // An empty list gives -1, no selection, and keeps clamp from getting the bounds 0 and -1.
        m_playerPosition = listed > 0 ? std::clamp(m_playerPosition, 0, listed - 1) : -1;
        m_playerCombo.SetCurSel(m_playerPosition);
    }
    for (int item = 0; item < kSportDisplayItems; ++item) {
        // The toggles go by display item and the switches by the record's order; this table leads
        // from one to the other.
        const int k = kSportSwitchOfItem[item];
        m_display[k] = m_match.display[k];
        if (m_itemToggles[item].m_hWnd) m_itemToggles[item].SetCheck(m_display[k] != 0);
    }
    SetServeIndicators();
    m_game = m_match.game;
    m_homeScore = m_match.homeScores[m_game - 1];
    m_awayScore = m_match.awayScores[m_game - 1];
    m_loading = false;
    // Has to follow the lines above: it calls SaveToScreen, which would otherwise write the
    // previous screen's scores, teams and switches into the one just loaded. It also renews the
    // team copies in the record from the library.
    UpdateTeams();
    SelectPlayer();
    ShowFields();
    if (!OnSportsScreen()) return;
    CScoreboardGen board;
    if (board.HasFieldUnits())
        board.UpdateAllFields();  // the board of a screen shown before follows its match
    else if (buildBoard)
        board.BuildUnits();
}

void CDefSport::ShowItemsBySwitches() {
    if (!OnSportsScreen()) return;
    CScoreboardGen board;
    for (int item = 0; item < kSportDisplayItems; ++item) board.ShowItem(item, m_display[kSportSwitchOfItem[item]]);
}

void CDefSport::ShowFields() {
    if (!m_hWnd) return;
    // The earlier value is put back at the end, so a call made while the page is already loading
    // does not end that state too soon.
    const bool was = m_loading;
    m_loading = true;
    UpdateData(FALSE);
    // The spins must hold the shown numbers, because a step is counted from the spin's own
    // position.
    m_homeSpin.SetPos(m_homeScore);
    m_awaySpin.SetPos(m_awayScore);
    m_gameSpin.SetPos(m_game);
    m_loading = was;
}

void CDefSport::SetServeIndicators() {
    // Before the dialog is set up there are no buttons to set; the serve itself is kept in
    // m_match.
    if (!m_serveHome.m_hWnd) return;
    m_serveHome.SetCheck(m_match.serving == 0);
    m_serveAway.SetCheck(m_match.serving != 0);
    // the automatic change sets the serve itself
    m_serveHome.EnableWindow(m_match.serveChange == 0);
    m_serveAway.EnableWindow(m_match.serveChange == 0);
}

// ---- teams and players ----

void CDefSport::ReloadTeamLibrary() {
    m_teamCount = m_playerCount = 0;
    int status = TEAM_LIBRARY_OK;
    if (!ReadTeamLibrary(m_teams.data(), &m_teamCount, m_players.data(), &m_playerCount, &status)) {
        // After a failed read the counts go back to 0, so the page treats the library as empty
        // whatever had been read into the vectors.
        m_teamCount = m_playerCount = 0;
        const std::string problem = TeamLibraryProblem(status);
        if (!problem.empty()) ::MessageBoxA(m_hWnd, problem.c_str(), "队员库", MB_OK | MB_ICONWARNING);
    }
    // These hold for a short library too: with one team the away index 1 names none, and
    // SaveToScreen stores a zeroed team for it.
    m_homeTeam = 0;
    m_awayTeam = 1;
    if (m_hWnd) {
        const bool was = m_loading;
        m_loading = true;
        m_homeCombo.ResetContent();
        m_awayCombo.ResetContent();
        for (int t = 0; t < m_teamCount; ++t) {
            const std::string name = FieldText(m_teams[size_t(t)].name, sizeof m_teams[0].name);
            m_homeCombo.AddString(name.c_str());
            m_awayCombo.AddString(name.c_str());
        }
        m_homeCombo.SetCurSel(m_homeTeam);
        m_awayCombo.SetCurSel(m_awayTeam);
        m_loading = was;
    }
    UpdateTeams();
    FillPlayerList(m_listedSide ? m_awayTeam : m_homeTeam);
}

void CDefSport::FillPlayerList(int team) {
    const bool was = m_loading;
    if (m_hWnd) {
        m_loading = true;
        m_playerCombo.ResetContent();
    }
    int position = 0;
    for (int i = 0; i < m_playerCount; ++i) {
        PlayerRecord& p = m_players[size_t(i)];
        // Players of other teams must lose their old position, or SelectPlayer could match
        // somebody who is no longer listed.
        p.listPosition = -1;
        // The team's index is found in the player's id by its offset: team 2 lists the players
        // whose id is kTeamIdBase + 2.
        if (p.teamId != kTeamIdBase + team) continue;
        if (m_hWnd) {
            char text[96];
            std::snprintf(text, sizeof text, "%d %s", p.number, FieldText(p.name, sizeof p.name).c_str());
            m_playerCombo.AddString(text);
        }
        // Counted in step with AddString, so the position is the player's row in the box.
        // SelectPlayer relies on this, and the box must therefore keep the order of adding.
        p.listPosition = position++;
    }
    m_playerPosition = 0;
    if (m_hWnd) {
        // On an empty box this selects nothing, and SelectPlayer below then returns without
        // touching the record's player.
        m_playerCombo.SetCurSel(0);
        m_loading = was;
    }
    SelectPlayer();
}

void CDefSport::SelectPlayer() {
    const int selection = m_playerCombo.m_hWnd ? m_playerCombo.GetCurSel() : m_playerPosition;
    if (selection < 0) return;  // an empty list selects nobody
    for (int i = 0; i < m_playerCount; ++i) {
        const PlayerRecord& p = m_players[size_t(i)];
        if (p.listPosition != selection) continue;
        m_playerPosition = selection;
        // Copies the library's entry whole, so the record keeps its own player data; SaveToScreen
        // then carries it into the screen before the board is refreshed.
        m_match.player = p;
        SaveToScreen();
        if (OnSportsScreen()) CScoreboardGen().UpdatePlayerFields(1);
        return;
    }
}

void CDefSport::UpdateTeams() {
    // The save comes first, as the board is handed no names in the call below.
    SaveToScreen();
    if (OnSportsScreen()) CScoreboardGen().UpdateNameFields(1);
}

void CDefSport::OnHomeTeam() {
    if (m_loading) return;
    const int team = m_homeCombo.GetCurSel();
    if (team < 0) return;
    // Both the player list and UpdateTeams may save; the scope makes one undo step of them.
    EditScope edit(g_editDepth);
    m_homeTeam = team;
    // The player box shows one side at a time, so it is refilled just when that side's team
    // changed.
    if (m_listedSide == 0) FillPlayerList(team);
    UpdateTeams();
}

void CDefSport::OnAwayTeam() {
    if (m_loading) return;
    const int team = m_awayCombo.GetCurSel();
    if (team < 0) return;
    EditScope edit(g_editDepth);
    m_awayTeam = team;
    if (m_listedSide == 1) FillPlayerList(team);
    UpdateTeams();
}

void CDefSport::OnPlayer() {
    if (m_loading) return;
    EditScope edit(g_editDepth);
    SelectPlayer();
}

void CDefSport::OnListedSide() {
    if (m_loading) return;
    EditScope edit(g_editDepth);
    // Read from the button itself, since no exchange from controls to members runs here; both
    // radios share this handler.
    m_listedSide = IsDlgButtonChecked(IDC_SPORT_LIST_AWAY) ? 1 : 0;
    FillPlayerList(m_listedSide ? m_awayTeam : m_homeTeam);
}

// ---- scores, games and the serve ----

void CDefSport::OnScoreChanged() {
    // UpdateServe changes m_match alone, so a second save is needed to bring the new server to the
    // screen.
    if (m_match.serveChange == 1) {
        UpdateServe(false);
        SaveToScreen();
    }
    if (OnSportsScreen()) CScoreboardGen().UpdateScoreFields(1);
}

void CDefSport::UpdateServe(bool reset) {
    const SportMatchRecord& m = m_match;
    // Also keeps the division below from a zero divisor.
    if (m.serveChange != 1 || m.pointsPerServe < 1) return;
    // Called once new rules are in place: whoever serves now becomes the base that later changes
    // are counted from.
    if (reset) {
        g_firstServer = m.serving ? 1 : 0;
        return;
    }
    // The server is worked out from the total rather than by flipping the present one, so a score
    // that jumps several points still gives the right side. The members must hold the new scores
    // by now.
    const int points = m_homeScore + m_awayScore;
    if (points < 1) return;
    const int turn = 2 * m.matchPoint;
    int changes = 0;
    // With pointsPerServe 2 and matchPoint 10 the turn is 20. A total of 6 makes 3 changes, so the
    // other side serves; 7 is no multiple and leaves the serve as it is; 21 counts as 1 change
    // past the turn and 22 as 2, which is the first server again.
    if (points <= turn) {
        if (points % m.pointsPerServe != 0) return;
        changes = points / m.pointsPerServe;
    } else {
        changes = points - turn;  // past the match point the serve changes at every point
    }
    m_match.serving = changes % 2 == 0 ? g_firstServer : 1 - g_firstServer;
    SetServeIndicators();
}

void CDefSport::ScoreTyped(int id, int& score, CSpinButtonCtrl& spin) {
    if (m_loading) return;
    long typed = 0;
    // A field emptied while the operator retypes keeps the old score.
    if (!FieldNumber(m_hWnd, id, typed)) return;
    const int value = int(std::clamp<long>(typed, 0, kMaxScore));
    // Typing 150 puts 99 into the field; m_loading stops that rewrite from coming back here as
    // typing. It is known to be false at this point, so it can simply be cleared afterwards.
    if (value != typed) {
        m_loading = true;
        SetDlgItemInt(id, UINT(value), FALSE);
        m_loading = false;
    }
    // Moved even when the score stays the same, so the next step starts from the number on show.
    spin.SetPos(value);
    if (value == score) return;
    EditScope edit(g_editDepth);
    // score refers to m_homeScore or m_awayScore, which is where SaveToScreen and UpdateServe read
    // it.
    score = value;
    SaveToScreen();
    OnScoreChanged();
}

void CDefSport::ScoreStepped(NMHDR* header, LRESULT* result, int id, int& score) {
    *result = 0;
    const auto* step = reinterpret_cast<const NMUPDOWN*>(header);
    // The notice arrives before the spin moves: iPos is the old position and iDelta the wanted
    // step. At 99 a step up is clamped to 99 again, and the return below then leaves no undo step.
    const int value = std::clamp(step->iPos + step->iDelta, 0, kMaxScore);
    m_loading = true;
    SetDlgItemInt(id, UINT(value), FALSE);
    m_loading = false;
    if (value == score) return;
    EditScope edit(g_editDepth);
    score = value;
    SaveToScreen();
    OnScoreChanged();
}

void CDefSport::OnHomeScoreTyped() { ScoreTyped(IDC_SPORT_HOME_SCORE, m_homeScore, m_homeSpin); }
void CDefSport::OnAwayScoreTyped() { ScoreTyped(IDC_SPORT_AWAY_SCORE, m_awayScore, m_awaySpin); }

void CDefSport::OnHomeSpin(NMHDR* header, LRESULT* result) {
    ScoreStepped(header, result, IDC_SPORT_HOME_SCORE, m_homeScore);
}
void CDefSport::OnAwaySpin(NMHDR* header, LRESULT* result) {
    ScoreStepped(header, result, IDC_SPORT_AWAY_SCORE, m_awayScore);
}

void CDefSport::ChangeGame(int game) {
    // Range and sameness are tested here for both callers; a spin step below 1 or above
    // kSportGames ends here.
    if (game == m_game || game < 1 || game > kSportGames) return;
    EditScope edit(g_editDepth);
    // The new game's scores are fetched before m_game moves and the save runs. Going from game 1
    // at 11:8 to an unplayed game 2 saves 0:0 at index 1 and leaves 11:8 at index 0; without this
    // the 11:8 would land in game 2.
    m_homeScore = m_match.homeScores[game - 1];
    m_awayScore = m_match.awayScores[game - 1];
    m_game = game;
    SaveToScreen();
    OnScoreChanged();
    ShowFields();
}

void CDefSport::OnGameTyped() {
    if (m_loading) return;
    long typed = 0;
    // Half-typed or out-of-range numbers are ignored, and the field is not corrected as the score
    // fields are.
    if (FieldNumber(m_hWnd, IDC_SPORT_GAME, typed) && typed >= 1 && typed <= kSportGames) ChangeGame(int(typed));
}

void CDefSport::OnGameSpin(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* step = reinterpret_cast<const NMUPDOWN*>(header);
    ChangeGame(step->iPos + step->iDelta);
}

void CDefSport::OnServe(UINT id) {
    EditScope edit(g_editDepth);
    // The two buttons are enabled just while the automatic change is off, so the choice is taken
    // as it is and g_firstServer is left alone.
    m_match.serving = id == IDC_SPORT_SERVE_HOME ? 0 : 1;
    SetServeIndicators();
    SaveToScreen();
}

bool CDefSport::RunRules() {
    // The dialog works on this copy, so a cancelled dialog leaves the match as it was.
    GameRules rules{m_match.serving, m_match.serveChange, m_match.pointsPerServe, m_match.matchPoint, m_match.sides};
    CGameSetDlg dialog(rules, this);
    if (dialog.DoModal() != IDOK) return false;
    m_match.serving = rules.servingSide ? 1 : 0;
    m_match.serveChange = rules.serveChange ? 1 : 0;
    m_match.pointsPerServe = std::clamp<int32_t>(rules.pointsPerChange, 0, 9);
    m_match.matchPoint = std::clamp<int32_t>(rules.matchPoint, 1, kMaxScore);
    m_match.sides = rules.sides ? 1 : 0;
    SaveToScreen();
    // Follows the assignments above, as it takes the serving side chosen in the dialog for the
    // first server.
    if (m_match.serveChange == 1) UpdateServe(true);
    SetServeIndicators();
    return true;
}

void CDefSport::OnRules() {
    EditScope edit(g_editDepth);
    // the sides picture names the side on the left, which the rules may have changed
    if (RunRules() && OnSportsScreen()) CScoreboardGen().UpdateNameFields(1);
}

void CDefSport::OnNewGame() {
    EditScope edit(g_editDepth);
    if (m_game >= 1 && m_game <= kSportGames) {
        // A new start from game 1 clears the whole match; from a later game just that game's
        // scores go, by way of the members and the save below.
        if (m_game == 1)
            for (int g = 0; g < kSportGames; ++g) m_match.homeScores[g] = m_match.awayScores[g] = 0;
        m_homeScore = m_awayScore = 0;
        SaveToScreen();
        ShowFields();
    }
    // The answer is not looked at: cancelling the rules keeps the old rules but does not bring the
    // cleared scores back. Both parts lie in one scope and are undone together.
    RunRules();
    if (OnSportsScreen()) CScoreboardGen().UpdateAllFields();
}

// ---- display items and their backgrounds ----

void CDefSport::OnToggle(UINT id) {
    const int item = ItemOf(kToggleIds, id);
    if (item < 0) return;
    EditScope edit(g_editDepth);
    const int k = kSportSwitchOfItem[item];
    // The page's own switch is flipped and the button set from it, so the two cannot drift apart.
    m_display[k] = m_display[k] ? 0 : 1;
    m_itemToggles[item].SetCheck(m_display[k] != 0);
    SaveToScreen();
    if (OnSportsScreen()) CScoreboardGen().ShowItem(item, m_display[k]);
}

void CDefSport::OnPlate(UINT id) { ChooseBackPlate(ItemOf(kPlateIds, id)); }

void CDefSport::ChooseBackPlate(int item) {
    if (item < 0 || item >= kSportDisplayItems) return;
    // A reference into m_match: the dialog's OK writes straight into the record, and that is why a
    // copy is kept for the refusals below.
    BackPlateChoice& choice = m_match.plates[item];
    const BackPlateChoice before = choice;
    CBackPlateDlg dialog(item, choice, this);
    if (dialog.DoModal() != IDOK) return;
    Terminate(choice.path);
    // Opening it after the dialog is early enough, because the screen table has not been touched
    // yet.
    EditScope edit(g_editDepth);
    // a choice that cannot be had keeps the background there is
    if (choice.kind == 1 && !PicturePathFits(choice.path)) {
        char text[160];
        std::snprintf(text, sizeof text, "图片文件的路径太长 (最多 %d 个字符), 底版没有改变。", kPicturePathChars);
        ::MessageBoxA(m_hWnd, text, kPlateCaption, MB_OK | MB_ICONWARNING);
        choice = before;
        return;
    }
    if (choice.kind == 2) {
        ProjModeIndex index;
        const std::string path = ProjModeLibraryPath();
        const int status = ReadProjModeIndex(path.c_str(), index);
        // A library that cannot be opened is let through with its choice; LoadBackPlate then adds
        // no background. The message counts from 1, so index 4 is named as mode 5.
        if (status != PMS_CANNOT_OPEN && choice.modeIndex >= uint32_t(index.count)) {
            char text[512];
            std::snprintf(text, sizeof text, "模式库 %s 中已没有这个模式 (第 %u 个), 底版没有改变。", path.c_str(),
                          choice.modeIndex + 1);
            ::MessageBoxA(m_hWnd, text, kPlateCaption, MB_OK | MB_ICONWARNING);
            choice = before;
            return;
        }
        // a mode that cannot be read whole, or does not fit the unit table, is refused here
        ProjMode mode;
        // A trial read whose result is dropped. It runs before the old units are deleted, so a
        // refusal leaves the present background standing; the room is counted with those old units
        // still in the table.
        const int read = status == PMS_CANNOT_OPEN
                             ? int(PMS_CANNOT_OPEN)
                             : ReadProjMode(path.c_str(), int(choice.modeIndex), g_currentScreen, kMaxUnits - g_unitCount, mode);
        if (read != PMS_READ && read != PMS_CANNOT_OPEN) {
            ReportProjModeProblem(m_hWnd, read, path.c_str());
            choice = before;
            return;
        }
    }
    CScoreboardGen board;
    // From here the old background is gone. The new units are appended, the record saved, the
    // units adopted for the item, and last the item's switch applied, so a hidden item stays
    // hidden with its new background.
    board.DeleteBackgroundUnits(item);
    LoadBackPlate(item);
    SaveToScreen();
    board.AdoptBackgroundUnits(item);
    board.ShowItem(item, m_display[kSportSwitchOfItem[item]]);
}

bool CDefSport::LoadBackPlate(int item) {
    if (item < 0 || item >= kSportDisplayItems || !OnSportsScreen()) return false;
    const BackPlateChoice& choice = m_match.plates[item];
    const int screen = g_currentScreen;
    if (choice.kind == 2) {
        const std::string path = ProjModeLibraryPath();
        // An index above INT_MAX is held at INT_MAX; a plain cast could make 4294967295 into -1.
        const int i = choice.modeIndex <= uint32_t(INT_MAX) ? int(choice.modeIndex) : INT_MAX;
        ProjMode mode;
        const int status = ReadProjMode(path.c_str(), i, screen, kMaxUnits - g_unitCount, mode);
        if (status == PMS_CANNOT_OPEN) return true;  // no library, no background
        if (status != PMS_READ) {
            ReportProjModeProblem(m_hWnd, status, path.c_str());
            return false;
        }
        // The mode has been read whole by now, so a failed read has added nothing to the table.
        for (StagedUnit& staged : mode.units) {
            const int index = g_unitCount;
            PlaceStagedUnit(staged, index, screen);
            // Raised before Render, so the unit is already counted when it draws itself.
            g_unitCount = index + 1;
            g_unitTable[index]->Render(3);
        }
        return true;
    }
    // Kind 0 is a success with nothing to add.
    if (choice.kind != 1) return true;
    if (!PicturePathFits(choice.path)) return false;
    // Tested before the unit is created, as the table's last slot is kMaxUnits - 1.
    if (g_unitCount < 0 || g_unitCount >= kMaxUnits) {
        ::MessageBoxA(m_hWnd, "图元表已满, 底图没有加入。", kPlateCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    int w = 0, h = 0;
    PictureUnitSize(choice.path, w, h);
    // Centres the picture; right and bottom are inclusive, hence the - 1. In a 720 x 576 frame a
    // 400 x 300 picture gets left 160, top 138, right 559 and bottom 437. One wider than the frame
    // gets a negative left and overhangs both sides.
    const int left = (g_frameWidth - w) / 2, top = (g_frameHeight - h) / 2;
    auto* unit = new CTitleUnit(g_titleWnd, left, top, left + w - 1, top + h - 1, 0);
    DressPictureUnit(*unit, choice.path, g_currentItem);
    // The unit is given its screen before it renders, and enters the table after that.
    unit->m_screen = screen;
    unit->Render(3);
    g_unitTable[g_unitCount++] = unit;
    return true;
}

// ---- the match's commands ----

void CDefSport::OnTeamLibrary() {
    CTeamLibDlg dialog(this);
    dialog.DoModal();
    // The library is read again however the dialog was closed. The reload goes back to teams 0 and
    // 1 and saves, and the scope makes that one undo step.
    EditScope edit(g_editDepth);
    ReloadTeamLibrary();
}

void CDefSport::OnPlay() {
    if (OnSportsScreen()) CScoreboardGen().Play();
}

void CDefSport::OnPaint() {
    // Made before the early returns: it validates the area, without which the paint message would
    // keep coming back.
    CPaintDC dc(this);
    CBitmap picture;
    if (!picture.LoadBitmap(IDB_SPORT_BACKGROUND)) return;
    BITMAP size{};
    picture.GetBitmap(&size);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    HGDIOBJ old = memory.SelectObject(picture.m_hObject);
    dc.BitBlt(0, 0, size.bmWidth, size.bmHeight, &memory, 0, 0, SRCCOPY);
    // The picture must be out of the memory context before either is destroyed.
    memory.SelectObject(old);
}

HBRUSH CDefSport::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    // The base class answers first, and its brush is passed on for PageCtlColor to work from.
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}
