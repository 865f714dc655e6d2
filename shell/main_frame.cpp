/*
 * Builds the main frame and keeps its parts in step with the current screen. OnCreate makes the
 * windows in a fixed order, because later steps use what earlier ones put into the globals, such
 * as the frame size, the program folder and the title window. After that, SwitchScreen and
 * ShowScreen lead from one screen to another: they set g_currentScreen and g_currentScreenKind,
 * and the kind picks the button layout, the left picture and the play page. The mode buttons'
 * choice is remembered in the frame and added to the page base of the kind.
 */
#include "shell/main_frame.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/font_template.h"
#include "model/screen_record.h"
#include "model/settings_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/win_app.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "playout/card_wrap.h"
#include "playout/output_sink.h"
#include "playout/play_state.h"
#include "render/raster_surface.h"
#include "resources/bars_ids.h"
#include "resources/context_menus_ids.h"
#include "resources/main_frame_ids.h"
#include "shell/shell_messages.h"
#include "shell/host_dialog.h"
#include "shell/inplace_edit.h"
#include "shell/settings_file.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"

namespace {

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;
// A caption of this height or more counts as large window decoration, and the check at the end of
// OnCreate then refuses to run.
constexpr int kLargeCaption = 23;
constexpr int kCardRows = 1364;
constexpr int kModeButtonWidth = 56;
constexpr int kModeButtonHeight = 25;

// Rectangles here hold their last pixel (inclusive); windows take one more.
CRect WindowRectOf(const CRect& inclusive) {
    // The panel's 802..1023 becomes a right edge of 1024 and so a window 222 pixels wide. Passing
    // an inclusive rectangle straight to Create would lose its last column and row.
    return CRect(inclusive.left, inclusive.top, inclusive.right + 1, inclusive.bottom + 1);
}

// A button's place in the frame's client area and its three bitmaps, in the order in which
// SetBitmaps takes them.
struct ModeLook {
    int x, y;
    UINT pressed, normal, hover;
};

// Per page 0..5 (buttons 1141, 130, 1155, 1142, 131, 132).
const ModeLook kAnimationLooks[6] = {
    {7, 620, IDB_ANI_PAGE0_DOWN, IDB_ANI_PAGE0_UP, IDB_ANI_PAGE0_HOVER},
    {60, 620, IDB_ANI_PAGE1_DOWN, IDB_ANI_PAGE1_UP, IDB_ANI_PAGE1_HOVER},
    {7, 654, IDB_ANI_PAGE2_DOWN, IDB_ANI_PAGE2_UP, IDB_ANI_PAGE2_HOVER},
    {7, 688, IDB_ANI_PAGE3_DOWN, IDB_ANI_PAGE3_UP, IDB_ANI_PAGE3_HOVER},
    {60, 654, IDB_ANI_PAGE4_DOWN, IDB_ANI_PAGE4_UP, IDB_ANI_PAGE4_HOVER},
    {60, 688, IDB_ANI_PAGE5_DOWN, IDB_ANI_PAGE5_UP, IDB_ANI_PAGE5_HOVER},
};
// The index is the page, not the place from top to bottom: page 2 at y 639 stands above page 1 at
// y 666.
const ModeLook kTitleLooks[4] = {
    {16, 612, IDB_TITLE_PAGE0_DOWN, IDB_TITLE_PAGE0_UP, IDB_TITLE_PAGE0_HOVER},
    {16, 666, IDB_TITLE_PAGE1_DOWN, IDB_TITLE_PAGE1_UP, IDB_TITLE_PAGE1_HOVER},
    {16, 639, IDB_TITLE_PAGE2_DOWN, IDB_TITLE_PAGE2_UP, IDB_TITLE_PAGE2_HOVER},
    {16, 693, IDB_TITLE_PAGE3_DOWN, IDB_TITLE_PAGE3_UP, IDB_TITLE_PAGE3_HOVER},
};

// Per screen kind 0..6: layout shown, left picture, page base, page shown (-1: the choice).
struct KindLayout {
    // Tells whether the first four mode buttons are shown; a kind without them has a single page.
    bool show;
    UINT leftPicture;
    // The first page of the kind in the page host. Kinds 0 and 4 add the chosen button to it, the
    // others show this page itself.
    int pageBase;
};
// The index is the screen kind, so the order of the rows must not change. Kind 0 starts at page 0
// and has four buttons, kind 4 starts at page 8 and has six, which take it up to page 13, just
// below kind 5 at page 14.
const KindLayout kKindLayouts[7] = {
    {true, IDB_LEFT_TITLE, 0},    {false, IDB_LEFT_CRAWL, 5},   {false, IDB_LEFT_ROLL, 6},
    {false, IDB_LEFT_LYRICS, 7},  {true, IDB_LEFT_TITLE, 8},    {false, IDB_LEFT_KARAOKE, 14},
    {false, IDB_LEFT_SPORTS, 15},
};

// The ini file is named without a path, so Windows looks for it in its own folder. A missing file
// or key gives the fallback.
void IniString(const char* key, const char* fallback, char* buffer, DWORD size) {
    GetPrivateProfileStringA("Zol_CG", key, fallback, buffer, size, "Zol_CG.ini");
}

// Fills the record for a start without a working card. The time base is the one value here that
// depends on the host.
void CardDefaults(CardRecord& record, bool hosted) {
    record.videoGain = 176;
    record.brightness = 123;
    record.contrast = 83;
    record.saturation = 72;
    record.horizontalPhase = 24;
    record.keyDelay = 15;
    record.subcarrierPhase = 66;
    record.keyState = 2;
    record.timeBase = hosted ? 0 : 1;
    record.signalSource = 0;
    record.genlock = 1;
}

// Called by EnumFontFamiliesA for one font after another: 1 goes on, 0 ends the enumeration. Faces
// that are not TrueType are passed over without using a slot.
int CALLBACK CollectFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM) {
    if (!(type & TRUETYPE_FONTTYPE)) return 1;
    // Tested before the index is taken, so a list that is already full is not written past its
    // end.
    if (g_fontList.count >= kMaxFontFaces) return 0;
    const int n = g_fontList.count++;
    g_fontList.charset[n] = font->lfCharSet;
    g_fontList.pitchAndFamily[n] = font->lfPitchAndFamily;
    std::memset(g_fontList.name[n], 0, sizeof g_fontList.name[n]);
    // The face name is measured with a bound, as it may fill its field without a terminator. The
    // slot was cleared before, so no rest of a former name stays behind the new one.
    CopyWholeChars(std::string(font->lfFaceName, strnlen(font->lfFaceName, sizeof font->lfFaceName)),
                   g_fontList.name[n], sizeof g_fontList.name[n]);
    // Ends the enumeration as soon as the last slot is taken, without waiting for another face.
    return g_fontList.count < kMaxFontFaces;
}

}  // namespace

// May be called at any stage of the frame's life: without a living title window it does nothing.
void CMainFrame::RedrawTitleWindow() {
    if (g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd)) g_titleWnd->Redraw(0);
}

// With a living title window the deselection is left to that window; otherwise the selection index
// alone is reset, so that it does not point at a unit of the screen left behind.
void CMainFrame::DeselectInTitleWindow() {
    if (g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd))
        g_titleWnd->DeselectUnit();
    else
        g_selectedUnit = -1;
}

// Sends the box the LF character, which CInplaceEdit takes as the end of the input. SendMessage
// returns after the parent has handled it, so the text has been dealt with when the caller goes
// on. The box may be gone by then and must not be used afterwards.
void CMainFrame::CommitTextBox() {
    if (g_inplaceEdit && ::IsWindow(g_inplaceEdit->m_hWnd)) g_inplaceEdit->SendMessage(WM_CHAR, 10, 0);
}

// The index is the page number. The message map ties the same ids to OnModePage0 to OnModePage5,
// so both must keep the same order.
const UINT CMainFrame::kModeButtonIds[6] = {IDC_MODE_PAGE0, IDC_MODE_PAGE1, IDC_MODE_PAGE2,
                                            IDC_MODE_PAGE3, IDC_MODE_PAGE4, IDC_MODE_PAGE5};

// The drawing tools share their sub-style handlers: the command's position within its tool counts,
// not the tool. The first style of line, rectangle, chord, circle, polygon and star all arrive at
// OnSubStyle0. A new sub-style therefore needs two entries, one for its number and one for
// OnUpdateSubStyle. The RANGE entries cover every id between their two ends, so the ids in between
// must belong to the same group.
BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_STARTUP_PROGRESS, OnStartupProgress)
    ON_MESSAGE(WM_OPEN_HOST_FILE, OnOpenHostFile)
    ON_MESSAGE(WM_RECORD_UNDO, OnRecordUndo)
    ON_MESSAGE(WM_MODEL_CHANGED, OnModelChanged)
    ON_MESSAGE(WM_BEGIN_LIBRARY_DRAG, OnBeginLibraryDrag)
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(WM_REFRESH_REQUEST, OnRefreshRequest)
    ON_MESSAGE(WM_SELECT_UNIT, OnSelectUnit)
    ON_MESSAGE(WM_SELECT_SCREEN, OnSelectScreen)
    ON_MESSAGE(WM_CRAWL_SCROLL, OnCrawlScroll)
    ON_MESSAGE(WM_APPLY_TEXT_ATTRIBUTES, OnApplyTextAttributes)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_COMMAND(ID_REFRESH, OnRefresh)
    ON_COMMAND(ID_COMPRESSOR, OnCompressor)
    ON_COMMAND(ID_WIPE_TIME, OnWipeTime)
    ON_BN_CLICKED(IDC_MODE_PAGE0, OnModePage0)
    ON_BN_CLICKED(IDC_MODE_PAGE1, OnModePage1)
    ON_BN_CLICKED(IDC_MODE_PAGE2, OnModePage2)
    ON_BN_CLICKED(IDC_MODE_PAGE3, OnModePage3)
    ON_BN_CLICKED(IDC_MODE_PAGE4, OnModePage4)
    ON_BN_CLICKED(IDC_MODE_PAGE5, OnModePage5)
    ON_COMMAND(ID_TOOL_SELECT, OnToolSelect)
    ON_COMMAND(ID_TOOL_TEXT, OnToolText)
    ON_COMMAND(ID_TOOL_CHORD, OnToolChord)
    ON_COMMAND(ID_TOOL_LINE, OnToolLine)
    ON_COMMAND(ID_TOOL_RECTANGLE, OnToolRectangle)
    ON_COMMAND(ID_TOOL_ELLIPSE, OnToolEllipse)
    ON_COMMAND(ID_TOOL_POLYGON, OnToolPolygon)
    ON_COMMAND(ID_TOOL_STAR, OnToolStar)
    ON_COMMAND(ID_TOOL_MOTION_TRACK, OnToolMotionTrack)
    ON_COMMAND(ID_TOOL_NLE_PLUGINS, OnToolNlePlugins)
    ON_COMMAND(ID_TOOL_CARD_SET, OnToolCardSet)
    ON_COMMAND(ID_TOOL_PROJECT_CHOICE, OnToolProjectChoice)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_SELECT, ID_TOOL_CARD_SET, OnUpdateTool)
    ON_CONTROL(CBN_SELCHANGE, IDC_CHINESE_FACE, OnChineseFontChange)
    ON_CONTROL(CBN_SELCHANGE, IDC_WESTERN_FACE, OnWesternFontChange)
    ON_CONTROL(CBN_SELCHANGE, IDC_PROJECT_MODE, OnProjectModeChange)
    ON_NOTIFY(UDN_DELTAPOS, IDC_PARAM_SPIN1, OnParamBarSpin1)
    ON_NOTIFY(UDN_DELTAPOS, IDC_PARAM_SPIN2, OnParamBarSpin2)
    ON_EN_CHANGE(IDC_PARAM_EDIT1, OnParamBarEdit1)
    ON_EN_CHANGE(IDC_PARAM_EDIT2, OnParamBarEdit2)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_SAVE_IMAGE, OnSaveImage)
    ON_COMMAND(ID_EXIT, OnExit)
    ON_COMMAND(ID_THROUGH_LAYER, OnThroughLayer)
    ON_UPDATE_COMMAND_UI(ID_THROUGH_LAYER, OnUpdateThroughLayer)
    ON_COMMAND(ID_VERTICAL_TEXT, OnVerticalText)
    ON_UPDATE_COMMAND_UI(ID_VERTICAL_TEXT, OnUpdateVerticalText)
    ON_COMMAND(ID_REVERSE_TEXT, OnReverseText)
    ON_COMMAND(ID_CLOUD_BACKGROUND, OnCloudBackground)
    ON_UPDATE_COMMAND_UI(ID_CLOUD_BACKGROUND, OnUpdateCloudBackground)
    ON_COMMAND(ID_SAFE_FRAME, OnSafeFrame)
    ON_UPDATE_COMMAND_UI(ID_SAFE_FRAME, OnUpdateSafeFrame)
    ON_COMMAND(ID_ROLL_VIEWPORT, OnRollViewport)
    ON_UPDATE_COMMAND_UI(ID_ROLL_VIEWPORT, OnUpdateRollViewport)
    ON_COMMAND(ID_APP_ABOUT_ZOLCG, OnAppAbout)
    ON_COMMAND(ID_TGA_TO_FLT, OnTgaToFlt)
    ON_COMMAND(ID_DVE_CHOOSE_FILE, OnDveChooseFile)
    ON_COMMAND(ID_DVE_LOAD, OnDveLoad)
    ON_COMMAND(ID_DVE_CLEAR, OnDveClear)
    ON_UPDATE_COMMAND_UI(ID_DVE_CHOOSE_FILE, OnUpdateDve)
    ON_UPDATE_COMMAND_UI(ID_DVE_LOAD, OnUpdateDve)
    ON_UPDATE_COMMAND_UI(ID_DVE_CLEAR, OnUpdateDve)
    ON_COMMAND(ID_TRANSFORM_RESIZE, OnTransformResize)
    ON_COMMAND(ID_TRANSFORM_DEFORM, OnTransformDeform)
    ON_COMMAND(ID_LINE_SOLID, OnSubStyle0)
    ON_COMMAND(ID_RECT_SOLID, OnSubStyle0)
    ON_COMMAND(ID_CHORD_FILL, OnSubStyle0)
    ON_COMMAND(ID_CIRCLE_FILL_EDGE, OnSubStyle0)
    ON_COMMAND(ID_POLYGON_FILL_EDGE, OnSubStyle0)
    ON_COMMAND(ID_STAR_FILL_EDGE, OnSubStyle0)
    ON_COMMAND(ID_LINE_CLOSE, OnSubStyle1)
    ON_COMMAND(ID_RECT_SPACE, OnSubStyle1)
    ON_COMMAND(ID_CHORD_SPACE, OnSubStyle1)
    ON_COMMAND(ID_CIRCLE_SPACE, OnSubStyle1)
    ON_COMMAND(ID_POLYGON_SPACE, OnSubStyle1)
    ON_COMMAND(ID_STAR_SPACE, OnSubStyle1)
    ON_COMMAND(ID_LINE_SOLID_CLOSE, OnSubStyle2)
    ON_COMMAND(ID_RECT_SOLID_ROUND, OnSubStyle2)
    ON_COMMAND(ID_CHORD_ARC, OnSubStyle2)
    ON_COMMAND(ID_CIRCLE_2, OnSubStyle2)
    ON_COMMAND(ID_POLYGON_FILL, OnSubStyle2)
    ON_COMMAND(ID_STAR_FILL, OnSubStyle2)
    ON_COMMAND(ID_LINE_BEZIER, OnSubStyle3)
    ON_COMMAND(ID_RECT_SPACE_ROUND, OnSubStyle3)
    ON_COMMAND(ID_CIRCLE_3, OnSubStyle3)
    ON_COMMAND(ID_KEY_BEGIN, OnSubStyle3)
    ON_COMMAND(ID_LINE_SMOOTH, OnSubStyle4)
    ON_COMMAND(ID_RECT_RAISED, OnSubStyle4)
    ON_COMMAND(ID_CIRCLE_4, OnSubStyle4)
    ON_COMMAND(ID_LINE_MODIFY, OnSubStyle5)
    ON_COMMAND(ID_RECT_SUNKEN, OnSubStyle5)
    ON_UPDATE_COMMAND_UI(ID_TRANSFORM_RESIZE, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_TRANSFORM_DEFORM, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_LINE_SOLID, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_RECT_SOLID, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_CHORD_FILL, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_CIRCLE_FILL_EDGE, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_POLYGON_FILL_EDGE, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_STAR_FILL_EDGE, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_LINE_CLOSE, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_RECT_SPACE, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_CHORD_SPACE, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_CIRCLE_SPACE, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_POLYGON_SPACE, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_STAR_SPACE, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_LINE_SOLID_CLOSE, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_RECT_SOLID_ROUND, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_CHORD_ARC, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_CIRCLE_2, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_POLYGON_FILL, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_STAR_FILL, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_LINE_BEZIER, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_RECT_SPACE_ROUND, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_CIRCLE_3, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_KEY_BEGIN, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_LINE_SMOOTH, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_RECT_RAISED, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_CIRCLE_4, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_LINE_MODIFY, OnUpdateSubStyle)
    ON_UPDATE_COMMAND_UI(ID_RECT_SUNKEN, OnUpdateSubStyle)
    ON_COMMAND(ID_KEY_PREVIOUS, OnPrevKeyFrame)
    ON_COMMAND(ID_KEY_NEXT, OnNextKeyFrame)
    ON_COMMAND(ID_KEY_DELETE, OnToolbarDeleteKeyFrame)
    ON_COMMAND(ID_PATH_ADD_POINT, OnAddKeyFrame)
    ON_COMMAND(ID_PATH_DELETE_POINT, OnDeleteKeyFrame)
    ON_COMMAND(ID_PATH_TO_FRONT, OnKeyFrameToFront)
    ON_COMMAND(ID_PATH_LAYER_UP, OnKeyFrameLayerUp)
    ON_COMMAND(ID_PATH_LAYER_DOWN, OnKeyFrameLayerDown)
    ON_COMMAND(ID_PATH_TO_BACK, OnKeyFrameToBack)
    ON_UPDATE_COMMAND_UI(ID_KEY_PREVIOUS, OnUpdateKeyFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_KEY_NEXT, OnUpdateKeyFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_KEY_DELETE, OnUpdateKeyFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_PATH_ADD_POINT, OnUpdateKeyFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_PATH_DELETE_POINT, OnUpdateKeyFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_PATH_TO_FRONT, OnUpdateKeyFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_PATH_LAYER_UP, OnUpdateKeyFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_PATH_LAYER_DOWN, OnUpdateKeyFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_PATH_TO_BACK, OnUpdateKeyFrameCommand)
    ON_COMMAND(ID_DELETE_UNIT, OnDeleteUnit)
    ON_COMMAND(ID_DUPLICATE_UNIT, OnDuplicateUnit)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_PASTE_UNIT, OnPasteUnit)
    ON_COMMAND(ID_PASTE_PATH, OnPastePath)
    ON_COMMAND(ID_PASTE_STYLE, OnPasteStyle)
    ON_COMMAND(ID_PASTE_SIZE, OnPasteSize)
    ON_COMMAND(ID_ORDER_FRONT, OnOrderFront)
    ON_COMMAND(ID_ORDER_UP, OnOrderUp)
    ON_COMMAND(ID_ORDER_DOWN, OnOrderDown)
    ON_COMMAND(ID_ORDER_BACK, OnOrderBack)
    ON_COMMAND(ID_ADD_TO_GLYPH_LIBRARY, OnAddToGlyphLibrary)
    ON_COMMAND(ID_LYRIC_BACKGROUND, OnLyricBackground)
    ON_UPDATE_COMMAND_UI(ID_DELETE_UNIT, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_DUPLICATE_UNIT, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_PASTE_UNIT, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_PASTE_PATH, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_PASTE_STYLE, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_PASTE_SIZE, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_ORDER_FRONT, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_ORDER_UP, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_ORDER_DOWN, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_ORDER_BACK, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_ADD_TO_GLYPH_LIBRARY, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_LYRIC_BACKGROUND, OnUpdateLyricBackground)
    ON_COMMAND(IDC_TITLE_WND, OnTitleWndNotify)
    ON_COMMAND(CAttrPanel::kApplyCommand, OnApplyAttributes)
    ON_COMMAND(ID_KIND_TITLE, OnKindTitle)
    ON_COMMAND(ID_KIND_CRAWL, OnKindCrawl)
    ON_COMMAND(ID_KIND_RIGHT_CRAWL, OnKindRightCrawl)
    ON_COMMAND(ID_KIND_ROLL, OnKindRoll)
    ON_COMMAND(ID_KIND_LYRICS, OnKindLyrics)
    ON_COMMAND(ID_KIND_ANIMATION, OnKindAnimation)
    ON_COMMAND(ID_KIND_KARAOKE, OnKindKaraoke)
    ON_COMMAND(ID_KIND_MATCH, OnKindMatch)
    ON_UPDATE_COMMAND_UI(ID_KIND_TITLE, OnUpdateKind)
    ON_UPDATE_COMMAND_UI(ID_KIND_CRAWL, OnUpdateKind)
    ON_UPDATE_COMMAND_UI(ID_KIND_RIGHT_CRAWL, OnUpdateKind)
    ON_UPDATE_COMMAND_UI(ID_KIND_ROLL, OnUpdateKind)
    ON_UPDATE_COMMAND_UI(ID_KIND_LYRICS, OnUpdateKind)
    ON_UPDATE_COMMAND_UI(ID_KIND_ANIMATION, OnUpdateKind)
    ON_UPDATE_COMMAND_UI(ID_KIND_KARAOKE, OnUpdateKind)
    ON_UPDATE_COMMAND_UI(ID_KIND_MATCH, OnUpdateKind)
    ON_UPDATE_COMMAND_UI(6229, OnUpdateKind)
    ON_COMMAND(ID_STOCK_PLAY, OnStockPlay)
    ON_COMMAND(ID_POS_LEFT, OnPosLeft)
    ON_COMMAND(ID_POS_MIDDLE, OnPosMiddle)
    ON_COMMAND(ID_POS_RIGHT, OnPosRight)
    ON_COMMAND(ID_ALIGN_LEFT, OnAlignLeft)
    ON_COMMAND(ID_ALL_MIDDLE, OnAllMiddle)
    ON_COMMAND(ID_ALIGN_RIGHT, OnAlignRight)
    ON_COMMAND(ID_ALL_PARAM_COPY, OnAllParamCopy)
    ON_COMMAND(ID_AUTO_ARRANGE, OnAutoArrange)
    ON_COMMAND(ID_ALIGN_SPACE, OnAlignSpace)
    ON_COMMAND(ID_PARAM_COPY, OnParamCopy)
    ON_COMMAND(ID_STACK_UNITS, OnStackUnits)
    ON_UPDATE_COMMAND_UI(ID_POS_LEFT, OnUpdateUnitCommand)
    ON_UPDATE_COMMAND_UI(ID_POS_MIDDLE, OnUpdateUnitCommand)
    ON_UPDATE_COMMAND_UI(ID_POS_RIGHT, OnUpdateUnitCommand)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_LEFT, OnUpdateUnitCommand)
    ON_UPDATE_COMMAND_UI(ID_ALL_MIDDLE, OnUpdateUnitCommand)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_RIGHT, OnUpdateUnitCommand)
    ON_UPDATE_COMMAND_UI(ID_ALL_PARAM_COPY, OnUpdateUnitCommand)
    ON_UPDATE_COMMAND_UI(ID_AUTO_ARRANGE, OnUpdateUnitCommand)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_SPACE, OnUpdateUnitCommand)
    ON_UPDATE_COMMAND_UI(ID_PARAM_COPY, OnUpdateUnitCommand)
    ON_COMMAND(ID_ADD_TO_GALLERY, OnAddToGallery)
    ON_COMMAND(ID_DELETE_FROM_GALLERY, OnDeleteFromGallery)
    ON_COMMAND(ID_GET_HOST_BACKGROUND, OnGetHostBackground)
    ON_COMMAND(ID_PLAY_TIMELINE, OnPlayTimeline)
    ON_COMMAND(ID_STOP_TIMELINE, OnStopTimeline)
    ON_COMMAND(ID_PLAY_SETUP, OnPlaySetup)
    ON_COMMAND(ID_SHOW_DIB_ON_HOST, OnShowDibOnHost)
    ON_COMMAND(ID_SWITCH_TO_HOST, OnSwitchToHost)
    ON_COMMAND(ID_SAVE_AS_DPS, OnSaveAsDps)
    ON_COMMAND(ID_LIVE_BYPASS, OnLiveBypass)
    ON_COMMAND(ID_LIVE_SOURCE, OnLiveSource)
    ON_COMMAND(ID_HOST_CLEAR_BACKGROUND, OnHostClearBackground)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ADD_TO_GALLERY, ID_SWITCH_TO_HOST, OnUpdateHostCommand)
    ON_UPDATE_COMMAND_UI(ID_SAVE_AS_DPS, OnUpdateHostCommand)
    ON_UPDATE_COMMAND_UI(ID_LIVE_BYPASS, OnUpdateHostCommand)
    ON_UPDATE_COMMAND_UI(ID_LIVE_SOURCE, OnUpdateHostCommand)
    ON_UPDATE_COMMAND_UI(ID_HOST_CLEAR_BACKGROUND, OnUpdateHostCommand)
    ON_MESSAGE(WM_HOST_SELECT_SCREEN, OnHostSelectScreen)
    ON_MESSAGE(WM_HOST_RESERVED_2, OnHostReserved)
    ON_MESSAGE(WM_HOST_RESERVED_3, OnHostReserved)
    ON_MESSAGE(WM_HOST_RESERVED_4, OnHostReserved)
    ON_MESSAGE(WM_HOST_SHOW, OnHostShow)
    ON_MESSAGE(WM_HOST_RENDER_STILL, OnHostRenderStill)
    ON_MESSAGE(WM_HOST_RESERVED_7, OnHostReserved)
    ON_MESSAGE(WM_HOST_RENDER_FRAME, OnHostRenderFrame)
    ON_COMMAND(ID_TITLE_PLAY, OnTitlePlay)
    ON_COMMAND(ID_SHOW_ON_TV, OnShowOnTv)
    ON_COMMAND(ID_PREVIEW, OnPreview)
    ON_COMMAND(ID_MAKE, OnMake)
    ON_UPDATE_COMMAND_UI(ID_TITLE_PLAY, OnUpdateOutputCommand)
    ON_UPDATE_COMMAND_UI(ID_SHOW_ON_TV, OnUpdateOutputCommand)
    ON_COMMAND_RANGE(ID_CARD_INIT, ID_CARD_SETTINGS, OnCardCommand)
    ON_COMMAND_RANGE(ID_CARD_TRANSPARENCY, ID_CARD_TRANSPARENCY, OnCardCommand)
    ON_COMMAND(ID_CARD_CAPTURE, OnCardCapture)
    ON_COMMAND(ID_TIME_CHECK, OnTimeCheck)
    ON_COMMAND(ID_REFRESH_WIPES, OnRefreshWipes)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CARD_INIT, ID_CARD_SETTINGS, OnUpdateCardCommand)
    ON_UPDATE_COMMAND_UI(ID_CARD_CAPTURE, OnUpdateCardCommand)
    ON_UPDATE_COMMAND_UI(ID_CARD_TRANSPARENCY, OnUpdateCardCommand)
    ON_UPDATE_COMMAND_UI(ID_TIME_CHECK, OnUpdateCardCommand)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_undoRing(kUndoSlots) {
    // The model lives in globals that outlast a frame, so a new frame sets them back itself. A
    // selection of -1 means that no unit is selected.
    g_screenCount = 0;
    g_currentScreen = 0;
    g_currentItem = 0;
    g_currentSubItem = 0;
    g_unitCount = 0;
    g_selectedUnit = -1;
    g_lastSelectedUnit = -1;
    for (ScreenRecord& screen : g_screenTable) screen.packMade = 0;
    g_currentTool = 0;
    g_toolSubMode = 0;
    g_starVertexCount = 5;
    g_starConcavity = 46;
    g_card = nullptr;
    g_cardSurface = nullptr;
    g_titleWnd = nullptr;
    // The grey that OnCtlColor hands to the controls. Its three bytes are equal, so the byte order
    // of a COLORREF makes no difference.
    g_ctlBrush = ::CreateSolidBrush(0xD7D7D7);
}

CMainFrame::~CMainFrame() {
    // A frame whose creation was refused never reached ReleaseAll; the host dialog, which
    // ends by itself then, is not told.
    if (!m_released) {
        // Set before the call, so that the release counts as done whatever it sets off.
        m_released = true;
        // The host dialog's pointer is hidden during ReleaseAll and put back afterwards, since the
        // dialog itself lives on.
        CHostDialog* keep = g_hostDialog;
        g_hostDialog = nullptr;
        ReleaseAll();
        g_hostDialog = keep;
    }
    // CHostDialog deletes g_mainFrame when LoadFrame fails. Clearing the pointer here turns that
    // delete into one of null when the frame has already deleted itself. A frame that is not the
    // current one leaves both globals alone.
    if (g_mainFrame == this) {
        g_mainFrame = nullptr;
        g_mainFrameWnd = nullptr;
    }
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
    // 1-3: the window and its title
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    // Stored first, so that code called by the later steps can already reach the frame's window.
    g_mainFrameWnd = m_hWnd;
    char title[128];
    IniString("OEM_FrameWnd_Title", "Quib字幕 2.84", title, sizeof title);
    SetTitle(title);
    SetWindowText(title);
    SendMessage(WM_STARTUP_PROGRESS, 1);
    // The title window's rectangle and the size of the frame picture are computed from these two
    // further down, so they have to be set before.
    g_frameWidth = 720;
    g_frameHeight = 576;
    // Being hosted is read off the host dialog, which exists before it makes the frame. It decides
    // on the card, the program folder and the defaults below.
    const bool hosted = g_hostDialog != nullptr;

    // 4-5: the card (only without a host) and the program folder
    if (!hosted) g_card = new CCardWrap(0);
    char folder[MAX_PATH] = "";
    // The current directory serves as the program folder. Under a host a path from the registry
    // replaces it; when there is none, the current directory stays.
    GetCurrentDirectoryA(sizeof folder, folder);
    std::memset(g_programDir, 0, sizeof g_programDir);
    CopyWholeChars(folder, g_programDir, sizeof g_programDir);
    char value[256] = "";
    if (hosted && ReadAppRegValue("ZolCGPath", value)) {
        std::memset(g_programDir, 0, sizeof g_programDir);
        CopyWholeChars(std::string(value, strnlen(value, sizeof value)), g_programDir, sizeof g_programDir);
    }

    // 6-10: card record, settings file, output device, card surface, settings check
    const bool cardReady = g_card && g_card->Ready();
    // The defaults go in before the settings file is read: without a card, m_cardRecord is the
    // very record handed to that read.
    if (hosted || !cardReady) CardDefaults(m_cardRecord, hosted);
    ReadSettingsFile();
    InitOutputDevice(hosted, cardReady);
    // The settings have been read into the card's record by now, so they can be applied. The depth
    // is asked for after that, and the surface is built with it. A card that is not ready gets no
    // surface, and g_cardSurface stays null.
    if (g_card) {
        g_card->ApplyRecord(0);
        g_card16Bit = g_card->Is16Bit();
        if (cardReady) g_cardSurface = new CRasterSurface(g_card->GetMemAddress(), g_cardStride, kCardRows, g_card16Bit);
    }
    // Checked after the file was read and before the windows are made, so that the later steps
    // work with the checked values.
    ValidateSettingsRecord(&g_settings);

    // 11-13: cursor, docking, fonts of new units, rectangles
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    EnableDocking(CBRS_ALIGN_ANY);
    // Cleared as a whole first, so that the fields not named below are 0.
    std::memset(&g_fontTemplate, 0, sizeof g_fontTemplate);
    std::strcpy(g_fontTemplate.faceChinese, "宋体");
    std::strcpy(g_fontTemplate.faceWestern, "Arial");
    g_fontTemplate.charsetChinese = 134;
    g_fontTemplate.pitchChinese = 34;
    g_fontTemplate.charsetWestern = 0;
    g_fontTemplate.pitchWestern = 0;
    SendMessage(WM_STARTUP_PROGRESS, 2);
    m_panelRect = CRect(802, 30, 1023, 605);
    m_stripRect = CRect(0, 128, 78, 602);
    // Centres the title window in the 576 rows that begin at y 30. A height of 576 gives top 30
    // and bottom 605; a height of 480 gives 48 + 30 = 78 and 557, and OnPaint fills the bands
    // above and below.
    const int y0 = (576 - g_frameHeight) / 2 + 30;
    m_titleRect = CRect(80, y0, g_frameWidth + 79, g_frameHeight + y0 - 1);

    // 14: the title window
    g_titleWnd = new CTitleWnd;
    g_titleWnd->Create(nullptr, "", WS_CHILD | WS_VISIBLE, WindowRectOf(m_titleRect), this, IDC_TITLE_WND);
    SendMessage(WM_STARTUP_PROGRESS, 3);

    // 15: the attribute panel
    if (m_attrPanel.Create(IDD_ATTR_PANEL, this)) {
        const CRect r = WindowRectOf(m_panelRect);
        m_attrPanel.SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
    }

    // 16: mode pictures
    const struct {
        UINT id;
        CRect rect;
        UINT bitmap;
    } pictures[2] = {{IDC_MODE_PICTURE_LEFT, CRect(1, 606, 79, 720), IDB_LEFT_TITLE},
                     {IDC_MODE_PICTURE_RIGHT, CRect(802, 606, 1015, 720), IDB_MODE_RIGHT}};
    // The pictures are disabled owner-drawn buttons: they show a bitmap and take no clicks. One
    // bitmap serves for all three states.
    for (int i = 0; i < 2; ++i) {
        m_modePictures[i] = new CBmpButton;
        m_modePictures[i]->Create("Button", "", WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_OWNERDRAW,
                                  WindowRectOf(pictures[i].rect), this, pictures[i].id);
        m_modePictures[i]->SetBitmaps(pictures[i].bitmap, pictures[i].bitmap, pictures[i].bitmap);
    }
    m_leftPictureId = IDB_LEFT_TITLE;
    SendMessage(WM_STARTUP_PROGRESS, 4);

    // 17-18: page host and mode buttons
    g_modePageBase = 0;
    m_titlePageChoice = m_otherPageChoice = 0;
    m_pageHost.Create("", WS_CHILD | WS_VISIBLE, CRect(78, 606, 800, 740), this, IDC_PAGE_HOST);
    for (int page = 0; page < 6; ++page) {
        // Pages 4 and 5 have no place in the title layout. Their buttons are made hidden at a
        // provisional position, and LayoutModeButtons moves them when a screen of kind 4 is shown.
        const bool titleButton = page < 4;
        const int x = titleButton ? kTitleLooks[page].x : 16, y = titleButton ? kTitleLooks[page].y : 612;
        DWORD style = WS_CHILD | BS_OWNERDRAW | (titleButton ? WS_VISIBLE : 0);
        m_modeButtons[page].Create("Button", "", style, CRect(x, y, x + kModeButtonWidth, y + kModeButtonHeight),
                                   this, kModeButtonIds[page]);
        // the buttons lie on the left mode picture
        ::SetWindowPos(m_modeButtons[page].m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Gives the buttons their bitmaps and check marks for a title screen, in keeping with the page
    // base and the left picture set above.
    LayoutModeButtons(0, true);

    // 19-22: fonts, screen strip, bars, drag images
    CollectFonts();
    // Returning -1 from the creation handler makes Windows destroy the frame's window, and
    // LoadFrame then reports the failure to its caller.
    if (!m_screenStrip.Create(AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW),
                                                  static_cast<HBRUSH>(::GetStockObject(DKGRAY_BRUSH))),
                              "", WS_CHILD | WS_VISIBLE, WindowRectOf(m_stripRect), this, IDC_SCREEN_STRIP))
        return -1;
    if (!CreateBars()) return -1;
    // Images 24 pixels wide, with black as the mask colour: black pixels are transparent while
    // dragging.
    m_dragImages.Create(IDB_DRAG_IMAGES, 24, 9, RGB(0, 0, 0));
    m_pageHost.CreatePlayPages(0);
    SendMessage(WM_STARTUP_PROGRESS, 99);

    // 23: the frame picture
    m_framePicture.assign(sizeof(BITMAPINFOHEADER) + size_t(g_frameWidth) * g_frameHeight * 4, 0);
    // The buffer has room for 4 bytes a pixel although the header starts at 24 bits, because the
    // host commands switch the same picture between 24 and 32 bits. At 720 x 576 that is 1658880
    // bytes behind the header.
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(m_framePicture.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = g_frameWidth;
    // A positive height means that the rows lie bottom-up.
    header->biHeight = g_frameHeight;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    header->biSizeImage = DWORD(g_frameWidth) * g_frameHeight * 3;
    InitHostState();

    // 24: a screen too small for the frame. The close is posted: sent here, it would free
    // the frame under its own creation.
    if (::GetSystemMetrics(SM_CXSCREEN) < kFrameWidth || ::GetSystemMetrics(SM_CYSCREEN) < kFrameHeight ||
        ::GetSystemMetrics(SM_CYCAPTION) >= kLargeCaption) {
        // The user is told under the application's name or, without one, under the title read at
        // the start. Creation still succeeds: 0 is returned, and the posted close is handled once
        // the message loop runs.
        const CWinApp* app = AfxGetApp();
        ::MessageBoxA(m_hWnd, "请将屏幕分辨率设置为1024*768以上,\n外观设置为Window标准,\n字体设置为小字体!",
                      app && app->m_pszAppName ? app->m_pszAppName : title, MB_OK | MB_ICONSTOP);
        PostMessage(WM_CLOSE);
    }
    return 0;
}

void CMainFrame::ReadSettingsFile() {
    // With a card the record inside the card is filled, so that ApplyRecord finds the values
    // there; without one they go to the frame's own copy.
    CardRecord* card = g_card ? &g_card->m_record : &m_cardRecord;
    ::ReadSettingsFile(SettingsFilePath(g_programDir).c_str(), card, &g_settings, m_dveImagePath);
}

void CMainFrame::CollectFonts() {
    // Starting from 0 makes a repeated call rebuild the list rather than append to it.
    g_fontList.count = 0;
    // The title window's device context is preferred, the frame's own is the substitute. The
    // release must name the same window, so it repeats the same choice.
    HDC dc = g_titleWnd && g_titleWnd->m_hWnd ? ::GetDC(g_titleWnd->m_hWnd) : ::GetDC(m_hWnd);
    EnumFontFamiliesA(dc, nullptr, CollectFace, 0);
    ::ReleaseDC(g_titleWnd && g_titleWnd->m_hWnd ? g_titleWnd->m_hWnd : m_hWnd, dc);
}

void CMainFrame::InitHostState() {
    // No screen chosen by the host yet. While this is -1, OnHostRenderStill answers -1 and
    // OnHostRenderFrame answers 0.
    m_hostScreen = -1;
    // 511 has the lowest nine bits set.
    m_modeMask = 511;
}

// OnCreate reports the steps 1 to 4 and 99 to the frame's own window; this handler takes them
// without doing anything.
LRESULT CMainFrame::OnStartupProgress(WPARAM, LPARAM) { return 0; }

// One brush serves all controls and their kind is not looked at. Windows does not take over a
// brush returned here, so the frame has to keep it alive while controls may still paint.
HBRUSH CMainFrame::OnCtlColor(CDC*, CWnd*, UINT) { return g_ctlBrush; }

// Arranges the page host and the six mode buttons for a screen kind. Kind 4 uses all six in two
// columns and gives up 30 pixels at the page host's left edge for them; the other kinds have the
// host at 78, the place where OnCreate made it.
void CMainFrame::LayoutModeButtons(int kind, bool show) {
    if (kind == 4) {
        m_pageHost.SetWindowPos(nullptr, 108, 606, 700, 134, SWP_NOZORDER | SWP_NOACTIVATE);
        for (int page = 0; page < 6; ++page) {
            const ModeLook& look = kAnimationLooks[page];
            CBmpButton& button = m_modeButtons[page];
            button.SetWindowPos(nullptr, look.x, look.y, kModeButtonWidth, kModeButtonHeight,
                                SWP_NOZORDER | SWP_NOACTIVATE);
            button.SetBitmaps(look.pressed, look.normal, look.hover, 1);
            // The check mark comes from the choice remembered for this kind, so coming back to
            // such a screen shows the button that was last pressed.
            button.SetCheck(page == m_otherPageChoice);
        }
        // The last two buttons belong to kind 4 alone; the other branch hides and disables them
        // again.
        for (int page : {4, 5}) {
            m_modeButtons[page].ShowWindow(SW_SHOW);
            m_modeButtons[page].EnableWindow(TRUE);
        }
    } else {
        m_pageHost.SetWindowPos(nullptr, 78, 606, 722, 134, SWP_NOZORDER | SWP_NOACTIVATE);
        // Only kind 0 gets new places and bitmaps here. The remaining kinds keep the old ones,
        // which does no harm because ShowScreen passes show as false for them and the buttons are
        // hidden below.
        if (kind == 0) {
            for (int page = 0; page < 4; ++page) {
                const ModeLook& look = kTitleLooks[page];
                CBmpButton& button = m_modeButtons[page];
                button.SetWindowPos(nullptr, look.x, look.y, kModeButtonWidth, kModeButtonHeight,
                                    SWP_NOZORDER | SWP_NOACTIVATE);
                button.SetBitmaps(look.pressed, look.normal, look.hover, 1);
                button.SetCheck(page == m_titlePageChoice);
            }
        }
        for (int page : {4, 5}) {
            m_modeButtons[page].ShowWindow(SW_HIDE);
            m_modeButtons[page].EnableWindow(FALSE);
        }
    }
    // The first four buttons follow the show argument in both layouts. They are disabled as well
    // as hidden, so that the keyboard cannot reach them either.
    for (int page = 0; page < 4; ++page) {
        CBmpButton& button = m_modeButtons[page];
        button.ShowWindow(show ? SW_SHOW : SW_HIDE);
        button.EnableWindow(show);
        if (show) button.Invalidate();
    }
}

// Makes the six buttons act as a radio group and shows the page behind the pressed one. With a
// page base of 8, button 2 shows page 10.
void CMainFrame::OnModePage(int page) {
    for (int other = 0; other < 6; ++other)
        if (other != page) m_modeButtons[other].SetCheck(false);
    m_modeButtons[page].SetCheck(true);
    // Title screens remember their choice apart from the others, so a press on page 5 of a kind 4
    // screen cannot become the page of a title screen, which has just four.
    if (g_currentScreenKind == 0)
        m_titlePageChoice = page;
    else
        m_otherPageChoice = page;
    m_pageHost.SendMessage(WM_SHOW_PAGE, WPARAM(g_modePageBase + page), 0);
}

// A click entry of the message map calls a handler without arguments, so each button has its own,
// which passes on its page number.
void CMainFrame::OnModePage0() { OnModePage(0); }
void CMainFrame::OnModePage1() { OnModePage(1); }
void CMainFrame::OnModePage2() { OnModePage(2); }
void CMainFrame::OnModePage3() { OnModePage(3); }
void CMainFrame::OnModePage4() { OnModePage(4); }
void CMainFrame::OnModePage5() { OnModePage(5); }

// Leaves one screen for another. The open text box is committed first, while g_currentScreen still
// names the old screen; after the change the typed text would meet the wrong one. A screen number
// out of range ends the call after the commit and changes nothing else.
void CMainFrame::SwitchScreen(int previous, int screen) {
    CommitTextBox();
    if (screen < 0 || screen >= kMaxScreens) return;
    g_currentScreen = screen;
    // The kind is set together with the screen, since handlers such as OnModePage look at
    // g_currentScreenKind and would otherwise act on the former kind.
    g_currentScreenKind = g_screenTable[screen].kind;
    DeselectInTitleWindow();
    // the screen left behind loses its lit frame; the shown one gets it with the redraw
    if (previous != screen) {
        // The thumbnail is rendered anew before the strip refreshes it, so that the refresh shows
        // the new picture. This comes after g_currentScreen has changed: the screen left behind
        // must no longer count as the current one.
        m_screenStrip.RenderThumbnail(previous);
        m_screenStrip.RefreshScreen(previous);
    }
    RefillUnitTree();
    ShowScreen(screen, 0);
    RebuildTimeline();
}

// Brings buttons, left picture, play page and title window to the given screen. It sets the
// current screen itself, so it can also be called without SwitchScreen, but it neither commits a
// text box nor drops the selection.
void CMainFrame::ShowScreen(int screen, int item) {
    if (screen < 0 || screen >= kMaxScreens) return;
    g_currentScreen = screen;
    const int kind = g_screenTable[screen].kind;
    g_currentScreenKind = kind;
    // a kind no command gives is shown as a title screen
    const int k = kind >= 0 && kind <= 6 ? kind : 0;
    // The corrected kind serves only to choose the layout, the page and the item.
    // g_currentScreenKind and SetScreenMode get the kind as the screen record holds it.
    const KindLayout& layout = kKindLayouts[k];
    LayoutModeButtons(k, layout.show);
    m_leftPictureId = int(layout.leftPicture);
    if (m_modePictures[0]) {
        m_modePictures[0]->SetBitmaps(layout.leftPicture, layout.leftPicture, layout.leftPicture);
        m_modePictures[0]->Invalidate();
    }
    // Must match the kind before a mode button can be pressed, because OnModePage adds its page to
    // this base.
    g_modePageBase = layout.pageBase;
    int page = layout.pageBase;
    // A title screen with choice 2 shows page 0 + 2, a kind 4 screen with choice 3 shows page 8 +
    // 3 = 11, and a kind 1 screen shows page 5 whatever was chosen.
    if (k == 0) page += m_titlePageChoice;
    if (k == 4) page += m_otherPageChoice;
    m_pageHost.SendMessage(WM_SHOW_PAGE, WPARAM(page), 0);
    // Done after the page switch, so that the screen's values meet the page that now shows.
    LoadScreenIntoPage(screen);
    // Only kind 3 has items to choose from; the others are put back to 0. UpdatePersonButtons
    // compares units with g_currentItem, so the item must be set before it runs.
    g_currentItem = k == 3 ? item : 0;
    LoadPlayPage();
    if (k == 3) UpdatePersonButtons();
    // the view back at the origin, with the scroll bar of crawl and roll screens
    if (g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd)) g_titleWnd->SetScreenMode(kind);
    RedrawTitleWindow();
}

// Works out a state for each of the tags 1 to 8: 0 when no unit carries the tag, 1 when one does
// but elsewhere, 2 when one lies on the current screen and item. Tags in state 2 also set a bit in
// g_personMask: tags 1 and 3 give binary 101 = 5.
void CMainFrame::UpdatePersonButtons() {
    g_personMask = 0;
    for (int person = 1; person <= 8; ++person) {
        int state = 0;
        for (int i = 0; i < g_unitCount && i < kMaxUnits; ++i) {
            const CTitleUnit* unit = g_unitTable[i];
            if (!unit || unit->m_tag != person) continue;
            if (unit->m_screen == g_currentScreen && unit->m_item == g_currentItem) {
                // 2 is the highest state, so the search can stop. State 1 must go on, because a
                // later unit may still lie on the current item.
                state = 2;
                break;
            }
            state = 1;
        }
        m_personButtons[person - 1] = state;
        if (state == 2) g_personMask |= 1 << (person - 1);
    }
    ShowPersonButtons();
}

void CMainFrame::OnPaint() {
    // Made before the early return on purpose: its constructor and destructor validate the damaged
    // area, and without them Windows would send WM_PAINT again and again.
    CPaintDC dc(this);
    // At 576 rows the title window fills its place and there is no band to paint.
    if (g_frameHeight >= 576) return;
    // Stretches one bitmap over the title window's width between two rows, the bottom one not
    // included. An empty band, or a bitmap that cannot be loaded, paints nothing.
    auto band = [&](UINT id, int top, int bottom) {
        if (bottom <= top) return;
        CBitmap picture;
        if (!picture.LoadBitmap(id)) return;
        BITMAP info{};
        picture.GetBitmap(&info);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* old = memory.SelectObject(&picture);
        // The title rectangle holds its last pixel, so its Width() is one short: 80..799 gives
        // 719, and adding 1 gives the full 720.
        dc.StretchBlt(m_titleRect.left, top, m_titleRect.Width() + 1, bottom - top, &memory, 0, 0, info.bmWidth,
                      info.bmHeight, SRCCOPY);
        // The old bitmap goes back before the objects are destroyed, since GDI does not delete a
        // bitmap that is still selected into a device context.
        memory.SelectObject(old);
    };
    // With a frame height of 480 the title window covers rows 78 to 557, so the bands are 30 to 77
    // above it and 558 to 605 below. Row 606 is where the page host and the mode pictures begin.
    band(IDB_BAND_ABOVE, 30, m_titleRect.top);
    band(IDB_BAND_BELOW, m_titleRect.bottom + 1, 606);
}

// Leaves through WM_CLOSE, as the window's own close button does, so both pass the same close
// handler. The frame may be gone when SendMessage returns.
void CMainFrame::OnExit() { SendMessage(WM_CLOSE); }

