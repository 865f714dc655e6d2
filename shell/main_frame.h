// CMainFrame: the editor's one top-level window, 1024 x 768, from frame resource 128: the title
// window at frame size, the screen strip, the attribute panel, the bottom page host with its
// six mode buttons, two mode pictures and the unit-tool bar. It builds all of them when its
// window is created, lays the bottom area out for the current screen's kind, and takes the
// project commands of the File menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/card_record.h"
#include "platform/afx/control_bar.h"
#include "platform/afx/controls.h"
#include "platform/afx/dialog.h"
#include "platform/afx/frame_wnd.h"
#include "shell/attr_panel.h"
#include "shell/page_host.h"
#include "shell/screen_strip.h"
#include "shell/undo_ring.h"
#include "widgets/bmp_button.h"

struct FrameOutput;
struct FillLayer;
class CTitleUnit;
class CMainToolBar;
class CFontBar;
class CToolOptionBar;
class CParamBar;

// Whether a titling-card command (or the time correction) is enabled: by the card's existence
// and readiness, the output mode and the card type that xom_card_type reports.
int CardCommandEnabled(UINT id, bool cardExists, bool cardReady, int outputMode, int cardType);

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Places the page host and the mode buttons for a screen kind; show false hides and
    // disables the four buttons of title screens.
    void LayoutModeButtons(int kind, bool show);
    // Makes the new screen current (an open in-place text box is committed first).
    void SwitchScreen(int previous, int screen);
    // Lays the bottom area out for that screen and shows it.
    void ShowScreen(int screen, int item);
    // Screen n into its kind's bottom-strip page where that page has a loader (karaoke).
    void LoadScreenIntoPage(int screen);
    // On lyrics screens: the state of the eight person buttons (0 none, 1 elsewhere, 2 in the
    // current screen and item).
    void UpdatePersonButtons();
    // The current screen loaded into the bottom strip's page of its kind (crawl, roll, lyrics),
    // after a manual lyric timing still running has ended.
    void LoadPlayPage();
    // The crawl page told the bottom of the current screen's band, as the title window draws it.
    void TellCrawlBand(int bottom);
    void InitHostState();
    // The drawing tool of the title window (0 select, 1 text ...): an open text box is
    // committed (else the selection goes), the option bar shows the tool's layout and the
    // parameter bar stands for tools 6-8 only.
    void SetTool(int tool);
    // Docks bar on the row of neighbour, right of it.
    void DockLeftOf(CControlBar* bar, CControlBar* neighbour);
    // Glyph sample `sample` of the sample library onto the unit, which keeps its faces, its text
    // direction and its karaoke state (mode 0; on karaoke screens 1 styles the unsung part, 2 the
    // sung part). 1 applied; 0, the unit unchanged, when there is no such unit or sample.
    int ApplyGlyphSample(int unit, int sample, int mode);

    // ---- project ----
    // The window title (ini title, three spaces, project file); keepView 0 also resets the view.
    void UpdateProjectTitle(int keepView);
    bool OpenScreenFile(const char* path, int screen);
    void SaveAsDispatch(int mode);
    // The current screen's current item as the editor shows it, the rectangle's pixels written
    // as a TGA, or a BMP when the name holds ".BMP"; false (and a message) when not written.
    bool SaveRegionImage(const char* name, int left, int top, int right, int bottom, int bits24);
    // The makers: a numbered TGA per frame of the current screen, or an AVI at 25 frames a
    // second; false when stopped by a failure or when another maker runs.
    bool MakeTgaSequence(const char* base);
    bool MakeAvi(const char* name, int bits24);
    // A DPS (32-bit) or RVD (24-bit) video of the current screen, told by the name.
    bool MakeDpsVideo(const char* name);
    // One DPT title file per item through the host system's module (numbered names when the
    // screen has several items); false when not every file was written.
    bool ExportDpt(const char* name);
    // The name cut at the file part's last '.', n as at least three digits, ".DPT"; the
    // buffer holds MAX_PATH bytes.
    static void MakeNumberedDptName(const char* name, char* buffer, int n);
    const char* LastImageFile() const { return m_lastImageFile; }
    const char* ProjectFileName() const { return m_projectFile; }
    int ChangeCount() const { return m_changeCount; }

    // ---- library drag and drop ----
    // The kinds of WM_BEGIN_LIBRARY_DRAG (wParam; lParam is the item).
    enum LibraryDragKind {
        DRAG_TEMPLATE = 200,        // a template tile, the item its tile number
        DRAG_GLYPH_SAMPLE = 201,    // a glyph sample, the item its index in the library
        DRAG_COLOR_SET = 202,       // the colour set of the template layer
        DRAG_PICTURE_FILE = 203,    // the picture g_textureFile with the g_textureFlags options
        DRAG_TEXT = 204,            // the selection of the text box the drag starts from
        DRAG_SYMBOL = 205,          // 0x13 | character code << 8 | font index << 16
        DRAG_COLOR = 206,           // the colour of the template layer
        DRAG_ALPHA_PATTERN = 207,   // the alpha pattern of the template layer
        DRAG_FLY_TRACK = 208,       // 192 + n: lyric transition n
        DRAG_PERSON_KEY = 209,      // person key 1..8
        DRAG_ANIMATION_FILE = 210,  // the animation file g_textureFile
        DRAG_ART_WIPE = 211,        // a preset outline number
        DRAG_WIPE_MODE = 212,       // a wipe or play mode id
    };
    // 0 no drag, 1 announced, 2 its image shown.
    int DragState() const { return m_dragState; }
    // The drop on unit `target` (20479 the group), -1 an empty place of the title window or
    // -99 outside it; point in scene coordinates.
    void DropLibraryItem(int target, POINT point);
    // 0 off karaoke screens; there 2 when the point lies in the left half of the unit's box, else 1.
    int KaraokeHalfAt(int unit, POINT point);
    // The drag onto the unit's layer g_fillLayer, or on karaoke screens left of the middle onto
    // its sung layer of that number.
    void ApplyDropToUnitLayer(int unit, POINT point);
    // The template layer's colour, set, tile, pattern or the dragged picture onto layer.
    void ApplyDropToLayer(FillLayer& layer);
    // Text made into units in one undo group; the index of the first new unit, -1 for none.
    int KaraokeTextToUnits(char* text, int x, int y);
    int LyricsTextToUnits(char* text);
    int CrawlTextToUnits(char* text, int x, int y);
    int PlainTextToUnits(char* text, int x, int y);
    // A digital clock unit at the top right of the view; false when the table is full.
    bool AddDigitalClockUnit();
    // The picture as a unit: placement 0 centred, 6 round clock, 7 corner logo, 8 station
    // logo; unit -1 adds one, else that unit is refitted to the picture.
    bool AddPictureUnit(const char* path, int placement, int unit);

    // ---- undo ----
    bool CanUndo() const { return m_undoNext >= 1 && m_undoRedoCount < kUndoSlots; }
    bool CanRedo() const { return m_undoRedoCount >= 1; }
    // The main tool bar's Undo and Redo buttons by the same rules (neither the host dialog's
    // loop nor the editor's own loop without a host gives the bars idle updates).
    void UpdateUndoButtons();
    // A new text unit given up: the step that recorded it is taken back and the unit goes.
    void DiscardNewUnit(int index);
    // The attribute panel's current page (2D effects or text) onto the selected unit.
    void ApplyPageToUnit();
    // The current attribute page onto the selected unit, or else the last selected one.
    void ApplyAttributesToUnit();
    CScreenStrip& ScreenStrip() { return m_screenStrip; }
    // What a play mode given to the unit still needs: the light-effect string of the modes
    // that use one, the handwriting editor for mode 207. False when refused (the light-effect
    // path does not fit), the play mode then set back to previousMode when that is given.
    bool ApplyPlayModeSettings(int index, int previousMode = -1);
    // The select tool's transform mode (0 resize, 1 deform), the selection kept.
    void SetTransformMode(int mode);
    // The current key frame's layer set (or moved by value when relative), shown in the bar.
    void SetKeyFrameLayerCommand(int value, int relative);

    // ---- unit edit commands ----
    // Whether a command of the Edit menu or the title window's context menu may run now.
    bool IsEditCommandEnabled(UINT id) const;
    // The clipboard unit's size onto a unit, keeping the unit's centre.
    void ApplyClipboardSize(CTitleUnit& unit);
    // The attribute pages follow the selected unit.
    void LoadPagesFromUnit();
    // A new group forms: a clipboard that holds the old group is emptied.
    void ForgetGroupClipboard();
    int ClipboardIndex() const { return m_clipboardIndex; }
    // True when `more` units still fit the unit table; else a message says it is full.
    bool UnitsFit(int more);
    // ---- screen kinds ----
    // The bit of the mode mask that enables a kind command (0 for other ids).
    static int KindMaskBit(UINT id);
    int ModeMask() const { return m_modeMask; }

    // Frees what the creation made and, when a host runs the editor, hands the loop back to
    // the host dialog. Runs once; the frame window still exists.
    void ReleaseAll();

    // ---- closing ----
    // 6 (IDYES) when the editor may close, the settings file then written and everything
    // released; 2 (IDCANCEL) when the operator kept it open; 7 (IDNO) while a preview or a
    // maker runs.
    int ConfirmExit();
    // Dispatches every queued message; Esc among them first asks the running job to stop.
    void PumpMessages();
    // Sets the maker stop flag and asks the play engine to stop.
    void StopRequest();
    int MakerStop() const { return m_makerStop; }
    void SetMakerStop(int stop) { m_makerStop = stop; }
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

    // ---- what creation made, for those who look ----
    const CRect& TitleRect() const { return m_titleRect; }
    const CRect& PanelRect() const { return m_panelRect; }
    const CRect& StripRect() const { return m_stripRect; }
    const CardRecord& CardRecordCopy() const { return m_cardRecord; }
    CToolBar* UnitToolBar() const { return m_unitToolBar; }
    CMainToolBar* MainToolBar() const { return m_mainToolBar; }
    CFontBar* FontBar() const { return m_fontBar; }
    CToolOptionBar* ToolOptionBar() const { return m_toolOptionBar; }
    CParamBar* ParamBar() const { return m_paramBar; }
    CBmpButton& ModeButton(int page) { return m_modeButtons[page]; }
    CBmpButton* ModePicture(int index) const { return m_modePictures[index]; }
    CPageHost& PageHost() { return m_pageHost; }
    // The library drag under way (kind, item), 0 for none.
    int DragKind() const { return m_dragState ? m_dragKind : 0; }
    int DragItem() const { return m_dragItem; }
    CAttrPanel& AttrPanel() { return m_attrPanel; }
    int LeftPictureId() const { return m_leftPictureId; }
    int PersonButtonState(int person) const { return m_personButtons[person - 1]; }
    int TitlePageChoice() const { return m_titlePageChoice; }
    int OtherPageChoice() const { return m_otherPageChoice; }
    const BITMAPINFOHEADER* FramePicture() const {
        return m_framePicture.empty() ? nullptr : reinterpret_cast<const BITMAPINFOHEADER*>(m_framePicture.data());
    }

    // ---- host services ----
    int LiveBypass() const { return m_liveBypass; }
    int HostScreen() const { return m_hostScreen; }

    // The mode buttons' control ids by page 0..5.
    static const UINT kModeButtonIds[6];

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    afx_msg LRESULT OnStartupProgress(WPARAM, LPARAM);
    afx_msg LRESULT OnOpenHostFile(WPARAM, LPARAM);
    afx_msg LRESULT OnRecordUndo(WPARAM, LPARAM);
    afx_msg LRESULT OnModelChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnBeginLibraryDrag(WPARAM, LPARAM);
    afx_msg void OnCaptureChanged(CWnd* other);
    afx_msg LRESULT OnRefreshRequest(WPARAM, LPARAM);
    afx_msg LRESULT OnSelectUnit(WPARAM, LPARAM);
    afx_msg LRESULT OnSelectScreen(WPARAM, LPARAM);
    afx_msg LRESULT OnCrawlScroll(WPARAM, LPARAM);
    afx_msg LRESULT OnApplyTextAttributes(WPARAM, LPARAM);
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateEditUndo(CCmdUI* ui);
    afx_msg void OnUpdateEditRedo(CCmdUI* ui);
    afx_msg void OnRefresh();
    afx_msg void OnCompressor();
    afx_msg void OnWipeTime();
    afx_msg void OnModePage0();
    afx_msg void OnModePage1();
    afx_msg void OnModePage2();
    afx_msg void OnModePage3();
    afx_msg void OnModePage4();
    afx_msg void OnModePage5();
    afx_msg void OnToolSelect();
    afx_msg void OnToolText();
    afx_msg void OnToolChord();
    afx_msg void OnToolLine();
    afx_msg void OnToolRectangle();
    afx_msg void OnToolEllipse();
    afx_msg void OnToolPolygon();
    afx_msg void OnToolStar();
    afx_msg void OnToolMotionTrack();
    afx_msg void OnToolNlePlugins();
    afx_msg void OnToolCardSet();
    afx_msg void OnToolProjectChoice();
    afx_msg void OnUpdateTool(CCmdUI* ui);
    afx_msg void OnChineseFontChange();
    afx_msg void OnWesternFontChange();
    afx_msg void OnProjectModeChange();
    afx_msg void OnParamBarSpin1(NMHDR* header, LRESULT* result);
    afx_msg void OnParamBarSpin2(NMHDR* header, LRESULT* result);
    afx_msg void OnParamBarEdit1();
    afx_msg void OnParamBarEdit2();
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    afx_msg void OnSaveImage();
    afx_msg void OnExit();
    // unit flags, view toggles, About
    afx_msg void OnThroughLayer();
    afx_msg void OnUpdateThroughLayer(CCmdUI* ui);
    afx_msg void OnVerticalText();
    afx_msg void OnUpdateVerticalText(CCmdUI* ui);
    afx_msg void OnReverseText();
    afx_msg void OnCloudBackground();
    afx_msg void OnUpdateCloudBackground(CCmdUI* ui);
    afx_msg void OnSafeFrame();
    afx_msg void OnUpdateSafeFrame(CCmdUI* ui);
    afx_msg void OnRollViewport();
    afx_msg void OnUpdateRollViewport(CCmdUI* ui);
    afx_msg void OnAppAbout();
    afx_msg void OnTgaToFlt();
    afx_msg void OnDveChooseFile();
    afx_msg void OnDveLoad();
    afx_msg void OnDveClear();
    afx_msg void OnUpdateDve(CCmdUI* ui);
    afx_msg void OnTransformResize();
    afx_msg void OnTransformDeform();
    afx_msg void OnSubStyle0();
    afx_msg void OnSubStyle1();
    afx_msg void OnSubStyle2();
    afx_msg void OnSubStyle3();
    afx_msg void OnSubStyle4();
    afx_msg void OnSubStyle5();
    afx_msg void OnUpdateSubStyle(CCmdUI* ui);
    afx_msg void OnPrevKeyFrame();
    afx_msg void OnNextKeyFrame();
    afx_msg void OnAddKeyFrame();
    afx_msg void OnDeleteKeyFrame();
    afx_msg void OnToolbarDeleteKeyFrame();
    afx_msg void OnKeyFrameToFront();
    afx_msg void OnKeyFrameLayerUp();
    afx_msg void OnKeyFrameLayerDown();
    afx_msg void OnKeyFrameToBack();
    afx_msg void OnUpdateKeyFrameCommand(CCmdUI* ui);
    afx_msg void OnDeleteUnit();
    afx_msg void OnDuplicateUnit();
    afx_msg void OnEditCopy();
    afx_msg void OnEditCut();
    afx_msg void OnEditPaste();
    afx_msg void OnPasteUnit();
    afx_msg void OnPastePath();
    afx_msg void OnPasteStyle();
    afx_msg void OnPasteSize();
    afx_msg void OnOrderFront();
    afx_msg void OnOrderUp();
    afx_msg void OnOrderDown();
    afx_msg void OnOrderBack();
    afx_msg void OnAddToGlyphLibrary();
    afx_msg void OnLyricBackground();
    afx_msg void OnUpdateEditCommand(CCmdUI* ui);
    afx_msg void OnUpdateLyricBackground(CCmdUI* ui);
    afx_msg void OnTitleWndNotify();
    afx_msg void OnApplyAttributes();
    afx_msg void OnKindTitle();
    afx_msg void OnKindCrawl();
    afx_msg void OnKindRightCrawl();
    afx_msg void OnKindRoll();
    afx_msg void OnKindLyrics();
    afx_msg void OnKindAnimation();
    afx_msg void OnKindKaraoke();
    afx_msg void OnKindMatch();
    afx_msg void OnUpdateKind(CCmdUI* ui);
    afx_msg void OnStockPlay();
    afx_msg void OnPosLeft();
    afx_msg void OnPosMiddle();
    afx_msg void OnPosRight();
    afx_msg void OnAlignLeft();
    afx_msg void OnAllMiddle();
    afx_msg void OnAlignRight();
    afx_msg void OnAllParamCopy();
    afx_msg void OnAutoArrange();
    afx_msg void OnAlignSpace();
    afx_msg void OnParamCopy();
    afx_msg void OnStackUnits();
    afx_msg void OnUpdateUnitCommand(CCmdUI* ui);
    // ---- host services (the Tools menu) and the host's messages ----
    afx_msg void OnAddToGallery();
    afx_msg void OnDeleteFromGallery();
    afx_msg void OnGetHostBackground();
    afx_msg void OnPlayTimeline();
    afx_msg void OnStopTimeline();
    afx_msg void OnPlaySetup();
    afx_msg void OnShowDibOnHost();
    afx_msg void OnSwitchToHost();
    afx_msg void OnSaveAsDps();
    afx_msg void OnLiveBypass();
    afx_msg void OnLiveSource();
    afx_msg void OnHostClearBackground();
    afx_msg void OnUpdateHostCommand(CCmdUI* ui);
    afx_msg LRESULT OnHostSelectScreen(WPARAM, LPARAM);
    afx_msg LRESULT OnHostReserved(WPARAM, LPARAM);
    afx_msg LRESULT OnHostShow(WPARAM, LPARAM);
    afx_msg LRESULT OnHostRenderStill(WPARAM, LPARAM);
    afx_msg LRESULT OnHostRenderFrame(WPARAM, LPARAM);
    // ---- play, preview, make and the titling card ----
    afx_msg void OnTitlePlay();
    afx_msg void OnShowOnTv();
    afx_msg void OnPreview();
    afx_msg void OnMake();
    afx_msg void OnUpdateOutputCommand(CCmdUI* ui);
    afx_msg void OnCardCommand(UINT id);
    afx_msg void OnCardCapture();
    afx_msg void OnTimeCheck();
    afx_msg void OnRefreshWipes();
    afx_msg void OnUpdateCardCommand(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    void ReadSettingsFile();
    bool CreateBars();
    void ReleaseBars();
    // ---- the drag and its drop ----
    // True when the message belonged to the drag (and is done with).
    bool TrackLibraryDrag(MSG* msg);
    void EndLibraryDrag();
    // The release at a screen point: the drag ends and its item is dropped there.
    void ReleaseLibraryDrag(POINT screen);
    bool DropStep(int target, POINT point, int& steps);
    void DropOnBackground(FillLayer& background);
    bool DropModeId(int target, CTitleUnit* unit, int& steps);
    bool DropAnimationFile(POINT point, int& steps);
    bool DropText(int target, POINT point, int& steps);
    void RecordStep(int kind, int index, int& steps);
    void RenderAndRedraw(CTitleUnit* unit);
    void Announce(int changeKind);
    void RedrawUnlessBatched();
    // A unit can be appended; at a full table the operator is told once per drop.
    bool RoomForUnit();
    int MakeTextUnit(const char* text, const RECT& box, int item, int& made);
    void EndTextUnits(int made);
    // More lines than a lyrics screen holds are refused with a message.
    bool RefuseLyricLines(size_t lines);
    // A face chosen in a combo of the font bar onto the template, the template unit and the
    // selected unit.
    void ApplyFace(bool chineseCombo);
    // The parameter bar's value `which` (1 or 2) set to value, clamped to the tool's range.
    void SetParamValue(int which, int value);
    void CollectFonts();
    void OnModePage(int page);
    // Frame size ARGB: the background without overlays and the still of every unit shown.
    void RenderStill(uint32_t* buffer);
    void ReportWriteFailure(const char* name);
    bool MakeFrames(const char* title, FrameOutput& output);
    void PumpMakerMessages();
    void RefreshUnitTools();
    // The host's service; 0 without a callback.
    static int CallHost(int selector, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);
    bool CardCommandAllowed(UINT id) const;
    // "Failed!" when the host answered -1.
    void TellWhenRefused(int answer);
    // An open in-place text box takes its text (as Enter does).
    static void CommitTextBox();
    // The title window's full redraw, and its deselection (with the on-screen frame).
    static void RedrawTitleWindow();
    static void DeselectInTitleWindow();
    // Unit `index` of the table (20479: the group unit), null when there is none.
    static CTitleUnit* ExistingUnit(int index);
    // The project and screen file reads of Open and of the host's file: one message box when
    // the file is not read, and then nothing changes.
    int OpenScreenFileStatus(const char* path, int screen);
    bool OpenProject(const std::string& path);
    bool AppendScreenFile(const std::string& path);
    // An AVI clip in the AVI play page, shown in the title window.
    void OpenClip(const std::string& path);
    // Asks whether to save unsaved changes first; false when the operator cancels or the save
    // was not made.
    bool MayReplaceProject(const char* caption);
    // ---- undo replay ----
    UndoRecord& UndoSlot(int step) { return m_undoRing[size_t(((step % kUndoSlots) + kUndoSlots) % kUndoSlots)]; }
    // A replay that would overfill the unit or screen table is refused with a message.
    bool ReplayFits(const UndoRecord& slot, bool undo);
    // One step back or forward; the refresh kind it asks for, 0 for none, -1 when refused.
    // groupMask gathers what a group's steps refresh.
    int UndoOne(uint32_t& groupMask);
    int RedoOne(uint32_t& groupMask);
    void RefreshAfterReplay(int changeKind, bool keepSelection);
    // A kind command: an empty current screen is made that kind again, else a screen of the
    // kind is inserted after it; then the screen switch.
    void OnKindCommand(UINT id);
    void OnUnitCommand(UINT id);
    // ---- the unit clipboard ----
    void PasteClipboard();
    template <class Apply>
    void PastePart(UINT id, Apply apply);
    // ---- what a model change refreshes beside the made flag and the strip ----
    void RebuildTimeline();
    void RefillUnitTree();
    void UpdateTitleScrollRange();
    // The sports page takes screen `screen`'s match (after a switch to it or an undo or redo);
    // replayed: a record put back by undo or redo, whose switches the board then follows.
    void LoadSportPage(int screen, bool replayed = false);

    // ---- members, in order ----
    int32_t m_returnToHost = 0;
    int32_t m_exitQuestion = 0;
    int32_t m_hostScreen = -1;
    int32_t m_modeMask = 511;
    std::vector<uint8_t> m_framePicture;  // BITMAPINFOHEADER, then width x height x 4 bytes
    CAttrPanel m_attrPanel;
    CWnd* m_unitTree = nullptr;
    CPageHost m_pageHost;
    int32_t m_titlePageChoice = 0;
    int32_t m_otherPageChoice = 0;
    CParamBar* m_paramBar = nullptr;
    int32_t m_makerStop = 1;  // 0 while a maker renders
    CBmpButton m_modeButtons[6];
    CImageList m_dragImages;
    int32_t m_dragState = 0, m_dragKind = 0, m_dragItem = 0;
    std::string m_dragText;
    bool m_fullReported = false;
    bool m_dropBatch = false;     // a group drop's steps are running
    uint32_t m_batchKinds = 0;    // the change kinds they announce, bit by kind
    CardRecord m_cardRecord{};
    CToolBar* m_unitToolBar = nullptr;
    CMainToolBar* m_mainToolBar = nullptr;
    CFontBar* m_fontBar = nullptr;
    CToolOptionBar* m_toolOptionBar = nullptr;
    CBmpButton* m_modePictures[2] = {};
    CRect m_panelRect, m_titleRect, m_stripRect;
    char m_projectFile[256] = "Noname.lst";
    char m_lastImageFile[256] = "Noname.tga";
    int32_t m_liveBypass = 0;
    int32_t m_changeCount = 0;
    char m_dveImagePath[256] = {};
    int32_t m_undoNext = 0, m_undoRedoCount = 0;
    int32_t m_clipboardIndex = -1;
    int32_t m_undoGroupSlot = 0;

    std::vector<UndoRecord> m_undoRing;
    // the copied unit (the group unit for the group) and, for the group, its members
    UndoRecord m_clipboard;
    std::vector<UndoRecord> m_clipboardMembers;
    bool m_undoReplaying = false;  // recordings sent while the ring replays are not kept

    CScreenStrip m_screenStrip;
    int m_leftPictureId = 0;
    int m_personButtons[8] = {};
    void ShowPersonButtons();  // m_personButtons onto the lyrics page's buttons
    bool m_released = false;
};
