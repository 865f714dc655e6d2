// CTitleWnd: the editor's title window, which shows the current screen at frame size and owns
// the units it shows (CTitleUnit::m_owner).
//
// One exists while the editor runs (g_titleWnd, control 1083 of the main frame). Made with
// the class library's Create or CreateEx as a child of the frame; everything it owns is set
// up while the window is created and released when it is destroyed:
// - g_titleDC, the window's client DC (a 0x808080 brush, so that an inverted figure drawn
//   with it inverts its whole area; white text, transparent background), taken again after
//   each drawing step so that what was drawn shows;
// - g_titleMemDC, the memory copy of what the window shows, which every full redraw fills
//   first and which paints and feedback read instead of the window;
// - g_glyphDC, the DC the unit rendering measures glyphs in (an earlier one is put back
//   when the window goes);
// - g_templateUnit (also g_currentUnit) and the group unit in slot 20479 of g_unitTable;
// - g_frameCanvas and g_backgroundImage, made at the first redraw;
// - the play engine's redraw request (g_titleWindowLink.redraw).
// Creating it also resets every screen record to a title screen.
//
// Window points are scene points less the view origin (g_viewOriginX, g_viewOriginY).
#pragma once

#include <cstdint>
#include <vector>

#include "model/fill_layer.h"
#include "model/key_frame_record.h"
#include "platform/afx/wnd.h"

class CTitleUnit;
class CDxfReader;
struct CDxfState;

class CTitleWnd : public CWnd {
public:
    static constexpr UINT kControlId = 1083;

    CTitleWnd();
    ~CTitleWnd() override;

    // Makes sure the canvas exists and is sized for screen s, renders the background again
    // when what it depends on changed since the last render (or with force), and copies it
    // into the canvas.
    void PrepareBackground(int s, int force);
    // A screen's background into a w x h buffer, by the screen's kind; withGuides composes it
    // over the canvas texture and draws the safe frame and roll-area guides.
    void RenderBackground(int w, int h, uint32_t* out, int s, int withGuides);
    void RenderCrawlBackground(int w, int h, uint32_t* out, int s);
    void RenderRollBackground(int w, int h, uint32_t* out, int s);
    // Safe frame and roll-area border, clipped to the buffer (w x h pixels).
    void DrawGuides(uint32_t* buffer, int w, int h, int s);
    // Mode 0 (and negative values): the full redraw after a change, into the memory copy and
    // then the window, with the selection; mode 1: the light redraw of a drag, window only.
    void Redraw(int mode);
    // The current screen without guides for the output device, then the window again.
    void RenderToOutput();
    void SelectUnit(int index);
    void DeselectUnit();
    // Unit of the current screen and item whose frame holds the scene point, the smallest
    // first; -1 over empty space, -99 outside the window.
    int HitTestUnit(int x, int y);
    // Flags of the in-place box for a screen: 128 crawl, 256 roll, 64 other kinds.
    static int ScreenEditFlags(int screen);
    void ShowCoordinates(int x, int y);
    void OpenNextTextLine();

    // The units of the current screen and item with both corners in the scene rectangle:
    // -1 none, the unit for one, the group unit's slot for more (they become the group).
    int SelectInRect(const RECT& r);
    // What a finished drag of unit `index` (or of the group) did to its rectangle, with undo.
    void CommitMove(int index);
    void CommitResize(int index);
    // Modal: the operator draws a rectangle (moveFlag 0) or moves the given one (moveFlag 1)
    // with the mouse; the result comes back normalised in r. Every window keeps being served.
    // 1 when a rectangle was defined, 0 when the program is quitting (r untouched).
    int TrackRect(RECT& r, UINT cursorId, int moveFlag);
    // Inverted feedback, on the window DC unless another is given: drawn twice, it is gone.
    // The rubber band: a rectangle, or a rounded one in sub-modes 2 and 3.
    void DrawRubberBand(HDC dc = nullptr);
    // The text box being dragged, its area inverted.
    void DrawTextBoxFeedback(HDC dc = nullptr);
    // Ellipse (sub-modes 0, 1) about the press point, or circle (2-4) of the shape radius.
    void DrawEllipseFeedback(HDC dc = nullptr);
    // The arc tool: the radius to the second point, then the arc from the current point.
    void DrawArcFeedback(HDC dc = nullptr);
    // The outline of the polygon or star from the press point to the pointer.
    void DrawPolygonFeedback(HDC dc = nullptr);
    void DrawStarFeedback(HDC dc = nullptr);
    // The line tool: mode 0 the rubber segment, 1 the last segment and the rubber segment,
    // other modes everything; curves: the curve so far (modes above 1) and the handles.
    void DrawLineFeedback(int mode, HDC dc = nullptr);
    // The anchor being placed, its control point and its mirror, and the segment up to it.
    void DrawBezierHandles(HDC dc = nullptr);
    // Points of the line unit being edited: -1 all, k the segments at point k.
    void DrawPolylineNodes(int k, HDC dc = nullptr);
    // The shape nodes of the node-edit unit: -99 the outline displaced by the drag, -1 the
    // whole outline, k >= 0 the two edges at node k; then a circle around each node.
    void DrawNodes(int k, HDC dc = nullptr);
    // 1 on a node of `unit` (node set), 0 on its body, -1 elsewhere (scene point).
    int HitTestNode(int unit, int& node, int x, int y);
    // The drawing tools' geometry over the point buffer, about the press point.
    // The arc tool's current point: p, or from the second click on p moved onto the circle,
    // where the mouse cursor follows it.
    void SnapArcPoint(POINT p);
    int ComputePolygonPoints(int radius, int n, double startAngle, POINT* out);
    int ComputeStarPoints(int radius, int n, int innerPercent, double startAngle, POINT* out);
    // Thins the point buffer's first count points (points within 4 pixels go); the new count.
    int DropClosePoints(int count);
    // The scroll range of crawl and roll screens; returns the units' extent.
    int UpdateScrollRange();

    // ---- the context menu ----
    // The pop-up of menu 394 for a right press at a scene point in a tool: 4 the key-frame
    // path in tool 8, else 3 over the group, 0 over a unit, 1 over empty space.
    int ContextPopupFor(int tool, int x, int y);
    // Menu 394 with the pictures of the items that are enabled, and its release.
    void LoadContextMenu();
    void SetMenuItemBitmap(HMENU menu, UINT command, UINT bitmap);
    void FreeContextMenu();
    bool ContextItemEnabled(UINT command) const;

    // ---- unit operations of the keys and the Edit menu ----
    // Drawing order of the selected single unit: to the table's end, one up, one down, to
    // its start; a unit already there records nothing.
    void BringToFront();
    void MoveLayerUp();
    void MoveLayerDown();
    void SendToBack();
    // Deletes the selected unit, or every member of the group, with undo (no question).
    void DeleteSelected();
    // The lyric lines of a lyrics screen laid out in pages of its lines per page (1 or 2);
    // item >= 0 keeps that page current where it still exists, a negative item shows page 0.
    void LayoutLyricPages(int item);
    // Where the next paste puts the top-left of a clipboard unit whose top-left is (x, y):
    // 40, 30 beyond it at the first paste, then 40, 30 further at each.
    POINT TakePastePoint(int x, int y);
    // The next paste starts again from the clipboard unit.
    void ResetPastePoint() { m_pastePoint = POINT{kNoPastePoint, 0}; }
    // The selected unit (or every member and then the group unit) moved, with undo.
    void Nudge(int dx, int dy);
    // The selected unit to the left position (30), the right position (690), the middle.
    void PosLeft();
    void PosRight();
    void PosMiddle();
    // Character spacing of the selected unit 2 wider or narrower, within -81 .. 81.
    void WidenSpacing();
    void NarrowSpacing();
    // The previous or next item (crawl, lyrics, karaoke) or page of a roll screen.
    void OnPageUp();
    void OnPageDown();
    // The current screen's kind becomes kind (the previous one is returned); the view goes
    // back to the origin and crawl and roll screens get their scroll bar (157).
    int SetScreenMode(int kind);
    // The view moved: a full redraw.
    void OnScrolled();
    // The first unit of the current screen and item, or -1.
    int FirstUnitOfItem() const;
    // The font bar's face lists closed over the window: that area from the memory copy.
    void RestoreFontListArea();
    // Timer 1235 on a whole second and then every second; (0, 0) stops it.
    void StartClock(int a, int b);
    int ClockInterval() const { return m_clockInterval; }
    int ScrollStep() const { return m_scrollStep; }
    CWnd* ScrollBar() const { return m_scrollBar; }

    // ---- several units at once (none on crawl screens; overlays take no part) ----
    // The units from the selected one on: left or right edges to its edge, centred on it.
    void AlignLeft();
    void AlignRight();
    void CentreAll();
    // Title and roll screens: the units one under another from y 50, centred.
    void StackUnits();
    // Title and roll screens: the units below the selected one at equal spacing.
    void AutoArrange();
    // Karaoke screens: each line's two units to the sides, or both centred.
    void AlignKaraokeLines();
    void CentreKaraokeLines();
    // The selected text unit's style onto the following units of its kind, or onto all.
    void CopyStyle();
    void CopyStyleToAll();
    // Lyrics screens: the source's style onto the lines from firstLine on.
    void CopyStyleToLyricLines(int firstLine, int source);
    // ---- DXF drawings ----
    // The polylines of a DXF file's ENTITIES section as line units, in one undo group; the
    // number made (0 also when the file cannot be opened, which records nothing).
    int ImportDxf(const char* path);
    // One pair: the group code, then its value as a string, an integer or a number by the
    // code. False at the end of the file or when the pairs are out of step.
    bool ReadDxfPair(CDxfReader& file, CDxfState& state);
    // The point buffer as a polyline unit, when it holds two points or more.
    bool FinishDxfPolyline();

    // ---- the key-frame tool (8): the motion path of one unit ----
    // The unit's key frames into the editor (its preset's when it has none of its own).
    void LoadKeyFrames(int unit);
    // Markers clipped onto the margin box, and the path interpolated over the unit's length.
    void BuildKeyFramePath();
    void ShowKeyFrameUnit(int unit, int k);
    // The current key frame's layer value and transparency into the parameter bar.
    void ShowKeyFrameFields();
    void LeaveKeyFrames();
    void ReloadKeyFrames();
    void PrevKeyFrame();
    void NextKeyFrame();
    // A key frame at the context point, between the two it falls between.
    void AddKeyFrame();
    void DeleteKeyFrame();
    void SetKeyFrameLayer(int value, int relative);
    void SetKeyFrameAlpha(int value);
    // Inverted on the window and on the memory copy: the path with marker k (-1 all), and
    // the box of key frame k with its four handles.
    void DrawKeyFramePath(int k);
    void DrawKeyFrameBox(int k);
    // 1-4 a handle, 5 the box, 9 + i marker i, -1 nothing, 0 without a key-frame unit.
    int HitTestKeyFrame(int x, int y);
    // The key frame before which a new one at (x, y) goes, with its share of the way (0-100).
    int FindKeyFrameSlot(int x, int y, int& share);
    bool IsInsideMargin(int x, int y) const;
    int KeyFrameUnit() const { return m_kfUnit; }
    int CurrentKeyFrame() const { return m_kfCurrent; }
    int KeyFrameCount() const { return m_kfCount; }
    const KeyFrameRecord& EditedKeyFrame(int i) const { return m_keyFrames[i]; }
    POINT KeyFrameMarker(int i) const { return m_markers[i]; }
    int KeyFramePathCount() const { return m_pathCount; }
    RECT KeyFrameBox() const { return m_kfBox; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* gaining);
    afx_msg LRESULT OnEndTextEdit(WPARAM key, LPARAM code);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSysChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnTimer(UINT_PTR id);
    // Reflected EN_SETFOCUS and EN_KILLFOCUS: with no unit selected, the window's caret is
    // hidden and shown again.
    afx_msg void OnReflectSetFocus();
    afx_msg void OnReflectKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    // What the background of a screen was last rendered from.
    struct BackgroundStamp {
        int32_t screen;
        int32_t kind;
        int32_t safeFrame;
        int32_t area[5];  // roll: area flag and rectangle; crawl: the band's rows
        FillLayer layer;
    };
    BackgroundStamp StampOf(int s) const;
    // Top and bottom of the units of screen s that are not overlays; bottom < top for none.
    void CrawlExtent(int s, int& top, int& bottom) const;
    void ReleaseObjects();
    // A window DC of the display stand-in covers what was visible when it was taken and
    // reaches the display when it is released: g_titleDC is taken again after each drawing
    // step, with the same settings, and the canvas follows it.
    void RenewTitleDC();
    void ReleaseTitleDC();
    void DrawItemUnits();
    void CopyMemoryToWindow(int w, int h);
    void DrawSelection(int index, bool erase);
    LRESULT SendOwner(UINT message, WPARAM wParam, LPARAM lParam = 0) const;
    // The select tool's and the modal rectangle's steps.
    void SelectPress(int x, int y);
    void SelectDrag(int x, int y);
    void SelectHover(int x, int y);
    void SelectRelease(int x, int y);
    void SelectByBand(int x, int y);
    void NodePress(int x, int y);
    void NodeDrag(int x, int y);
    void NodeHover(int x, int y);
    void NodeRelease(int x, int y);
    void TrackPress(int x, int y);
    void TrackDrag(int x, int y);
    void TrackHover(int x, int y);
    void TrackRelease(int x, int y);
    void SetResourceCursor(UINT id) const;
    void MoveSelectedInTable(int kind, int to);
    // Each operation on the selected single unit, recorded first.
    template <class Change>
    void ChangeSelected(Change change);
    void StepItem(int step);
    void AlignEdges(bool right);
    void Scroll(bool horizontal, UINT code, UINT pos, CScrollBar* bar);
    // The units of a several-unit operation, changed in one undo group.
    template <class Change>
    void ChangeInGroup(const std::vector<int>& units, Change change);
    // The text tool's steps.
    void TextToolPress(int x, int y);
    void TextToolRelease();
    // The drawing tools' steps (tools 2 to 7).
    void ShapePress(int x, int y);
    void ShapeDrag(int x, int y);
    void ShapeHover(int x, int y);
    void ShapeRelease(int x, int y);
    void ArcPress(int x, int y);
    void ArcHover(int x, int y);
    void ArcRelease();
    void LinePress(int x, int y);
    void LineDrag(int x, int y);
    void LineHover(int x, int y);
    void LineRelease(int x, int y);
    void CurvePress(int x, int y);
    void CurveRelease(int x, int y);
    void PointEditPress(int x, int y);
    void PointEditDrag(int x, int y);
    // The right release of the line tool: the line, curve or point editing ends.
    void FinishLine();
    void FinishPointEdit();
    // What the curve shows: the curve so far and the handles.
    void DrawCurveState(HDC dc = nullptr);
    // A gesture of the drawing tools is open (feedback is showing).
    bool ShapeGestureOpen() const;
    // Takes the feedback off and forgets the open gesture.
    void CancelShapeGesture();
    // The press point (window) as a scene point.
    POINT ScenePoint(int x, int y) const;
    // false, after telling the operator, when the table can take no more units.
    bool RoomForUnit();
    // A finished gesture's unit: recorded, appended, styled, rendered and shown.
    void AddDrawnUnit(CTitleUnit* unit);
    // The key-frame tool's steps.
    void KeyFramePress(int x, int y);
    void KeyFrameDrag(int x, int y);
    void KeyFrameHover(int x, int y);
    void KeyFrameRelease();
    CTitleUnit* KeyFrameUnitPtr() const;
    // The editor's key frames into the unit, which then counts them as its own.
    void CommitKeyFrames(CTitleUnit& unit);
    // The 17 x 17 numbered stamps, made once.
    bool MakeMarkerStamps();
    void DrawKeyFramePathOn(HDC dc, int k);
    void DrawKeyFrameBoxOn(HDC dc);
    // The parameter bar's two fields, when the frame shows it.
    void ShowKeyFrameValues(int alpha, int layer);
    void AddTextUnit(const RECT& box, UINT flags);
    void DiscardTextUnit(int index);
    COLORREF EditBackground() const;

    // ---- members ----
    CWnd* m_scrollBar = nullptr;  // crawl and roll screens only
    HWND m_owner = nullptr;       // the frame: undo, change and selection notices go here
    bool m_made = false;  // what the window owns exists
    HDC m_dc = nullptr;   // the window DC in g_titleDC
    HBRUSH m_brush = nullptr, m_replacedBrush = nullptr;
    HBITMAP m_memBitmap = nullptr, m_memReplaced = nullptr;
    HBITMAP m_glyphBitmap = nullptr, m_glyphReplaced = nullptr;
    int m_savedDrawMode = R2_COPYPEN;
    int m_buttonState = 0;  // 0 none, 1 left, 2 left double, 3 right, 4 right double
    int m_dragCode = 0;
    int m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;  // rubber band, window points
    int m_xs = 0, m_ys = 0;  // second point: the modal rectangle's last mouse position
    static constexpr int kPointBufferPoints = 3000;
    POINT m_points[kPointBufferPoints] = {};  // node slots: nodes first, the outline from 28
    int m_pointCount = 0;
    int m_arcClicks = 0;
    int m_shapeRadius = 0;      // circle, polygon, star and arc being drawn
    double m_startAngle = 0.0;  // polygon and star, radians
    int m_lineUnit = -1;        // unit whose points the line tool edits (sub-mode 5)
    int m_grabbedPoint = -1;
    int m_modified = 0;       // a drag moved a node: committed at the release
    int m_nodeUnit = -1;      // unit whose shape nodes are edited (select sub-mode 1)
    int m_node = -1;          // the grabbed node
    int m_nodeSlots = 0;      // 28 + the node count
    int m_textUnit = -1;  // the unit the in-place box edits
    int m_nextLine = 0;   // the edited new unit was placed by a click
    RECT m_groupRect{};   // the group unit's rectangle when formed or last committed
    // the key-frame tool
    static constexpr int kMaxKeyFrames = 16;
    int m_kfUnit = -1, m_kfCurrent = -1, m_kfCount = 0;
    POINT m_markers[kMaxKeyFrames] = {};
    KeyFrameRecord m_keyFrames[kMaxKeyFrames] = {};
    int m_pathCount = 0;  // path positions in the point buffer
    RECT m_kfBox{};       // the current key frame's box
    int m_pressWidth = 0, m_pressHeight = 0;
    float m_pressScaleX = 1.0f, m_pressScaleY = 1.0f;
    POINT m_contextPoint{-9999, 0};  // scene point of the last right press
    static constexpr int kMaxItemBitmaps = 50;
    HMENU m_contextMenu = nullptr;  // menu 394 while it is shown
    HBITMAP m_itemBitmaps[kMaxItemBitmaps] = {};
    int m_bitmapCount = 0;
    bool m_showingFields = false;  // the parameter bar is being given the key frame's values
    bool m_dxfBatch = false;  // an import redraws once at its end
    bool m_dxfFull = false;   // the unit table filled during an import
    HDC m_stampDC = nullptr;
    HBITMAP m_stampBitmap = nullptr, m_stampReplaced = nullptr;
    UINT m_trackCursor = 0;
    int m_trackState = 0;  // TrackRect: 990 before the press, 1 while a rectangle is held
    static constexpr int kNoPastePoint = -9999;
    POINT m_pastePoint{kNoPastePoint, 0};
    int m_nudgeStep = 2;
    int m_scrollStep = 2;  // scene pixels per scroll-bar position
    int m_clockInterval = 0;
    int m_clockArgs[2] = {};

    // the background: what it was last rendered from, and the size the canvas and the
    // picture were made for
    BackgroundStamp m_stamp{};
    int m_stampCloud = 1;
    int m_canvasWidth = 0, m_canvasHeight = 0;
    int m_firstPaint = 0;
    // what the window replaced while it lives
    HDC m_previousGlyphDC = nullptr;
    CTitleUnit* m_previousTemplate = nullptr;
};
