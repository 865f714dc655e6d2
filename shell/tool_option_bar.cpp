/*
 * Turns the number of the active drawing tool into a row of buttons. SetTool copies one layout's
 * bitmap, count and command ids into the members, and ShowLayout rebuilds the buttons and the
 * bar's size from them. CreateBar makes the window and shows what the members hold at that time,
 * so a tool chosen before the window exists decides its bitmap and commands.
 */
#include "shell/tool_option_bar.h"

#include <algorithm>

#include "resources/bars_ids.h"
#include "resources/main_frame_ids.h"

namespace {

// The unused tail of commands is zero and is not copied, because SetTool takes the first count
// entries. Seven is the longest layout, the host tools'.
struct Layout {
    UINT bitmap;
    bool checkGroup;
    int count;
    UINT commands[7];
};

// By tool: 0 select, 1 text, 2 arc, 3 line, 4 rectangle, 5 ellipse, 6 polygon, 7 star, 8 key
// frames, 9 host tools, 10 card, 11 screen kinds.
const Layout kLayouts[12] = {
    {IDB_OPTIONS_SELECT, true, 3, {ID_TRANSFORM_RESIZE, ID_TRANSFORM_DEFORM, ID_TRANSFORM_2}},
    {IDB_OPTIONS_TEXT, true, 4, {ID_TEXT_OPTION0, ID_TEXT_OPTION1, ID_TEXT_OPTION2, ID_TEXT_OPTION3}},
    {IDB_OPTIONS_ARC, true, 3, {ID_CHORD_FILL, ID_CHORD_SPACE, ID_CHORD_ARC}},
    {IDB_OPTIONS_LINE,
     true,
     6,
     {ID_LINE_SOLID, ID_LINE_CLOSE, ID_LINE_SOLID_CLOSE, ID_LINE_BEZIER, ID_LINE_SMOOTH, ID_LINE_MODIFY}},
    {IDB_OPTIONS_RECTANGLE,
     true,
     6,
     {ID_RECT_SOLID, ID_RECT_SPACE, ID_RECT_SOLID_ROUND, ID_RECT_SPACE_ROUND, ID_RECT_RAISED, ID_RECT_SUNKEN}},
    {IDB_OPTIONS_ELLIPSE, true, 5, {ID_CIRCLE_FILL_EDGE, ID_CIRCLE_SPACE, ID_CIRCLE_2, ID_CIRCLE_3, ID_CIRCLE_4}},
    {IDB_OPTIONS_POLYGON, true, 3, {ID_POLYGON_FILL_EDGE, ID_POLYGON_SPACE, ID_POLYGON_FILL}},
    {IDB_OPTIONS_STAR, true, 3, {ID_STAR_FILL_EDGE, ID_STAR_SPACE, ID_STAR_FILL}},
    {IDB_OPTIONS_KEYS, false, 3, {ID_KEY_PREVIOUS, ID_KEY_NEXT, ID_KEY_DELETE}},
    {IDB_OPTIONS_HOST,
     false,
     7,
     {ID_PLAY_SETUP, ID_ADD_TO_GALLERY, ID_PLAY_TIMELINE, ID_STOP_TIMELINE, ID_LIVE_BYPASS, ID_SAVE_AS_DPS,
      ID_SWITCH_TO_HOST}},
    {IDB_OPTIONS_CARD,
     false,
     6,
     {ID_CARD_INIT, ID_CARD_BARS, ID_CARD_CLEAR, ID_CARD_SETTINGS, ID_CARD_INTERNAL_BASE, ID_CARD_EXTERNAL_BASE}},
    {IDB_OPTIONS_KINDS, true, 5, {ID_KIND_TITLE, ID_KIND_LYRICS, ID_KIND_CRAWL, ID_KIND_ROLL, ID_KIND_ANIMATION}},
};

// The 28 pixel button pitch is this width plus 7, and CreateBar adds the same 7 to the height,
// which makes buttons of 28 by 26 in a row of 30.
constexpr int kImageWidth = 21;
constexpr int kImageHeight = 19;
constexpr int kRowHeight = 30;

}  // namespace

// m_commands has no initialiser, so the whole array gets definite ids here, 6119 to 6218.
CToolOptionBar::CToolOptionBar() {
    for (int i = 0; i < kMaxButtons; ++i) m_commands[i] = UINT(6119 + i);
}

BOOL CToolOptionBar::CreateBar(CWnd* parent) {
    if (!Create(parent, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS, IDW_TOOL_OPTIONS)) return FALSE;
    SetSizes(CSize(kButtonPitch, kImageHeight + 7), CSize(kImageWidth, kImageHeight));
    if (!LoadBitmap(m_bitmapId)) return FALSE;
    ShowLayout(true);
    EnableDocking(CBRS_ALIGN_TOP);
    return TRUE;
}

// Ids beyond the new count stay in m_commands from earlier layouts; m_buttonCount keeps them off
// the bar.
void CToolOptionBar::SetTool(int tool) {
    if (tool < 0 || tool >= 12) return;
    const Layout& layout = kLayouts[tool];
    m_bitmapId = layout.bitmap;
    m_buttonCount = layout.count;
    std::copy(layout.commands, layout.commands + layout.count, m_commands);
    if (!m_hWnd) return;
    LoadBitmap(m_bitmapId);
    ShowLayout(layout.checkGroup);
}

void CToolOptionBar::ShowLayout(bool checkGroup) {
    SetButtons(m_commands, m_buttonCount);
    // Images are counted apart from buttons because a separator uses none: ids 5, 0, 6 take image
    // 0, no image and image 1.
    int image = 0;
    for (int i = 0; i < m_buttonCount; ++i) {
        // in push-button layouts an id of 0 stands for a separator
        if (!checkGroup && m_commands[i] == 0) {
            SetButtonInfo(i, 0, TBBS_SEPARATOR, 0);
            continue;
        }
        UINT style = checkGroup ? TBBS_CHECKGROUP : TBBS_BUTTON;
        // A new layout starts with its first button down, whatever was chosen when the tool was
        // last shown.
        if (checkGroup && i == 0) style |= TBBS_CHECKED;
        SetButtonInfo(i, m_commands[i], style, image++);
    }
    // Three buttons give 4 + 28 * 3 = 88 pixels, seven give 200. CalcFixedLayout reports this
    // size, so it must be set before the frame next lays out its bars.
    m_sizeNormal = CSize(kLeftEdge + kButtonPitch * m_buttonCount, kRowHeight);
    SetWindowPos(nullptr, 0, 0, m_sizeNormal.cx, m_sizeNormal.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

CSize CToolOptionBar::CalcFixedLayout(BOOL, BOOL) { return m_sizeNormal; }
