// The title window's mouse protocol: the press, move and release steps that every tool
// shares, the select tool (select, move, resize, the rubber band that forms the group, the
// shape nodes of sub-mode 1) and the modal rectangle of TrackRect (tools 990 and 991). The
// text tool's steps are in title_wnd_text.cpp.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "model/settings_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "platform/afx/win_app.h"
#include "platform/win/gdi.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace {

// These numbers are the values of g_currentTool that the press, move and release switches compare
// against. 2 to 7 share the Shape steps. 990 and 991 lie above the other tools here, so TrackRect
// can run its loop for as long as g_currentTool is at least kTrackNew.
constexpr int kSelectTool = 0;
constexpr int kTextTool = 1;
constexpr int kArcTool = 2;
constexpr int kLineTool = 3;
constexpr int kFirstDrawingTool = 2, kLastDrawingTool = 7;
constexpr int kKeyFrameTool = 8;
constexpr int kTrackNew = 990;   // TrackRect: a rectangle is to be drawn
constexpr int kTrackMove = 991;  // TrackRect: the given rectangle is to be moved
constexpr int kTrackHeld = 1;    // track state while a rectangle is held
constexpr int kMinBand = 6;      // a smaller band selects by the release point
// m_points is split at this slot: the movable nodes start at 0 and the outline starts at 28.
// m_nodeSlots counts up to the end of the outline, so a value of 33 means 33 - 28 = 5 nodes.
constexpr int kNodeSlot0 = 28;   // the node slots' outline starts here
constexpr int kNodeRadius = 6;
constexpr COLORREF kNodePen = 0x1010FF;
constexpr UINT kMoveCursor = 162, kInsideCursor = 163, kNodeCursor = 211;

// The group's slot is let through before the range test because it is not one of the counted
// units. An index of -1, an index past the count and an empty slot all give null, so callers test
// the result, not the index.
CTitleUnit* UnitAt(int index) {
    if (index == kGroupUnitSlot) return g_unitTable[index];
    return index >= 0 && index < std::clamp(g_unitCount, 0, kMaxUnits) ? g_unitTable[index] : nullptr;
}

bool IsDrawingTool(int tool) { return tool >= kFirstDrawingTool && tool <= kLastDrawingTool; }

int UnitTableCount() { return std::clamp(g_unitCount, 0, kMaxUnits); }

// Half open: the left and top edges belong to the rectangle, the right and bottom edges do not.
// With left 0 and right 10, x = 9 is inside and x = 10 is not.
bool InRect(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

RECT Normalised(int x0, int y0, int x1, int y1) {
    return RECT{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Sums are formed in 64 bits and held at the int limits here, so a coordinate near the edge of the
// range stays there instead of wrapping round to the other side.
int Fit32(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// ---- the steps every tool shares ----

void CTitleWnd::OnLButtonDown(UINT flags, CPoint point) {
    // 1 means the left button is held, which sends OnMouseMove to the drag steps; 0 sends it to
    // the hover steps. The values 2 and 4 set by the double clicks match neither branch.
    m_buttonState = 1;
    // The arc and line tools gather their points over several clicks. A press under a different
    // tool drops what they had gathered, so a later arc or line starts from its first point.
    if (g_currentTool != kArcTool) m_arcClicks = 0;
    if (g_currentTool != kLineTool) m_pointCount = 0;
    m_dragCode = 0;
    SetFocus();
    SetCapture();
    // Under R2_NOT, drawing the same figure twice restores the pixels. The feedback rests on this:
    // draw with the old values to erase, change them, draw again. The former mode is kept for
    // OnLButtonUp or CancelShapeGesture to put back.
    if (m_dc) m_savedDrawMode = SetROP2(m_dc, R2_NOT);
    const int x = point.x, y = point.y;
    switch (g_currentTool) {
    case kSelectTool:
        if (g_toolSubMode == 0) SelectPress(x, y);
        if (g_toolSubMode == 1) NodePress(x, y);
        break;
    case kTextTool: TextToolPress(x, y); break;
    case kKeyFrameTool: KeyFramePress(x, y); break;
    case kTrackNew:
    case kTrackMove: TrackPress(x, y); break;
    default:
        if (IsDrawingTool(g_currentTool)) ShapePress(x, y);
        break;
    }
    (void)flags;
    RenewTitleDC();
}

void CTitleWnd::OnMouseMove(UINT, CPoint point) {
    const int x = point.x, y = point.y;
    // The mouse arrives in window coordinates; adding the view origin gives the scene position.
    // With the origin at 200, a mouse x of 50 is shown as 250.
    ShowCoordinates(x + g_viewOriginX, y + g_viewOriginY);
    if (m_buttonState == 1) {
        switch (g_currentTool) {
        case kSelectTool:
            if (g_toolSubMode == 0) SelectDrag(x, y);
            if (g_toolSubMode == 1) NodeDrag(x, y);
            break;
        case kTextTool:
            // A nonzero drag code means a text box is being pulled out. The first call erases the
            // box at its old corner, so the corner may change only between the two calls.
            if (m_dragCode) {
                DrawTextBoxFeedback();
                m_x1 = x, m_y1 = y;
                DrawTextBoxFeedback();
            }
            break;
        case kKeyFrameTool: KeyFrameDrag(x, y); break;
        case kTrackNew:
        case kTrackMove:
            if (m_trackState == kTrackHeld) TrackDrag(x, y);
            break;
        default:
            if (IsDrawingTool(g_currentTool)) ShapeDrag(x, y);
            break;
        }
        RenewTitleDC();
    } else if (m_buttonState == 0) {
        switch (g_currentTool) {
        case kSelectTool:
            if (g_toolSubMode == 0) SelectHover(x, y);
            if (g_toolSubMode == 1) NodeHover(x, y);
            break;
        case kTextTool: SetResourceCursor(7014); break;
        case kKeyFrameTool: KeyFrameHover(x, y); break;
        case kTrackNew:
        case kTrackMove: TrackHover(x, y); break;
        default:
            if (IsDrawingTool(g_currentTool)) ShapeHover(x, y);
            break;
        }
    }
}

void CTitleWnd::OnLButtonUp(UINT, CPoint point) {
    // A release with no press on record is ignored. That happens after CancelShapeGesture, which
    // sets the state to 0 while the button may still be down.
    if (!m_buttonState) return;
    m_buttonState = 0;
    const int x = point.x, y = point.y;
    switch (g_currentTool) {
    case kSelectTool:
        if (g_toolSubMode == 0) SelectRelease(x, y);
        else if (g_toolSubMode == 1) NodeRelease(x, y);
        else ::ReleaseCapture();
        break;
    case kTextTool:
        if (m_dragCode) {
            m_x1 = x, m_y1 = y;
            TextToolRelease();
        }
        // The capture is given up only if this window still holds it; otherwise the call would
        // take it from another window of the same thread.
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        break;
    case kKeyFrameTool: KeyFrameRelease(); break;
    case kTrackNew:
    case kTrackMove: TrackRelease(x, y); break;  // the modal loop keeps the mouse
    default:
        if (IsDrawingTool(g_currentTool))
            ShapeRelease(x, y);  // the arc and line tools keep the mouse between clicks
        else if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        break;
    }
    if (m_dc) SetROP2(m_dc, m_savedDrawMode);
    RenewTitleDC();
}

void CTitleWnd::OnLButtonDblClk(UINT, CPoint) {
    if (m_buttonState != 1) m_buttonState = 2;
}

void CTitleWnd::OnRButtonDblClk(UINT, CPoint) {
    if (m_buttonState != 3) m_buttonState = 4;
}

void CTitleWnd::SetResourceCursor(UINT id) const {
    if (HCURSOR cursor = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id))) SetCursor(cursor);
}

// Writes into the owner's window, not the title window, and puts back the text and brush settings
// it changes on that DC. Rectangle fills its inside, which wipes the previous figures before the
// new ones are written.
void CTitleWnd::ShowCoordinates(int x, int y) {
    HDC dc = m_owner ? ::GetDC(m_owner) : nullptr;
    if (!dc) return;
    // Two ints take at most 11 characters each; with the comma and the closing zero that makes 24,
    // so 32 is enough.
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d", x, y);
    const int n = int(std::strlen(text));
    // Centred alignment makes the x given to TextOutA the middle of the text: 980 lies in the
    // middle of the box from 950 to 1012, and 712 in that from 682 to 744.
    const UINT align = SetTextAlign(dc, TA_CENTER | TA_TOP);
    if (g_frameHeight >= 500) {
        Rectangle(dc, 950, 48, 1012, 68);
        TextOutA(dc, 980, 50, text, n);
    } else {
        const COLORREF colour = SetTextColor(dc, 0xFFFFFF);
        const int mode = SetBkMode(dc, TRANSPARENT);
        HGDIOBJ brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Rectangle(dc, 682, 614, 744, 634);
        TextOutA(dc, 712, 616, text, n);
        SelectObject(dc, brush);
        SetBkMode(dc, mode);
        SetTextColor(dc, colour);
    }
    SetTextAlign(dc, align);
    ::ReleaseDC(m_owner, dc);
}

// ---- select tool, sub-mode 0: select, move and resize ----

void CTitleWnd::SelectPress(int x, int y) {
    const int sx = x + g_viewOriginX, sy = y + g_viewOriginY;
    const int hit = HitTestUnit(sx, sy);
    const int selected = g_selectedUnit;
    CTitleUnit* unit = UnitAt(selected);
    // The code decides the whole gesture. Below 1 a rubber band starts, 1 moves the unit, 2 to 9
    // resize it, and above 9 the press fell on the margin and SelectRelease changes nothing. With
    // no unit selected it stays -1.
    int code = -1;
    if (unit) {
        code = unit->HitTest(sx, sy);
        // a click on a smaller unit inside the selected one selects that unit
        if (code == 1 && hit != selected && selected != kGroupUnitSlot) code = -1;
    }
    m_dragCode = code;
    // Only the selected unit's own HitTest can have produced a code of 1 or more, so unit is not
    // null here.
    if (code >= 1) {
        unit->BeginDrag(MK_LBUTTON, sx, sy);
        return;
    }
    // Pressing elsewhere drops the selection at once, but a new one is made only at the release,
    // in SelectByBand. The band starts with both corners on the press point.
    if (hit != selected) DeselectUnit();
    m_x0 = m_x1 = x;
    m_y0 = m_y1 = y;
    DrawRubberBand();
}

void CTitleWnd::SelectDrag(int x, int y) {
    if (m_dragCode >= 1) {
        CTitleUnit* unit = UnitAt(g_selectedUnit);
        if (unit && unit->TrackMouseMove(MK_LBUTTON, x + g_viewOriginX, y + g_viewOriginY) &&
            g_settings.dragColouring == 0 && g_selectedUnit != kGroupUnitSlot)
            Redraw(1);
        return;
    }
    // The band must be drawn once with the old corner before the corner changes; in any other
    // order the old outline would stay on the screen.
    DrawRubberBand();
    m_x1 = x, m_y1 = y;
    DrawRubberBand();
}

void CTitleWnd::SelectHover(int x, int y) {
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    if (CTitleUnit* unit = UnitAt(g_selectedUnit)) unit->TrackMouseMove(0, x + g_viewOriginX, y + g_viewOriginY);
}

void CTitleWnd::SelectRelease(int x, int y) {
    ::ReleaseCapture();
    const int sx = x + g_viewOriginX, sy = y + g_viewOriginY;
    const int code = m_dragCode;
    if (code < 1) {
        SelectByBand(x, y);
        return;
    }
    // The index is kept because DeselectUnit comes before the commit and SelectUnit needs it again
    // at the end. Taking the selection off first removes the inverted frame while the picture
    // beneath it is unchanged; it goes back on only after Redraw.
    const int index = g_selectedUnit;
    CTitleUnit* unit = UnitAt(index);
    if (!unit) return;
    unit->EndDrag(MK_LBUTTON, sx, sy);
    if (code > 9) return;  // the margin: nothing was grabbed
    DeselectUnit();
    if (code == 1) {
        CommitMove(index);
        SendOwner(WM_MODEL_CHANGED, UNDO_UNIT_MOVED);
    } else {
        CommitResize(index);
        SendOwner(WM_MODEL_CHANGED, UNDO_UNIT_CHANGED);
    }
    UpdateScrollRange();
    Redraw(0);
    SelectUnit(index);
}

// The end of a band: the units wholly inside it, or, for a band too small to mean one, the
// unit under the release point.
void CTitleWnd::SelectByBand(int x, int y) {
    // Erases the band as the last drag step left it. The corners are still window points and get
    // the view origin below, since units are kept in scene coordinates.
    DrawRubberBand();
    const int ox = g_viewOriginX, oy = g_viewOriginY;
    const RECT band = Normalised(m_x0 + ox, m_y0 + oy, m_x1 + ox, m_y1 + oy);
    int chosen = -1;
    // Both sides must reach 6. A band 4 wide and 30 high counts as a click and picks the unit
    // under the release point.
    if (band.right - band.left >= kMinBand && band.bottom - band.top >= kMinBand)
        chosen = SelectInRect(band);
    else
        chosen = std::max(HitTestUnit(x + ox, y + oy), -1);
    // Nothing found leaves the present selection alone, if the press has not already taken it off.
    if (chosen < 0) return;
    // the frame is inverted: a unit already selected is taken off first, so it is not erased
    if (g_selectedUnit >= 0) DeselectUnit();
    SelectUnit(chosen);
}

// Finds the units wholly inside r and returns what to select: -1 for none, the unit's own index
// for one, and the group slot for several. If the group slot is empty, several units give just the
// last one.
int CTitleWnd::SelectInRect(const RECT& r) {
    const int n = UnitTableCount();
    int count = 0, last = -1;
    // Testing two opposite corners is enough for a rectangle. As InRect leaves out the right and
    // bottom edges, a unit whose right edge equals the band's right edge is not inside.
    auto inside = [&r](const CTitleUnit* u) {
        return InRect(r, u->m_rect.left, u->m_rect.top) && InRect(r, u->m_rect.right, u->m_rect.bottom);
    };
    for (int i = 0; i < n; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != g_currentScreen || u->m_item != g_currentItem || !inside(u)) continue;
        ++count;
        last = i;
    }
    if (count == 0) return -1;
    if (count == 1) return last;
    CTitleUnit* group = g_unitTable[kGroupUnitSlot];
    if (!group) return last;
    // Flags are cleared on all units in the table, including those of other screens and items,
    // because CommitMove and CommitResize go by m_grouped alone and would otherwise carry along
    // members of an earlier group.
    for (int i = 0; i < n; ++i)
        if (g_unitTable[i]) g_unitTable[i]->m_grouped = 0;
    // The bounds start inside out, so the first member replaces all four. They are 64 bits wide so
    // that the width and height below cannot overflow before Fit32 limits them.
    int64_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (int i = 0; i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != g_currentScreen || u->m_item != g_currentItem || !inside(u)) continue;
        u->m_grouped = 1;
        left = std::min<int64_t>(left, u->m_rect.left);
        top = std::min<int64_t>(top, u->m_rect.top);
        right = std::max<int64_t>(right, u->m_rect.right);
        bottom = std::max<int64_t>(bottom, u->m_rect.bottom);
    }
    static UnitRecord record;  // 5,728 bytes: kept off the stack
    // The record is static and still holds the previous group's data, so it is cleared before each
    // use.
    std::memset(&record, 0, sizeof record);
    // The group unit is built as a copy of the last enclosed unit, the one with the highest index;
    // its origin and size are then replaced by the members' common bounds.
    g_unitTable[last]->ToRecord(&record);
    group->FromRecord(&record, 1);
    group->m_originX = Fit32(left);
    group->m_originY = Fit32(top);
    // The size counts both edge positions: members reaching from 10 to 19 give a width of 19 - 10
    // + 1 = 10.
    group->m_charWidth = Fit32(right - left + 1);
    group->m_charHeight = Fit32(bottom - top + 1);
    group->Relayout();
    // Must be taken after Relayout. This is the rectangle from which the next move or resize of
    // the group is measured.
    m_groupRect = group->m_rect;
    // a clipboard that holds the old group goes with it
    if (g_mainFrame && g_mainFrame->m_hWnd == m_owner) g_mainFrame->ForgetGroupClipboard();
    return kGroupUnitSlot;
}

// Settles a finished drag. A single unit applies its own move; for the group, the drag has moved
// only the group unit, and its distance from m_groupRect is passed on to the members.
void CTitleWnd::CommitMove(int index) {
    CTitleUnit* unit = UnitAt(index);
    if (!unit) return;
    if (index != kGroupUnitSlot) {
        SendOwner(WM_RECORD_UNDO, UNDO_UNIT_MOVED, index);
        unit->ApplyMove(nullptr);
        unit->CentreKeyFrames();
        return;
    }
    // If m_groupRect.left is 100 and the group unit now stands at 130, dx is 30 and each member
    // moves 30 to the right.
    const int64_t dx = int64_t(unit->m_rect.left) - m_groupRect.left;
    const int64_t dy = int64_t(unit->m_rect.top) - m_groupRect.top;
    // The members' undo records stand between BEGIN and END, and END carries the number of members
    // recorded. A member skipped by the loop must therefore not be counted.
    SendOwner(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
    int moved = 0;
    for (int i = 0, n = UnitTableCount(); i < n; ++i) {
        CTitleUnit* member = g_unitTable[i];
        if (!member || !member->m_grouped) continue;
        RECT& r = member->m_rect;
        r = RECT{Fit32(r.left + dx), Fit32(r.top + dy), Fit32(r.right + dx), Fit32(r.bottom + dy)};
        SendOwner(WM_RECORD_UNDO, UNDO_UNIT_MOVED, i);
        member->ApplyMove(nullptr);
        member->CentreKeyFrames();
        ++moved;
    }
    // The new place becomes the base for the next drag; without this the same distance would be
    // added to the members again.
    m_groupRect = unit->m_rect;
    SendOwner(WM_RECORD_UNDO, UNDO_GROUP_END, moved);
}

void CTitleWnd::CommitResize(int index) {
    CTitleUnit* unit = UnitAt(index);
    if (!unit) return;
    if (index == kGroupUnitSlot) {
        const RECT from = m_groupRect, to = unit->m_rect;
        const int64_t oldW = int64_t(from.right) - from.left, oldH = int64_t(from.bottom) - from.top;
        const int64_t newW = int64_t(to.right) - to.left, newH = int64_t(to.bottom) - to.top;
        SendOwner(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
        int resized = 0;
        for (int i = 0, n = UnitTableCount(); i < n; ++i) {
            CTitleUnit* member = g_unitTable[i];
            if (!member || !member->m_grouped) continue;
            // Handwriting members keep both place and size. Resizing such a unit alone asks before
            // its strokes are dropped, and here no question is asked.
            if (member->m_playMode == PM_HANDWRITING || member->m_strokeCount > 0) continue;
            SendOwner(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, i);
            RECT& r = member->m_rect;
            // an axis on which the group had no extent keeps its members' places on it
            if (oldW != 0) {
                // Example: the group goes from left 100, width 200 to left 50, width 400. A member
                // from 150 to 190 gets left 50 + 50 * 400 / 200 = 150 and right 150 + 40 * 400 /
                // 200 = 230. Multiplying first keeps the precision that whole-number division
                // would lose.
                const int64_t left = to.left + (int64_t(r.left) - from.left) * newW / oldW;
                const int64_t right = left + (int64_t(r.right) - r.left) * newW / oldW;
                r.left = Fit32(left), r.right = Fit32(right);
            }
            if (oldH != 0) {
                const int64_t top = to.top + (int64_t(r.top) - from.top) * newH / oldH;
                const int64_t bottom = top + (int64_t(r.bottom) - r.top) * newH / oldH;
                r.top = Fit32(top), r.bottom = Fit32(bottom);
            }
            member->Rebuild();
            ++resized;
        }
        m_groupRect = to;
        SendOwner(WM_RECORD_UNDO, UNDO_GROUP_END, resized);
        return;
    }
    SendOwner(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, index);
    // Read before Rebuild, because the same answer is needed again after it to decide whether the
    // strokes are to be dropped.
    const bool strokes = unit->m_strokeCount > 0;
    if (strokes && MessageBox("手写体数据将丢失，确认缩放吗?", "缩放提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        unit->Relayout();  // back to its laid-out size
        return;
    }
    unit->Rebuild();
    if (unit->m_playMode == PM_HANDWRITING && strokes) {
        // The unit owns these arrays. Each pointer is cleared after its delete so that nothing
        // frees or reads it later, and the counts and play mode are set to match a unit without
        // strokes.
        for (int32_t*& points : unit->m_handPoints) {
            delete[] points;
            points = nullptr;
        }
        unit->m_handwritingWord = int16_t(-1);
        unit->m_handwritingPointCount = 0;
        unit->m_strokeCount = 0;
        unit->m_playMode = PM_STATIC;
    }
}

// ---- select tool, sub-mode 1: the shape nodes of the selected unit ----

int CTitleWnd::HitTestNode(int unit, int& node, int x, int y) {
    // Returns 1 with node set when a node is hit, 0 when the point is merely on the unit, and -1
    // otherwise. node is reset first, so it never keeps an old index on the last two results.
    node = -1;
    const int nodes = m_nodeSlots - kNodeSlot0;
    if (!UnitAt(unit) || nodes <= 0) return -1;
    for (int i = 0; i < nodes; ++i) {
        const int64_t dx = int64_t(m_points[i].x) - x, dy = int64_t(m_points[i].y) - y;
        // Compares squared distances: an offset of (6, 2) gives 40 and hits, (4, 5) gives 41 and
        // misses. Where nodes overlap, the lowest index wins.
        if (dx * dx + dy * dy < 41) {
            node = i;
            return 1;
        }
    }
    return HitTestUnit(x, y) == unit ? 0 : -1;
}

// k chooses the lines: -1 draws the outline at rest, -99 the outline shifted by the drag, and 0 or
// more the two edges that meet at that node. The circles are inverted on every call at their
// unshifted places, so a pair of calls leaves them as they were.
void CTitleWnd::DrawNodes(int k, HDC dc) {
    if (!dc) dc = m_dc;
    // Limited to 28 because the outline array has 29 places, the last one for the point that
    // closes the figure.
    const int nodes = std::min(m_nodeSlots - kNodeSlot0, kNodeSlot0);
    if (!dc || nodes <= 0) return;
    const int mode = SetROP2(dc, R2_NOT);
    const int ox = -g_viewOriginX, oy = -g_viewOriginY;
    auto at = [&](int slot, int dx, int dy) { return POINT{m_points[slot].x + ox + dx, m_points[slot].y + oy + dy}; };
    if (k == -99 || k == -1) {
        const int dx = k == -99 ? m_x1 - m_x0 : 0, dy = k == -99 ? m_y1 - m_y0 : 0;
        POINT outline[kNodeSlot0 + 1];
        for (int i = 0; i < nodes; ++i) outline[i] = at(kNodeSlot0 + i, dx, dy);
        outline[nodes] = outline[0];
        Polyline(dc, outline, nodes + 1);
    } else if (k >= 0 && k < nodes) {
        // The neighbours wrap round the ends: with 5 nodes, node 0 is joined to 4 and 1, and node
        // 4 to 3 and 0.
        const POINT edges[3] = {at(k > 0 ? k - 1 : nodes - 1, 0, 0), at(k, 0, 0), at(k + 1 < nodes ? k + 1 : 0, 0, 0)};
        Polyline(dc, edges, 3);
    }
    HPEN pen = CreatePen(PS_SOLID, 1, kNodePen);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (int i = 0; i + 1 < nodes; ++i) {
        const POINT p = at(i, 0, 0);
        Ellipse(dc, p.x - kNodeRadius, p.y - kNodeRadius, p.x + kNodeRadius, p.y + kNodeRadius);
    }
    // The old pen goes back first, since a pen must not be deleted while it is selected into a DC.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SetROP2(dc, mode);
}

void CTitleWnd::NodePress(int x, int y) {
    const int sx = x + g_viewOriginX, sy = y + g_viewOriginY;
    const int hit = HitTestUnit(sx, sy);
    m_dragCode = HitTestNode(m_nodeUnit, m_node, sx, sy);
    m_x0 = m_x1 = x;
    m_y0 = m_y1 = y;
    // On a node or inside the unit the press only notes the start point and NodeDrag does the
    // rest. A press elsewhere falls through to a rubber band.
    if (m_dragCode != -1) return;
    if (hit != m_nodeUnit) DeselectUnit();
    DrawRubberBand();
}

void CTitleWnd::NodeDrag(int x, int y) {
    if (m_dragCode == -1) {
        // a band, as in sub-mode 0: its release selects
        DrawRubberBand();
        m_x1 = x, m_y1 = y;
        DrawRubberBand();
        return;
    }
    if (!UnitAt(m_nodeUnit)) return;
    if (m_dragCode == 0) {
        DrawNodes(-99);
        m_x1 = x, m_y1 = y;
        DrawNodes(-99);
    } else if (m_node >= 0) {
        // The two edges are erased with the node at its old place, then drawn at the new one.
        // m_points holds scene points, hence the view origin. m_modified tells NodeRelease that
        // there is something to store.
        DrawNodes(m_node);
        m_points[m_node] = POINT{x + g_viewOriginX, y + g_viewOriginY};
        DrawNodes(m_node);
        m_modified = 1;
    }
}

void CTitleWnd::NodeHover(int x, int y) {
    m_dragCode = HitTestNode(m_nodeUnit, m_node, x + g_viewOriginX, y + g_viewOriginY);
    if (m_dragCode == 1)
        SetResourceCursor(kNodeCursor);
    else if (m_dragCode == 0)
        SetResourceCursor(kInsideCursor);
    else
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

void CTitleWnd::NodeRelease(int x, int y) {
    ::ReleaseCapture();
    const int index = m_nodeUnit;
    CTitleUnit* unit = UnitAt(index);
    if (m_dragCode == -1 || !unit) {
        if (m_dragCode == -1) SelectByBand(x, y);
        return;
    }
    if (m_dragCode == 0) {
        DrawNodes(-99);
        SendOwner(WM_RECORD_UNDO, UNDO_UNIT_MOVED, index);
        const int dx = m_x1 - m_x0, dy = m_y1 - m_y0;
        RECT& r = unit->m_rect;
        r = RECT{Fit32(int64_t(r.left) + dx), Fit32(int64_t(r.top) + dy), Fit32(int64_t(r.right) + dx),
                 Fit32(int64_t(r.bottom) + dy)};
        unit->ApplyMove(nullptr);
        unit->Render(3);
        // The slots still hold the scene points from before the move, so they are read again from
        // the unit; later hit tests depend on them.
        m_nodeSlots = unit->GetPathNodes(&m_points[0].x);
        Redraw(0);
        return;
    }
    // a node that was only clicked keeps its feedback as it is
    if (!m_modified) return;
    DrawNodes(m_node);
    SendOwner(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, index);
    const int nodes = std::clamp(std::min(unit->m_pathNodeCount, m_nodeSlots - kNodeSlot0), 0, kUnitPathNodes);
    for (int i = 0; i < nodes; ++i) {
        // The unit keeps its nodes as 16-bit offsets from its rectangle's corner: a node at scene
        // x 340 in a unit whose left is 300 is stored as 40.
        unit->m_pathX[i] = int16_t(std::clamp<int64_t>(int64_t(m_points[i].x) - unit->m_rect.left, INT16_MIN, INT16_MAX));
        unit->m_pathY[i] = int16_t(std::clamp<int64_t>(int64_t(m_points[i].y) - unit->m_rect.top, INT16_MIN, INT16_MAX));
    }
    unit->OffsetGeometry(0, 0);
    unit->Relayout();
    unit->Render(3);
    Redraw(0);
    m_modified = 0;
}

// ---- the modal rectangle ----

int CTitleWnd::TrackRect(RECT& r, UINT cursorId, int moveFlag) {
    // Runs a modal loop and returns 1 with r set to the ordered rectangle, or 0 with r untouched.
    // The handle is kept in a local because the window may be destroyed inside the loop, and the
    // test after each message must not read the object then.
    const HWND self = m_hWnd;
    if (!self || !::IsWindow(self)) return 0;
    m_trackCursor = cursorId;
    HCURSOR shown = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(cursorId));
    HCURSOR previousCursor = shown ? SetCursor(shown) : GetCursor();
    // The loop works through the ordinary mouse handlers by changing the current tool, so tool and
    // state are saved here and put back at the end.
    const int previousState = m_trackState, previousTool = g_currentTool;
    RenewTitleDC();
    const int previousMode = m_dc ? SetROP2(m_dc, R2_NOT) : R2_COPYPEN;
    SetCapture();
    // Any value other than kTrackHeld would do: it means no press has taken hold of a rectangle
    // yet.
    m_trackState = kTrackNew;
    if (moveFlag) {
        g_currentTool = kTrackMove;
        m_x0 = r.left, m_y0 = r.top, m_x1 = r.right, m_y1 = r.bottom;
        DrawRubberBand();
        RenewTitleDC();
    } else {
        g_currentTool = kTrackNew;
    }
    // a loop of its own that waits for each message: the release ends it
    bool quit = false;
    int quitCode = 0;
    while (g_currentTool >= kTrackNew) {
        CWinThread* thread = AfxGetThread();
        MSG msg{};
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        // GetMessage gives 0 for WM_QUIT and -1 for an error; both must end the loop, as a plain
        // test for nonzero would carry on after an error.
        if (got <= 0) {
            quit = true;
            quitCode = int(msg.wParam);
            break;
        }
        if (!thread || !thread->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (!::IsWindow(self)) return 0;  // the window went while the loop ran
    }
    if (quit) {
        // the program is ending: the loop above it must see the quit too
        ::PostQuitMessage(quitCode);
    } else {
        r = Normalised(m_x0, m_y0, m_x1, m_y1);
    }
    if (::GetCapture() == self) ::ReleaseCapture();
    g_currentTool = previousTool;
    m_trackState = previousState;
    RenewTitleDC();
    if (m_dc) SetROP2(m_dc, previousMode);
    SetCursor(previousCursor);
    return quit ? 0 : 1;
}

void CTitleWnd::TrackPress(int x, int y) {
    if (g_currentTool == kTrackNew) {
        // A press outside the frame takes hold of nothing. The state stays as it was, so the
        // release shows the message and the loop goes on.
        if (x < 0 || y < 0 || x >= g_frameWidth || y >= g_frameHeight) return;
        m_x0 = m_x1 = x;
        m_y0 = m_y1 = y;
        DrawRubberBand();
        m_trackState = kTrackHeld;
    } else if (InRect(Normalised(m_x0, m_y0, m_x1, m_y1), x, y)) {
        SetResourceCursor(kMoveCursor);
        m_xs = x, m_ys = y;
        m_trackState = kTrackHeld;
    }
}

void CTitleWnd::TrackDrag(int x, int y) {
    DrawRubberBand();
    if (g_currentTool == kTrackNew) {
        m_x1 = x, m_y1 = y;
    } else {
        const int dx = x - m_xs, dy = y - m_ys;
        // Adding the same step to both corners keeps the size. From a last position of (100, 100)
        // to (103, 98) the step is 3 and -2. The last position must then be renewed, or the next
        // move would add this step again.
        m_x0 += dx, m_x1 += dx, m_y0 += dy, m_y1 += dy;
        m_xs = x, m_ys = y;
    }
    DrawRubberBand();
}

void CTitleWnd::TrackHover(int x, int y) {
    // the window's class cursor comes back at every move: the track cursor is shown again
    if (g_currentTool == kTrackMove && InRect(Normalised(m_x0, m_y0, m_x1, m_y1), x, y))
        SetResourceCursor(kInsideCursor);
    else
        SetResourceCursor(m_trackCursor);
}

void CTitleWnd::TrackRelease(int x, int y) {
    // g_currentTool is left alone here, so the modal loop keeps running and the user can try
    // again.
    if (m_trackState != kTrackHeld) {
        MessageBox(g_currentTool == kTrackNew ? "请定义矩形!" : "请移动矩形!", nullptr, MB_OK);
        return;
    }
    DrawRubberBand();
    if (g_currentTool == kTrackMove) {
        // the last movement, from the last move to the release
        const int dx = x - m_xs, dy = y - m_ys;
        m_x0 += dx, m_x1 += dx, m_y0 += dy, m_y1 += dy;
        m_xs = x, m_ys = y;
    }
    // Being below kTrackNew, -1 ends the loop in TrackRect, which then reads the corners and puts
    // the former tool back.
    g_currentTool = -1;
}
