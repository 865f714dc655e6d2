// The frame's undo ring: recording, Undo (57643, Ctrl+Z, Alt+Backspace) and Redo (57644).
//
// A sender records before it changes the model, so a slot holds the before-state. Undo
// swaps that state back in where it can (the unit's record, a screen's background), so that
// the slot then holds the after-state and Redo can swap again; removals store what they
// remove. A group (UNDO_GROUP_BEGIN ... UNDO_GROUP_END, whose count the end writes into the
// begin record) replays as one step, with one refresh when it ends.
#include "shell/undo_ring.h"

#include <algorithm>
#include <utility>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/control_bar.h"
#include "resources/main_frame_ids.h"
#include "shell/inplace_edit.h"
#include "shell/main_frame.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace {

// For steps that call SwitchScreen themselves or find nothing to do, so the undo command sends no
// refresh of its own.
constexpr int kNoRefresh = 0;
// The step did not fit, and its own slot and the ring position were left as they were.
constexpr int kRefused = -1;

// Bounds the global count to the table's size, so the functions below can index g_unitTable by it.
int UnitLimit() { return std::clamp(g_unitCount, 0, kMaxUnits); }

// The index is 64 bits wide so that a stored 0xFFFFFFFF stays a large number and fails the test,
// and so that k - 1 at k = 0 becomes -1 and yields null.
CTitleUnit* UnitAt(int64_t index) { return index >= 0 && index < UnitLimit() ? g_unitTable[index] : nullptr; }

bool ScreenIndex(int64_t index) { return index >= 0 && index < kMaxScreens; }

CTitleUnit* MakeUnit(const UndoRecord& slot) {
    CTitleUnit* unit = NewUnitFrom(slot);
    unit->Render(3);
    return unit;
}

// k may equal the unit count, which appends. The table owns the unit once it is inserted; if the
// insertion is refused, the unit is deleted here.
void InsertFromSlot(int64_t k, const UndoRecord& slot) {
    if (!slot.holdsUnit || k < 0 || k > UnitLimit()) return;
    CTitleUnit* unit = MakeUnit(slot);
    if (!InsertUnitAt(int(k), unit)) delete unit;
}

// Leaves the kind and index of the receiving slot alone, since they still describe the step. The
// point lists are moved, so from is not to be used afterwards.
void TakeUnitState(UndoRecord& to, UndoRecord& from) {
    to.unit = from.unit;
    to.holdsUnit = from.holdsUnit;
    to.pointsX = std::move(from.pointsX);
    to.pointsY = std::move(from.pointsY);
    for (int i = 0; i < 3; ++i) to.hand[i] = std::move(from.hand[i]);
}

// The slot's unit state and unit k's change places.
void SwapUnit(int64_t k, UndoRecord& slot) {
    CTitleUnit* unit = UnitAt(k);
    if (!unit || !slot.holdsUnit) return;
    // The present state goes into a local record first, because LoadUnit still has to read the old
    // state from the slot.
    UndoRecord now;
    CaptureUnit(*unit, now);
    LoadUnit(*unit, slot);
    unit->Relayout();
    unit->Render(3);
    TakeUnitState(slot, now);
}

// Removes unit k, keeping its state in the slot.
void StoreAndRemove(int64_t k, UndoRecord& slot) {
    // A slot for an added unit is empty until this runs; the capture is what a later redo inserts,
    // with changes made to the unit since it was added.
    CTitleUnit* unit = UnitAt(k);
    if (!unit) return;
    CaptureUnit(*unit, slot);
    RemoveUnitAt(int(k));
}

// Moves the unit at from to position to, the units between shifting by one.
void MoveInTable(int64_t from, int64_t to) {
    const int n = UnitLimit();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    CTitleUnit** table = g_unitTable;
    // With units A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C. Calling it
    // again with the positions exchanged restores the order.
    if (from < to)
        std::rotate(table + from, table + from + 1, table + to + 1);
    else
        std::rotate(table + to, table + from, table + from + 1);
}

// Does nothing when either position is outside the table, such as one below the first unit.
void SwapInTable(int64_t a, int64_t b) {
    if (UnitAt(a) && UnitAt(b)) std::swap(g_unitTable[a], g_unitTable[b]);
}

// A swap is its own inverse, so undo and redo both call this, as they do SwapScreenRecord and
// SwapUnit.
void SwapStyle(int64_t screen, UndoRecord& slot) {
    if (ScreenIndex(screen)) std::swap(g_screenTable[screen].background, slot.style);
}

void SwapScreenRecord(int64_t screen, UndoRecord& slot) {
    if (ScreenIndex(screen)) std::swap(g_screenTable[screen], slot.screen);
}

void MoveUnit(int64_t k, int dx, int dy) {
    CTitleUnit* unit = UnitAt(k);
    if (!unit) return;
    unit->MoveBy(dx, dy);
    unit->CentreKeyFrames();
}

// The kind whose refresh covers all of mask.
int CoveringChangeKind(uint32_t mask) {
    // The order of the list decides when several kinds would do: the first whose bits include all
    // of mask is returned. A mask of 0110 is covered by a kind with 0111 but not by one with 0100.
    for (int kind : {int(UNDO_GROUP_END), int(UNDO_SCREEN_SWITCH), int(CHANGE_KEYFRAMES), int(CHANGE_SCREEN_TIMES),
                     int(UNDO_UNIT_CHANGED)})
        if ((ModelRefreshOf(kind) & mask) == mask) return kind;
    return UNDO_UNIT_DELETED;
}

// Holds m_undoReplaying true for the length of a command, so that OnRecordUndo ignores records
// sent by the replay itself. The destructor clears it on the early returns too.
struct ReplayGuard {
    bool& flag;
    explicit ReplayGuard(bool& f) : flag(f) { flag = true; }
    ~ReplayGuard() { flag = false; }
};

}  // namespace

// Copies the unit's record and its points into storage the slot owns, so the unit may be changed
// or deleted afterwards. The lists are cleared first because ring slots are reused and may hold
// points of another unit.
void CaptureUnit(CTitleUnit& unit, UndoRecord& slot) {
    unit.ToRecord(&slot.unit);
    slot.holdsUnit = true;
    slot.pointsX.clear();
    slot.pointsY.clear();
    if (IsFreehandKind(unit.m_kind) && unit.m_freehandX && unit.m_freehandY) {
        // LoadUnit later copies these points into the shared point buffers, so no more than
        // kPointBufferSize are kept.
        const int n = std::clamp(unit.m_pointCount, 0, kPointBufferSize);
        slot.pointsX.assign(unit.m_freehandX, unit.m_freehandX + n);
        slot.pointsY.assign(unit.m_freehandY, unit.m_freehandY + n);
    }
    const int hand = std::max(unit.m_handwritingPointCount, 0);
    for (int i = 0; i < 3; ++i) {
        slot.hand[i].clear();
        if (hand > 0 && unit.m_handPoints[i]) slot.hand[i].assign(unit.m_handPoints[i], unit.m_handPoints[i] + hand);
    }
}

// The 2 by 2 box is a placeholder that the slot's record replaces. The caller owns the returned
// unit.
CTitleUnit* NewUnitFrom(const UndoRecord& slot) {
    auto* unit = new CTitleUnit(g_templateUnit ? g_templateUnit->m_owner : nullptr, &g_fontTemplate, 0, 0, 2, 2);
    LoadUnit(*unit, slot);
    return unit;
}

void LoadUnit(CTitleUnit& unit, const UndoRecord& slot) {
    // The freehand points are put into the shared buffers before FromRecord runs, since nothing
    // else here hands them to the unit.
    if (IsFreehandKind(slot.unit.kind)) {
        std::copy(slot.pointsX.begin(), slot.pointsX.end(), g_pointBufferX);
        std::copy(slot.pointsY.begin(), slot.pointsY.end(), g_pointBufferY);
    }
    unit.FromRecord(&slot.unit, URM_ALL);
    // The count is read after FromRecord, so it belongs to the loaded state and not to what the
    // unit held before.
    const size_t hand = size_t(std::max(unit.m_handwritingPointCount, 0));
    for (int i = 0; i < 3; ++i) {
        // A list whose length differs from the count is skipped, as for a unit that had no such
        // list when it was captured.
        if (hand == 0 || slot.hand[i].size() != hand) continue;
        if (!unit.m_handPoints[i]) unit.m_handPoints[i] = new int32_t[hand];
        std::copy(slot.hand[i].begin(), slot.hand[i].end(), unit.m_handPoints[i]);
    }
}

// ---- recording ----

LRESULT CMainFrame::OnRecordUndo(WPARAM wParam, LPARAM lParam) {
    // Steps replayed by undo or redo change the model through the usual calls, and what those
    // record must not enter the ring.
    if (m_undoReplaying || m_undoRing.empty()) return 0;
    // m_undoNext counts on without wrapping, and the slot is its remainder. Adding kUndoSlots
    // before the second remainder keeps a negative position in range: -1 gives the last slot.
    const int slotIndex = int(((m_undoNext % kUndoSlots) + kUndoSlots) % kUndoSlots);
    UndoRecord& slot = m_undoRing[size_t(slotIndex)];
    slot.kind = uint32_t(wParam);
    slot.index = uint32_t(lParam);
    const int64_t k = int64_t(lParam);
    // a unit that is not there leaves the slot without one, which no replay loads
    slot.holdsUnit = false;
    slot.pointsX.clear();
    slot.pointsY.clear();
    for (std::vector<int32_t>& points : slot.hand) points.clear();
    switch (slot.kind) {
    case UNDO_UNIT_CHANGED:
    case UNDO_UNIT_DELETED:
    case UNDO_UNIT_EDITED:
        if (CTitleUnit* unit = UnitAt(k)) CaptureUnit(*unit, slot);
        break;
    case UNDO_UNIT_DUPLICATED:
    case UNDO_UNIT_ADDED:
        // on the last screen an empty screen follows, while the table has room for it
        if (g_currentScreen >= g_screenCount - 1 && g_currentScreen >= 0 && g_currentScreen + 2 <= kMaxScreens) {
            // On screen 2 of 3, counting from 0, the count becomes 4, so screen 3 is the empty one
            // that follows.
            g_screenCount = g_currentScreen + 2;
            m_screenStrip.Rebuild(1, g_currentScreen + 1);
        }
        break;
    case UNDO_SCREEN_STYLE:
        if (ScreenIndex(k)) slot.style = g_screenTable[k].background;
        break;
    case UNDO_UNIT_MOVED:
        // The offset is the present place minus the saved one: a left edge moved from 100 to 130
        // stores 30. Undo moves by -30 and redo by 30.
        if (CTitleUnit* unit = UnitAt(k))
            slot.offset = POINT{unit->m_rect.left - unit->m_savedRect.left, unit->m_rect.top - unit->m_savedRect.top};
        else
            slot.offset = POINT{0, 0};
        break;
    case UNDO_MODE_APPLIED:
        // The unit count is taken before the mode adds its units, so undo knows where they begin;
        // the record's index says how many there are.
        slot.mode.screen = g_currentScreen;
        slot.mode.unitCount = UnitLimit();
        if (ScreenIndex(g_currentScreen)) slot.style = g_screenTable[g_currentScreen].background;
        break;
    case UNDO_SCREEN_RECORD:
        if (ScreenIndex(k)) slot.screen = g_screenTable[k];
        break;
    case UNDO_SCREEN_DELETED:
        // recorded after the deletion closed the gap: the strip kept the screen it removed
        if (!m_screenStrip.TakeDeletedScreen(int(k), &slot.screen) && ScreenIndex(k)) slot.screen = g_screenTable[k];
        break;
    case UNDO_GROUP_BEGIN:
        // The number of steps is unknown until the group ends, so the slot is remembered for the
        // end record to fill in.
        m_undoGroupSlot = slotIndex;
        break;
    // The end record carries the number of steps, and the copy in the begin record lets redo,
    // which meets the begin first, know it as well. A group of three steps has 3 in both.
    case UNDO_GROUP_END:
        // an end without its begin writes into no record
        if (m_undoRing[size_t(m_undoGroupSlot)].kind == UNDO_GROUP_BEGIN)
            m_undoRing[size_t(m_undoGroupSlot)].index = slot.index;
        m_undoGroupSlot = 0;
        break;
    default:
        break;
    }
    ++m_undoNext;
    ++m_changeCount;
    // A new record takes the place of what could have been redone, so no redo steps remain.
    m_undoRedoCount = 0;
    UpdateUndoButtons();
    return 0;
}

// Expects the unit's own record to be the newest in the ring. Stepping back without raising the
// redo count means that the unit cannot be redone and that the next record overwrites the slot.
void CMainFrame::DiscardNewUnit(int index) {
    m_undoNext = std::max(m_undoNext - 1, 0);
    RemoveUnitAt(index);
    UpdateUndoButtons();
}

// ---- the commands ----

void CMainFrame::OnUpdateEditUndo(CCmdUI* ui) { ui->Enable(CanUndo()); }

void CMainFrame::OnUpdateEditRedo(CCmdUI* ui) { ui->Enable(CanRedo()); }

void CMainFrame::UpdateUndoButtons() {
    if (!m_hWnd) return;
    // The list holds other control bars too, and a tool bar may lack these commands, so both are
    // checked before the button is set.
    for (CControlBar* bar : m_listControlBars) {
        auto* tools = dynamic_cast<CToolBar*>(bar);
        if (!tools || !tools->m_hWnd) continue;
        for (const auto& [id, enable] : {std::pair{ID_EDIT_UNDO, CanUndo()}, std::pair{ID_EDIT_REDO, CanRedo()}})
            if (tools->CommandToIndex(id) >= 0) tools->SendMessage(TB_ENABLEBUTTON, id, MAKELONG(enable, 0));
    }
}

// Asks whether there is room before anything moves. Undo adds a unit for a deletion, redo for an
// addition or a duplicate. A group record passes here, and its inner steps are tested one by one
// as they are replayed.
bool CMainFrame::ReplayFits(const UndoRecord& slot, bool undo) {
    const uint32_t kind = slot.kind;
    const bool addsUnit = undo ? kind == UNDO_UNIT_DELETED : kind == UNDO_UNIT_DUPLICATED || kind == UNDO_UNIT_ADDED;
    const bool addsScreen = undo ? kind == UNDO_SCREEN_DELETED : kind == UNDO_SCREEN_INSERTED;
    if (addsUnit && !UnitsFit(1)) return false;
    // The new screen goes in behind the one before it, hence index - 1, the same position that
    // InsertScreen is given later.
    return !addsScreen || m_screenStrip.RoomForScreen(int(slot.index) - 1);
}

// Comes after the step has changed the tables, because the redraw and the model message work from
// the new state. Commands keep the selection for UNDO_UNIT_EDITED alone.
void CMainFrame::RefreshAfterReplay(int changeKind, bool keepSelection) {
    if (!keepSelection) DeselectInTitleWindow();
    // the sports page holds a working copy of the match that the step may have put back
    if (g_currentScreenKind == SK_SPORTS) LoadSportPage(g_currentScreen, changeKind == UNDO_SCREEN_RECORD);
    RedrawTitleWindow();
    SendMessage(WM_MODEL_CHANGED, WPARAM(changeKind));
}

void CMainFrame::OnEditUndo() {
    // an open text box takes its text first, so that no step replays the unit under it
    CommitTextBox();
    if (!CanUndo() || m_undoRing.empty()) return;
    // the key frames being edited may be the ones the step puts back
    if (g_titleWnd && g_currentTool == 8) g_titleWnd->LeaveKeyFrames();
    ReplayGuard replaying(m_undoReplaying);
    uint32_t groupMask = 0;
    // Read before the step runs, because UndoOne moves m_undoNext and the same expression would
    // then name an older slot.
    const uint32_t kind = UndoSlot(m_undoNext - 1).kind;
    const int refresh = UndoOne(groupMask);
    // A refusal inside a group returns with the inner step's number still in this member.
    m_undoGroupSlot = 0;
    // An empty mask means that no replayed step asked for a refresh. A group refused halfway has a
    // mask from the steps already undone, and the next branch refreshes for those.
    if (refresh == kRefused && groupMask == 0) return;
    if (kind == UNDO_GROUP_END || refresh == kRefused)
        RefreshAfterReplay(CoveringChangeKind(groupMask | ModelRefreshOf(UNDO_GROUP_END)), false);
    else if (refresh != kNoRefresh)
        RefreshAfterReplay(refresh, kind == UNDO_UNIT_EDITED);
}

// Mirrors OnEditUndo, but the slot to replay is the one at m_undoNext, and a group is met at its
// begin record.
void CMainFrame::OnEditRedo() {
    CommitTextBox();
    if (!CanRedo() || m_undoRing.empty()) return;
    if (g_titleWnd && g_currentTool == 8) g_titleWnd->LeaveKeyFrames();
    ReplayGuard replaying(m_undoReplaying);
    uint32_t groupMask = 0;
    const uint32_t kind = UndoSlot(m_undoNext).kind;
    const int refresh = RedoOne(groupMask);
    m_undoGroupSlot = 0;
    if (refresh == kRefused && groupMask == 0) return;
    if (kind == UNDO_GROUP_BEGIN || refresh == kRefused)
        RefreshAfterReplay(CoveringChangeKind(groupMask | ModelRefreshOf(UNDO_GROUP_END)), false);
    else
        RefreshAfterReplay(refresh, kind == UNDO_UNIT_EDITED);
}

// ---- one step ----

int CMainFrame::UndoOne(uint32_t& groupMask) {
    UndoRecord& slot = UndoSlot(m_undoNext - 1);
    if (!ReplayFits(slot, true)) return kRefused;
    // The position moves before the step is replayed, so that the nested calls of a group start at
    // the record before its end.
    --m_undoNext;
    ++m_undoRedoCount;
    UpdateUndoButtons();
    const int64_t k = slot.index;
    switch (slot.kind) {
    case UNDO_UNIT_CHANGED:
    case UNDO_UNIT_EDITED:
        SwapUnit(k, slot);
        m_changeCount = std::max(m_changeCount - 1, 0);
        return UNDO_UNIT_CHANGED;
    case UNDO_UNIT_DUPLICATED:
    case UNDO_UNIT_ADDED:
        StoreAndRemove(k, slot);
        return UNDO_UNIT_DELETED;
    case UNDO_UNIT_DELETED:
        InsertFromSlot(k, slot);
        m_changeCount = std::max(m_changeCount - 1, 0);
        return UNDO_UNIT_DUPLICATED;
    case UNDO_TO_FRONT:
        // The unit went from k to the last place, so it comes back from there: with 5 units and k
        // = 1, redo moves 1 to 4 and undo moves 4 to 1.
        MoveInTable(UnitLimit() - 1, k);
        return UNDO_ONE_DOWN;
    case UNDO_ONE_UP:
        SwapInTable(k, k + 1);
        return UNDO_ONE_DOWN;
    case UNDO_ONE_DOWN:
        SwapInTable(k, k - 1);
        return UNDO_ONE_UP;
    case UNDO_TO_BACK:
        MoveInTable(0, k);
        return UNDO_ONE_UP;
    case UNDO_SCREEN_STYLE:
        SwapStyle(k, slot);
        return UNDO_SCREEN_STYLE;
    case UNDO_SCREEN_RECORD:
        SwapScreenRecord(k, slot);
        m_changeCount = std::max(m_changeCount - 1, 0);
        if (k == g_currentScreen) {
            LoadScreenIntoPage(int(k));
            LoadPlayPage();
        }
        return UNDO_SCREEN_RECORD;
    case UNDO_UNIT_MOVED:
        MoveUnit(k, -slot.offset.x, -slot.offset.y);
        return UNDO_UNIT_MOVED;
    case UNDO_MODE_APPLIED: {
        if (ScreenIndex(slot.mode.screen)) g_screenTable[slot.mode.screen].background = slot.style;
        const int64_t first = std::max(slot.mode.unitCount, 0);
        // Removes from the top down so that the indexes still to come do not shift. With 4 units
        // before the mode and 3 added, units 6, 5 and 4 go. The upper bound is cut to the present
        // count in case some are gone already.
        for (int64_t i = std::min<int64_t>(first + k, UnitLimit()) - 1; i >= first; --i) RemoveUnitAt(int(i));
        // the mode cannot be applied again from here
        m_undoRedoCount = std::max(m_undoRedoCount - 1, 0);
        UpdateUndoButtons();
        return UNDO_UNIT_DELETED;
    }
    case UNDO_SCREEN_SWITCH: {
        const int left = int(std::clamp<int64_t>(k, 0, kMaxScreens - 1));
        // The slot trades its screen for the one being left. A switch from 1 to 3 holds 1; undo
        // stores 3 and shows 1, then redo stores 1 and shows 3. It is stored before the switch,
        // while g_currentScreen still names the old screen.
        slot.index = uint32_t(g_currentScreen);
        if (ScreenIndex(k)) SwitchScreen(g_currentScreen, left);
        return kNoRefresh;
    }
    case UNDO_SCREEN_INSERTED:
        if (ScreenIndex(k)) {
            // The screen is kept before it is deleted, since redo fills the inserted screen from
            // this copy.
            slot.screen = g_screenTable[k];
            m_screenStrip.DeleteScreen(int(k));
            SwitchScreen(int(k), int(k));
        }
        return kNoRefresh;
    case UNDO_SCREEN_DELETED:
        // InsertScreen makes the place, and the stored record then overwrites what it put there.
        // If it fails, the table is not touched.
        if (ScreenIndex(k) && m_screenStrip.InsertScreen(int(k) - 1, 0)) {
            g_screenTable[k] = slot.screen;
            SwitchScreen(int(k) + 1, int(k));
        }
        return kNoRefresh;
    case UNDO_GROUP_BEGIN:
        m_undoGroupSlot = 0;
        return UNDO_GROUP_BEGIN;
    case UNDO_GROUP_END:
        // the group's steps and its begin record, newest first
        for (int64_t i = 1; i <= k + 1 && CanUndo(); ++i) {
            m_undoGroupSlot = int(std::min<int64_t>(i, kUndoSlots));
            const int inner = UndoOne(groupMask);
            // Steps already undone stay undone; groupMask tells the command what to refresh for
            // them.
            if (inner == kRefused) return kRefused;
            if (inner != kNoRefresh) groupMask |= ModelRefreshOf(inner);
        }
        m_undoGroupSlot = 0;
        return UNDO_GROUP_END;
    default:
        // Kind 0 would read as kNoRefresh, so it is reported as a group end and still brings a
        // refresh.
        return slot.kind == 0 ? int(UNDO_GROUP_END) : int(slot.kind);
    }
}

// Replays the record at m_undoNext forwards. It returns the record's own kind, since the change is
// the one first recorded, and also does so for the screen steps where UndoOne returns kNoRefresh.
int CMainFrame::RedoOne(uint32_t& groupMask) {
    UndoRecord& slot = UndoSlot(m_undoNext);
    if (!ReplayFits(slot, false)) return kRefused;
    ++m_undoNext;
    --m_undoRedoCount;
    UpdateUndoButtons();
    const int64_t k = slot.index;
    switch (slot.kind) {
    case UNDO_UNIT_CHANGED:
    case UNDO_UNIT_EDITED:
        SwapUnit(k, slot);
        ++m_changeCount;
        break;
    case UNDO_UNIT_DUPLICATED:
    case UNDO_UNIT_ADDED:
        // The state inserted is the one StoreAndRemove put into the slot when the step was undone.
        InsertFromSlot(k, slot);
        ++m_changeCount;
        break;
    case UNDO_UNIT_DELETED:
        // Nothing is captured here, because the slot still holds the state from when the deletion
        // was recorded.
        if (UnitAt(k)) RemoveUnitAt(int(k));
        break;
    case UNDO_TO_FRONT:
        MoveInTable(k, UnitLimit() - 1);
        break;
    case UNDO_ONE_UP:
        SwapInTable(k, k + 1);
        break;
    case UNDO_ONE_DOWN:
        SwapInTable(k, k - 1);
        break;
    case UNDO_TO_BACK:
        MoveInTable(k, 0);
        break;
    case UNDO_SCREEN_STYLE:
        SwapStyle(k, slot);
        break;
    case UNDO_SCREEN_RECORD:
        SwapScreenRecord(k, slot);
        ++m_changeCount;
        if (k == g_currentScreen) {
            LoadScreenIntoPage(int(k));
            LoadPlayPage();
        }
        break;
    case UNDO_UNIT_MOVED:
        MoveUnit(k, slot.offset.x, slot.offset.y);
        break;
    case UNDO_SCREEN_SWITCH: {
        const int target = int(std::clamp<int64_t>(k, 0, kMaxScreens - 1));
        // The same exchange as in UndoOne, so the step can go back and forth without end.
        slot.index = uint32_t(g_currentScreen);
        if (ScreenIndex(k)) SwitchScreen(g_currentScreen, target);
        break;
    }
    case UNDO_SCREEN_INSERTED:
        if (ScreenIndex(k) && m_screenStrip.InsertScreen(int(k) - 1, 0)) {
            g_screenTable[k] = slot.screen;
            SwitchScreen(int(k) + 1, int(k));
        }
        break;
    case UNDO_SCREEN_DELETED:
        if (ScreenIndex(k)) {
            m_screenStrip.DeleteScreen(int(k));
            SwitchScreen(int(k), int(k));
        }
        break;
    case UNDO_GROUP_BEGIN:
        // the group's steps and its end record, oldest first
        for (int64_t i = 1; i <= k + 1 && CanRedo(); ++i) {
            m_undoGroupSlot = int(std::min<int64_t>(i, kUndoSlots));
            // Read before RedoOne moves m_undoNext on to the following record.
            const uint32_t inner = UndoSlot(m_undoNext).kind;
            if (RedoOne(groupMask) == kRefused) return kRefused;
            groupMask |= ModelRefreshOf(int(inner));
        }
        m_undoGroupSlot = 0;
        return UNDO_GROUP_BEGIN;
    case UNDO_GROUP_END:
        m_undoGroupSlot = 0;
        break;
    default:
        break;
    }
    // Read from the slot after the step; the cases above may change its index or stored state but
    // not its kind.
    return int(slot.kind);
}
