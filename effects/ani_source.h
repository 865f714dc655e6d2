// CAniSource: the frame source of a unit that plays a picture animation or a generated effect.
//
// One class, three roles chosen by the constructor:
//  - an .fls player: frames of an animation file, decoded in order (a frame behind the last
//    one decoded restarts from frame 0);
//  - an .fls writer: turns a numbered TGA sequence into an animation file;
//  - a generated effect over a unit's composed image: page curl, rolling page, sphere and
//    bend, wave (GetEffectFrame), or a rolling ball, spin or handwriting generator
//    (GetGeneratorFrame).
// Every frame call returns a picture the source owns, with its place and size; the picture
// stays valid until the next frame call or the source's deletion. Always made with new.
//
// An .fls file is a 164-byte header ("KMXD", version 44820) and frame records: a 40-byte
// header (size, frame number, magic 0xF132, row entry count, changed area) and row entries of
// spans of runs, each frame the difference from the one before; a closing record holds the
// last frame whole. The player checks every field against the file before it allocates or
// writes anything, and refuses a file or record that does not fit as unreadable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/kernel.h"
#include "platform/win/win_types.h"

class CRollGen;
class CStripRollGen;

// The 164-byte header of an .fls file.
struct FlsFileHeader {
    char signature[4];  // "KMXD"
    uint32_t version;   // 44820
    uint32_t fileLength;
    uint32_t frameCount;  // the closing record not counted
    int32_t left;         // the stored picture: union of all changed areas
    int32_t top;
    uint32_t width;
    uint32_t height;
    uint32_t bitsPerPixel;  // 32
    uint32_t one1;
    uint32_t one2;
    uint32_t firstRecord;    // 164
    uint32_t closingRecord;  // offset of the closing record
    uint8_t reserved[112];
};
static_assert(sizeof(FlsFileHeader) == 164);

// The 40-byte header of an .fls frame record.
struct FlsFrameHeader {
    uint32_t size;  // this header included
    uint32_t frame;
    uint32_t magic;  // 0xF132
    uint32_t rows;   // row entries
    int32_t x;       // changed area
    int32_t y;
    int32_t width;
    int32_t height;
    uint8_t reserved[8];
};
static_assert(sizeof(FlsFrameHeader) == 40);

constexpr uint32_t kFlsVersion = 44820;
constexpr uint32_t kFlsRecordMagic = 0xF132;
// The skip word holds four times a gap, so pictures wider than this cannot be stored.
constexpr int kFlsMaxWidth = 16383;

// Effect types of the generated-effect role.
enum AniEffectType {
    AET_PAGE_CURL = 200,
    AET_ROLLING_PAGE = 201,
    AET_SPHERE = 202,
    AET_WAVE = 204,
};

class CAniSource {
public:
    // .fls player placed at (left, top); width and height are right - left, bottom - top.
    CAniSource(const char* fileName, int left, int top, int right, int bottom);
    // .fls writer: ConvertTgaSequence writes the file.
    explicit CAniSource(const char* fileName);
    // Generated effect over a composed image of the unit's box (inclusive corners).
    CAniSource(int type, int order, int pose, const uint32_t* image, int left, int top, int right,
               int bottom, int frames, uint32_t paramA, int paramB);
    // Rolling ball (mode 0), spin in (1) or spin out (2) over the composed image.
    CAniSource(const uint32_t* image, int left, int top, int right, int bottom, int frames,
               int rollMode);
    // Handwriting over the composed image: strokes of points, pen widths and weights.
    CAniSource(const uint32_t* image, int left, int top, int right, int bottom, int frames,
               int pointCount, int strokeCount, const int32_t* pointsPerStroke,
               const int32_t* x, const int32_t* y, const int32_t* penWidths,
               const int32_t* weights, int handwritingWord);
    ~CAniSource();
    CAniSource(const CAniSource&) = delete;
    CAniSource& operator=(const CAniSource&) = delete;

    // ---- playing ----
    int GetFrameCount();  // N, or -1 when the file is not usable
    // i from -1 to N: 0..N-1 the frames, -1 and N the complete last frame.
    uint32_t* GetFlsFrame(int i, int* x, int* y, int* width, int* height);
    uint32_t* DecodeFlsFrame(int k, int* x, int* y, int* width, int* height);

    // ---- writing ----
    // 1 when the conversion ran, 0 when there is no file to write.
    int ConvertTgaSequence(const char* firstName, uint32_t keyColour, int unused);
    int AddTgaFrame(const char* name);
    void EncodeFlsFrame();

    // ---- generated effects ----
    uint32_t* GetEffectFrame(int i, int* x, int* y, int* width, int* height);
    uint32_t* GetGeneratorFrame(int i, int* x, int* y, int* width, int* height);
    static uint32_t ShadePixel(uint32_t pixel, int k);
    // The effect frame j that the caller's frame i shows, by the play order.
    int MapFrame(int i) const;

private:
    void SetupPageCurl();
    void SetupRollingPage();
    void SetupDiagonal(int travel);
    void BuildCurlTable(double factor);
    void BuildSlantTable(int entries);
    void SetupSphere();
    void SetupWave();
    void BuildWaveTable(int j);
    bool NewPicture(int width, int height);
    void CurlFrameHorizontal(int j);
    void CurlFrameVertical(int j);
    void CurlFrameDiagonal(int j);
    void SphereFrame(int j);
    void WaveFrame(int j);
    // How reading one record went: applied, passed over (a wrong magic: it gives nothing, and
    // the next record follows it by its size), or not to be trusted (the file is refused).
    enum class RecordRead { Applied, PassedOver, Broken };
    RecordRead ReadRecord(uint32_t offset, bool clear);
    bool FinishWrite();
    void Put(int x, int y, uint32_t pixel);

public:
    // ---- .fls roles ----
    int32_t m_lastFrame = -1;           // -1 before the first frame
    bool m_lastGaveNothing = false;     // the record of m_lastFrame was passed over
    uint32_t* m_frameBuffer = nullptr;  // W x H, owned
    HANDLE m_file = INVALID_HANDLE_VALUE;
    uint32_t m_fileSize = 0;    // player: the file's length
    uint32_t m_nextRecord = 0;  // player: the record after the last one decoded
    FlsFileHeader m_header = {};
    int32_t m_placeX = 0, m_placeY = 0, m_placeWidth = 0, m_placeHeight = 0;
    FlsFrameHeader m_record = {};
    int32_t m_frameCount = -1;
    int32_t m_pictureWidth = 0, m_pictureHeight = 0;
    std::vector<uint8_t> m_payload;  // player: one record's payload
    // writer
    std::vector<uint32_t> m_previous, m_current;
    std::vector<uint8_t> m_output;  // one record being encoded
    uint32_t m_keyColour = 0;
    uint32_t m_filePosition = 0;
    int32_t m_framesAdded = 0;
    int32_t m_boxLeft = 0, m_boxTop = 0, m_boxRight = 0, m_boxBottom = 0;
    char m_fileName[260] = {};
    char m_tempName[270] = {};
    // Why the file was not written (which file and what went wrong); empty when it was, or
    // when the operator cancelled and the frames so far were kept.
    std::string m_failure;

    // ---- generators ----
    CRollGen* m_rollGen = nullptr;
    CStripRollGen* m_strokeGen = nullptr;
    int32_t m_rollMode = 0;

    // ---- generated effects ----
    int32_t m_type = 0;
    int32_t m_order = 1;
    int32_t m_dir = 1;
    int32_t m_orientation = 1;  // 1 horizontal, -1 vertical, 0 diagonal
    int32_t m_rolling = 0;
    int32_t m_step = 0;
    int32_t m_curlSize = 0;
    uint32_t m_paramA = 0;  // back colour, bend flag or amplitude
    const uint32_t* m_image = nullptr;
    uint32_t* m_picture = nullptr;  // owned
    int64_t m_pictureCapacity = 0;  // pixels m_picture holds
    int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0, m_width = 0, m_height = 0;
    int32_t m_boxX = 0, m_boxY = 0, m_boxW = 0, m_boxH = 0;  // the last output picture
    std::vector<int32_t> m_tableX, m_tableY, m_tableShade;
    int32_t m_radius = 0, m_circumference = 0, m_theta = 0, m_slope = 1, m_slantFlag = 0;
    int32_t m_slantSign = 1, m_extent = 0;
    int32_t m_sphereRx = 0, m_sphereRy = 0, m_period = 0, m_periods = 0, m_amplitude = 0;
    int32_t m_frames = 0;
    int32_t m_hold = 0;
};
