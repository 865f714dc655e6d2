// The main frame's commands on the selected unit or the group: delete, duplicate, the frame's
// own clipboard of one unit (copy, cut, paste and the partial pastes of path, style and size),
// drawing order, the glyph sample of the selected unit, the lyric-background mark, and the
// attribute pages that follow the selection. The system clipboard is not used.
#include <algorithm>
#include <cstdint>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "pages/def_ani_effects.h"
#include "pages/text_page.h"
#include "pages/two_d_page.h"
#include "pages/zi_modal.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace {

constexpr int kLyricBackgroundTag = 99;
constexpr int kDuplicateStepX = 12, kDuplicateStepY = 9;

int TableCount() { return std::clamp(g_unitCount, 0, kMaxUnits); }

// The selected unit of the table (not the group), else null.
CTitleUnit* SelectedSingle() {
    const int s = g_selectedUnit;
    return s >= 0 && s < TableCount() ? g_unitTable[s] : nullptr;
}

bool AnySelected() { return SelectedSingle() || (g_selectedUnit == kGroupUnitSlot && g_unitTable[kGroupUnitSlot]); }

int MemberCount() {
    int n = 0;
    for (int i = 0, count = TableCount(); i < count; ++i) n += g_unitTable[i] && g_unitTable[i]->m_grouped;
    return n;
}

int Fit32(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

bool TitleWindow() { return g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd); }

}  // namespace

// ---- update rules ----

bool CMainFrame::IsEditCommandEnabled(UINT id) const {
    const int s = g_selectedUnit, n = TableCount();
    const bool clipboard = m_clipboardIndex >= 0;
    switch (id) {
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_DELETE_UNIT:
    case ID_DUPLICATE_UNIT:
        return AnySelected();
    case ID_ADD_TO_GLYPH_LIBRARY:
        // the glyph-sample page of the panel makes the sample
        return AnySelected() && dynamic_cast<CZiModal*>(m_attrPanel.Page(1));
    case ID_EDIT_PASTE:
    case ID_PASTE_UNIT:
        return clipboard;
    case ID_PASTE_STYLE:
    case ID_PASTE_PATH:
    case ID_PASTE_SIZE:
        // the partial pastes write one unit's record: the group has none that undo keeps
        return clipboard && SelectedSingle();
    case ID_ORDER_FRONT:
    case ID_ORDER_UP:
        return SelectedSingle() && s < n - 1;
    case ID_ORDER_DOWN:
    case ID_ORDER_BACK:
        return SelectedSingle() && s >= 1;
    case ID_COMPRESSOR:
        return true;
    default:
        return false;
    }
}

void CMainFrame::OnUpdateEditCommand(CCmdUI* ui) { ui->Enable(IsEditCommandEnabled(ui->m_nID)); }

void CMainFrame::OnUpdateLyricBackground(CCmdUI* ui) {
    const CTitleUnit* unit = SelectedSingle();
    const bool lyrics = g_currentScreenKind == SK_LYRICS;
    ui->Enable(unit && lyrics);
    ui->SetCheck(unit && lyrics && unit->m_tag == kLyricBackgroundTag);
}

bool CMainFrame::UnitsFit(int more) {
    if (int64_t(TableCount()) + more <= kMaxUnits) return true;
    MessageBox("图元已满, 不能再增加图元!", "图元", MB_OK | MB_ICONWARNING);
    return false;
}

// ---- delete and duplicate ----

void CMainFrame::OnDeleteUnit() {
    if (!IsEditCommandEnabled(ID_DELETE_UNIT) || !TitleWindow()) return;
    if (MessageBox("确定删除吗?", "图元删除", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    g_titleWnd->DeleteSelected();
}

void CMainFrame::OnDuplicateUnit() {
    if (!IsEditCommandEnabled(ID_DUPLICATE_UNIT)) return;
    const int s = g_selectedUnit;
    const bool group = s == kGroupUnitSlot;
    const int copies = group ? MemberCount() : 1;
    if (copies == 0 || !UnitsFit(copies)) return;
    DeselectInTitleWindow();
    // copy of unit i at i + k, k steps of 12, 9 pixels away
    static UndoRecord source;  // a unit's state is large: kept off the stack
    auto copy = [this](int i, int k) {
        const int p = std::min(i + k, TableCount());
        SendMessage(WM_RECORD_UNDO, UNDO_UNIT_DUPLICATED, p);
        CaptureUnit(*g_unitTable[i], source);
        CTitleUnit* unit = NewUnitFrom(source);
        unit->m_grouped = 0;
        unit->MoveBy(Fit32(int64_t(kDuplicateStepX) * k), Fit32(int64_t(kDuplicateStepY) * k));
        unit->Render(3);
        if (!InsertUnitAt(p, unit)) delete unit;
        return p;
    };
    if (!group) {
        const int p = copy(s, 1);
        RedrawTitleWindow();
        if (TitleWindow()) g_titleWnd->SelectUnit(p);
    } else {
        SendMessage(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
        int made = 0;
        // a copy lands after its member and is no member itself, so the walk passes it over
        for (int i = 0, n = TableCount(); i < n; ++i) {
            CTitleUnit* member = g_unitTable[i];
            if (!member || !member->m_grouped) continue;
            const int k = member->m_grouped++;
            copy(i, k);
            ++made;
            ++n;
        }
        RedrawTitleWindow();
        SendMessage(WM_RECORD_UNDO, UNDO_GROUP_END, made);
        if (TitleWindow()) g_titleWnd->SelectUnit(kGroupUnitSlot);
    }
    SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_DUPLICATED);
}

// ---- the clipboard ----

void CMainFrame::OnEditCopy() {
    if (!IsEditCommandEnabled(ID_EDIT_COPY)) return;
    const int s = g_selectedUnit;
    CaptureUnit(*g_unitTable[s], m_clipboard);
    m_clipboardIndex = s;
    m_clipboardMembers.clear();
    // the members as they are now, so that a cut group can be pasted again
    if (s == kGroupUnitSlot)
        for (int i = 0, n = TableCount(); i < n; ++i)
            if (g_unitTable[i] && g_unitTable[i]->m_grouped) CaptureUnit(*g_unitTable[i], m_clipboardMembers.emplace_back());
    if (TitleWindow()) g_titleWnd->ResetPastePoint();
}

void CMainFrame::OnEditCut() {
    if (!IsEditCommandEnabled(ID_EDIT_CUT)) return;
    OnEditCopy();
    if (TitleWindow()) g_titleWnd->DeleteSelected();
}

void CMainFrame::ForgetGroupClipboard() {
    if (m_clipboardIndex != kGroupUnitSlot) return;
    m_clipboardIndex = -1;
    m_clipboardMembers.clear();
}

void CMainFrame::OnEditPaste() { PasteClipboard(); }
void CMainFrame::OnPasteUnit() { PasteClipboard(); }

void CMainFrame::PasteClipboard() {
    if (m_clipboardIndex < 0 || !TitleWindow()) return;
    const bool group = m_clipboardIndex == kGroupUnitSlot;
    const int count = group ? int(m_clipboardMembers.size()) : 1;
    // all of it or nothing: a group is never half pasted
    if (count == 0 || !UnitsFit(count)) return;
    if (g_selectedUnit >= 0) DeselectInTitleWindow();
    const RECT& from = m_clipboard.unit.rect;
    const POINT at = g_titleWnd->TakePastePoint(from.left, from.top);
    const int dx = Fit32(int64_t(at.x) - from.left), dy = Fit32(int64_t(at.y) - from.top);
    if (group) SendMessage(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
    for (int i = 0; i < count; ++i) {
        SendMessage(WM_RECORD_UNDO, UNDO_UNIT_ADDED, TableCount());
        CTitleUnit* unit = NewUnitFrom(group ? m_clipboardMembers[size_t(i)] : m_clipboard);
        unit->m_screen = g_currentScreen;
        unit->m_item = g_currentItem;
        unit->m_grouped = 0;
        unit->MoveBy(dx, dy);
        unit->Render(3);
        if (!InsertUnitAt(TableCount(), unit)) delete unit;
    }
    if (group) SendMessage(WM_RECORD_UNDO, UNDO_GROUP_END, count);
    RedrawTitleWindow();
    g_titleWnd->SelectUnit(TableCount() - 1);
    SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_ADDED);
}

// One part of the clipboard unit's record onto the selected unit, with undo.
template <class Apply>
void CMainFrame::PastePart(UINT id, Apply apply) {
    if (!IsEditCommandEnabled(id)) return;
    SendMessage(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, g_selectedUnit);
    CTitleUnit& unit = *g_unitTable[g_selectedUnit];
    apply(unit);
    unit.Render(3);
    RedrawTitleWindow();
    SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_CHANGED);
}

void CMainFrame::OnPastePath() {
    PastePart(ID_PASTE_PATH, [this](CTitleUnit& unit) { unit.FromRecord(&m_clipboard.unit, URM_PLAY); });
}

void CMainFrame::OnPasteStyle() {
    PastePart(ID_PASTE_STYLE, [this](CTitleUnit& unit) {
        unit.FromRecord(&m_clipboard.unit, URM_STYLE);
        unit.Relayout();
    });
}

void CMainFrame::OnPasteSize() {
    PastePart(ID_PASTE_SIZE, [this](CTitleUnit& unit) { ApplyClipboardSize(unit); });
}

void CMainFrame::ApplyClipboardSize(CTitleUnit& unit) {
    const UnitRecord& clip = m_clipboard.unit;
    const int64_t w = int64_t(clip.rect.right) - clip.rect.left + 1, h = int64_t(clip.rect.bottom) - clip.rect.top + 1;
    RECT& r = unit.m_rect;
    // the box keeps its centre; the halves are cut toward zero
    const int64_t dx = (int64_t(r.right) - r.left + 1 - w) / 2, dy = (int64_t(r.bottom) - r.top + 1 - h) / 2;
    if (clip.kind != UK_TEXT) {
        r.left = Fit32(r.left + dx);
        r.top = Fit32(r.top + dy);
        r.right = Fit32(r.left + w - 1);
        r.bottom = Fit32(r.top + h - 1);
        unit.ResetHandles();
        unit.FitToRect(0);
    } else {
        unit.FromRecord(&clip, URM_SIZE);
        unit.m_originX = Fit32(unit.m_originX + dx);
        unit.m_originY = Fit32(unit.m_originY + dy);
        unit.Relayout();
    }
}

// ---- drawing order ----

void CMainFrame::OnOrderFront() {
    if (IsEditCommandEnabled(ID_ORDER_FRONT) && TitleWindow()) g_titleWnd->BringToFront();
}
void CMainFrame::OnOrderUp() {
    if (IsEditCommandEnabled(ID_ORDER_UP) && TitleWindow()) g_titleWnd->MoveLayerUp();
}
void CMainFrame::OnOrderDown() {
    if (IsEditCommandEnabled(ID_ORDER_DOWN) && TitleWindow()) g_titleWnd->MoveLayerDown();
}
void CMainFrame::OnOrderBack() {
    if (IsEditCommandEnabled(ID_ORDER_BACK) && TitleWindow()) g_titleWnd->SendToBack();
}

void CMainFrame::OnAddToGlyphLibrary() {
    if (!IsEditCommandEnabled(ID_ADD_TO_GLYPH_LIBRARY)) return;
    auto* page = dynamic_cast<CZiModal*>(m_attrPanel.Page(1));
    if (page->m_hWnd) page->AppendSample(g_selectedUnit);
}

// ---- lyric background ----

void CMainFrame::OnLyricBackground() {
    CTitleUnit* unit = SelectedSingle();
    if (!unit || g_currentScreenKind != SK_LYRICS) return;
    SendMessage(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, g_selectedUnit);
    unit->m_tag = unit->m_tag == kLyricBackgroundTag ? 0 : kLyricBackgroundTag;
    RedrawTitleWindow();
    SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_CHANGED);
}

// ---- the pages and the selection ----

void CMainFrame::OnApplyAttributes() { ApplyAttributesToUnit(); }

void CMainFrame::OnTitleWndNotify() { LoadPagesFromUnit(); }

// The page of the selected unit's play mode; an effect's page shows the unit's settings.
void CMainFrame::LoadPagesFromUnit() {
    const CTitleUnit* unit = SelectedSingle();
    if (!unit) return;
    const int mode = unit->m_playMode;
    const bool effect = mode >= PM_PAGE_CURL && mode <= PM_WAVE;
    if (g_currentScreenKind == SK_TITLE) {
        // page curl, bend, trajectory and wave have pages 9-12 of their own
        static const int kEffectPages[4] = {9, 10, 11, 12};
        const int page = effect && m_titlePageChoice == 0 ? kEffectPages[mode - PM_PAGE_CURL]
                                                          : g_modePageBase + m_titlePageChoice;
        m_pageHost.SendMessage(WM_SHOW_PAGE, WPARAM(page), 0);
        if (effect && m_titlePageChoice == 0)
            if (CAniEffectPage* shown = FindEffectPage(&m_pageHost, mode)) shown->LoadFromUnit();
    } else if (g_currentScreenKind == SK_ANIMATION && effect) {
        // as the mode buttons 130, 1155, 1142 and 131
        static const int kModePages[4] = {1, 2, 3, 4};
        OnModePage(kModePages[mode - PM_PAGE_CURL]);
        if (CAniEffectPage* shown = FindEffectPage(&m_pageHost, mode)) shown->LoadFromUnit();
    }
    // the style page takes the unit's layers and the text page its metrics, so that an apply
    // writes back the unit's own
    if (auto* page = dynamic_cast<C2DPage*>(m_attrPanel.Page(2))) page->LoadFromSelectedUnit();
    if (auto* text = dynamic_cast<CTxt2Page*>(m_attrPanel.Page(0))) text->LoadFromSelectedUnit();
}
