// The Project menu's screen kinds, the stock play-out dialog, and the Edit menu's position,
// alignment and style-copy commands, which the frame hands to the title window.
#include <algorithm>

#include "generators/stock_play_dlg.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace {

// A kind command: the kind it gives (right crawl: a crawl moving right) and its bit of the
// mode mask.
struct KindCommand {
    UINT id;
    int kind;
    // Tells the two crawl commands apart, which share one kind. When set, the command also writes
    // crawlDirection 1 into the screen.
    bool right;
    // Tested against m_modeMask to allow the command. A mask of 5, for instance, is 1 + 4 and
    // allows the title and the left crawl only.
    int maskBit;
};

constexpr UINT kInsertKaraoke = 6229;  // the strip's pop-up, under the karaoke rule

// Enabling, checking and running a kind command all read these rows. Both karaoke ids carry bit
// 32, so they are allowed or refused together, while the two crawls have separate bits.
const KindCommand kKindCommands[] = {
    {ID_KIND_TITLE, SK_TITLE, false, 1},      {ID_KIND_CRAWL, SK_CRAWL, false, 4},
    {ID_KIND_RIGHT_CRAWL, SK_CRAWL, true, 64}, {ID_KIND_ROLL, SK_ROLL, false, 2},
    {ID_KIND_LYRICS, SK_LYRICS, false, 8},    {ID_KIND_ANIMATION, SK_ANIMATION, false, 16},
    {ID_KIND_KARAOKE, SK_KARAOKE, false, 32}, {ID_KIND_MATCH, SK_SPORTS, false, 128},
    {kInsertKaraoke, SK_KARAOKE, false, 32},
};

const KindCommand* KindCommandOf(UINT id) {
    for (const KindCommand& k : kKindCommands)
        if (k.id == id) return &k;
    return nullptr;
}

// Decides whether a kind command may reuse the screen. Empty slots in the table are skipped, and
// the count is clamped so that the loop stays within the table.
bool ScreenHasUnits(int screen) {
    for (int i = 0, n = std::clamp(g_unitCount, 0, kMaxUnits); i < n; ++i)
        if (g_unitTable[i] && g_unitTable[i]->m_screen == screen) return true;
    return false;
}

CTitleWnd* TitleWindow() { return g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd) ? g_titleWnd : nullptr; }

// The index must be below the unit count. Unlike SelectedUnit() in the flags commands, this makes
// no exception for the group slot.
bool SingleSelected() {
    return g_selectedUnit >= 0 && g_selectedUnit < std::clamp(g_unitCount, 0, kMaxUnits) &&
           g_unitTable[g_selectedUnit];
}

}  // namespace

// ---- screen kinds ----

int CMainFrame::KindMaskBit(UINT id) {
    const KindCommand* k = KindCommandOf(id);
    // An unknown id yields 0, which no mask can match.
    return k ? k->maskBit : 0;
}

void CMainFrame::OnUpdateKind(CCmdUI* ui) {
    const KindCommand* k = KindCommandOf(ui->m_nID);
    if (!k) return;
    ui->Enable((m_modeMask & k->maskBit) != 0);
    const ScreenRecord* screen = g_currentScreen >= 0 && g_currentScreen < kMaxScreens ? &g_screenTable[g_currentScreen] : nullptr;
    // Direction counts for crawls only: a crawl with direction 1 checks the right crawl, any other
    // direction the plain one. For the remaining kinds the direction is ignored.
    const bool checked = screen && screen->kind == k->kind && (k->kind != SK_CRAWL || (screen->crawlDirection == 1) == k->right);
    ui->SetCheck(checked);
}

void CMainFrame::OnKindCommand(UINT id) {
    const KindCommand* k = KindCommandOf(id);
    const int x = g_currentScreen;
    // The mask is tested here again, so a command that arrives while its menu item is grey does
    // nothing.
    if (!k || !(m_modeMask & k->maskBit) || x < 0 || x >= kMaxScreens) return;
    // Comes before the units are looked for, so that text still being typed is taken into the
    // screen being left and can count there.
    CommitTextBox();
    int target = x;
    // An empty screen takes the new kind in place. One with units is left as it is and a new
    // screen goes in behind it: from screen 2 the target is 3.
    if (!ScreenHasUnits(x)) {
        InitScreenRecord(&g_screenTable[x], k->kind);
    } else {
        // all screens in use: the strip says so, and nothing switches or is recorded
        if (!m_screenStrip.RoomForScreen(x) || !m_screenStrip.InsertScreen(x, k->kind)) return;
        target = x + 1;
    }
    g_screenTable[target].kind = k->kind;
    if (k->right) g_screenTable[target].crawlDirection = 1;
    // Carries the number of the screen being left and must go out before SwitchScreen, the same
    // order as in OnSelectScreen.
    SendMessage(WM_RECORD_UNDO, UNDO_SCREEN_SWITCH, x);
    SwitchScreen(x, target);
}

void CMainFrame::OnKindTitle() { OnKindCommand(ID_KIND_TITLE); }
void CMainFrame::OnKindCrawl() { OnKindCommand(ID_KIND_CRAWL); }
void CMainFrame::OnKindRightCrawl() { OnKindCommand(ID_KIND_RIGHT_CRAWL); }
void CMainFrame::OnKindRoll() { OnKindCommand(ID_KIND_ROLL); }
void CMainFrame::OnKindLyrics() { OnKindCommand(ID_KIND_LYRICS); }
void CMainFrame::OnKindAnimation() { OnKindCommand(ID_KIND_ANIMATION); }
void CMainFrame::OnKindKaraoke() { OnKindCommand(ID_KIND_KARAOKE); }
void CMainFrame::OnKindMatch() { OnKindCommand(ID_KIND_MATCH); }

void CMainFrame::OnStockPlay() {
    CStockPlayDlg dialog(this);
    dialog.DoModal();
}

// ---- the title window's unit commands ----

void CMainFrame::OnUpdateUnitCommand(CCmdUI* ui) { ui->Enable(ui->m_nID == ID_ALL_MIDDLE || SingleSelected()); }

// The single place where window and selection are checked for these commands; the handlers below
// only supply their id.
void CMainFrame::OnUnitCommand(UINT id) {
    CTitleWnd* title = TitleWindow();
    // 6199 stays enabled without a selection, and then does nothing
    if (!title || !SingleSelected()) return;
    switch (id) {
    case ID_POS_LEFT: title->PosLeft(); break;
    case ID_POS_MIDDLE: title->PosMiddle(); break;
    case ID_POS_RIGHT: title->PosRight(); break;
    case ID_ALIGN_LEFT: title->AlignLeft(); break;
    case ID_ALL_MIDDLE: title->CentreAll(); break;
    case ID_ALIGN_RIGHT: title->AlignRight(); break;
    case ID_ALL_PARAM_COPY: title->CopyStyleToAll(); break;
    case ID_AUTO_ARRANGE: title->AutoArrange(); break;
    case ID_PARAM_COPY: title->CopyStyle(); break;
    default: break;  // 6203 does nothing
    }
}

void CMainFrame::OnPosLeft() { OnUnitCommand(ID_POS_LEFT); }
void CMainFrame::OnPosMiddle() { OnUnitCommand(ID_POS_MIDDLE); }
void CMainFrame::OnPosRight() { OnUnitCommand(ID_POS_RIGHT); }
void CMainFrame::OnAlignLeft() { OnUnitCommand(ID_ALIGN_LEFT); }
void CMainFrame::OnAllMiddle() { OnUnitCommand(ID_ALL_MIDDLE); }
void CMainFrame::OnAlignRight() { OnUnitCommand(ID_ALIGN_RIGHT); }
void CMainFrame::OnAllParamCopy() { OnUnitCommand(ID_ALL_PARAM_COPY); }
void CMainFrame::OnAutoArrange() { OnUnitCommand(ID_AUTO_ARRANGE); }
void CMainFrame::OnAlignSpace() {}
void CMainFrame::OnParamCopy() { OnUnitCommand(ID_PARAM_COPY); }

void CMainFrame::OnStackUnits() {
    // Goes to the window directly, because stacking does not depend on a selected unit.
    if (CTitleWnd* title = TitleWindow()) title->StackUnits();
}
