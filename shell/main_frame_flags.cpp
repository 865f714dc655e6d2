// The frame's small commands: the selected unit's flags (through layer, vertical and reversed
// text), the view toggles, About, the light-effect conversion and what a play mode dropped on
// a unit still needs.
#include <cstdio>
#include <cstring>
#include <string>

#include "model/light_effect_file.h"
#include "model/screen_record.h"
#include "model/settings_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/def_ani_effects.h"
#include "platform/afx/file_dialog.h"
#include "platform/win/kernel.h"
#include "playout/card_wrap.h"
#include "render/image_util.h"
#include "platform/win/user.h"
#include "playout/tga_to_flt_dlg.h"
#include "render/frame_canvas.h"
#include "resources/bars_ids.h"
#include "resources/context_menus_ids.h"
#include "resources/main_frame_ids.h"
#include "shell/handwrite_dlg.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"
#include "widgets/skin_msg_box.h"

namespace {

// Handlers here work on shared globals: the selected unit, the current screen, the view settings
// and the tool's sub-mode. A unit edit looks the unit up, sends WM_RECORD_UNDO while the old state
// is still in place, changes the field, renders, redraws and then sends WM_MODEL_CHANGED. Key
// frame commands check the title window's edited unit first and pass the work on to that window.
// The DVE commands keep a chosen path in the frame and fill or clear the card's picture memory.
// ApplyPlayModeSettings finishes a play mode that the unit already carries and reports whether it
// was kept.
CTitleUnit* SelectedUnit() {
    const int i = g_selectedUnit;
    // The group slot is exempt from the count test. With 3 units, index 3 gives null unless it is
    // the group slot, and so does -1 for no selection. A slot in range may itself hold null, so
    // callers test the result either way.
    if (i < 0 || i >= kUnitSlots || (i != kGroupUnitSlot && i >= g_unitCount)) return nullptr;
    return g_unitTable[i];
}

ScreenRecord* CurrentScreen() {
    return g_currentScreen >= 0 && g_currentScreen < kMaxScreens ? &g_screenTable[g_currentScreen] : nullptr;
}

}  // namespace

// Reverses the characters of a GBK text, each double-byte character kept in its byte order.
std::string ReverseGbkText(const std::string& text) {
    std::string out(text.size(), '\0');
    // The write position runs back from the end while i runs forward. For the four bytes A, C4 E3,
    // B, the A lands at 3, the pair at 1 and 2, and B at 0.
    size_t at = text.size();
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A byte from 0x81 to 0xFE takes its successor along as one character. Such a byte at the
        // very end has no successor and moves alone, which keeps the read inside the text.
        const size_t n = c >= 0x81 && c <= 0xFE && i + 1 < text.size() ? 2 : 1;
        at -= n;
        // Replaces n bytes by n bytes, so the length of the result stays fixed and the remaining
        // positions hold.
        out.replace(at, n, text, i, n);
        i += n;
    }
    return out;
}

void CMainFrame::OnThroughLayer() {
    CTitleUnit* unit = SelectedUnit();
    if (!unit) return;
    // recorded and announced, so that undo, the save question and the made flag see it
    SendMessage(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, g_selectedUnit);
    unit->m_throughLayer = !unit->m_throughLayer;
    unit->Render(3);
    RedrawTitleWindow();
    SendMessage(WM_MODEL_CHANGED, 1);
}

void CMainFrame::OnUpdateThroughLayer(CCmdUI* ui) {
    const CTitleUnit* unit = SelectedUnit();
    ui->Enable(unit != nullptr);
    ui->SetCheck(unit && unit->m_throughLayer ? 1 : 0);
}

void CMainFrame::OnVerticalText() {
    CTitleUnit* unit = SelectedUnit();
    if (!unit) return;
    SendMessage(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, g_selectedUnit);
    // The field stores the opposite of what the menu shows: 0 means vertical text and gets the
    // check mark. Other values turn into 0, and 0 turns into 1.
    unit->m_horizontal = unit->m_horizontal ? 0 : 1;
    // The layout must follow the new direction before the unit is rendered from it.
    unit->Relayout();
    unit->Render(3);
    RedrawTitleWindow();
    SendMessage(WM_MODEL_CHANGED, 1);
}

void CMainFrame::OnUpdateVerticalText(CCmdUI* ui) {
    const CTitleUnit* unit = SelectedUnit();
    ui->Enable(unit != nullptr);
    ui->SetCheck(unit && unit->m_horizontal == 0 ? 1 : 0);
}

void CMainFrame::OnReverseText() {
    CTitleUnit* unit = SelectedUnit();
    if (!unit) return;
    SendMessage(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, g_selectedUnit);
    // The length is capped at one byte less than the field, so a text without a terminator is not
    // read past the end and the reversed text leaves the last byte free.
    const std::string reversed = ReverseGbkText(std::string(unit->m_text, strnlen(unit->m_text, sizeof unit->m_text - 1)));
    // Clearing the whole field leaves a terminating zero behind the text copied in next.
    std::memset(unit->m_text, 0, sizeof unit->m_text);
    std::memcpy(unit->m_text, reversed.data(), reversed.size());
    unit->Relayout();
    unit->Render(3);
    RedrawTitleWindow();
    SendMessage(WM_MODEL_CHANGED, 1);
}

void CMainFrame::OnCloudBackground() {
    // A view switch, not a change to the model: no undo step is recorded and no WM_MODEL_CHANGED
    // is sent.
    g_cloudBackground = !g_cloudBackground;
    if (g_frameCanvas) g_frameCanvas->SetTexture(g_cloudBackground, nullptr, g_frameWidth, g_frameHeight);
    RedrawTitleWindow();
}

void CMainFrame::OnUpdateCloudBackground(CCmdUI* ui) { ui->SetCheck(g_cloudBackground ? 1 : 0); }

// The title window renders its background again when the flags it was rendered with differ.
void CMainFrame::OnSafeFrame() {
    g_settings.safeFrame = !g_settings.safeFrame;
    RedrawTitleWindow();
}

void CMainFrame::OnUpdateSafeFrame(CCmdUI* ui) { ui->SetCheck(g_settings.safeFrame ? 1 : 0); }

void CMainFrame::OnRollViewport() {
    ScreenRecord* screen = CurrentScreen();
    // crawlDirection also tells a left crawl from a right one in the kind commands, so this toggle
    // must leave screens other than rolls alone.
    if (!screen || screen->kind != SK_ROLL) return;
    screen->crawlDirection = !screen->crawlDirection;
    RedrawTitleWindow();
}

void CMainFrame::OnUpdateRollViewport(CCmdUI* ui) {
    const ScreenRecord* screen = CurrentScreen();
    const bool roll = screen && screen->kind == SK_ROLL;
    ui->Enable(roll);
    ui->SetCheck(roll && screen->crawlDirection ? 1 : 0);
}

void CMainFrame::OnAppAbout() {
    char text[257] = {};
    char title[65] = {};
    // The defaults apply when the ini file lacks an entry. Values too long for a buffer are cut to
    // fit and still terminated.
    GetPrivateProfileStringA("Zol_CG", "OEM_Display_Text", "", text, sizeof text, "Zol_CG.ini");
    GetPrivateProfileStringA("Zol_CG", "OEM_Display_Title", "关于Quib字幕系统", title, sizeof title, "Zol_CG.ini");
    int result = 0;
    CSkinMsgBox box(nullptr, text, title, 10, &result);
    box.DoModal();
}

void CMainFrame::OnTgaToFlt() {
    CTgaToFltDlg dialog(this);
    dialog.DoModal();
}

// ---- transform modes and the drawing tools' sub-styles ----

void CMainFrame::SetTransformMode(int mode) {
    // Remembered before the deselect, which may clear g_selectedUnit. The mode changes while the
    // unit is deselected, and selecting it again starts under the new mode: with unit 2 selected,
    // Deform deselects it, sets mode 1 and selects unit 2 again.
    const int selected = g_selectedUnit;
    DeselectInTitleWindow();
    g_toolSubMode = mode;
    if (selected >= 0 && selected < kUnitSlots && g_unitTable[selected] && g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd))
        g_titleWnd->SelectUnit(selected);
}

void CMainFrame::OnTransformResize() { SetTransformMode(0); }
void CMainFrame::OnTransformDeform() { SetTransformMode(1); }

// The button's place in the current tool's layout is the tool's sub-style.
void CMainFrame::OnSubStyle0() { g_toolSubMode = 0; }
void CMainFrame::OnSubStyle1() { g_toolSubMode = 1; }
void CMainFrame::OnSubStyle2() { g_toolSubMode = 2; }
void CMainFrame::OnSubStyle3() { g_toolSubMode = 3; }
void CMainFrame::OnSubStyle4() { g_toolSubMode = 4; }
void CMainFrame::OnSubStyle5() { g_toolSubMode = 5; }

// Turns a button's command id into its place within its tool's run: ID_RECT_SOLID gives 0, the id
// after it 1. This holds only while the ids of a run stay consecutive and in button order in the
// resource header. An unknown id gives -1, which matches none of the sub-styles 0 to 5.
static int SubStyleOf(UINT id) {
    const struct {
        UINT first, last;
    } runs[] = {{ID_LINE_SOLID, ID_LINE_MODIFY},       {ID_RECT_SOLID, ID_RECT_SUNKEN},
                {ID_CHORD_FILL, ID_CHORD_ARC},         {ID_CIRCLE_FILL_EDGE, ID_CIRCLE_3},
                {ID_POLYGON_FILL_EDGE, ID_POLYGON_FILL}, {ID_STAR_FILL_EDGE, ID_STAR_FILL},
                {ID_TRANSFORM_RESIZE, ID_TRANSFORM_DEFORM}};
    for (const auto& r : runs)
        if (id >= r.first && id <= r.last) return int(id - r.first);
    // These two are given their places by hand, so their numbers need not continue a run.
    if (id == ID_CIRCLE_4) return 4;
    if (id == ID_KEY_BEGIN) return 3;
    return -1;
}

void CMainFrame::OnUpdateSubStyle(CCmdUI* ui) {
    ui->Enable(TRUE);
    ui->SetCheck(SubStyleOf(ui->m_nID) == g_toolSubMode ? 1 : 0);
}

// ---- key frames of the edited unit ----

namespace {

// The pointer alone is not enough, since its window may already be destroyed. Callers must be
// ready for null.
CTitleWnd* TitleWindow() { return g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd) ? g_titleWnd : nullptr; }

// True also guarantees that TitleWindow() is not null, and the key frame commands below rely on
// this when they use the window without another test.
bool HasCurrentKeyFrame() {
    const CTitleWnd* t = TitleWindow();
    return t && t->KeyFrameUnit() >= 0 && t->CurrentKeyFrame() >= 0 && t->CurrentKeyFrame() < t->KeyFrameCount();
}

// Layer 0 is a real layer as well as the answer for no key frame, so the update handler tests
// HasCurrentKeyFrame() separately.
int CurrentKeyFrameLayer() {
    return HasCurrentKeyFrame() ? TitleWindow()->EditedKeyFrame(TitleWindow()->CurrentKeyFrame()).layer : 0;
}

}  // namespace

void CMainFrame::OnPrevKeyFrame() {
    if (HasCurrentKeyFrame()) TitleWindow()->PrevKeyFrame();
}

void CMainFrame::OnNextKeyFrame() {
    if (HasCurrentKeyFrame()) TitleWindow()->NextKeyFrame();
}

void CMainFrame::OnAddKeyFrame() {
    // Adding needs only an edited unit, not a current key frame, so it is less strict than
    // stepping or deleting.
    if (CTitleWnd* t = TitleWindow(); t && t->KeyFrameUnit() >= 0) t->AddKeyFrame();
}

// Interpolation needs two key frames: one may go only while three or more are left.
void CMainFrame::OnDeleteKeyFrame() {
    if (HasCurrentKeyFrame() && TitleWindow()->KeyFrameCount() >= 3) TitleWindow()->DeleteKeyFrame();
}

void CMainFrame::OnToolbarDeleteKeyFrame() { OnDeleteKeyFrame(); }

// The callers pass a layer number with relative 0, and a step of 1 or -1 with relative 1.
void CMainFrame::SetKeyFrameLayerCommand(int value, int relative) {
    if (!HasCurrentKeyFrame()) return;
    TitleWindow()->SetKeyFrameLayer(value, relative);
    // Shown again after the change, so the fields don't keep the old layer.
    TitleWindow()->ShowKeyFrameFields();
}

// 99999 is the top layer, the same limit at which OnUpdateKeyFrameCommand greys the front and up
// commands.
void CMainFrame::OnKeyFrameToFront() { SetKeyFrameLayerCommand(99999, 0); }
void CMainFrame::OnKeyFrameLayerUp() { SetKeyFrameLayerCommand(1, 1); }
void CMainFrame::OnKeyFrameLayerDown() { SetKeyFrameLayerCommand(-1, 1); }
void CMainFrame::OnKeyFrameToBack() { SetKeyFrameLayerCommand(0, 0); }

void CMainFrame::OnUpdateKeyFrameCommand(CCmdUI* ui) {
    const CTitleWnd* t = TitleWindow();
    bool on = false;
    // The enabling repeats the handlers' own conditions. At layer 0 the down and back commands are
    // grey, at 99999 the front and up commands, and at layer 1 all four are available.
    switch (ui->m_nID) {
        case ID_PATH_ADD_POINT: on = t && t->KeyFrameUnit() >= 0; break;
        case ID_PATH_DELETE_POINT:
        case ID_KEY_DELETE: on = HasCurrentKeyFrame() && t->KeyFrameCount() >= 3; break;
        case ID_PATH_TO_FRONT:
        case ID_PATH_LAYER_UP: on = HasCurrentKeyFrame() && CurrentKeyFrameLayer() < 99999; break;
        case ID_PATH_LAYER_DOWN:
        case ID_PATH_TO_BACK: on = HasCurrentKeyFrame() && CurrentKeyFrameLayer() >= 1; break;
        default: on = HasCurrentKeyFrame(); break;  // previous and next
    }
    ui->Enable(on);
}

// ---- the card's DVE picture ----

void CMainFrame::OnDveChooseFile() {
    CFileDialog dialog(TRUE, "tga", nullptr, OFN_FILEMUSTEXIST,
                       "DVE Image Files  (*.bmp,*.tga)|*.bmp; *.tga;|All Files (*.*)|*.*||", this);
    dialog.m_ofn.lpstrInitialDir = g_programDir;
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    const char* chosen = static_cast<LPCSTR>(path);
    // The terminating zero needs a byte too, so a path exactly as long as the field is refused.
    // The earlier choice then stays in place.
    if (std::strlen(chosen) >= sizeof m_dveImagePath) {
        ::MessageBoxA(m_hWnd, "文件名太长, 未选用该DVE图像。", "DVE", MB_OK | MB_ICONWARNING);
        return;
    }
    std::memset(m_dveImagePath, 0, sizeof m_dveImagePath);
    // This only stores the path; the picture itself is read by OnDveLoad.
    std::memcpy(m_dveImagePath, chosen, std::strlen(chosen));
}

void CMainFrame::OnDveLoad() {
    if (!g_card || !g_card->m_dveMemory || !m_dveImagePath[0]) return;
    char name[sizeof m_dveImagePath];
    std::memcpy(name, m_dveImagePath, sizeof name);
    name[sizeof name - 1] = 0;
    // The picture goes straight into the card's memory as 32-bit pixels at frame size, so that
    // memory must have room for a whole frame.
    if (!CImageUtil::LoadImageFile(name, g_frameWidth, g_frameHeight, static_cast<uint32_t*>(g_card->m_dveMemory)))
        ::MessageBoxA(m_hWnd, "DVE图像读不出。", "DVE", MB_OK | MB_ICONWARNING);
}

void CMainFrame::OnDveClear() {
    if (!g_card || !g_card->m_dveMemory) return;
    // Four bytes a pixel: a 1920 by 1080 frame clears 8,294,400 bytes. The chosen path is kept, so
    // the picture can be loaded again.
    std::memset(g_card->m_dveMemory, 0, size_t(g_frameWidth) * size_t(g_frameHeight) * 4);
}

void CMainFrame::OnUpdateDve(CCmdUI* ui) { ui->Enable(g_card && g_card->m_dveMemory); }

// Expects the new play mode to be in the unit already. A negative previousMode means there is no
// old mode to go back to. False comes back for a bad index, an empty slot or a light effect path
// that doesn't fit; a cancelled handwriting dialog still counts as true.
bool CMainFrame::ApplyPlayModeSettings(int index, int previousMode) {
    if (index < 0 || index >= kUnitSlots || !g_unitTable[index]) return false;
    CTitleUnit* unit = g_unitTable[index];
    // Tested first, so a mode that has a light effect directory never reaches the page or
    // handwriting branches.
    if (LightEffectDir(unit->m_playMode) >= 0) {
        if (ApplyLightEffectFile(unit)) return true;
        // a cut path would name another file: the unit keeps its old play mode
        ::MessageBoxA(m_hWnd, "程序目录太长, 光效文件的路径放不下, 未设置该播放方式。", "播放方式",
                      MB_OK | MB_ICONWARNING);
        if (previousMode >= 0) unit->m_playMode = decltype(unit->m_playMode)(previousMode);
        return false;
    }
    if (unit->m_playMode >= PM_PAGE_CURL && unit->m_playMode <= PM_WAVE) {
        // the effect's page writes its settings into the unit, made the selected one meanwhile
        if (CAniEffectPage* page = FindEffectPage(&m_pageHost, unit->m_playMode)) {
            // SaveToUnit() takes no unit argument, so its target is handed over through the
            // global. The old index is put back afterwards, and the user's selection survives.
            const int32_t selected = g_selectedUnit;
            g_selectedUnit = index;
            page->SaveToUnit();
            g_selectedUnit = selected;
        }
        return true;
    }
    if (unit->m_playMode == PM_HANDWRITING) {
        // Recorded before the dialog opens, because the dialog works on the unit itself and undo
        // needs the state from before.
        SendMessage(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, index);
        CHandwriteDlg dialog(this, unit);
        // stored strokes change what plays: the pack is made again
        if (dialog.DoModal() == IDOK) SendMessage(WM_MODEL_CHANGED, 1);
        RedrawTitleWindow();
    }
    // every other mode needs nothing more here
    return true;
}
