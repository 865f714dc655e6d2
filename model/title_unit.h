// A title unit: one text, symbol, clock, logo, picture or drawn shape of a screen.
//
// A plain class without a base and without virtual functions. It embeds the tables of its
// rendered pieces, so it is large: units are always made with new and referred to by
// pointer; the global unit table owns those of the title. Its members are spread over the
// system's folders: construction, records and files live in model/, text and shape layout in
// model/ too, rendering and output in render/, the animation engine and wipes in effects/.
//
// Fields marked "work" are rebuilt by layout, rendering or animation and never stored.
// Do not copy a unit with memcpy: the extra fill layer pointers point into the unit itself.
// Every buffer a unit owns (piece images, the composed image, point arrays, the frame table)
// is allocated with new[] and freed with delete[].
#pragma once

#include <cstdint>

#include "model/fill_layer.h"
#include "model/frame_geometry.h"
#include "model/font_template.h"
#include "model/key_frame_record.h"
#include "platform/win/win_types.h"

struct UnitRecord;
class CTitleWnd;
class CFrameCanvas;
class CAniSource;

// Unit kinds (the kind field).
enum UnitKind {
    UK_STYLE = 0,          // the current-style unit and bare boxes
    UK_TEXT = 1,
    UK_SYMBOL = 2,
    UK_DIGITAL_CLOCK = 9,
    UK_FREEHAND_FIRST = 10,
    UK_FREEHAND_LAST = 14,
    UK_CIRCLE = 20,        // 20 to 24
    UK_RECTANGLE = 30,     // 30 to 35
    UK_ROUND_CLOCK = 36,
    UK_CORNER_LOGO = 37,
    UK_STATION_LOGO = 38,
    UK_GROUP_BOX = 39,
    UK_ELLIPSE = 40,       // 40 to 42
    UK_POLYGON = 50,       // 50 to 52
    UK_STAR = 60,          // 60 to 62
    UK_ARC = 70,           // 70 to 72
};

// Drawings: kinds whose points live in the freehand buffers, not in the unit's own table.
inline bool IsFreehandKind(int kind) { return kind >= UK_FREEHAND_FIRST && kind <= UK_FREEHAND_LAST; }

// Play modes (the play-mode field). 2 to 161 are motion presets (120 to 143 tile effects);
// the light-effect values lie among them and play as light effects when the effect file
// string names a light-effect file.
enum UnitPlayMode {
    PM_NONE = 0,
    PM_STATIC = 1,
    PM_LIGHTNING_RIGHTWARD = 6,
    PM_SWEEP_RIGHTWARD = 7,
    PM_LIGHTNING_LEFTWARD = 12,
    PM_SWEEP_LEFTWARD = 13,
    PM_LIGHTNING_UPWARD = 18,
    PM_SWEEP_UPWARD = 19,
    PM_LIGHTNING_DOWNWARD = 24,
    PM_SWEEP_DOWNWARD = 25,
    PM_FREEHAND = 100,
    PM_PAGE_CURL = 200,
    PM_BEND = 201,
    PM_TRAJECTORY = 202,
    PM_WAVE = 203,
    PM_CYLINDER_ROLL = 204,
    PM_SPIN_IN = 205,
    PM_SPIN_OUT = 206,
    PM_HANDWRITING = 207,
    PM_WIPE_FADE = 1001,
    PM_WIPE_SLIDE_DOWN = 1002,
    PM_WIPE_SLIDE_UP = 1003,
    PM_WIPE_FROM_RIGHT = 1004,
    PM_WIPE_FROM_LEFT = 1005,
    PM_WIPE_UPWARD = 1006,
    PM_WIPE_DOWNWARD = 1007,
    PM_WIPE_LEFTWARD = 1008,
    PM_WIPE_RIGHTWARD = 1009,
};

// Sizes of the unit's fixed tables.
constexpr int kUnitTextSize = 1000;
constexpr int kUnitShapePoints = 100;
constexpr int kUnitMaxPieces = 1000;
constexpr int kUnitMaxKeyFrames = 16;
// A unit with a karaoke singer keeps its sung copy of piece i in slot 100 + i, so it
// renders at most this many pieces.
constexpr int kKaraokePieceOffset = 100;
constexpr int kKaraokeMaxPieces = 100;
constexpr int kKaraokeMaxColumns = 1400;
constexpr int kUnitPathNodes = 28;
// The widest edge, face pen and blur a unit is drawn with: beyond the editor's ranges (edge
// 1..60, pen and blur 0..32), so only damaged values are cut; the glyph cell follows them.
constexpr int kUnitMaxDrawnEdge = 64;
constexpr int kUnitMaxDrawnPen = 64;
constexpr int kUnitMaxDrawnBlur = 32;

// One fill pattern built from a fill layer (work).
struct UnitPattern {
    int32_t width;
    int32_t height;
    uint32_t* pixels;  // owned, width x height ARGB, rows top-down
    bool flat;         // every pixel the same (the composer then reads it once)
};

// The piece rendered again at another angle and size during play (work).
struct ScaledPiece {
    int32_t angle;
    int32_t width;
    int32_t height;
    uint32_t* image;  // a plane of the frame canvas or a private buffer; not owned
    int32_t imageWidth;
    int32_t imageHeight;
};

// The state of the animation generators.
struct AnimParams {
    int32_t keyCount;        // key frames per piece
    int32_t framesPerPiece;  // records per piece in the frame table
    int32_t pieceCount;      // pieces in the frame table
    int32_t trackMode;       // 0 straight, 1 spline, 101-105 highlight, 9000+ per-frame redraw
    int32_t ease;            // percent of the path covered at half time; 0 no re-timing
    KeyFrameRecord** pieceKeyBuffers;
};

class CTitleUnit {
public:
    // ---- construction (each ends fully initialised by InitArrays) ----
    // bare unit of kind 0 (the current-style unit)
    CTitleUnit(CTitleWnd* owner, const RECT& rect);
    // rectangles 30 to 35, overlays 36 to 38, group box 39, ellipses 40 to 42
    CTitleUnit(CTitleWnd* owner, int left, int top, int right, int bottom, int subKind);
    // circles 20 to 24
    CTitleUnit(CTitleWnd* owner, int cx, int cy, int radius, int subKind);
    // regular polygons 50 to 52; the start angle in radians
    CTitleUnit(CTitleWnd* owner, int cx, int cy, int radius, int vertexCount, double startAngle,
               int subKind);
    // stars 60 to 62
    CTitleUnit(CTitleWnd* owner, int cx, int cy, int radius, int vertexCount, int innerRadius,
               double startAngle, int subKind);
    // arcs 70 to 72: centre, start point, end point
    CTitleUnit(CTitleWnd* owner, int x0, int y0, int x1, int y1, int x2, int y2, int subKind);
    // line and curve drawings 10 to 14
    CTitleUnit(CTitleWnd* owner, const POINT* points, int count, int subKind);
    // text (kind 1); the template may be null
    CTitleUnit(CTitleWnd* owner, const FontTemplate* font, int left, int top, int right,
               int bottom);
    ~CTitleUnit();
    CTitleUnit(const CTitleUnit&) = delete;
    CTitleUnit& operator=(const CTitleUnit&) = delete;

    void SetKind(int kind);
    void InitArrays();
    void SetDefaults();

    // ---- records (unit_record.cpp) ----
    void ToRecord(UnitRecord* record);
    void FromRecord(const UnitRecord* record, int mask);
    void SaveStyle();
    void RestoreStyle();
    // Sets the handwriting point count, resizing the handwriting arrays that exist to it.
    void ResizeHandPoints(int32_t count);

    // ---- editing geometry ----
    int HitTest(int x, int y);
    void DrawSelectionFrame(HDC dc);
    void BeginDrag(UINT flags, int x, int y);
    int TrackMouseMove(UINT flags, int x, int y);
    void EndDrag(UINT flags, int x, int y);
    void ResizeByHandle(POINT* out, int x, int y, int handle);
    int IsValidResize(const double cornerX[8], const double cornerY[8]);
    void PlaceHandleBoxes(FrameGeometry& geometry);
    void ApplyMove(const POINT* offset);
    void MoveBy(int dx, int dy);
    void OffsetGeometry(int dx, int dy);
    void ApplyBoxSize();
    void BeginTextEdit(COLORREF background, UINT flags);
    int IsTextEditable();
    bool IsFrameAnimated();
    void Rebuild();
    void ShowInEditView(int copy);
    void DrawToCard();
    void BlitComposedToCard();

    // ---- presets, effect sources, lyric and karaoke words ----
    int ApplyMarkerPreset(int code);
    int GetAnimationSource();
    int PrepareLogoAnimation();
    CAniSource* CreateEffectSource();
    void FreeComposedImage();
    void SplitWords();
    int WordWidth(int i);
    void BuildColumnTimes(int style);
    int SkipLeadingGroup(int* outChars);
    int FirstWordTime();
    int LastWordTime();
    int StepKaraoke(SYSTEMTIME start, int toCard);
    int ShowLyricWord(int i, int line);
    void DrawLyricCue(int line);
    void ResetCueTimes();
    void RecordCueTime(int group, int time);

    // ---- text layout ----
    void Relayout();
    int LayoutText(FrameGeometry& out);
    int ExpandBox(int x[4], int y[4]);
    void ShrinkBox(int x[4], int y[4]);
    // The inner box from corners 0 and 2; a unit with a path (not a clock) also gets the
    // upright rectangle through them as its outline.
    void SetInnerBox(int x[4], int y[4], FrameGeometry& out);
    void ApplyFrameGeometry(const FrameGeometry& geometry);
    void GetFrameGeometry(FrameGeometry& out);
    void ResetHandles();
    void ComputeCell();
    int CountChars(const char* text);
    void FitToRect(int reset);
    void FitTextToRect();
    void CentreAt(int x, int y);
    void AlignStart(int pos);
    void AlignEnd(int pos);
    void SetItem(int n);
    int UpdateClock();

    // ---- shape layout and path outline ----
    void LayoutShape(FrameGeometry& out);
    void FitShapeToRect();
    void SetPresetPath(int n);
    int GetPathNodes(int out[]);
    void NormalisePath();
    void ApplyPathOutline();
    // The path envelope over one w x h image in place (a piece rendered again at another
    // scale); false when the unit has no path or is a clock, or memory runs out.
    bool ApplyPathOutlineTo(uint32_t* image, int w, int h) const;

    // ---- fill patterns ----
    void BuildFillPatterns();
    void BuildLayerPattern(int layer);
    void FreeFillPatterns();

    // ---- rendering ----
    void Render(int mode);
    void ComposePiece(int penX, int penY, int layerSet);
    void SmoothPiece(int penY);
    void MarkSeeThrough();
    void RenderPieceScaled(int n);
    void RenderShapeStep(int mode, int step);
    void MergeExtraLayerPieces();
    void TrimPieces();
    void CentreKeyFrames();

    // ---- output to surfaces, card and canvas ----
    int GetOverlayKind();
    void DrawOnCanvas(CFrameCanvas* canvas);
    void DrawFrame(int frame, int overlayClass);
    void DrawFrameToSurface(int frame, int surface);
    void FollowViewOrigin();
    void DrawCrawlStep(int dx);
    void DrawRollStep(int dy);
    void ShowLyricLine(int line, int eraseOnly);
    int LyricLineIn(int toCard, int lead, SYSTEMTIME start);
    int LyricLineOut(int toCard, int delay, SYSTEMTIME start);
    void EraseArea(int onCard);
    void DrawKaraokeHalves();
    void EndAnimation();

    // ---- key-frame animation ----
    void BuildAnimation(int extent, int flag);
    void InterpolateKeyFrames(const KeyFrameRecord* keys, int count, KeyFrameRecord* out,
                              int frames);
    int GetPieceFrame(int frame, int piece, KeyFrameRecord* out);
    int GetDepthAtFrame(int frame);
    int IsOnScreenAt(int dx, int dy);
    void InitKeyFrame(KeyFrameRecord* record);
    // steps of BuildAnimation
    int AllocPieceKeyBuffers();
    void FreePieceKeyBuffers();
    int UseUserKeyFrames();
    int UseSplinePreset();
    int UseLinearPreset();
    int UsePiecePreset();
    void InterpolatePieces(KeyFrameRecord* table);
    void RetimeAlongPath(KeyFrameRecord* table);
    int GetPathAngle(int piece, int frame);

    // ---- motion presets ----
    int BuildPresetKeyFrames(KeyFrameRecord* out, int keep);
    int PresetFadeOrFly(KeyFrameRecord* out);
    int PresetCurvedPath(KeyFrameRecord* out);
    int PresetSlideInBox(KeyFrameRecord* out);
    int PresetFlyThrough(KeyFrameRecord* out);
    int PresetClipWipe(KeyFrameRecord* out);
    int PresetStretch(KeyFrameRecord* out);
    int PresetDiagonalFly(KeyFrameRecord* out);
    int PiecePathPreset();
    int PiecesFlyIn();
    int PiecesGrowIn();
    int PiecesHop();
    int PiecesSwing();
    int PiecesScatter();
    int StaggerPieceTimes();

    // ---- tile effects ----
    int SetupTileEffect(int firstMode, int lastMode);
    int SplitIntoTiles(int rows, int columns);
    void RestorePieces();
    int TilesSlide();
    int TilesReveal();

    // ================= fields, in order =================

    // Geometry of drawing units.
    int32_t m_pointCount;  // 0 text; 1 centre; 2 corners; 3 arc; 10-14: freehand entries
    int32_t m_pointX[kUnitShapePoints];
    int32_t m_pointY[kUnitShapePoints];
    int32_t m_radius;
    int32_t m_vertexCount;
    int32_t m_startAngle;   // whole degrees
    int32_t m_innerRadius;  // percent of the radius

    // Render work block.
    int32_t m_glyphBufHeight;
    int32_t m_glyphBufWidth;
    int32_t m_marginY;
    int32_t m_marginX;
    UnitPattern m_patterns[10];  // indexed by fill layer: 0-4 and the extra layers 5-8
    uint32_t* m_currentImage;   // where the composer writes; not owned
    uint8_t* m_glyphBuffer;     // four coverage planes, owned during one render
    uint8_t m_layerFlags[4];
    uint32_t* m_patternRows[3];

    // Identity and place.
    int32_t m_kind;
    int32_t m_screen;  // -100 - s: hidden on screen s (model/hidden_units.h)
    int32_t m_item;    // lyric line, crawl item, karaoke line; 0 on title screens
    int32_t m_layoutWord;
    RECT m_rect;       // normalised
    RECT m_savedRect;  // after the last completed move
    // Frame geometry, stored from a FrameGeometry by the layout.
    int32_t m_geometryFlags;
    int32_t m_handleX[8];  // relative to the rectangle's top-left
    int32_t m_handleY[8];
    int32_t m_handleSize;  // 8
    int32_t m_area;
    int32_t m_centreOffsetX;
    int32_t m_centreOffsetY;
    int32_t m_layoutWord2;
    POINT m_handleBox[8][4];

    // Text and fonts.
    char m_text[kUnitTextSize];  // GBK, NUL-terminated
    char m_faceChinese[32];
    char m_faceWestern[32];
    uint8_t m_charsetChinese;
    uint8_t m_pitchChinese;
    uint8_t m_charsetWestern;
    uint8_t m_pitchWestern;
    int32_t m_originX;  // text: glyph origin of the first character; shapes: box left, top
    int32_t m_originY;
    int32_t m_originZ;  // stored and restored only
    int32_t m_charWidth;   // half a full-width character; shapes: box width
    int32_t m_charHeight;  // shapes: box height
    int32_t m_charSpacing;
    int32_t m_playWords[9];  // stored and restored only

    // Fill and effects.
    FillLayer m_fill[5];  // 0 face, 1 edge, 2 shadow, 3 blur, 4 fifth
    int32_t m_edgeWidth;
    int32_t m_penWidth;
    uint16_t m_level1;
    uint16_t m_level2;
    int32_t m_angle;   // degrees, clockwise
    int32_t m_italic;  // low byte used
    int32_t m_shadowX;
    int32_t m_shadowY;
    int32_t m_blurAmount;
    int32_t m_storedWord;
    int32_t m_throughLayer;  // non-zero: put on the output with the texture-aware blit
    int32_t m_storedBlock[12];
    uint32_t m_effectFlags;
    uint8_t m_horizontal;  // 1 horizontal, 0 vertical
    uint8_t m_storedByte;
    int32_t m_lineSpacing;
    int32_t m_blurOffsetX;  // -35 to 35
    int32_t m_blurOffsetY;
    int32_t* m_freehandX;  // kinds 10 to 14: point-count entries, owned; else null
    int32_t* m_freehandY;
    int32_t m_tag;  // 0 ordinary; 1-8 cue group; 99 fixed lyrics unit; else a sports id
    int32_t m_effectParams[6];
    // Outline path.
    int32_t m_pathNodeCount;
    int32_t m_pathWord;
    uint16_t m_pathKinds[kUnitPathNodes];
    int16_t m_pathX[kUnitPathNodes];
    int16_t m_pathY[kUnitPathNodes];
    int32_t m_storedWords[5];  // written into the record, never read back
    uint8_t m_workState[88];

    // Play settings.
    int32_t m_effectLength;  // frames
    int32_t m_playMode;      // UnitPlayMode
    int32_t m_startFrame;
    // Animation work block: the start frame of every piece.
    int32_t m_pieceStartFrame[kUnitMaxPieces];
    KeyFrameRecord* m_frameTable;  // pieces x frames, owned; freed by the animation engine
    char m_effectFile[128];
    char m_outEffectFile[128];
    int32_t m_keyFrameCount;  // 0 to 16
    // Key-frame storage; a unit with a karaoke singer holds extra fill layers 0 and 1 here,
    // a unit with a cue group (tag 1 to 8) its cue-time list.
    union {
        KeyFrameRecord m_keyFrames[kUnitMaxKeyFrames];
        FillLayer m_extraFillA[2];
        struct {
            int32_t count;
            int32_t times[175];
        } m_cueTimes;
    };
    // Handwriting; a unit with a karaoke singer holds extra fill layers 2 and 3 in the
    // stroke tables instead.
    int16_t m_strokeCount;
    int16_t m_handwritingWord;
    int32_t m_handwritingPointCount;
    union {
        int32_t m_strokeTable[2][100];
        FillLayer m_extraFillB[2];
    };
    int32_t* m_handPoints[3];  // point-count entries each, owned; null when the count is 0
    FillLayer* m_extraFill[4];  // fixed at creation: into the two storages above
    int32_t m_karaokeSinger;    // 0 none; 1 or 2. Also the extra-layer mode of rendering.
    int32_t m_renderWords[3];

    // Rendered pieces (work). Slots 100 + i hold the sung copy of piece i of a unit with a
    // karaoke singer.
    uint32_t* m_pieceImage[kUnitMaxPieces];  // owned ARGB buffers
    int32_t m_pieceCount;
    int32_t m_pieceWidth[kUnitMaxPieces];
    int32_t m_pieceHeight[kUnitMaxPieces];
    int32_t m_pieceX[kUnitMaxPieces];  // offsets inside the rectangle
    int32_t m_pieceY[kUnitMaxPieces];
    // Karaoke word tables of a text unit, kept apart from the piece table so that a line of
    // any length neither overruns it nor shares its slots.
    // per character of the line: the trimmed box of its piece (0 past the pieces)
    int32_t m_charWidths[kUnitTextSize];
    int32_t m_charX[kUnitTextSize];
    int16_t m_wordTime[kUnitTextSize + 1];  // tenths of a second; entry words is the end
    // hundredths of a second per pixel column; 32 bits, as ten times a word time of 16 bits
    // does not fit in 16
    int32_t m_columnTime[kKaraokeMaxColumns];
    int32_t m_wordFirst[kUnitTextSize];
    int32_t m_wordLast[kUnitTextSize];
    // Trimmed boxes of a karaoke line's pieces.
    int32_t m_trimCount;
    int32_t m_trimX[kKaraokeMaxPieces];
    int32_t m_trimY[kKaraokeMaxPieces];
    int32_t m_trimWidth[kKaraokeMaxPieces];
    int32_t m_trimHeight[kKaraokeMaxPieces];

    // Work and interaction state.
    int32_t m_originOffsetX;  // text origin relative to the rectangle
    int32_t m_originOffsetY;
    // glyph cell: the size of every piece image and the glyph origin in it
    int32_t m_cellWidth;
    int32_t m_cellHeight;
    int32_t m_glyphOriginX;
    int32_t m_glyphOriginY;
    // Pieces set aside by a tile split, in a table of their own so that a unit of any
    // piece count can be split.
    int32_t m_savedPieceCount;
    uint32_t* m_savedPieceImage[kUnitMaxPieces];
    int32_t m_savedPieceWidth[kUnitMaxPieces];
    int32_t m_savedPieceHeight[kUnitMaxPieces];
    int32_t m_savedPieceX[kUnitMaxPieces];
    int32_t m_savedPieceY[kUnitMaxPieces];
    int32_t m_wordCountPlusOne;
    int32_t m_karaokeState[4];  // [0] state (2 running), [1] current column
    int32_t m_lineInState;
    int32_t m_lineOutState;
    // render state
    int32_t m_seeThrough;
    int32_t m_strokeStepCount;
    int32_t m_rendered;
    int32_t m_renderOriginX;  // view origin at the last render
    int32_t m_renderOriginY;
    ScaledPiece m_scaled;
    int32_t m_innerBox[4];  // outline corners 0 and 2, relative to the text origin
    uint32_t* m_composedImage;  // rectangle-sized, owned
    CTitleWnd* m_owner;         // not owned
    int32_t m_dragging;
    int32_t m_dragHit;
    int32_t m_grouped;  // a member of the multi-selection (the group unit)
    int32_t m_lastMouseX;
    int32_t m_lastMouseY;
    AnimParams m_anim;

    // ---- members added by other folders (one line each) ----
    void FinishFrame(int x[4], int y[4], FrameGeometry& out);  // layout: corners to rect and handles
};
