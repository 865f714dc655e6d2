// What the title model, rendering, effects and play-out read of the editor shell.
//
// The shell (shell/, app/) is a higher layer. The globals it fills and the lower folders
// read are defined here, below all of them; the shell's own classes are only named.
#pragma once

#include <cstdint>

#include "model/card_record.h"
#include "model/settings_record.h"
#include "platform/host/launch.h"
#include "platform/win/user_constants.h"
#include "platform/win/win_types.h"

class CHostDialog;
class CTitleWnd;
class CCardWrap;
class CRasterSurface;
class CAltOutputDevice;
class CFrameCanvas;
class CInplaceEdit;

// ---- host launch and hand-over ----
extern CHostDialog* g_hostDialog;  // non-null while the editor runs inside a host
extern int32_t g_hostNewTitle;     // 1 new title, 0 edit g_hostFilePath
extern char g_hostFilePath[260];   // in: the file to edit; out: the file handed back
extern int32_t g_hostFrameCount;   // out: its frame count (negative: none)

enum HostSelector {
    HOST_ADD_MEDIA = 1,
    HOST_DELETE_FROM_GALLERY = 2,
    HOST_STOP_CLIP = 7,
    HOST_PLAY_SETUP = 8,
    HOST_SHOW_PICTURE = 9,
    HOST_PREPARE_CLIP = 10,
    HOST_PLAY_TIMELINE = 11,
    HOST_STOP_TIMELINE = 12,
    HOST_CLEAR_BACKGROUND = 13,
    HOST_BYPASS_ON = 14,
    HOST_BYPASS_OFF = 15,
    HOST_CUE_CLIP = 17,
    HOST_OUTPUT_FRAME = 20,
};
extern HostCallback g_hostCallback;  // null when the importer opened the editor
extern int32_t g_hostContext;

// A string value of the program's registry key (HKEY_LOCAL_MACHINE\SOFTWARE\...) into a
// 256-byte buffer; false, with the buffer untouched, when the key or the value is missing.
bool ReadAppRegValue(const char* valueName, char* buffer);
// The importer host's current timeline frame (t -1: the current position) drawn into the
// rectangle of the DC; false when no importer host with a timeline runs the editor. Defined
// with the importer entry.
bool DrawHostFrame(HDC dc, int t, const RECT* destination);

// ---- main frame and settings ----
extern SettingsRecord g_settings;
extern CCardWrap* g_card;              // null under a host
extern CRasterSurface* g_cardSurface;  // the card's frame memory, 720 x 1364
extern int32_t g_card16Bit;
extern int32_t g_outputMode;           // 1 with a ready card and no host, else 0
extern CAltOutputDevice* g_altDevice;
extern int32_t g_modePageBase;         // first bottom-strip page of the current screen kind
// The control colour 0xD7D7D7 of the frame, the pages and the controls; made and deleted by
// the main frame, null while no frame exists.
extern HBRUSH g_ctlBrush;
// To the page host: hide the current bottom-strip page and show page wParam (lParam 0).
constexpr UINT WM_SHOW_PAGE = 0x402;

// The main frame's window while it exists (else null), for the windows below the shell that
// send it messages.
extern HWND g_mainFrameWnd;
// To the main frame: a page or control starts a library drag (wParam the kind, lParam the
// item); kind 204 drags the text page's text.
constexpr UINT WM_BEGIN_LIBRARY_DRAG = 0x4D2;
// To the main frame: the text page's metrics go into the selected unit (wParam the page's
// metric code, not read).
constexpr UINT WM_APPLY_TEXT_ATTRIBUTES = 0x4DA;
constexpr int DRAG_TEXT = 204;
enum LibraryDragKind {
    DRAG_TEMPLATE = 200,      // a template tile, lParam its tile number
    DRAG_GLYPH_SAMPLE = 201,  // a glyph sample, lParam its index in the sample library
    DRAG_PICTURE_FILE = 203,  // the picture named by g_textureFile, lParam its browser item
    DRAG_ALPHA_PATTERN = 207,  // the alpha-pattern page's item, lParam the item
    DRAG_FLY_TRACK = 208,     // a crawl track button, lParam its number
    DRAG_PERSON_KEY = 209,    // a person-caption button of the lyrics page, lParam 1..8
    DRAG_ANIMATION_FILE = 210,  // the animation named by g_textureFile, lParam its browser item
};

// ---- title window ----
extern CTitleWnd* g_titleWnd;
extern HDC g_titleDC;
extern HDC g_titleMemDC;               // null without a title window (the importer path)
extern CFrameCanvas* g_frameCanvas;    // exists only while the title window exists
extern int32_t g_cloudBackground;      // 1 at start: the canvas shows its texture
extern uint32_t* g_backgroundImage;    // frame width x 700 rows, ARGB
extern HDC g_glyphDC;                  // fonts are selected here for glyph outlines
extern int32_t g_toolSubMode;          // 1 rotate mode
// Tool of the title window: 0 select, 1 text, 2 arc, 3 line, 4 rectangle, 5 ellipse, 6 polygon,
// 7 star, 8 key frames; 990 and 991 while a modal rectangle is tracked.
extern int32_t g_currentTool;
extern int32_t g_karaokeSinger;        // 1 or 2: the singer new karaoke text units take
extern CInplaceEdit* g_inplaceEdit;
// Every screen of frame count 0 and every unit of length 0 gets 1, before a play or a make.
void FixZeroDurations();
// The first unit of that kind on the current screen (any item), or -1.
int FindUnitOfKind(int kind);

// ---- pages' direct edits of a unit ----
// Undo around an edit that a page makes itself in unit `index` of g_unitTable: the before-state
// goes into the frame's undo ring (WM_RECORD_UNDO, the selection kept at undo) and, after the
// edit, the frame is told of the change (WM_MODEL_CHANGED). Nothing without a main frame.
void RecordPageEdit(int index);
void AnnouncePageEdit(int index);
// The same around a page's change of screen `screen`'s ScreenRecord (its play settings): the
// whole record is kept, so one undo takes back everything the operator's action changed.
void RecordScreenEdit(int screen);
void AnnounceScreenEdit(int screen);
// The title window for the karaoke page: its layouts of the karaoke lines (the first line of
// every item to the left and the second to the right, or both centred) and its redraw (mode 0).
// Nothing without a title window.
void LayOutKaraokeLines(bool centred);
void RedrawTitleFromPage();

// The frame's busy state (0 idle, 1 preview, 2 make) while a page runs a job that pumps
// messages, so that the frame refuses to close and to change the model meanwhile; gives the
// state before. Nothing without a main frame.
int SetEditorBusy(int mode);

// The title window's modal rectangle for a page (CTitleWnd::TrackRect): the operator places r
// with the cursor; 1 when placed, 0 without a title window or when the program quits.
int TrackTitleRect(RECT& r, UINT cursorId, int moveFlag);

// ---- what the play pages ask of the frame and the title window ----
// Each does nothing (false) without the title window or the main frame it asks.
extern int32_t g_personMask;  // bit n - 1: person caption n shown on the current screen and item
void LayoutTitleLyricPages(int item);    // CTitleWnd::LayoutLyricPages
void StartTitleClock(int round, int digital);  // CTitleWnd::StartClock
// CMainFrame::AddPictureUnit (placement 6 round clock, 7 corner logo, 8 station logo; unit -1
// adds one, else refits that unit) and CMainFrame::AddDigitalClockUnit.
bool AddTitlePictureUnit(const char* path, int placement, int unit);
bool AddTitleDigitalClock();
