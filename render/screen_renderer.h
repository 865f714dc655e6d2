// CScreenRenderer: turns one screen of a title into frames. It is made for one job, from an
// animation title file (it then owns the units it read) or from a screen of the title model
// (it borrows the model's units, which must not change while it lives), asked for the
// screen's length and for any frame in any order, and deleted.
//
// Frames are width x height 32-bit ARGB pixels, rows top-down, in the caller's buffer. The
// frame buffer of the renderer caches the background or the still picture, so consecutive
// frames of one phase do not render the units again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/screen_record.h"
#include "model/title_files.h"
#include "model/title_model.h"

class CAniSource;
class CRasterSurface;
class CTitleUnit;
class CUnitWipe;


constexpr int kLyricLines = 1000;
constexpr int kLyricTransitions = 11;

// The four phases of a lyric line, in frames.
struct LyricLine {
    int32_t in;
    int32_t hold;
    int32_t out;
    int32_t gap;
};

enum LyricPhase { LP_IN = 1, LP_HOLD = 2, LP_OUT = 3, LP_GAP = 4 };

// The line effects the transition maps give.
enum LyricInEffect {
    LI_CUT = 0,
    LI_FADE = 1,
    LI_FROM_LEFT = 2,
    LI_FROM_RIGHT = 3,
    LI_FROM_ABOVE = 4,
    LI_FROM_BOTTOM = 5,
    LI_ROLL = 6,
};
enum LyricOutEffect {
    LO_CUT = 0,
    LO_FADE = 1,
    LO_TO_RIGHT = 2,
    LO_TO_LEFT = 3,
    LO_DOWN = 4,
    LO_UP = 5,
};

// The line effects of each LyricTransition, in and out; the card's lyric play-out reads them
// too.
extern const int32_t g_lyricInMap[kLyricTransitions];
extern const int32_t g_lyricOutMap[kLyricTransitions];

// What one karaoke frame shows: two line slots (a unit index of the renderer's list, or
// below 0 for none) with their lit columns, and the cue frame (below 0: no cue).
struct KaraokeFrame {
    int32_t lineA;
    int32_t lineB;
    int32_t litA;
    int32_t litB;
    int32_t cue;
};

// A cue picture of a karaoke screen and its place in the frame.
struct KaraokeCue {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // width x height ARGB
};

// What the renderer's frame buffer holds.
enum RenderCacheState {
    RCS_NOTHING = -3,
    RCS_BACKGROUND = -2,
    RCS_STILL = -1,
};

class CScreenRenderer {
public:
    // Reads the screen and its units from an animation title file. A file that cannot be
    // read whole (missing, not an animation title file, counts that do not fit, cut short)
    // leaves the title defaults and no units; ReadStatus says why.
    CScreenRenderer(const char* fileName, int width, int height);
    // The screen of the title model with that index and its units, in unit-table order.
    CScreenRenderer(int screen, int width, int height);
    ~CScreenRenderer();
    CScreenRenderer(const CScreenRenderer&) = delete;
    CScreenRenderer& operator=(const CScreenRenderer&) = delete;

    int GetFrameCount();
    // ScreenFileStatus of the file the renderer was made from.
    int ReadStatus() const { return m_readStatus; }
    // Frame n into out (width x height). Field mode 1 or 2 renders two fields (first field
    // odd or even rows) where the units play individually; other values a full frame.
    // 0 when out is null, else 1.
    int RenderFrame(int frame, uint32_t* out, int fieldMode, int outputFormat);
    // The screen at rest: background and the units of item 0.
    void RenderStill(uint32_t* buffer);
    // True when RenderFrame(frame, ...) writes every pixel of its output: a frame from 0 on
    // of a title or animation screen whose frame buffer was made.
    bool PaintsWholeFrame(int frame) const;
    // The renderer's own buffer when frame n is the still as it stands (the hold of a title
    // that comes in by a screen wipe, the last frame of its wipe-in, a cut), made first when
    // it is not there yet; null for any other frame. What it points to is what RenderFrame
    // would write, until the next call on the renderer.
    const uint32_t* StillFrame(int frame);
    // Where the still that StillFrame gives differs from one colour: every pixel outside rows
    // top to bottom (exclusive) is colour. A background that is not one colour gives all rows.
    struct StillRows {
        int top, bottom;
        uint32_t colour;
    };
    StillRows StillFrameRows() const { return m_stillRows; }
    // StillFrame for a reader that takes only the rows StillFrameRows names and knows every
    // other pixel is its colour: those pixels need not be written in the buffer yet.
    const uint32_t* StillFrameByRows(int frame);
    // Writes the still's pixels outside its rows when a reader of the rows alone left them.
    void CompleteStill();

    // The lyric timing recorder, driven by the host's keys before it asks for frame t:
    // Ctrl starts a recording, F11 starts the next line (or closes the current one), F12
    // takes the current line off. Only lyrics screens with lines record.
    void StartLyricTiming(int t);
    void MarkNextLine(int t);
    void MarkLineOff(int t);
    int LyricRecorderState() const { return m_recState; }
    int LyricLineCount() const { return m_lineCount; }
    const LyricLine& LyricTableEntry(int i) const { return m_lines[i]; }
    const KaraokeFrame* KaraokeRecord(int n) const;

    const ScreenRecord& Record() const { return m_record; }
    int UnitCount() const { return m_unitCount; }
    CTitleUnit* Unit(int i) const { return m_units[i]; }

private:
    void InitKindFields();
    void SetTitleDefaults();
    int ReadScreenFile(const char* fileName);  // ScreenFileStatus
    void DeleteOwnUnits();
    void ClearFrameBuffer();
    void SetUpKind();
    void RenderBackground(uint32_t* buffer, int w, int h);
    // True when RenderBackground fills with one colour, which colour receives.
    bool OneColourBackground(uint32_t& colour) const;
    void FillBackgroundLayer(uint32_t* buffer, int w, int h);
    void ComputeTitleRegion();
    void MakeUnitPlayers();
    void DrawUnits(CRasterSurface* surface, int frame);
    void DrawPieces(CTitleUnit* unit, CRasterSurface* surface);
    void DrawLogos();

    // title and animation screens (title_screen*.cpp)
    void SetUpTitleScreen();
    void ReleaseTitleScreen();
    void RenderTitleFrame(int n);
    void RenderLiveFrame(int f);
    void RenderStillCached();
    // The still into buffer; with rowsOnly (the renderer's own buffer over a background of one
    // colour) the background is written only across the still's rows.
    void DrawStill(uint32_t* buffer, bool rowsOnly);
    bool StillFrameShown(int frame) const;
    bool ShowsStill(int n) const;
    void WipeInFrame(int f);
    void WipeOutFrame(int f);
    void SlideStill(int x, int y);
    void LineWipe(int kind, int f, int length, int left, int top, int w, int h, bool reveal,
                  int band, uint32_t bandColour);
    void DiagonalWipe(int kind, int f, int length, int left, int top, int w, int h, bool reveal,
                      int band, uint32_t bandColour);
    void MaskWipeIn(int f);
    void MaskWipeOut(int f);
    // The mask path is a record field of pathSize bytes, terminated or full. A mask that
    // cannot be loaded counts as a cleared picture (one level). False only when the region
    // is empty or memory runs out.
    static constexpr size_t kMaskPathRoom = 128;
    bool BuildLevelMap(const char* path, size_t pathSize, uint8_t*& map, int32_t* levels,
                       int32_t& count);

    // lyrics screens (lyric_screen.cpp)
    void SetUpLyricScreen();
    int LyricTransitionLength() const;
    int LyricInEffect() const;
    int LyricOutEffect() const;
    void ComposeLine(int n);
    int BuildLineTable(LyricLine* table) const;
    int64_t LyricLineStart(int line) const;
    int LyricLineAt(int64_t t) const;
    bool FindLyricPhase(int64_t t, int& line, int& phase, int& f) const;
    int LyricFrameCount() const;
    void RenderLyricFrame(int n);
    void DrawLinePart(int x, int y, int firstRow, int rows, const uint32_t* image);
    void DrawLineIn(int f);
    void DrawLineOut(int f);
    void AdvanceRecorder(int t);
    void SetLineLength(int line, int length);
    void CancelRecording();
    void FinishRecording();

    // roll and crawl screens (roll_crawl_screen.cpp)
    void SetUpCrawlScreen();
    int RollStep() const;
    int RollCount() const;
    int RollFrameCount() const;
    void RenderRollFrame(int n);
    void RenderCrawlFrame(int n);

    // karaoke screens (karaoke_screen.cpp)
    void SetUpKaraokeScreen();
    int KaraokeFrameCount() const;
    int SingerUnits(int singer, std::vector<int>& list);
    void BuildOneSingerTable(const std::vector<int>& units);
    void BuildTwoSingerTable(const std::vector<int>& units1, const std::vector<int>& units2);
    void LoadCueImages();
    void RenderKaraokeFrame(int n);
    void DrawKaraokeLine(int unit, int lit);
    void DrawCue(int g);

public:
    // ---- fields, in order ----
    int32_t m_screen;  // of the title model; 0 when read from a file
    int32_t m_width;
    int32_t m_height;
    int32_t m_cacheState;  // RenderCacheState
    StillRows m_stillRows{0, 0x7FFFFFFF, 0};  // of the still last made in m_frameBuffer
    int32_t m_stillRowsOnly = 0;  // 1: m_frameBuffer's pixels outside m_stillRows are not written
    int32_t m_regionLeft;  // title region: what the in-wipes work on
    int32_t m_regionTop;
    int32_t m_regionWidth;
    int32_t m_regionHeight;
    int32_t m_unitsBorrowed;  // 1: the title model's units; 0: read from a file and owned
    int32_t m_fieldMode;
    int32_t m_outputFormat;
    int32_t m_inLevels[300];  // distinct grey levels of the wipe masks, ascending
    int32_t m_inLevelCount;
    int32_t m_outLevels[300];
    int32_t m_outLevelCount;
    uint32_t* m_frameBuffer;  // owned, width x height
    uint32_t* m_output;       // the current request's buffer
    uint8_t* m_inLevelMap;    // owned, one byte per title-region pixel; null without a mask
    uint8_t* m_outLevelMap;
    CRasterSurface* m_surface;  // over m_output during a request
    ScreenRecord m_record;
    // kUnitSlots entries, of which the first m_unitCount are set; held apart from the
    // object, whose own memory the next renderer of the process then finds ready
    std::unique_ptr<CTitleUnit*[]> m_units;
    int32_t m_unitCount;
    int32_t m_readStatus;  // ScreenFileStatus

    // lyrics
    int32_t m_hasFixedUnits;
    int32_t m_fixedLeft, m_fixedTop, m_fixedRight, m_fixedBottom;  // from 9999, 9999, -9999, -9999
    int32_t m_lineLeft, m_lineTop, m_lineRight, m_lineBottom;       // the composed line's box
    std::vector<uint32_t> m_fixedImage;  // the fixed units inside the frame, composed once
    int32_t m_fixedImageLeft, m_fixedImageTop, m_fixedImageWidth, m_fixedImageHeight;
    LyricLine m_lines[kLyricLines];
    LyricLine m_linesBackup[kLyricLines];
    int32_t m_lineCount;
    int32_t m_recFrame;          // recorder: current frame
    int32_t m_recLastFrame;      // last rendered frame, -1 none
    int32_t m_recPhaseStart;
    int32_t m_recLine;
    int32_t m_recLineStart;
    int32_t m_recWaitMark;
    int32_t m_recState;          // 0 idle ... 6 after the out-effect
    int32_t m_recorded;
    int32_t m_lyricInMap[kLyricTransitions];
    int32_t m_lyricOutMap[kLyricTransitions];
    int32_t m_lyricLengths[3];

    // roll and crawl
    int32_t m_rollSteps[4];
    int32_t m_crawlSteps[4];
    int32_t m_crawlLeft, m_crawlTop, m_crawlRight, m_crawlBottom;  // item 0's box
    int32_t m_crawlStep;
    int32_t m_crawlStart;
    int32_t m_crawlFrames;

    // karaoke: one record per frame of the screen
    std::vector<KaraokeFrame> m_karaokeFrames;
    int32_t m_cueUnit;
    KaraokeCue m_cues[3];

    // the animation source of each unit of the list that plays one (owned), else null; one
    // entry a unit
    std::vector<CAniSource*> m_sources;
    // the per-unit wipe of each unit of the list that plays one (owned), else null
    std::vector<CUnitWipe*> m_wipes;
};

// 0.59 G + 0.30 R + 0.11 B of a pixel (alpha ignored), truncated: 0..255.
int GetLuminance(uint32_t pixel);
