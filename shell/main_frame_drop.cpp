// Library drag and drop: the frame's message filter that runs a drag announced by a page, the
// drop of each drag kind on a unit, the group, an empty place or outside the title window, and
// the clock and picture units.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/template_style.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "model/unit_stream.h"
#include "pages/style_state.h"
#include "platform/win/richedit.h"
#include "render/image_util.h"
#include "render/picture_unit.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace {

// The image is drawn at the tracked point minus this, so its top left corner sits 4 pixels left of
// the point and 39 pixels below it.
constexpr POINT kDragHotSpot = {4, -39};
// One control character as the whole text marks a picture unit; DropStep tests the first byte of
// m_text against it.
constexpr char kPictureText[] = "\x14";

// Must hold before g_screenTable is indexed with g_currentScreen.
bool CurrentScreenValid() { return g_currentScreen >= 0 && g_currentScreen < kMaxScreens; }

bool TitleWindowExists() { return g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd); }

// The template layer: layer g_fillLayer of the current-style unit.
FillLayer* TemplateLayer() {
    // Null without a template unit; the colour, gradient and alpha drops then leave their target
    // as it is. An index out of range is clamped, so 7 reads layer 4.
    if (!g_templateUnit) return nullptr;
    return &g_templateUnit->m_fill[std::clamp(g_fillLayer, 0, 4)];
}

// Takes over only the transparency; fillKind stays, so the target keeps its colour, gradient, tile
// or picture under the new pattern.
void CopyAlphaPattern(FillLayer& to, const FillLayer& from) {
    to.alphaMode = from.alphaMode;
    to.alphaPattern = from.alphaPattern;
    to.value168 = from.value168;
    // the eight alpha levels
    to.alphaLevelA = from.alphaLevelA;
    to.alphaLevelB = from.alphaLevelB;
    // These bytes travel with the two named levels, whatever the field's name says; left out, the
    // target would mix its old bytes with the new pattern.
    std::memcpy(to.unused156, from.unused156, sizeof to.unused156);
}

// fillKind and option are left to the caller: a unit layer takes the template's option, while a
// screen background gets a fixed 1.
void CopyGradient(FillLayer& to, const FillLayer& from) {
    to.alphaMode = from.alphaMode;
    std::memcpy(to.gradientColours, from.gradientColours, sizeof to.gradientColours);
    std::memcpy(to.gradientPositions, from.gradientPositions, sizeof to.gradientPositions);
    to.gradientShape = from.gradientShape;
    to.stopCount = from.stopCount;
    to.gradientParam1 = from.gradientParam1;
    to.gradientParam2 = from.gradientParam2;
}

}  // namespace

// ---- the drag ----

LRESULT CMainFrame::OnBeginLibraryDrag(WPARAM kind, LPARAM item) {
    // State 1 means announced with no drag image yet; the first mouse move makes it 2. A release
    // in state 1 still drops, so a click without a move counts as a drop at that place.
    m_dragState = 1;
    m_dragKind = int(kind);
    m_dragItem = int(item);
    m_dragText.clear();
    // the text of a text drag is the selection of the box it starts from, which has the focus
    if (m_dragKind == DRAG_TEXT) {
        if (HWND box = ::GetFocus()) {
            // Starts empty, so a focused window that does not fill it in leaves m_dragText empty.
            CHARRANGE range{0, 0};
            ::SendMessageA(box, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
            // Takes 1 to 1048575 characters; an empty or longer selection gives a drag with no
            // text.
            if (range.cpMin >= 0 && range.cpMax > range.cpMin && range.cpMax - range.cpMin < 1 << 20) {
                std::string text(size_t(range.cpMax - range.cpMin) + 1, '\0');
                TEXTRANGEA get{range, text.data()};
                ::SendMessageA(box, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&get));
                m_dragText = text.c_str();
            }
        }
    }
    // the frame holds the mouse until the release, wherever it goes
    SetCapture();
    return LRESULT(kind);
}

// Ends a drag in either state without dropping. The state is cleared first because ReleaseCapture
// sends WM_CAPTURECHANGED before it returns, and OnCaptureChanged would otherwise enter here
// again. Kind, item and text stay set, as the drop reads them afterwards.
void CMainFrame::EndLibraryDrag() {
    const int state = m_dragState;
    m_dragState = 0;
    if (state == 2) {
        CImageList::DragLeave(this);
        CImageList::EndDrag();
    }
    // When the capture has already gone to another window, it must not be taken away from that
    // one.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CMainFrame::OnCaptureChanged(CWnd* other) {
    // a drag whose capture went elsewhere ends without a drop
    if (m_dragState && (!other || other->m_hWnd != m_hWnd)) EndLibraryDrag();
}

// Translates and dispatches the message itself and returns TRUE on every path, so the framework's
// pump does not dispatch it a second time. During a drag TrackLibraryDrag replaces the base class
// filter, so accelerators do not act.
BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
    // the close box and the system close command are the Exit command
    const bool closeBox = msg->message == WM_NCLBUTTONDOWN && msg->wParam == HTCLOSE && msg->hwnd == m_hWnd;
    // The system uses the low four bits of this wParam itself, so they are masked off: 0xF063
    // still compares equal to SC_CLOSE, 0xF060.
    const bool closeCommand = msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == SC_CLOSE;
    if (closeBox || closeCommand) {
        // The message is rewritten in place and goes on through the filters below. During a drag
        // it therefore reaches the default case of TrackLibraryDrag, which swallows it while the
        // left button is down.
        msg->message = WM_COMMAND;
        msg->wParam = ID_EXIT;
        msg->lParam = 0;
    }
    if (m_dragState) {
        if (TrackLibraryDrag(msg)) return TRUE;
    } else if (CFrameWnd::PreTranslateMessage(msg)) {
        return TRUE;
    }
    ::TranslateMessage(msg);
    ::DispatchMessageA(msg);
    return TRUE;
}

// Returns true when the message is used up and false when the caller shall still dispatch it.
// Anything not listed is swallowed while the button is down, so no command or click can change the
// model in the middle of a drag.
bool CMainFrame::TrackLibraryDrag(MSG* msg) {
    auto screenPoint = [&] {
        // Mouse messages carry client coordinates of their own window. The signed macros matter
        // because the captured mouse can be left of or above the frame: a low word of 0xFFF6 is
        // -10, not 65526.
        POINT p{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
        ::ClientToScreen(msg->hwnd, &p);
        return p;
    };
    switch (msg->message) {
    case WM_MOUSEMOVE: {
        POINT p = screenPoint();
        ScreenToClient(&p);
        if (m_dragState == 1) {
            // Picture n of the drag image list belongs to kind 200 + n, so kind 203 shows picture
            // 3. State 2, set below, tells EndLibraryDrag that there is an image to take down.
            m_dragImages.BeginDrag(m_dragKind - 200, CPoint(kDragHotSpot));
            CImageList::DragEnter(this, CPoint(p));
            CImageList::DragShowNolock(TRUE);
            m_dragState = 2;
        }
        CImageList::DragMove(CPoint(p));
        return true;
    }
    case WM_LBUTTONUP:
        ReleaseLibraryDrag(screenPoint());
        return true;
    case WM_KEYDOWN:
        // Esc cancels without a drop; other keys are ignored until the release.
        if (msg->wParam == VK_ESCAPE) EndLibraryDrag();
        return true;
    case WM_PAINT:
    case WM_TIMER:
    case WM_NULL:
        return false;  // the editor keeps drawing and its clocks keep running
    default:
        // a release that another window's filter took ends the drag where the pointer is,
        // and the message goes on
        if (::GetKeyState(VK_LBUTTON) >= 0) {
            // This message need not be a mouse message, so the place comes from the cursor and not
            // from lParam.
            POINT p;
            ::GetCursorPos(&p);
            ReleaseLibraryDrag(p);
            return false;
        }
        return true;  // nothing else happens while an item is dragged
    }
}

// Turns a release point into a target: a unit index, the group slot, -1 for an empty place in the
// title window, or -99 for outside it. The drag ends first, so the image and the capture are gone
// before the drop can open a message box.
void CMainFrame::ReleaseLibraryDrag(POINT p) {
    EndLibraryDrag();
    int target = -99;
    // Becomes scene coordinates, which are client coordinates plus the view origin: client x 100
    // with an origin of 200 is scene x 300. Without a title window it stays a screen point and the
    // target stays -99.
    POINT scene = p;
    if (TitleWindowExists()) {
        g_titleWnd->ScreenToClient(&scene);
        scene.x += g_viewOriginX;
        scene.y += g_viewOriginY;
        CTitleUnit* selected = ExistingUnit(g_selectedUnit);
        // The selected unit is asked first, so it gets the drop even where another unit overlaps
        // it.
        target = selected && selected->HitTest(scene.x, scene.y) > 0 ? g_selectedUnit
                                                                      : g_titleWnd->HitTestUnit(scene.x, scene.y);
        // a release over another window of the frame is outside the title window
        const HWND at = ::WindowFromPoint(p);
        if (target == -1 && at != g_titleWnd->m_hWnd && !::IsChild(g_titleWnd->m_hWnd, at)) target = -99;
    }
    DropLibraryItem(target, scene);
}

// ---- the drop ----

int CMainFrame::KaraokeHalfAt(int unit, POINT point) {
    // Returns 0 outside karaoke screens, 2 for the left half of the unit and 1 for the right half
    // or a missing unit.
    if (g_currentScreenKind != SK_KARAOKE) return 0;
    const CTitleUnit* u = ExistingUnit(unit);
    if (!u) return 1;
    // The sum is made in 64 bits so that large coordinates cannot overflow. With edges 100 and 300
    // the middle is 200: x 199 gives 2, x 200 gives 1.
    return point.x < (int64_t(u->m_rect.left) + u->m_rect.right) / 2 ? 2 : 1;
}

// Writes the dragged style into one layer of a unit. fillKind is 0 for a flat colour, 1 for a
// gradient and 2 for a template tile. The caller records the undo step before and renders after.
void CMainFrame::ApplyDropToLayer(FillLayer& layer) {
    const FillLayer* from = TemplateLayer();
    switch (m_dragKind) {
    case DRAG_TEMPLATE:
        layer.fillKind = 2;
        layer.templateTile = m_dragItem;
        break;
    case DRAG_COLOR_SET:
        if (!from) return;
        layer.fillKind = 1;
        CopyGradient(layer, *from);
        layer.option = from->option;
        break;
    case DRAG_PICTURE_FILE:
        // Only the low byte of the flags is used, with its sign: 255 is passed as -1.
        SetPictureLayer(layer, int16_t(int8_t(g_textureFlags)), g_textureFile);
        break;
    case DRAG_COLOR:
        if (!from) return;
        layer.fillKind = 0;
        layer.colour = from->colour;
        layer.alphaMode = 0;
        layer.alphaValue = from->alphaValue;
        break;
    case DRAG_ALPHA_PATTERN:
        if (from) CopyAlphaPattern(layer, *from);
        break;
    default:
        break;
    }
}

void CMainFrame::ApplyDropToUnitLayer(int unit, POINT point) {
    CTitleUnit* u = ExistingUnit(unit);
    if (!u) return;
    // The extra fills are indexed 0 to 3 and the normal ones 0 to 4, hence two clamps: with
    // g_fillLayer 4 the sung half takes entry 3 and the other half layer 4. A missing extra fill
    // falls back to the normal layer.
    const int layer = std::clamp(g_fillLayer, 0, 3);
    // on karaoke screens the left half is the sung part
    if (KaraokeHalfAt(unit, point) == 2 && u->m_extraFill[layer])
        ApplyDropToLayer(*u->m_extraFill[layer]);
    else
        ApplyDropToLayer(u->m_fill[std::clamp(g_fillLayer, 0, 4)]);
}

// Must succeed before a unit is added, because the adders write to g_unitTable[g_unitCount]. The
// entry points clear m_fullReported, so a full table is reported once per operation.
bool CMainFrame::RoomForUnit() {
    if (std::clamp(g_unitCount, 0, kMaxUnits) < kMaxUnits) return true;
    if (!m_fullReported) ::MessageBoxA(m_hWnd, "图元已满, 不能再增加图元!", "图元", MB_OK | MB_ICONWARNING);
    m_fullReported = true;
    return false;
}

// Call this before the change: SendMessage returns only after the handler has run, so the handler
// meets the old state. The count is handed over when the undo group closes.
void CMainFrame::RecordStep(int kind, int index, int& steps) {
    SendMessage(WM_RECORD_UNDO, WPARAM(kind), LPARAM(index));
    ++steps;
}

// The unit is rendered at once even in a group drop; only the window redraw waits for the end of
// the batch.
void CMainFrame::RenderAndRedraw(CTitleUnit* unit) {
    unit->Render(3);
    RedrawUnlessBatched();
}

// The steps of a group drop redraw and announce once, after the last of them.
void CMainFrame::Announce(int changeKind) {
    // Each kind is one bit, so kind 5 from ten members sets the same bit and is sent once. A kind
    // outside 0 to 31 has no bit and is sent right away.
    if (m_dropBatch && changeKind >= 0 && changeKind < 32)
        m_batchKinds |= 1u << changeKind;
    else
        SendMessage(WM_MODEL_CHANGED, WPARAM(changeKind));
}

void CMainFrame::RedrawUnlessBatched() {
    if (!m_dropBatch) RedrawTitleWindow();
}

// Runs one whole drop: checks the path, opens an undo group if several units can change, applies
// DropStep to the target or to each member, moves a person's units, and closes the group. The
// target is a unit index, the group slot, -1 for an empty place or -99 for outside the title
// window.
void CMainFrame::DropLibraryItem(int target, POINT point) {
    m_fullReported = false;
    // the picture path must fit a layer's, never be cut into another file's name
    if ((m_dragKind == DRAG_PICTURE_FILE || m_dragKind == DRAG_ANIMATION_FILE) && !PicturePathFits(g_textureFile)) {
        ::MessageBoxA(m_hWnd, "图片文件的路径太长, 不能使用!", "图片", MB_OK | MB_ICONWARNING);
        return;
    }
    const bool group = target == kGroupUnitSlot && g_unitTable[kGroupUnitSlot];
    const bool personPass = m_dragKind == DRAG_PERSON_KEY && m_dragItem >= 1 && m_dragItem <= 8;
    // what acts on the screen, whatever the target, acts once for a group too
    const bool screenLevel = m_dragKind == DRAG_FLY_TRACK || m_dragKind == DRAG_ANIMATION_FILE ||
                             (m_dragKind == DRAG_TEXT && (g_currentScreenKind == SK_KARAOKE ||
                                                          g_currentScreenKind == SK_LYRICS ||
                                                          g_currentScreenKind == SK_CRAWL));
    // the steps on the members (and the person pass's moves) form one undo group; what acts
    // on the screen makes its own
    const bool framed = (group && !screenLevel) || personPass;
    int steps = 0;
    bool changed = false;
    if (framed) {
        // The group is deselected while its members change and selected again before the undo
        // group closes.
        if (group) DeselectInTitleWindow();
        SendMessage(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
    }
    if (group && screenLevel) {
        // Passing -1 makes the step act as on an empty place, once, and not once per member.
        changed = DropStep(-1, point, steps);
    } else if (group) {
        // From here to the reset, DropStep collects its redraws and announcements, which are made
        // below.
        m_dropBatch = true;
        m_batchKinds = 0;
        // The count is read once, so a unit added during the loop would not be visited.
        for (int i = 0, n = std::clamp(g_unitCount, 0, kMaxUnits); i < n; ++i)
            if (g_unitTable[i] && g_unitTable[i]->m_grouped) changed |= DropStep(i, point, steps);
        changed |= DropStep(kGroupUnitSlot, point, steps);
        m_dropBatch = false;
        if (m_batchKinds) RedrawTitleWindow();
        for (int kind = 0; kind < 32; ++kind)
            if (m_batchKinds & (1u << kind)) SendMessage(WM_MODEL_CHANGED, WPARAM(kind));
    } else {
        changed = DropStep(target, point, steps);
    }
    // Runs whatever the target was, even outside the title window. DropStep has already given its
    // number to the unit that was hit, so that unit moves along with the others.
    if (personPass) {
        // the person's units come to the current screen and item, each move recorded
        for (int i = 0, n = std::clamp(g_unitCount, 0, kMaxUnits); i < n; ++i) {
            CTitleUnit* u = g_unitTable[i];
            // Units already in place are skipped, so they add no undo step.
            if (!u || u->m_tag != m_dragItem || (u->m_screen == g_currentScreen && u->m_item == g_currentItem)) continue;
            RecordStep(UNDO_UNIT_CHANGED, i, steps);
            u->m_screen = g_currentScreen;
            u->m_item = g_currentItem;
        }
        UpdatePersonButtons();
        RedrawTitleWindow();
        SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_CHANGED);
        changed = true;
    }
    if (framed) {
        if (group && TitleWindowExists()) g_titleWnd->SelectUnit(kGroupUnitSlot);
        // The count covers both the member steps and the moves: a colour dropped on three members
        // and the group unit gives 4.
        SendMessage(WM_RECORD_UNDO, UNDO_GROUP_END, LPARAM(steps));
    }
    if (changed && TitleWindowExists()) g_titleWnd->SetFocus();
}

// Applies the drag to one target and returns whether it counts as a change; the caller sets the
// focus by that. Except for the person number, screen-level kinds and modes are handled here for a
// single target too.
bool CMainFrame::DropStep(int target, POINT point, int& steps) {
    CTitleUnit* unit = target >= 0 ? ExistingUnit(target) : nullptr;
    // Separates an index whose unit is gone, which is refused, from the negative targets, which
    // mean the screen.
    if (target >= 0 && !unit) return false;
    // A frame-animated unit refuses every kind of drop, including those that would only have
    // changed the screen.
    if (unit && unit->IsFrameAnimated()) return false;
    const bool empty = target == -1;
    ScreenRecord* screen = CurrentScreenValid() ? &g_screenTable[g_currentScreen] : nullptr;
    switch (m_dragKind) {
    case DRAG_TEMPLATE:
    case DRAG_COLOR_SET:
    case DRAG_COLOR:
    case DRAG_ALPHA_PATTERN:
    case DRAG_PICTURE_FILE:
        if (unit) {
            RecordStep(UNDO_UNIT_CHANGED, target, steps);
            // Units with no text or the picture mark become picture units, and the picture goes to
            // layer 0 whatever layer is chosen. A unit with real text keeps it and takes the
            // picture as the fill of the chosen layer.
            if (m_dragKind == DRAG_PICTURE_FILE && (unit->m_text[0] == 0 || unit->m_text[0] == kPictureText[0])) {
                // a picture unit (or an empty one) shows the picture in its face layer
                CopyTextField(unit->m_text, kPictureText, sizeof unit->m_text);
                SetPictureLayer(unit->m_fill[0], int16_t(int8_t(g_textureFlags)), g_textureFile);
            } else {
                ApplyDropToUnitLayer(target, point);
            }
            if (m_dragKind == DRAG_PICTURE_FILE) unit->m_fill[std::clamp(g_fillLayer, 0, 4)].alphaMode = 3;
            RenderAndRedraw(unit);
            Announce(UNDO_UNIT_CHANGED);
            return true;
        }
        // Only an empty place inside the title window stands for the background; a release outside
        // it (-99) changes nothing.
        if (!empty || !screen) return false;
        RecordStep(UNDO_SCREEN_STYLE, g_currentScreen, steps);
        DropOnBackground(screen->background);
        RedrawUnlessBatched();
        Announce(UNDO_SCREEN_STYLE);
        return true;
    case DRAG_GLYPH_SAMPLE:
        if (!unit) return false;
        RecordStep(UNDO_UNIT_CHANGED, target, steps);
        ApplyGlyphSample(target, m_dragItem, KaraokeHalfAt(target, point));
        Announce(UNDO_UNIT_CHANGED);
        return true;
    case DRAG_TEXT:
        return DropText(target, point, steps);
    case DRAG_SYMBOL: {
        // The item packs three bytes, lowest first, and the first is then replaced by the symbol
        // mark 0x13: item 0x024105 becomes the text 13 41 02 00.
        char symbol[4] = {char(m_dragItem & 0xFF), char((m_dragItem >> 8) & 0xFF), char((m_dragItem >> 16) & 0xFF), 0};
        symbol[0] = 0x13;
        if (unit) {
            RecordStep(UNDO_UNIT_CHANGED, target, steps);
            // All four bytes are copied as a block, since a string copy would stop at a zero
            // second byte and lose the third.
            std::memcpy(unit->m_text, symbol, sizeof symbol);
            unit->m_kind = UK_SYMBOL;
            unit->Relayout();
            RenderAndRedraw(unit);
            Announce(UNDO_UNIT_CHANGED);
            return true;
        }
        if (!empty || !RoomForUnit()) return false;
        // Recorded before the count grows, so g_unitCount is the slot the new unit will get.
        RecordStep(UNDO_UNIT_ADDED, g_unitCount, steps);
        const int index = g_unitCount;
        auto* made = new CTitleUnit(g_titleWnd, &g_fontTemplate, point.x, point.y, point.x + 100, point.y + 100);
        g_unitTable[index] = made;
        g_unitCount = index + 1;
        made->m_kind = UK_SYMBOL;
        // Takes an index, so the unit has to be in the table by now. The text and layout follow
        // once the style is set.
        ApplyTemplateStyle(index);
        std::memcpy(made->m_text, symbol, sizeof symbol);
        made->Relayout();
        made->Render(3);
        DeselectInTitleWindow();
        RedrawUnlessBatched();
        Announce(UNDO_UNIT_DUPLICATED);
        if (TitleWindowExists()) g_titleWnd->SelectUnit(index);
        else g_selectedUnit = index;
        return true;
    }
    case DRAG_FLY_TRACK:
        // Items count from 192, so 195 selects kind 3.
        if (m_dragItem < 192 || !screen) return false;
        screen->wipeOutKind = m_dragItem - 192;
        return true;
    case DRAG_PERSON_KEY:
        if (!unit) return false;
        RecordStep(UNDO_UNIT_CHANGED, target, steps);
        unit->m_tag = m_dragItem;
        return true;
    case DRAG_ANIMATION_FILE:
        // The group slot is refused because a file is dropped once on the screen; for a group
        // DropLibraryItem passes -1 here.
        return target == kGroupUnitSlot ? false : DropAnimationFile(point, steps);
    case DRAG_ART_WIPE:
        if (!unit) return false;
        RecordStep(UNDO_UNIT_CHANGED, target, steps);
        unit->SetPresetPath(m_dragItem);
        RenderAndRedraw(unit);
        Announce(UNDO_UNIT_CHANGED);
        return true;
    default:
        // Any other kind carries a mode number in its item.
        return DropModeId(target, unit, steps);
    }
}

// The background counterpart of ApplyDropToLayer. It differs in two values: a tile is made fully
// opaque with 255, and a gradient gets option 1 and not the template's.
void CMainFrame::DropOnBackground(FillLayer& background) {
    const FillLayer* from = TemplateLayer();
    switch (m_dragKind) {
    case DRAG_TEMPLATE:
        background.fillKind = 2;
        background.alphaValue = 255;
        background.templateTile = m_dragItem;
        break;
    case DRAG_COLOR_SET:
        if (!from) return;
        background.fillKind = 1;
        CopyGradient(background, *from);
        background.option = 1;
        break;
    case DRAG_COLOR:
        if (!from) return;
        background.fillKind = 0;
        background.colour = from->colour;
        background.alphaMode = 0;
        background.alphaValue = from->alphaValue;
        break;
    case DRAG_ALPHA_PATTERN:
        if (from) CopyAlphaPattern(background, *from);
        break;
    case DRAG_PICTURE_FILE:
        SetPictureLayer(background, int16_t(int8_t(g_textureFlags)), g_textureFile);
        break;
    default:
        break;
    }
}

// The item's range selects what is set, tested from the top down: from 9000 the entry mode with an
// effect file, from 6000 the exit wipe with a mask, from 5000 the exit wipe without one, from 1000
// the entry wipe without one, and below that the play mode of a unit. Item 9012 on a unit gives
// play mode 12, and without a unit entry wipe 12.
bool CMainFrame::DropModeId(int target, CTitleUnit* unit, int& steps) {
    if (!CurrentScreenValid()) return false;
    ScreenRecord& screen = g_screenTable[g_currentScreen];
    const int m = m_dragItem;
    const char* effect = g_templateUnit ? g_templateUnit->m_effectFile : "";
    const char* outEffect = g_templateUnit ? g_templateUnit->m_outEffectFile : "";
    bool changed = true;
    if (m >= 9000) {
        if (unit) {
            RecordStep(UNDO_UNIT_EDITED, target, steps);
            // The screen's own entry wipe is switched off so that the units play one by one with
            // their own modes.
            screen.wipeInKind = -1;
            unit->m_playMode = m - 9000;
            CopyTextField(unit->m_effectFile, effect, sizeof unit->m_effectFile);
        } else if (target < 0) {
            screen.wipeInKind = m - 9000;
            CopyTextField(screen.wipeInMask, effect, sizeof screen.wipeInMask);
        }
    } else if (m >= 6000) {
        screen.wipeOutKind = m - 6000;
        CopyTextField(screen.wipeOutMask, outEffect, sizeof screen.wipeOutMask);
    } else if (m >= 5000) {
        screen.wipeOutKind = m - 5000;
        std::memset(screen.wipeOutMask, 0, sizeof screen.wipeOutMask);
    } else if (m >= 1000) {
        screen.wipeInKind = m - 1000;
        std::memset(screen.wipeInMask, 0, sizeof screen.wipeInMask);
    } else if (unit) {
        RecordStep(UNDO_UNIT_EDITED, target, steps);
        screen.wipeInKind = -1;
        // Item 202 is stored as mode 1; other items below 1000 are stored unchanged. The key
        // frames and the effect file of the former mode are dropped with it.
        unit->m_playMode = m == 202 ? 1 : m;
        unit->m_keyFrameCount = 0;
        std::memset(unit->m_effectFile, 0, sizeof unit->m_effectFile);
    } else {
        changed = false;
    }
    Announce(CHANGE_KEYFRAMES);
    return changed;
}

// Adds a unit for the animation file, centred on the point. It never runs inside a batch, because
// this kind acts on the screen, so it redraws and announces directly.
bool CMainFrame::DropAnimationFile(POINT point, int& steps) {
    int w = 0, h = 0;
    const int n = CImageUtil::GetFlsInfo(g_textureFile, w, h);
    // The room is checked last, so the full-table message appears only for a file that could be
    // used.
    if (n <= 0 || w <= 0 || h <= 0 || w > kMaxUnitCoordinate || h > kMaxUnitCoordinate || !RoomForUnit())
        return false;
    RecordStep(UNDO_UNIT_ADDED, g_unitCount, steps);
    const int index = g_unitCount;
    // The right and bottom edges are inclusive, hence the -1 below: width 200 at x 400 gives 300
    // to 499.
    const int left = point.x - w / 2, top = point.y - h / 2;
    auto* unit = new CTitleUnit(g_titleWnd, left, top, left + w - 1, top + h - 1, 0);
    g_unitTable[index] = unit;
    g_unitCount = index + 1;
    unit->m_item = g_currentItem;
    unit->m_effectFlags = 1;
    unit->m_penWidth = 0;
    unit->m_edgeWidth = 0;
    unit->m_shadowX = 0;
    unit->m_shadowY = 0;
    SetPictureLayer(unit->m_fill[0], 1, g_textureFile);
    CopyTextField(unit->m_effectFile, g_textureFile, sizeof unit->m_effectFile);
    unit->m_effectLength = n;
    if (CurrentScreenValid()) {
        ScreenRecord& screen = g_screenTable[g_currentScreen];
        if (g_currentScreenKind == SK_KARAOKE) {
            unit->m_tag = 1;
            unit->m_karaokeSinger = 0;
        } else {
            screen.wipeInKind = -1;  // the units play one by one
        }
        // The entry length only grows: with n = 80, a length of 50 becomes 80 and one of 120
        // stays.
        if (screen.wipeInLength < n) screen.wipeInLength = n;
    }
    unit->Render(3);
    RedrawTitleWindow();
    SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_ADDED);
    return true;
}

// ---- clock and picture units ----

bool CMainFrame::AddDigitalClockUnit() {
    m_fullReported = false;
    if (!RoomForUnit()) return false;
    SendMessage(WM_RECORD_UNDO, UNDO_UNIT_ADDED, g_unitCount);
    const int index = g_unitCount;
    auto* unit = new CTitleUnit(g_titleWnd, &g_fontTemplate, g_viewOriginX + 546, 42, g_viewOriginX + 736, 75);
    g_unitTable[index] = unit;
    g_unitCount = index + 1;
    ApplyTemplateStyle(index);
    // The sample time gives Relayout a text of full clock width to measure.
    CopyTextField(unit->m_text, "12:10:10", sizeof unit->m_text);
    unit->m_kind = UK_DIGITAL_CLOCK;
    unit->m_item = g_currentItem;
    unit->Relayout();
    unit->Render(3);
    RedrawTitleWindow();
    SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_ADDED);
    return true;
}

// A negative index adds a new unit; otherwise the existing unit at that index is refitted to the
// picture. Returns false for a null or too long path, a missing unit or a full table.
bool CMainFrame::AddPictureUnit(const char* path, int placement, int index) {
    m_fullReported = false;
    if (!path || !PicturePathFits(path)) {
        ::MessageBoxA(m_hWnd, "图片文件的路径太长, 不能使用!", "图片", MB_OK | MB_ICONWARNING);
        return false;
    }
    int w = 0, h = 0;
    PictureUnitSize(path, w, h);
    // Centred in the frame unless the placement has a fixed corner: a picture 200 wide in a frame
    // 720 wide starts at 260.
    POINT at{(g_frameWidth - w) / 2, (g_frameHeight - h) / 2};
    if (placement == 6) at = POINT{540, 60};
    if (placement == 7) at = POINT{540, 380};
    if (placement == 8) at = POINT{60, 60};
    at.x += g_viewOriginX;
    at.y += g_viewOriginY;
    CTitleUnit* unit = nullptr;
    const bool refit = index >= 0;
    // A refit changes only the size here and does not use the place worked out above. The new size
    // must be set before ApplyBoxSize and Relayout run.
    if (refit) {
        unit = ExistingUnit(index);
        if (!unit) return false;
        unit->m_charWidth = w;
        unit->m_charHeight = h;
        unit->ApplyBoxSize();
        unit->Relayout();
    } else {
        if (!RoomForUnit()) return false;
        SendMessage(WM_RECORD_UNDO, UNDO_UNIT_ADDED, g_unitCount);
        index = g_unitCount;
        // the rectangle family's sub-kind: 0 a rectangle (30), 6-8 the overlays (36-38)
        const int subKind = placement >= 6 && placement <= 8 ? placement : 0;
        unit = new CTitleUnit(g_titleWnd, at.x, at.y, at.x + w - 1, at.y + h - 1, subKind);
        g_unitTable[index] = unit;
        g_unitCount = index + 1;
    }
    // Shared by both paths, so a refitted unit also gets the new picture and the current item.
    DressPictureUnit(*unit, path, g_currentItem);
    unit->Render(3);
    // Placements 7 and 8 are not redrawn here, though the change is still announced.
    if (placement != 7 && placement != 8) RedrawTitleWindow();
    SendMessage(WM_MODEL_CHANGED, refit ? UNDO_UNIT_CHANGED : UNDO_UNIT_ADDED);
    return true;
}
