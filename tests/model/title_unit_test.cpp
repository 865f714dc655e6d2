// Construction, defaults and destruction of title units.
#include "model/title_unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "common/model_reset.h"
#include "model/screen_record.h"

namespace {

// Constructors read globals such as the current screen, its kind and the settings, so the model is
// reset on both sides of a test to keep one test's values out of the next.
class TitleUnitTest : public ::testing::Test {
protected:
    void SetUp() override { cgtest::ResetTitleModel(); }
    void TearDown() override { cgtest::ResetTitleModel(); }
};

// The shape is given as a function, so the unit is built inside the loop, under the trace that
// names the case, and each pass owns and frees its own.
struct ShapeCase {
    const char* name;
    std::function<CTitleUnit*()> make;
    int kind;
    RECT rect;
    int pointCount;
    int radius;
    // the shape's box: origin and size
    int boxLeft, boxTop, boxWidth, boxHeight;
};

TEST_F(TitleUnitTest, ShapeConstructorsSetKindRectangleAndBox) {
    // Rectangles and ellipses count both edges in their box, so 100 to 200 is 101 wide. Round
    // shapes use twice the radius: the circle of radius 20 is 40 wide and starts at 100 - 20 = 80.
    // The kind is the family's base plus the last argument, as in 30 + 11 = 41 for the ellipse.
    const ShapeCase cases[] = {
        // corners given bottom-right first: the rectangle is normalised, the points are not
        {"rectangle", [] { return new CTitleUnit(nullptr, 200, 150, 100, 50, 2); }, 32,
         {100, 50, 200, 150}, 2, 0, 100, 50, 101, 101},
        {"ellipse", [] { return new CTitleUnit(nullptr, 10, 20, 50, 30, 11); }, 41,
         {10, 20, 50, 30}, 2, 0, 10, 20, 41, 11},
        {"circle", [] { return new CTitleUnit(nullptr, 100, 80, 20, 1); }, 21,
         {80, 60, 120, 100}, 1, 20, 80, 60, 40, 40},
        {"polygon", [] { return new CTitleUnit(nullptr, 50, 50, 10, 6, 1.0, 2); }, 52,
         {40, 40, 60, 60}, 1, 10, 40, 40, 20, 20},
        {"star", [] { return new CTitleUnit(nullptr, 50, 50, 10, 5, 40, -0.5, 0); }, 60,
         {40, 40, 60, 60}, 1, 10, 40, 40, 20, 20},
        // radius of (0,0)-(3,4) is 5
        {"arc", [] { return new CTitleUnit(nullptr, 0, 0, 3, 4, 7, 7, 1); }, 71,
         {-5, -5, 5, 5}, 3, 5, -5, -5, 10, 10},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CTitleUnit> unit(c.make());
        EXPECT_EQ(unit->m_kind, c.kind);
        EXPECT_EQ(unit->m_rect.left, c.rect.left);
        EXPECT_EQ(unit->m_rect.top, c.rect.top);
        EXPECT_EQ(unit->m_rect.right, c.rect.right);
        EXPECT_EQ(unit->m_rect.bottom, c.rect.bottom);
        EXPECT_EQ(unit->m_pointCount, c.pointCount);
        EXPECT_EQ(unit->m_radius, c.radius);
        EXPECT_EQ(unit->m_originX, c.boxLeft);
        EXPECT_EQ(unit->m_originY, c.boxTop);
        EXPECT_EQ(unit->m_charWidth, c.boxWidth);
        EXPECT_EQ(unit->m_charHeight, c.boxHeight);
        // None of these shapes is a freehand drawing, so their points stay in the unit's fixed
        // arrays and no separate ones are made.
        EXPECT_EQ(unit->m_freehandX, nullptr);
    }
}

TEST_F(TitleUnitTest, ShapeConstructorsKeepTheirDefiningValues) {
    CTitleUnit rect(nullptr, 200, 150, 100, 50, 0);
    // The points keep the order in which they were given, bottom-right first; only the rectangle
    // and the box are put in order.
    EXPECT_EQ(rect.m_pointX[0], 200);
    EXPECT_EQ(rect.m_pointY[0], 150);
    EXPECT_EQ(rect.m_pointX[1], 100);
    EXPECT_EQ(rect.m_pointY[1], 50);

    // start angles in whole degrees, truncated toward zero
    EXPECT_EQ(CTitleUnit(nullptr, 0, 0, 10, 5, -0.5, 0).m_startAngle, -28);
    // 1.0 radian is 57.3 degrees and gives 57. Above, -0.5 is -28.6 degrees and gives -28, where
    // rounding down would give -29.
    EXPECT_EQ(CTitleUnit(nullptr, 0, 0, 10, 5, 1.0, 0).m_startAngle, 57);
    CTitleUnit star(nullptr, 0, 0, 10, 7, 45, 1.0, 1);
    EXPECT_EQ(star.m_vertexCount, 7);
    EXPECT_EQ(star.m_innerRadius, 45);
    EXPECT_EQ(star.m_startAngle, 57);

    // The first two points set the radius; the last pair of coordinates is kept as the third
    // point.
    CTitleUnit arc(nullptr, 0, 0, 3, 4, 7, 8, 0);
    EXPECT_EQ(arc.m_pointX[2], 7);
    EXPECT_EQ(arc.m_pointY[2], 8);

    // Left and right as well as top and bottom come in swapped and must be put in order. The width
    // is the plain difference, 300 - 100 = 200, without the extra 1 that a rectangle shape gets.
    CTitleUnit bare(nullptr, RECT{300, 200, 100, 50});
    EXPECT_EQ(bare.m_kind, UK_STYLE);
    EXPECT_EQ(bare.m_rect.left, 100);
    EXPECT_EQ(bare.m_charWidth, 200);
    EXPECT_EQ(bare.m_charHeight, 150);
    EXPECT_EQ(bare.m_originX, 100);
    EXPECT_EQ(bare.m_originY, 50);
}

TEST_F(TitleUnitTest, PolylineOwnsItsPointsAndBoundsThem) {
    const POINT points[] = {{30, 40}, {10, 90}, {70, 20}};
    CTitleUnit unit(nullptr, points, 3, 2);
    EXPECT_EQ(unit.m_kind, 12);
    EXPECT_EQ(unit.m_pointCount, 3);
    ASSERT_NE(unit.m_freehandX, nullptr);
    EXPECT_EQ(unit.m_freehandX[1], 10);
    EXPECT_EQ(unit.m_freehandY[1], 90);
    EXPECT_EQ(unit.m_originX, 10);
    EXPECT_EQ(unit.m_originY, 20);
    // The box spans the smallest to the largest coordinate with both ends counted: x from 10 to 70
    // gives 61, y from 20 to 90 gives 71.
    EXPECT_EQ(unit.m_charWidth, 61);
    EXPECT_EQ(unit.m_charHeight, 71);

    // A drawing without points still gets its arrays, so a null m_freehandX cannot be used to ask
    // whether a drawing is empty.
    CTitleUnit empty(nullptr, points, 0, 0);
    EXPECT_EQ(empty.m_pointCount, 0);
    EXPECT_NE(empty.m_freehandX, nullptr);
}

TEST_F(TitleUnitTest, DefaultsOfANewUnit) {
    // The globals are read while the unit is constructed, so they have to be set first. The
    // wipe-in length of the settings turns up as the unit's effect length.
    g_settings.wipeInLength = 77;
    g_currentScreen = -4;  // a negative current screen gives its absolute value
    g_currentItem = 3;
    CTitleUnit unit(nullptr, 100, 100, 10, 0);

    EXPECT_EQ(unit.m_screen, 4);
    EXPECT_EQ(unit.m_item, 3);
    EXPECT_STREQ(unit.m_faceChinese, "宋体");
    EXPECT_STREQ(unit.m_faceWestern, "Arial");
    EXPECT_EQ(unit.m_charsetChinese, 134);
    EXPECT_EQ(unit.m_charsetWestern, 0);
    EXPECT_EQ(unit.m_lineSpacing, 16);
    EXPECT_EQ(unit.m_horizontal, 1);
    EXPECT_EQ(unit.m_edgeWidth, 2);
    EXPECT_EQ(unit.m_penWidth, 2);
    EXPECT_EQ(unit.m_level1, 255);
    EXPECT_EQ(unit.m_blurAmount, 5);
    EXPECT_EQ(unit.m_effectFlags, 0x11u);
    EXPECT_EQ(unit.m_effectParams[4], int32_t(0xFF0000FF));
    EXPECT_EQ(unit.m_effectParams[5], 120);
    EXPECT_EQ(unit.m_effectLength, 77);
    EXPECT_EQ(unit.m_playMode, PM_STATIC);
    EXPECT_EQ(unit.m_keyFrameCount, 0);
    EXPECT_EQ(unit.m_frameTable, nullptr);
    EXPECT_EQ(unit.m_handwritingWord, -1);
    EXPECT_EQ(unit.m_handleSize, 8);
    EXPECT_EQ(unit.m_pieceCount, 0);
    EXPECT_EQ(unit.m_karaokeSinger, 0);

    // All five layers start alike but for the colour of layer 1, the edge, which is dark where the
    // others are light.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const FillLayer& layer = unit.m_fill[i];
        EXPECT_EQ(layer.fillKind, 0);
        EXPECT_EQ(layer.option, 1);
        EXPECT_EQ(layer.colour, i == 1 ? 0xFF080808u : 0xFFFCFCFCu);
        EXPECT_EQ(layer.gradientColours[0], 0xFFFF0000u);
        EXPECT_EQ(layer.gradientColours[7], 0xFF00FFFFu);
        EXPECT_EQ(layer.gradientColours[8], 0xFFFF0000u);
        EXPECT_EQ(layer.gradientPositions[5], 0u);
        EXPECT_EQ(layer.gradientShape, 1);
        EXPECT_EQ(layer.stopCount, 0);
        EXPECT_EQ(layer.gradientParam1, 1);
        EXPECT_EQ(layer.templateTile, 1);
        EXPECT_EQ(layer.alphaValue, 255);
        EXPECT_EQ(layer.alphaLevelB, 255);
        EXPECT_EQ(layer.value168, 2);
        EXPECT_EQ(layer.pictureFile[0], '\0');
    }
}

TEST_F(TitleUnitTest, EdgeColourAndExtraLayersFollowTheCurrentScreenKind) {
    // The kind must be set before the constructor runs. On a lyrics screen the edge layer gets
    // another colour than the default 0xFF080808.
    g_currentScreenKind = SK_LYRICS;
    EXPECT_EQ(CTitleUnit(nullptr, 0, 0, 5, 0).m_fill[1].colour, 0xFF303030u);

    g_currentScreenKind = SK_KARAOKE;
    CTitleUnit unit(nullptr, 0, 0, 5, 0);
    EXPECT_EQ(unit.m_karaokeSinger, 1);
    // the extra layers live in the unit's own key-frame and handwriting storage
    EXPECT_EQ(unit.m_extraFill[0], &unit.m_extraFillA[0]);
    // The four extra layers are reached through pointers into two arrays inside the same unit: the
    // first two in one array, the last two in the other. They are not separate allocations and
    // must not be freed.
    EXPECT_EQ(unit.m_extraFill[3], &unit.m_extraFillB[1]);
    EXPECT_EQ(unit.m_extraFill[0]->colour, 0xFF0000FFu);
    EXPECT_EQ(unit.m_extraFill[1]->colour, 0xFFFFFFFFu);
    // The first two extra layers have colours of their own; the last two start as exact copies of
    // the fill layers with the same index.
    EXPECT_EQ(std::memcmp(unit.m_extraFill[2], &unit.m_fill[2], sizeof(FillLayer)), 0);
    EXPECT_EQ(std::memcmp(unit.m_extraFill[3], &unit.m_fill[3], sizeof(FillLayer)), 0);
}

TEST_F(TitleUnitTest, DefaultKeyFrameIsTheRectangleCentreOverTheFrame) {
    CTitleUnit unit(nullptr, 100, 50, 301, 150, 0);
    KeyFrameRecord key;
    // Fills the record with a pattern first, so a field that InitKeyFrame forgets to set cannot
    // pass by happening to be zero.
    std::memset(&key, 0x5A, sizeof(key));
    unit.InitKeyFrame(&key);
    // The centre is found in whole numbers: (100 + 301) / 2 = 200.5 becomes 200. The clip
    // rectangle does not follow the shape but covers the full 720 by 576 frame.
    EXPECT_EQ(key.x, 200);
    EXPECT_EQ(key.y, 100);
    EXPECT_EQ(key.layer, 0);
    EXPECT_EQ(key.spare1, 0);
    EXPECT_EQ(key.turn, 0);
    EXPECT_EQ(key.alpha, 255);
    EXPECT_EQ(key.scaleX, 1.0f);
    EXPECT_EQ(key.scaleY, 1.0f);
    EXPECT_EQ(key.factor3, 1.0f);
    EXPECT_EQ(key.clipLeft, 0);
    EXPECT_EQ(key.clipTop, 0);
    EXPECT_EQ(key.clipRight, 720);
    EXPECT_EQ(key.clipBottom, 576);
}

// Stands in for a rendered picture. It is made with array new and handed over to the unit, whose
// destructor has to release it in the matching way.
uint32_t* Image() { return new uint32_t[4](); }

// The sanitizer's leak and double-free checks judge these.
TEST_F(TitleUnitTest, DestructionFreesEveryPieceOnce) {
    // a karaoke line of 150 pieces: its sung copies from slot 100 on overlap its pieces
    CTitleUnit* karaoke = new CTitleUnit(nullptr, 0, 0, 5, 0);
    karaoke->m_karaokeSinger = 2;
    karaoke->m_pieceCount = 150;
    // Pieces use slots 0 to 149 and the sung copies 100 to 249, so 250 slots are filled and 100 to
    // 149 belong to both ranges. Freeing the two ranges one after the other would free those fifty
    // twice.
    for (int i = 0; i < 250; ++i) karaoke->m_pieceImage[i] = Image();
    karaoke->m_composedImage = Image();
    delete karaoke;

    // a clock keeps the digit images beyond its eight pieces
    CTitleUnit* clock = new CTitleUnit(nullptr, 0, 0, 5, 0);
    clock->m_kind = UK_DIGITAL_CLOCK;
    clock->m_pieceCount = 8;
    // Nineteen images against a piece count of 8: a destructor that went by the count alone would
    // leak the other eleven.
    for (int i = 0; i < 19; ++i) clock->m_pieceImage[i] = Image();
    delete clock;

    // pieces set aside by a tile split, and handwriting points
    CTitleUnit* tiled = new CTitleUnit(nullptr, 0, 0, 5, 0);
    tiled->m_savedPieceCount = 2;
    tiled->m_savedPieceImage[0] = Image();
    tiled->m_savedPieceImage[1] = Image();
    tiled->m_handwritingPointCount = 4;
    // The loop variable is a reference to the pointer, so the new arrays are stored in the unit
    // itself and not in a copy.
    for (int32_t*& points : tiled->m_handPoints) points = new int32_t[4]();
    delete tiled;
}

}  // namespace

namespace {

// Taking the arrays by reference to exactly eight ints keeps their size, so sizeof gives the full
// 32 bytes and not that of a pointer. The remaining fields are zero.
FrameGeometry FrameWithHandles(const int (&x)[8], const int (&y)[8]) {
    FrameGeometry g{};
    std::memcpy(g.handleX, x, sizeof(x));
    std::memcpy(g.handleY, y, sizeof(y));
    g.handleSize = 8;
    return g;
}

TEST_F(TitleUnitTest, HandleBoxesLieOutsideTheFrameTouchingTheirHandles) {
    CTitleUnit unit(nullptr, 0, 0, 100, 50, 0);
    // Handles run clockwise from the top-left corner, with corners at even and edge middles at odd
    // numbers.
    FrameGeometry g = FrameWithHandles({0, 50, 100, 100, 100, 50, 0, 0}, {0, 0, 0, 25, 50, 50, 50, 25});
    unit.PlaceHandleBoxes(g);
    // Handle boxes are 8 pixels wide. At a corner the box lies diagonally outside, as (-8, -8) to
    // (0, 0) for handle 0. At an edge middle it is centred along the edge and lies outside across
    // it: 50 - 4 = 46 to 54 in x, -8 to 0 in y for handle 1.
    const struct {
        int box;
        POINT first, third;
    } cases[] = {
        {0, {-8, -8}, {0, 0}},   {1, {46, -8}, {54, 0}},   {2, {100, -8}, {108, 0}},
        {3, {100, 21}, {108, 29}}, {4, {100, 50}, {108, 58}}, {5, {46, 50}, {54, 58}},
        {6, {-8, 50}, {0, 58}},  {7, {-8, 21}, {0, 29}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(g.handleBox[c.box][0].x, c.first.x);
        EXPECT_EQ(g.handleBox[c.box][0].y, c.first.y);
        EXPECT_EQ(g.handleBox[c.box][1].x, c.third.x);  // clockwise: top-right next
        EXPECT_EQ(g.handleBox[c.box][1].y, c.first.y);
        EXPECT_EQ(g.handleBox[c.box][2].x, c.third.x);
        EXPECT_EQ(g.handleBox[c.box][2].y, c.third.y);
        EXPECT_EQ(g.handleBox[c.box][3].x, c.first.x);
    }

    // turned a quarter clockwise about handle 0: the boxes turn with the frame (the turned
    // offsets are truncated, so a corner may land a pixel short)
    FrameGeometry r = FrameWithHandles({0, 0, 0, -25, -50, -50, -50, -25}, {0, 50, 100, 100, 100, 50, 0, 0});
    // The quarter turn takes (x, y) to (-y, x). The first corner of box 0 goes from (-8, -8) to
    // (8, -8), and the far corner of box 4 from (108, 58) to (-58, 108).
    unit.PlaceHandleBoxes(r);
    EXPECT_NEAR(r.handleBox[0][0].x, 8, 1);
    EXPECT_NEAR(r.handleBox[0][0].y, -8, 1);
    // Exact, unlike its neighbours: this corner of the box is the handle itself, so no turned
    // offset is added to it.
    EXPECT_EQ(r.handleBox[0][2].x, 0);
    EXPECT_EQ(r.handleBox[0][2].y, 0);
    EXPECT_NEAR(r.handleBox[4][0].x, -50, 1);
    EXPECT_NEAR(r.handleBox[4][0].y, 100, 1);
    EXPECT_NEAR(r.handleBox[4][2].x, -58, 1);
    EXPECT_NEAR(r.handleBox[4][2].y, 108, 1);
}

}  // namespace

namespace {

TEST_F(TitleUnitTest, TextConstructorTakesTheFontTemplate) {
    // The four numbers differ so that a swap of charset and pitch, or of the Chinese and the
    // Western font, would be noticed.
    const FontTemplate font = {"黑体", "Times New Roman", 1, 2, 3, 4};
    CTitleUnit unit(nullptr, &font, 300, 200, 100, 100);
    EXPECT_EQ(unit.m_kind, UK_TEXT);
    EXPECT_EQ(unit.m_pointCount, 0);
    EXPECT_EQ(unit.m_text[0], '\0');
    EXPECT_STREQ(unit.m_faceChinese, "黑体");
    EXPECT_STREQ(unit.m_faceWestern, "Times New Roman");
    EXPECT_EQ(unit.m_charsetChinese, 1);
    EXPECT_EQ(unit.m_pitchChinese, 2);
    EXPECT_EQ(unit.m_charsetWestern, 3);
    EXPECT_EQ(unit.m_pitchWestern, 4);

    // Without a template the unit keeps the default fonts that any new unit starts with, so a null
    // pointer is a valid argument here.
    CTitleUnit plain(nullptr, nullptr, 0, 0, 50, 50);
    EXPECT_STREQ(plain.m_faceChinese, "宋体");
    EXPECT_EQ(plain.m_charsetChinese, 134);
}

}  // namespace
