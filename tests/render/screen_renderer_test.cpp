// The screen renderer: its reader of animation title files and the refusal of files that do
// not fit, frame counts, logo overlays, backgrounds, the title region and luminance.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/model_reset.h"
#include "image_test_fixtures.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "render/gradient_gen.h"
#include "render/image_util.h"
#include "render/pattern_gen.h"
#include "render/picture_cache.h"
#include "render/random_source.h"
#include "render/screen_renderer.h"

namespace fs = std::filesystem;

namespace {

// Frame size passed to the renderers built below. Pictures are row-major arrays of W * H pixels,
// so pixel (x, y) is at y * W + x. Several expected numbers are worked out from 720 and 576, such
// as the mask columns x * 256 / 720, and change with them.
constexpr int W = 720, H = 576;
using Bytes = std::vector<uint8_t>;

// Copies the object's memory as it stands, so the files built here have the byte order and struct
// layout of this build. The source must not lie inside b itself, because the insert may move b's
// storage.
void Append(Bytes& b, const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    b.insert(b.end(), p, p + size);
}
void Append32(Bytes& b, int32_t v) { Append(b, &v, 4); }

// An animation title file put together byte by byte.
struct TitleFileBytes {
    // Builds the file only as far as its one screen record. The unit count and the units come next
    // and are appended by each test, so a case can also leave them out. The three lengths add up
    // to 60 frames, while 4000 ms would be 100 frames at 25 a second, so a test can tell which of
    // the two gives the frame count.
    explicit TitleFileBytes(uint32_t version = 300) {
        ScreenFileHeader header{};
        std::memcpy(header.signature, kTitleFileSignature, kSignatureLength);
        header.magic = kScreenFileMagic;
        header.version = version;
        header.contentCode = kContentOther;
        header.playTimeMs = 4000;
        Append(bytes, &header, sizeof header);
        Append32(bytes, 1);
        ScreenRecord record{};
        record.kind = SK_TITLE;
        record.wipeInLength = 10;
        record.holdLength = 20;
        record.wipeOutLength = 30;
        record.screenId = 5;
        Append(bytes, &record, sizeof record);
    }
    // The record follows 512 header bytes and the 4-byte value 1, hence 516. The reference points
    // into the vector: use it at once, since a later append may move the bytes and leave it
    // dangling.
    ScreenRecord& Record() { return *reinterpret_cast<ScreenRecord*>(bytes.data() + 516); }
    // The stream is a temporary, so the file is flushed and closed before the name is returned and
    // a renderer can open it straight away. Truncation lets a loop save under one name again and
    // again without bytes of a longer predecessor staying behind.
    std::string Save(const std::string& name) const {
        fs::path path = fs::path(SystemFolder()) / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return WindowsNameForPath(path.string());
    }
    Bytes bytes;
};

// Takes the record from a real unit, so its other fields hold what a new unit writes. Box edges
// are inclusive: left + 19 makes 20 columns. The unit never enters g_unitTable, which lets a test
// check that reading a file leaves the model empty.
UnitRecord BoxRecord(int kind, int left, int top) {
    RECT r = {left, top, left + 19, top + 19};
    auto unit = std::make_unique<CTitleUnit>(nullptr, r);
    unit->m_kind = kind;
    UnitRecord record;
    unit->ToRecord(&record);
    return record;
}

// The tests write straight into the global screen and unit tables, so the model is reset on both
// sides of each one; otherwise the units of one test would be counted in the next.
class ScreenRenderer : public ::testing::Test {
protected:
    void SetUp() override { cgtest::ResetTitleModel(); }
    void TearDown() override { cgtest::ResetTitleModel(); }
};

// The second and third units carry extra data behind their records. A reader that takes the wrong
// number of bytes for the second unit's points finds the third record in the wrong place, so the
// checks on the last unit also cover the step over the data before it.
TEST_F(ScreenRenderer, ReadsTheScreenAndItsUnits) {
    TitleFileBytes file;
    // Switched on for the end of this test, where a unit turned into a station logo has to appear
    // in the overlay.
    file.Record().crawl.overlaySwitch[CO_STATION_LOGO] = 1;
    Append32(file.bytes, 3);
    UnitRecord a = BoxRecord(UK_STYLE, 10, 10);
    a.karaokeSinger = 2;  // not on a karaoke screen
    a.screen = 2;         // saved from screen 2
    Append(file.bytes, &a, sizeof a);
    UnitRecord freehand = BoxRecord(12, 30, 30);
    freehand.pointCount = 500;
    Append(file.bytes, &freehand, sizeof freehand);
    // All 500 x values come first, then all 500 y values. With axis * 1000 + i the last x is 499
    // and the first y is 1000, so lists that were interleaved or shifted by one would fail the
    // checks on m_freehandX[499] and m_freehandY[0].
    for (int axis = 0; axis < 2; ++axis)
        for (int i = 0; i < 500; ++i)
            Append32(file.bytes, axis * 1000 + i);
    UnitRecord writing = BoxRecord(UK_STYLE, 50, 50);
    writing.playMode = PM_HANDWRITING;
    writing.handwritingPointCount = 3;
    Append(file.bytes, &writing, sizeof writing);
    // Three points take nine 32-bit values, 3 x 3. The last one, 9, has to arrive at
    // m_handPoints[2][2], which shows that the data was read to its end.
    for (int32_t v : {1, 2, 3, 4, 5, 6, 7, 8, 9})
        Append32(file.bytes, v);

    CScreenRenderer r(file.Save("units.acg").c_str(), W, H);
    EXPECT_EQ(r.ReadStatus(), SFS_READ);
    EXPECT_EQ(r.GetFrameCount(), 60);
    // The file says 5. A screen read from a file gets id 0 in the renderer, whatever id it was
    // saved with.
    EXPECT_EQ(r.Record().screenId, 0);
    ASSERT_EQ(r.UnitCount(), 3);
    EXPECT_EQ(r.Unit(0)->m_karaokeSinger, 0);
    EXPECT_EQ(r.Unit(0)->m_screen, 2);
    EXPECT_EQ(r.Unit(1)->m_pointCount, 500);
    EXPECT_EQ(r.Unit(1)->m_freehandX[499], 499);
    EXPECT_EQ(r.Unit(1)->m_freehandY[0], 1000);
    ASSERT_NE(r.Unit(2)->m_handPoints[2], nullptr);
    EXPECT_EQ(r.Unit(2)->m_handPoints[2][2], 9);
    EXPECT_EQ(g_unitCount, 0);  // the title model is not touched

    // the logo units of the file's screen are drawn whatever screen they were saved from
    CTitleUnit* logo = r.Unit(0);
    logo->m_kind = UK_STATION_LOGO;
    // The pieces the unit already has are released first, because the count drops to 1 below and
    // the images above it would no longer be reached. They are arrays, so they need delete[], and
    // the new image is allocated with new[] to match.
    for (int i = 0; i < logo->m_pieceCount; ++i) {
        delete[] logo->m_pieceImage[i];
        logo->m_pieceImage[i] = nullptr;
    }
    logo->m_pieceCount = 1;
    logo->m_pieceImage[0] = new uint32_t[4]{0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
    logo->m_pieceWidth[0] = logo->m_pieceHeight[0] = 2;
    logo->m_pieceX[0] = logo->m_pieceY[0] = 0;
    std::vector<uint32_t> out(size_t(W) * H, 0);
    // The title has 60 frames, so frame 100 adds nothing of its own. The piece lies at offset 0,
    // so its first pixel falls on the unit's left top corner, even though the unit's m_screen is
    // still 2.
    r.RenderFrame(100, out.data(), 0, 0);  // past the end: only the overlay
    EXPECT_EQ(out[size_t(logo->m_rect.top) * W + logo->m_rect.left], 0xFFFF0000u);
}

// The units of a title that share a picture decode it once: a broken picture shows its
// message once, not once per unit.
TEST_F(ScreenRenderer, PicturesAreDecodedOncePerRender) {
    picture_test::Convert("-size 16x16 xc:red " + (fs::path(SystemFolder()) / "whole.jpg").string());
    std::ifstream in(fs::path(SystemFolder()) / "whole.jpg", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    bytes.resize(40);  // inside the header
    std::ofstream(fs::path(SystemFolder()) / "cut.jpg", std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
    const std::string cut = WindowsNameForPath((fs::path(SystemFolder()) / "cut.jpg").string());
    TitleFileBytes file;
    Append32(file.bytes, 3);
    for (int i = 0; i < 3; ++i) {
        UnitRecord unit = BoxRecord(30, 10 + 30 * i, 10);
        // Two layers in three units make six uses of the same broken file, yet one message is
        // expected.
        for (int layer : {0, 1}) {
            unit.fill[layer].fillKind = 3;
            unit.fill[layer].option = 2;
            std::snprintf(unit.fill[layer].pictureFile, sizeof unit.fill[layer].pictureFile, "%s",
                          cut.c_str());
        }
        Append(file.bytes, &unit, sizeof unit);
    }
    // Cleared just before the renderer is built, so the count below covers only the messages of
    // this construction.
    cgtest::ClearMessageBoxes();
    CScreenRenderer r(file.Save("shared.acg").c_str(), W, H);
    ASSERT_EQ(r.UnitCount(), 3);
    int fatal = 0;
    for (const cgtest::MessageBoxRecord& box : cgtest::MessageBoxes())
        fatal += box.caption == "JPEG Fatal Error";
    EXPECT_EQ(fatal, 1);

    // inside one render a picture is read once; the next render reads it again
    const std::string red = WindowsNameForPath((fs::path(SystemFolder()) / "whole.jpg").string());
    // A writable copy with its own terminating zero, since the loader is handed a plain char
    // pointer and red is const.
    std::vector<char> name(red.begin(), red.end());
    name.push_back(0);
    std::vector<uint32_t> pixel(1);
    {
        // The file is deleted between the two loads. The second can succeed only from what the
        // scope kept, and the load after the closing brace fails because the picture went with the
        // scope. Red is compared with 240 rather than 255 because JPEG is lossy.
        CPictureScope scope;
        ASSERT_EQ(CImageUtil::LoadImageFile(name.data(), 1, 1, pixel.data()), 1);
        fs::remove(fs::path(SystemFolder()) / "whole.jpg");
        EXPECT_EQ(CImageUtil::LoadImageFile(name.data(), 1, 1, pixel.data()), 1);
        EXPECT_GT((pixel[0] >> 16) & 0xFF, 240u);
    }
    EXPECT_EQ(CImageUtil::LoadImageFile(name.data(), 1, 1, pixel.data()), 0);
}

TEST_F(ScreenRenderer, OlderRecordsAreConverted) {
    // Both versions use the shorter old record, whose first kOldRecordCommonBytes match today's
    // layout while the effect file name has its own offset. They differ in the tag: version 200
    // keeps the 7, version 100 yields 0.
    for (uint32_t version : {100u, 200u}) {
        TitleFileBytes file(version);
        Append32(file.bytes, 2);
        UnitRecord first = BoxRecord(UK_STYLE, 10, 10);
        first.tag = 7;
        uint8_t old[kOldUnitRecordSize] = {};
        std::memcpy(old, &first, kOldRecordCommonBytes);
        std::strcpy(reinterpret_cast<char*>(old + kOldEffectFileOffset), "fx.bmp");
        file.bytes.insert(file.bytes.end(), old, old + sizeof old);
        // Start frame 33 comes out right only if the reader advances by kOldUnitRecordSize. A step
        // of today's record size would land elsewhere in the file.
        UnitRecord second = BoxRecord(UK_STYLE, 60, 70);
        second.startFrame = 33;
        std::memcpy(old, &second, kOldRecordCommonBytes);
        file.bytes.insert(file.bytes.end(), old, old + sizeof old);

        CScreenRenderer r(file.Save("old.acg").c_str(), W, H);
        ASSERT_EQ(r.UnitCount(), 2) << "version " << version;
        EXPECT_STREQ(r.Unit(0)->m_effectFile, "fx.bmp");
        EXPECT_EQ(r.Unit(0)->m_tag, version < 200 ? 0 : 7);
        EXPECT_EQ(r.Unit(1)->m_startFrame, 33);  // the second record read from its own place
    }
}

TEST_F(ScreenRenderer, FilesThatDoNotFitGiveTheTitleDefaults) {
    // The count is written as given and the callback appends whatever it likes, so a case can
    // announce more units than it holds.
    auto withUnits = [](int32_t count, std::function<void(Bytes&)> units) {
        TitleFileBytes file;
        Append32(file.bytes, count);
        units(file.bytes);
        return file;
    };
    auto box = [](Bytes& b) {
        UnitRecord r = BoxRecord(UK_STYLE, 0, 0);
        Append(b, &r, sizeof r);
    };
    // Damaged is the default status, so only the files that are not recognised as titles at all
    // name another one.
    struct Case {
        const char* what;
        TitleFileBytes file;
        int status = SFS_DAMAGED;
    };
    std::vector<Case> cases;
    cases.push_back({"too many units", withUnits(kUnitSlots, box)});
    cases.push_back({"negative unit count", withUnits(-1, box)});
    cases.push_back({"cut inside a record", withUnits(2, [&](Bytes& b) {
                         box(b);
                         box(b);
                         b.resize(b.size() - 100);
                     })});
    // The file really is long enough for all its points, 8 bytes each for x and y. It is therefore
    // the limit of kPointBufferSize that has to refuse it, not the end of the file.
    cases.push_back({"too many points", withUnits(1, [](Bytes& b) {
                         UnitRecord r = BoxRecord(12, 0, 0);
                         r.pointCount = kPointBufferSize + 1;
                         Append(b, &r, sizeof r);
                         b.resize(b.size() + size_t(r.pointCount) * 8);
                     })});
    cases.push_back({"points cut short", withUnits(1, [](Bytes& b) {
                         UnitRecord r = BoxRecord(12, 0, 0);
                         // Ten points need 80 bytes and only 60 follow.
                         r.pointCount = 10;
                         Append(b, &r, sizeof r);
                         b.resize(b.size() + 60);
                     })});
    cases.push_back({"negative handwriting count", withUnits(1, [](Bytes& b) {
                         UnitRecord r = BoxRecord(UK_STYLE, 0, 0);
                         r.playMode = PM_HANDWRITING;
                         r.handwritingPointCount = -4;
                         Append(b, &r, sizeof r);
                     })});
    cases.push_back({"handwriting cut short", withUnits(1, [](Bytes& b) {
                         UnitRecord r = BoxRecord(UK_STYLE, 0, 0);
                         r.playMode = PM_HANDWRITING;
                         // A thousand points of three 32-bit values need 12,000 bytes, and 100
                         // follow.
                         r.handwritingPointCount = 1000;
                         Append(b, &r, sizeof r);
                         b.resize(b.size() + 100);
                     })});
    TitleFileBytes wrongMagic;
    wrongMagic.bytes[64] ^= 1;
    cases.push_back({"not an animation title file", wrongMagic, SFS_NOT_TITLE});
    TitleFileBytes empty;
    empty.bytes.clear();
    cases.push_back({"empty", empty, SFS_NOT_TITLE});
    TitleFileBytes longHold = withUnits(0, [](Bytes&) {});
    // 24 x 60 x 60 x 25 = 2,160,000 frames is a day at 25 frames a second; this is one frame more.
    // The file is complete otherwise, with a unit count of 0, so nothing else can cause the
    // refusal.
    longHold.Record().holdLength = 24 * 60 * 60 * 25 + 1;  // more than a day
    cases.push_back({"hold longer than a day", longHold});
    TitleFileBytes farBlock;
    // Near the top of the 32-bit range on purpose: added to the 512 header bytes in 32 bits it
    // would wrap to 256 and seem to lie inside the file. The bounds check has to survive that.
    reinterpret_cast<ScreenFileHeader*>(farBlock.bytes.data())->blockSize = 0xFFFFFF00u;
    cases.push_back({"line-time block past the end", farBlock});
    TitleFileBytes header;
    // The bytes left are enough to recognise the file, so a short header counts as damaged and not
    // as a foreign file.
    header.bytes.resize(300);
    cases.push_back({"cut inside the header", header});
    TitleFileBytes signature = withUnits(0, [](Bytes&) {});
    signature.bytes[20] ^= 4;  // the magic is right, the signature is not
    cases.push_back({"signature differs", signature, SFS_NOT_TITLE});
    cases.push_back({"bytes after the last record", withUnits(1, [&](Bytes& b) {
                         box(b);
                         b.resize(b.size() + 16);
                     })});
    // a block that is not there moves every record after it by its size
    TitleFileBytes shifted = withUnits(2, [&](Bytes& b) {
        box(b);
        box(b);
    });
    reinterpret_cast<ScreenFileHeader*>(shifted.bytes.data())->blockSize = 16;
    cases.push_back({"block size past the records", shifted});

    // The files carry lengths of 10, 20 and 30, so 150 frames and a wipe-in of 50 can only be the
    // defaults: nothing of a refused file may remain, not even units read before the fault was
    // found. Every case overwrites the same bad.acg.
    for (Case& c : cases) {
        CScreenRenderer r(c.file.Save("bad.acg").c_str(), W, H);
        EXPECT_EQ(r.ReadStatus(), c.status) << c.what;
        EXPECT_EQ(r.UnitCount(), 0) << c.what;
        EXPECT_EQ(r.GetFrameCount(), 150) << c.what;
        EXPECT_EQ(r.Record().wipeInLength, 50) << c.what;
        EXPECT_EQ(r.Record().rollBottom, H - 1) << c.what;
    }
    // A file that cannot be opened ends with the same 150 default frames but has a status of its
    // own.
    CScreenRenderer missing("no such file.acg", W, H);
    EXPECT_EQ(missing.GetFrameCount(), 150);
    EXPECT_EQ(missing.ReadStatus(), SFS_CANNOT_OPEN);
}

TEST_F(ScreenRenderer, FrameCountsAndOverlaysBySource) {
    // a sports screen on screen 1 with a station logo; another screen holds many more units
    g_screenCount = 2;
    g_screenTable[1].kind = SK_SPORTS;
    g_screenTable[1].crawl.overlaySwitch[CO_STATION_LOGO] = 1;
    g_screenTable[1].crawl.overlaySwitch[CO_CORNER_LOGO] = 1;
    g_screenTable[0].crawl.overlaySwitch[CO_STATION_LOGO] = 1;
    // Puts a 2 x 2 unit of one colour at (x, 10) and appends it to the global table. The
    // rectangle's edges are inclusive, so x + 1 and 11 are its last column and row.
    auto add = [](int screen, int kind, int x, uint32_t colour) {
        RECT rect = {x, 10, x + 1, 11};
        CTitleUnit* u = new CTitleUnit(nullptr, rect);
        u->m_kind = kind;
        u->m_screen = screen;
        u->m_pieceCount = 1;
        u->m_pieceImage[0] = new uint32_t[4]{colour, colour, colour, colour};
        u->m_pieceWidth[0] = u->m_pieceHeight[0] = 2;
        u->m_pieceX[0] = u->m_pieceY[0] = 0;
        g_unitTable[g_unitCount++] = u;
    };
    // These fill columns 100 to 199 and stand before screen 1's units in the table. The renderer
    // has to pick units by their screen, not by their place, to end up with three.
    for (int i = 0; i < 50; ++i)
        add(0, UK_STATION_LOGO, 100 + 2 * i, 0xFF0000FFu);
    add(1, UK_STATION_LOGO, 10, 0xFFFF0000u);
    add(1, UK_CORNER_LOGO, 20, 0xFF00FF00u);
    add(1, UK_STYLE, 30, 0xFFFFFFFFu);

    CScreenRenderer r(1, W, H);
    EXPECT_EQ(r.GetFrameCount(), 0);
    EXPECT_EQ(r.UnitCount(), 3);
    // A fill that no logo uses. The pixels still holding it afterwards show that the overlay was
    // drawn over the buffer without clearing it.
    std::vector<uint32_t> out(size_t(W) * H, 0x11111111u);
    // The sports screen has no frames, yet the call returns 1 and draws both logos. Without a
    // buffer it returns 0.
    EXPECT_EQ(r.RenderFrame(0, out.data(), 0, 0), 1);
    EXPECT_EQ(out[10 * W + 10], 0xFFFF0000u);
    EXPECT_EQ(out[10 * W + 20], 0xFF00FF00u);
    EXPECT_EQ(out[10 * W + 30], 0x11111111u);   // not a logo
    EXPECT_EQ(out[10 * W + 100], 0x11111111u);  // a logo of another screen
    EXPECT_EQ(r.RenderFrame(0, nullptr, 0, 0), 0);

    g_screenTable[1].kind = SK_ANIMATION;
    g_screenTable[1].wipeInLength = 4;
    g_screenTable[1].holdLength = 5;
    g_screenTable[1].wipeOutLength = 6;
    // A new renderer is built after the record was changed; 4 + 5 + 6 = 15 frames.
    EXPECT_EQ(CScreenRenderer(1, W, H).GetFrameCount(), 15);
}

TEST_F(ScreenRenderer, TitleRegionIsTheUnitsBoxOrTheWholeFrame) {
    g_screenCount = 1;
    CScreenRenderer empty(0, W, H);
    EXPECT_EQ(empty.m_regionWidth, 0);
    EXPECT_EQ(empty.m_regionHeight, 0);

    // Both boxes together span columns -20 to 800 and rows 40 to 320. Clamped to the frame the
    // columns become 0 to 719, a width of 720, and the inclusive rows give 320 - 40 + 1 = 281.
    RECT a = {-20, 40, 100, 60}, b = {500, 300, 800, 320};
    g_unitTable[g_unitCount++] = new CTitleUnit(nullptr, a);
    g_unitTable[g_unitCount++] = new CTitleUnit(nullptr, b);
    CScreenRenderer units(0, W, H);  // clamped to the frame
    EXPECT_EQ(units.m_regionLeft, 0);
    EXPECT_EQ(units.m_regionTop, 40);
    EXPECT_EQ(units.m_regionWidth, W);
    EXPECT_EQ(units.m_regionHeight, 281);

    // With a background the region is the whole frame, although the two units are still in the
    // table.
    g_screenTable[0].background.colour = 0xFF000001u;
    CScreenRenderer background(0, W, H);
    EXPECT_EQ(background.m_regionTop, 0);
    EXPECT_EQ(background.m_regionHeight, H);
}

TEST_F(ScreenRenderer, BackgroundAlphaFromAMaskOfTheLibrary) {
    fs::path dir = fs::path(SystemFolder()) / "program";
    fs::create_directories(dir / "libs");
    {
        // mask 1: value = column; stored bottom-up after a 1,352-byte head
        std::ofstream pak(dir / "libs" / "alphamode.pak", std::ios::binary | std::ios::trunc);
        // Masks lie 65,792 bytes apart, which is 256 more than their 256 x 256 values, so mask 1
        // starts at 1352 + 65,792 = 67,144. Only its first stored row is inverted, so a picture
        // read the wrong way up would show the inversion at the top.
        std::vector<uint8_t> bytes(1352 + 2 * 65792, 0);
        for (int row = 0; row < 256; ++row)
            for (int x = 0; x < 256; ++x)
                bytes[1352 + 65792 + size_t(row) * 256 + x] = uint8_t(x ^ (row == 0 ? 0xFF : 0));
        pak.write(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::snprintf(g_programDir, sizeof g_programDir, "%s", WindowsNameForPath(dir.string()).c_str());
    g_screenCount = 1;
    FillLayer& layer = g_screenTable[0].background;
    layer.fillKind = 0;
    layer.colour = 0x00123456u;
    layer.alphaMode = 2;
    layer.alphaPattern = 1;
    // Frame columns are scaled to mask columns by whole-number division: 360 gives 128 and 719
    // gives 255. In the last row, column 100 samples mask column 35, which the inversion turns
    // into 220. The colour's own alpha is 0, so all the alpha seen comes from the mask.
    std::vector<uint32_t> still(size_t(W) * H);
    CScreenRenderer(0, W, H).RenderStill(still.data());
    EXPECT_EQ(still[0], 0x00123456u | uint32_t(0) << 24);
    EXPECT_EQ(still[360], 0x00123456u | uint32_t(360 * 256 / 720) << 24);
    EXPECT_EQ(still[719], 0x00123456u | uint32_t(719 * 256 / 720) << 24);
    // the last row samples mask row 255, the first stored row (inverted above)
    EXPECT_EQ(still[575 * W + 100], 0x00123456u | uint32_t((100 * 256 / 720) ^ 0xFF) << 24);
}

// An uncompressed 32-bit TGA of w x h pixels, rows top-down.
std::string WriteTga(const std::string& name, int w, int h, uint32_t (*pixel)(int x, int y)) {
    // The pixel callback is a plain function pointer, so only lambdas without captures fit. Type 2
    // is uncompressed true colour; its pixels are stored blue, green, red, alpha, which is how a
    // 0xAARRGGBB value lies in memory on a little-endian machine.
    fs::path path = fs::path(SystemFolder()) / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    uint8_t header[18] = {0, 0, 2};
    header[12] = uint8_t(w), header[13] = uint8_t(w >> 8);
    header[14] = uint8_t(h), header[15] = uint8_t(h >> 8);
    header[16] = 32;
    header[17] = 0x20;  // top-down
    out.write(reinterpret_cast<char*>(header), 18);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pixel(x, y);
            out.write(reinterpret_cast<const char*>(&p), 4);
        }
    return WindowsNameForPath(path.string());
}

// Backgrounds by fill kind, each with a constant alpha of 0x80, rendered as the still of a
// title screen without units.
class Background : public ScreenRenderer {
protected:
    // The base class resets the model first; done later, it would wipe the layer's settings. The
    // odd fill of the still makes any pixel the renderer leaves alone stand out.
    void SetUp() override {
        ScreenRenderer::SetUp();
        g_screenCount = 1;
        layer().alphaMode = 0;
        layer().alphaValue = 0x80;
        still.assign(size_t(W) * H, 0x12345678u);
    }
    FillLayer& layer() { return g_screenTable[0].background; }
    // A new renderer each time, so the layer is taken as the test has just set it.
    void Render() {
        CScreenRenderer renderer(0, W, H);
        g_randomSource.Seed(11);  // the dither of this still, not of the renderer's own
        renderer.RenderStill(still.data());
    }
    uint32_t At(int x, int y) const { return still[size_t(y) * W + x]; }
    std::vector<uint32_t> still;
};

TEST_F(Background, GradientTileAndPictures) {
    // a gradient: the generator's own picture at the frame size
    layer().fillKind = 1;
    layer().stopCount = 2;
    layer().gradientColours[0] = 0xFF000000u;
    layer().gradientColours[1] = 0xFFFF0000u;
    layer().gradientShape = 1;
    layer().gradientParam1 = 1;
    Render();
    std::vector<uint32_t> expect(size_t(W) * H);
    // The same seed as in Render, so the dither agrees and the two pictures can be compared for
    // exact equality. After that only the alpha is replaced by the layer's 0x80.
    g_randomSource.Seed(11);
    CGradientGen().Fill(layer().gradientColours, layer().gradientPositions, 2, 1, 1, 0, W, H,
                        expect.data());
    for (uint32_t& p : expect) p = (p & 0xFFFFFF) | 0x80000000u;
    EXPECT_EQ(still, expect);

    // a template tile repeated every 96 pixels
    fs::path dir = fs::path(SystemFolder()) / "program";
    fs::create_directories(dir / "libs");
    {
        // Tile 0 is all zero and tile 1 counts up in sevens, behind two leading bytes. Picking the
        // wrong tile or forgetting those bytes changes the values.
        std::vector<uint32_t> tiles(2 * 96 * 96);
        for (int i = 0; i < 96 * 96; ++i) tiles[96 * 96 + i] = uint32_t(i) * 7;
        std::ofstream lib(dir / "libs" / "tvmoban8.lib", std::ios::binary | std::ios::trunc);
        lib.write("\0\0", 2);
        lib.write(reinterpret_cast<const char*>(tiles.data()), std::streamsize(tiles.size() * 4));
    }
    std::snprintf(g_programDir, sizeof g_programDir, "%s", WindowsNameForPath(dir.string()).c_str());
    layer().fillKind = 2;
    layer().templateTile = 1;
    Render();
    // (101, 99) falls on column 5, row 3 of its tile, the same as (5, 3): pixel 3 x 96 + 5 = 293,
    // value 2051. (719, 575) is column 47, row 95, the tile's last row.
    for (auto [x, y] : {std::pair{0, 0}, {5, 3}, {101, 99}, {719, 575}})
        EXPECT_EQ(At(x, y), ((uint32_t((y % 96) * 96 + x % 96) * 7) & 0xFFFFFF) | 0x80000000u)
            << x << "," << y;

    // a picture stretched to the frame, and repeated at its own size
    const std::string quarters = WriteTga("quarters.tga", 2, 2, [](int x, int y) -> uint32_t {
        // Four different pixels: black, red to the right, blue below and both at the lower right,
        // so swapped axes or a flipped picture would show.
        return 0xFF000000u | (x ? 0xFF0000u : 0) | (y ? 0xFFu : 0);
    });
    layer().fillKind = 3;
    std::snprintf(layer().pictureFile, sizeof layer().pictureFile, "%s", quarters.c_str());
    layer().option = 0;
    Render();
    // (nearest samples spread the first source pixel over all but the last column and row)
    EXPECT_EQ(At(718, 574), 0x80000000u);
    EXPECT_EQ(At(719, 0), 0x80FF0000u);
    EXPECT_EQ(At(0, 575), 0x800000FFu);
    EXPECT_EQ(At(719, 575), 0x80FF00FFu);
    // Option 2 repeats the picture at its own 2 x 2 size, so (3, 1) is again the lower right
    // pixel.
    layer().option = 2;
    Render();
    EXPECT_EQ(At(0, 0), 0x80000000u);
    EXPECT_EQ(At(1, 0), 0x80FF0000u);
    EXPECT_EQ(At(3, 1), 0x80FF00FFu);
}

TEST_F(Background, PictureThatCannotBeLoadedIsCleared) {
    layer().fillKind = 3;
    std::snprintf(layer().pictureFile, sizeof layer().pictureFile, "%s", "missing.jpg");
    for (int option : {0, 2}) {
        layer().option = option;
        // Filled anew for each option, so that the still of the round before cannot pass for this
        // one's. The expected 0x80000000 is a cleared picture with the layer's alpha put on it,
        // not an untouched buffer.
        still.assign(still.size(), 0x12345678u);
        Render();
        EXPECT_EQ(still, std::vector<uint32_t>(still.size(), 0x80000000u)) << option;
    }
    std::snprintf(layer().pictureFile, sizeof layer().pictureFile, "%s", "missing.xyz");
    still.assign(still.size(), 0x12345678u);
    Render();
    EXPECT_EQ(still, std::vector<uint32_t>(still.size(), 0x80000000u));
}

TEST_F(Background, AlphaPatternReplacesTheAlpha) {
    layer().fillKind = 0;
    layer().colour = 0x00336699u;
    layer().alphaMode = 1;
    layer().alphaPattern = 2;  // b at the top to a at the bottom
    layer().alphaLevelA = 200;
    layer().alphaLevelB = 10;
    Render();
    CPatternGen pattern;
    // Seeded as in Render before the pattern is set up, so that both start from the same random
    // sequence.
    g_randomSource.Seed(11);
    pattern.Init(2, 200, 10, W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(At(x, y), 0x00336699u | (pattern.ValueAt(x, y, 0) & 0xFF000000u)) << x << "," << y;
    // Independent of the generator compared above: the top must lie near level b, 10, and the
    // bottom near level a, 200, each with a margin of 10. Exchanged levels would fail here.
    EXPECT_LT(At(0, 0) >> 24, 20u);
    EXPECT_GT(At(0, H - 1) >> 24, 190u);
}

TEST_F(ScreenRenderer, CrawlBandRunsTenRowsPastTheUnitsOnBothSides) {
    g_screenCount = 1;
    g_screenTable[0].kind = SK_CRAWL;
    g_screenTable[0].background.colour = 0xFF0000FFu;
    // The units cover rows 100 to 150, so the band is rows 90 to 160, both included. Across it
    // runs the full frame width, which is why the first and last columns are tested although the
    // units span only 100 to 500. Rows outside the band are cleared to 0.
    RECT a = {100, 100, 300, 140}, b = {400, 120, 500, 150};
    g_unitTable[g_unitCount++] = new CTitleUnit(nullptr, a);
    g_unitTable[g_unitCount++] = new CTitleUnit(nullptr, b);
    std::vector<uint32_t> still(size_t(W) * H, 0x12345678u);
    CScreenRenderer(0, W, H).RenderStill(still.data());
    for (int y : {89, 90, 160, 161}) {
        const bool inside = y >= 90 && y <= 160;
        EXPECT_EQ(still[size_t(y) * W], inside ? 0xFF0000FFu : 0u) << "row " << y;
        EXPECT_EQ(still[size_t(y) * W + W - 1], inside ? 0xFF0000FFu : 0u) << "row " << y;
    }
}

TEST_F(ScreenRenderer, Luminance) {
    // Exact whole numbers, to be kept to the unit: grey 128 gives 127, and red, green and blue add
    // up to 254, one less than white. The usual weight of 0.114 would give 29 for blue, not 28, so
    // a floating-point formula is no drop-in replacement.
    const struct {
        uint32_t pixel;
        int luminance;
    } cases[] = {
        {0x00FFFFFFu, 255}, {0xFF808080u, 127}, {0x00010101u, 0},
        {0x00FF0000u, 76},  {0x0000FF00u, 150}, {0x000000FFu, 28},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLuminance(c.pixel), c.luminance) << std::hex << c.pixel;
}

}  // namespace
