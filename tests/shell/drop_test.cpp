// Library drops in the running editor, driven through the message queue as a page starts them:
// WM_BEGIN_LIBRARY_DRAG, mouse moves and the release. What each kind changes where it lands,
// the text layouts, the clock and picture units, undo of a group drop, and the drag itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/window_pixels.h"
#include "editor_run.h"
#include "model/screen_record.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/style_state.h"
#include "resources/main_frame_ids.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

using namespace editortest;
using widgettest::Pixels;

namespace {

class Drops : public EditorTest {
protected:
    static CTitleUnit* AddUnit(int left, int top, int right, int bottom, const char* text = "AB") {
        auto* u = new CTitleUnit(g_titleWnd, &g_fontTemplate, left, top, right, bottom);
        std::strcpy(u->m_text, text);
        u->m_screen = g_currentScreen;
        u->m_item = g_currentItem;
        u->Relayout();
        u->Render(3);
        g_unitTable[g_unitCount++] = u;
        return u;
    }
    // The drag of a page: announced, moved to the scene point and released there. The input
    // is queued: the editor's own loop takes it before the next step.
    static void Drag(int kind, int item, POINT scene) {
        POINT p{scene.x - g_viewOriginX, scene.y - g_viewOriginY};
        ::ClientToScreen(g_titleWnd->m_hWnd, &p);
        DragToScreenPoint(kind, item, p);
    }
    static void DragToScreenPoint(int kind, int item, POINT screen) {
        ::SendMessageA(g_mainFrame->m_hWnd, WM_BEGIN_LIBRARY_DRAG, WPARAM(kind), LPARAM(item));
        cgtest::MouseMove(screen.x, screen.y);
        cgtest::MouseButton(0, false, screen.x, screen.y);
    }
    static void ClearUnits() {
        for (int i = 0; i < g_unitCount; ++i) delete g_unitTable[i], g_unitTable[i] = nullptr;
        g_unitCount = 0;
        g_selectedUnit = -1;
    }
    static POINT Middle(const CTitleUnit* u) {
        return POINT{(u->m_rect.left + u->m_rect.right) / 2, (u->m_rect.top + u->m_rect.bottom) / 2};
    }
    static ScreenRecord& Screen() { return g_screenTable[g_currentScreen]; }
    static void MakeKind(int kind) {
        g_screenTable[g_currentScreen].kind = kind;
        g_currentScreenKind = kind;
    }
};

// The drops as one table: kind, item, where (on the unit, an empty place, outside the frame)
// and the screen kind, against what they change.
TEST_F(Drops, EachKindChangesWhatItsTableSays) {
    struct Case {
        const char* name;
        int screenKind, kind, item;
        bool onTheUnit;
        std::function<void(CTitleUnit&)> check;
    };
    static const std::vector<Case> cases = {
        {"wipe-in 1003 on a unit", SK_TITLE, CMainFrame::DRAG_WIPE_MODE, 1003, true,
         [](CTitleUnit&) {
             EXPECT_EQ(Screen().wipeInKind, 3);
             EXPECT_STREQ(Screen().wipeInMask, "");
         }},
        {"wipe-in 1003 on an empty place", SK_TITLE, CMainFrame::DRAG_WIPE_MODE, 1003, false,
         [](CTitleUnit&) {
             EXPECT_EQ(Screen().wipeInKind, 3);
             EXPECT_STREQ(Screen().wipeInMask, "");
         }},
        {"play mode 5 on a unit", SK_TITLE, CMainFrame::DRAG_WIPE_MODE, 5, true,
         [](CTitleUnit& u) {
             EXPECT_EQ(u.m_playMode, 5);
             EXPECT_EQ(u.m_keyFrameCount, 0);
             EXPECT_EQ(Screen().wipeInKind, -1);
         }},
        {"play mode 202 is 1", SK_TITLE, CMainFrame::DRAG_WIPE_MODE, 202, true,
         [](CTitleUnit& u) { EXPECT_EQ(u.m_playMode, 1); }},
        {"a colour on an empty place", SK_TITLE, CMainFrame::DRAG_COLOR, 0, false,
         [](CTitleUnit&) {
             EXPECT_EQ(Screen().background.fillKind, 0);
             EXPECT_EQ(Screen().background.colour, 0xFF204060u);
             EXPECT_EQ(Screen().background.alphaValue, 77);
             EXPECT_EQ(Screen().background.alphaMode, 0);
         }},
        {"a colour on a unit", SK_TITLE, CMainFrame::DRAG_COLOR, 0, true,
         [](CTitleUnit& u) { EXPECT_EQ(u.m_fill[0].colour, 0xFF204060u); }},
        {"a symbol on an empty place", SK_TITLE, CMainFrame::DRAG_SYMBOL, 0x13 | 0x41 << 8 | 3 << 16, false,
         [](CTitleUnit&) {
             ASSERT_EQ(g_unitCount, 2);
             const CTitleUnit& s = *g_unitTable[1];
             EXPECT_EQ(s.m_kind, UK_SYMBOL);
             EXPECT_EQ(std::memcmp(s.m_text, "\x13\x41\x03", 4), 0);
             EXPECT_LE(std::abs(s.m_rect.left - 500), 8);
             EXPECT_EQ(g_selectedUnit, 1);
         }},
    };
    static CTitleUnit* unit = nullptr;
    std::vector<std::function<void()>> steps;
    for (const Case& c : cases) {
        steps.push_back([&c] {
            g_fillLayer = 0;
            g_templateUnit->m_fill[0].colour = 0xFF204060u;
            g_templateUnit->m_fill[0].alphaValue = 77;
            ClearUnits();
            InitScreenRecord(&Screen(), c.screenKind);
            MakeKind(c.screenKind);
            std::strcpy(Screen().wipeInMask, "mask");
            unit = AddUnit(100, 100, 200, 140);
            unit->m_keyFrameCount = 3;
            Drag(c.kind, c.item, c.onTheUnit ? Middle(unit) : POINT{500, 400});
        });
        steps.push_back([&c] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(g_mainFrame->DragState(), 0);
            c.check(*unit);
        });
    }
    WhenShown(steps);
    EXPECT_EQ(Launch(), 1);
}

// On a karaoke unit a colour left of the middle colours the sung layer, right of it the normal
// one; a picture on a text unit fills its current layer, on a picture unit it replaces layer 0;
// a picture path longer than a layer holds is refused.
TEST_F(Drops, KaraokeHalvesAndPictures) {
    static CTitleUnit* unit = nullptr;
    // points in the unit's left and right halves, and its middle
    static auto at = [](int fraction) {
        const RECT& r = unit->m_rect;
        return POINT{r.left + (r.right - r.left) * fraction / 8, (r.top + r.bottom) / 2};
    };
    WhenShown({[] {
                   g_fillLayer = 1;
                   g_templateUnit->m_fill[1].colour = 0xFF00AA00u;
                   MakeKind(SK_KARAOKE);
                   unit = AddUnit(100, 100, 300, 140);
                   unit->m_karaokeSinger = 1;
                   unit->m_extraFill[1]->colour = 0;
                   unit->m_fill[1].colour = 0;
                   Drag(CMainFrame::DRAG_COLOR, 0, at(1));
               },
               [] {
                   EXPECT_EQ(unit->m_extraFill[1]->colour, 0xFF00AA00u);
                   EXPECT_EQ(unit->m_fill[1].colour, 0u);
                   Drag(CMainFrame::DRAG_COLOR, 0, at(7));
               },
               [] {
                   EXPECT_EQ(unit->m_fill[1].colour, 0xFF00AA00u);
                   MakeKind(SK_TITLE);
                   std::strcpy(g_textureFile, "images\\sky.bmp");
                   g_textureFlags = 1;
                   Drag(CMainFrame::DRAG_PICTURE_FILE, 0, at(4));
               },
               [] {
                   EXPECT_EQ(unit->m_fill[1].fillKind, 3);
                   EXPECT_STREQ(unit->m_fill[1].pictureFile, "images\\sky.bmp");
                   EXPECT_EQ(unit->m_fill[1].alphaMode, 3);
                   std::strcpy(unit->m_text, "\x14");
                   std::strcpy(g_textureFile, "images\\sea.bmp");
                   Drag(CMainFrame::DRAG_PICTURE_FILE, 0, at(4));
               },
               [] {
                   EXPECT_EQ(unit->m_fill[0].fillKind, 3);
                   EXPECT_STREQ(unit->m_fill[0].pictureFile, "images\\sea.bmp");
                   cgtest::ClearMessageBoxes();
                   const std::string longPath(200, 'a');
                   std::strcpy(g_textureFile, longPath.c_str());
                   Drag(CMainFrame::DRAG_PICTURE_FILE, 0, at(4));
               },
               [] {
                   EXPECT_STREQ(unit->m_fill[0].pictureFile, "images\\sea.bmp");
                   EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);
                   g_textureFile[0] = 0;
               }});
    EXPECT_EQ(Launch(), 1);
}

// A colour dropped on a group of three records one group whose count is its steps; one undo
// puts all three back.
TEST_F(Drops, ADropOnAGroupIsOneUndo) {
    std::vector<CTitleUnit*> units;
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
        g_fillLayer = 0;
        g_templateUnit->m_fill[0].colour = 0xFFFF0000u;
        for (int i = 0; i < 3; ++i) {
            units.push_back(AddUnit(100 + 120 * i, 100, 200 + 120 * i, 140));
            units.back()->m_fill[0].colour = 0xFF000001u + uint32_t(i);
            units.back()->m_grouped = 1;
        }
        delete g_unitTable[kGroupUnitSlot];
        g_unitTable[kGroupUnitSlot] = new CTitleUnit(g_titleWnd, 100, 100, 440, 140, 9);
        g_titleWnd->SelectUnit(kGroupUnitSlot);
        Drag(CMainFrame::DRAG_COLOR, 0, POINT{150, 120});
    });
    steps.push_back([&] {
        for (CTitleUnit* u : units) EXPECT_EQ(u->m_fill[0].colour, 0xFFFF0000u);
        ASSERT_TRUE(g_mainFrame->CanUndo());
        g_mainFrame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(units[size_t(i)]->m_fill[0].colour, 0xFF000001u + uint32_t(i)) << i;
    });
    WhenShown(steps);
    EXPECT_EQ(Launch(), 1);
}

// Released outside the frame, a drop changes no unit and no background; screen-level kinds
// still act. Esc ends a drag with no drop.
TEST_F(Drops, OutsideTheFrameAndEscape) {
    static CTitleUnit* unit = nullptr;
    static uint32_t background = 0;
    auto outside = [] {
        RECT frame;
        ::GetWindowRect(g_mainFrame->m_hWnd, &frame);
        return POINT{frame.right + 30, frame.bottom + 30};
    };
    WhenShown({[&] {
                   unit = AddUnit(100, 100, 200, 140);
                   unit->m_fill[0].colour = 1;
                   g_templateUnit->m_fill[0].colour = 0xFFFF0000u;
                   background = Screen().background.colour;
                   DragToScreenPoint(CMainFrame::DRAG_COLOR, 0, outside());
               },
               [&] {
                   EXPECT_EQ(unit->m_fill[0].colour, 1u);
                   EXPECT_EQ(Screen().background.colour, background);
                   DragToScreenPoint(CMainFrame::DRAG_WIPE_MODE, 1004, outside());
               },
               [&] {
                   EXPECT_EQ(Screen().wipeInKind, 4);
                   ::SendMessageA(g_mainFrame->m_hWnd, WM_BEGIN_LIBRARY_DRAG, CMainFrame::DRAG_COLOR, 0);
                   EXPECT_EQ(g_mainFrame->DragState(), 1);
                   g_titleWnd->SetFocus();
                   cgtest::PressKey(VK_ESCAPE);
               },
               [&] {
                   EXPECT_EQ(g_mainFrame->DragState(), 0);
                   EXPECT_NE(::GetCapture(), g_mainFrame->m_hWnd);
                   POINT p = Middle(unit);
                   ::ClientToScreen(g_titleWnd->m_hWnd, &p);
                   cgtest::MouseMove(p.x, p.y);
                   cgtest::MouseButton(0, true, p.x, p.y);
                   cgtest::MouseButton(0, false, p.x, p.y);
               },
               [&] {
                   // an ordinary click: the unit is selected, nothing dropped
                   EXPECT_EQ(unit->m_fill[0].colour, 1u);
                   EXPECT_EQ(g_selectedUnit, 0);
               }});
    EXPECT_EQ(Launch(), 1);
}

// Mid-drag the frame shows the kind's image at the pointer less the hot spot (4, -39), and
// paint and timer messages still run.
TEST_F(Drops, TheDragImageFollowsThePointerAndTheEditorKeepsDrawing) {
    static int ticks = 0;
    ticks = 0;
    static const POINT client{400, 300};
    WhenShown({[] {
                   HWND frame = g_mainFrame->m_hWnd;
                   ::SendMessageA(frame, WM_BEGIN_LIBRARY_DRAG, CMainFrame::DRAG_COLOR, 0);
                   POINT screen = client;
                   ::ClientToScreen(frame, &screen);
                   cgtest::MouseMove(screen.x, screen.y);
                   ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
                   cgtest::AdvanceClock(20);
                   ::InvalidateRect(g_titleWnd->m_hWnd, nullptr, FALSE);
               },
               [] {
                   HWND frame = g_mainFrame->m_hWnd;
                   EXPECT_EQ(g_mainFrame->DragState(), 2);
                   EXPECT_EQ(::GetCapture(), frame);
                   EXPECT_GT(ticks, 0);
                   RECT dirty;
                   EXPECT_FALSE(::GetUpdateRect(g_titleWnd->m_hWnd, &dirty, FALSE));
                   const Pixels shot = widgettest::Snapshot(frame);
                   // the image's gold frame stands 2 pixels inside its 24 x 24 cell
                   auto gold = [](uint32_t p) { return (p & 0xFFFFFF) == 0xF0C030; };
                   const RECT near{client.x - 40, client.y, client.x + 60, client.y + 100};
                   const RECT box = shot.Region(near).BoxOf(gold);
                   EXPECT_EQ(near.left + box.left, client.x - 4 + 2);
                   EXPECT_EQ(near.top + box.top, client.y + 39 + 2);
                   EXPECT_EQ(box.right - box.left, 20);
                   cgtest::PressKey(VK_ESCAPE);
               },
               [] { EXPECT_EQ(g_mainFrame->DragState(), 0); }});
    EXPECT_EQ(Launch(), 1);
}

// Lyrics "A, B, blank, C" at two lines a page: pages (A, B) and (C), bottoms 474, 530 and 530;
// 1,200 bytes of crawl text in lines of 100 become three units; the clock and the picture
// placements land where they belong.
TEST_F(Drops, TextLayoutsClockAndPictures) {
    WhenShown([&] {
        MakeKind(SK_LYRICS);
        Screen().linesPerPage = 2;
        char lyrics[] = "A\r\nB\r\n\r\nC\r\n";
        const int first = g_mainFrame->LyricsTextToUnits(lyrics);
        ASSERT_EQ(first, 0);
        ASSERT_EQ(g_unitCount, 3);
        // the boxes asked for end at these bottoms; the text's layout then fits them
        const int bottoms[3] = {474, 530, 530};
        const int items[3] = {0, 0, 1};
        EXPECT_EQ(g_unitTable[1]->m_rect.bottom - g_unitTable[0]->m_rect.bottom, 56);
        EXPECT_EQ(g_unitTable[2]->m_rect.bottom, g_unitTable[1]->m_rect.bottom);
        for (int i = 0; i < 3; ++i) {
            EXPECT_LE(std::abs(g_unitTable[i]->m_rect.bottom - bottoms[i]), 8) << i;
            EXPECT_EQ(g_unitTable[i]->m_item, g_currentItem + items[i]) << i;
        }
        ASSERT_TRUE(g_mainFrame->CanUndo());
        g_mainFrame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        EXPECT_EQ(g_unitCount, 0);

        MakeKind(SK_CRAWL);
        std::string crawl;
        for (int line = 0; line < 12; ++line) crawl += std::string(100, char('a' + line)) + "\r\n";
        std::vector<char> buffer(crawl.begin(), crawl.end());
        buffer.push_back(0);
        EXPECT_EQ(g_mainFrame->CrawlTextToUnits(buffer.data(), 10, 500), 0);
        ASSERT_EQ(g_unitCount, 3);
        EXPECT_EQ(std::strlen(g_unitTable[0]->m_text), 500u);
        EXPECT_EQ(std::strlen(g_unitTable[2]->m_text), 200u);
        // a run without breaks is cut into pieces a unit's text holds
        std::string run(2500, 'x');
        buffer.assign(run.begin(), run.end());
        buffer.push_back(0);
        g_mainFrame->CrawlTextToUnits(buffer.data(), 10, 500);
        ASSERT_EQ(g_unitCount, 6);
        EXPECT_EQ(std::strlen(g_unitTable[3]->m_text), 999u);
        EXPECT_EQ(std::strlen(g_unitTable[5]->m_text), 502u);

        MakeKind(SK_TITLE);
        const int clock = g_unitCount;
        ASSERT_TRUE(g_mainFrame->AddDigitalClockUnit());
        const CTitleUnit& c = *g_unitTable[clock];
        EXPECT_EQ(c.m_kind, UK_DIGITAL_CLOCK);
        // the clock shows the time once rendered; its box is laid out around (546, 42)
        EXPECT_EQ(std::strlen(c.m_text), 8u);
        EXPECT_EQ(c.m_text[2], ':');
        EXPECT_LE(std::abs(c.m_rect.left - (g_viewOriginX + 546)), 4);
        EXPECT_LE(std::abs(c.m_rect.top - 42), 4);
        struct Place {
            int placement, x, y, kind;
        } places[] = {{6, 540, 60, UK_ROUND_CLOCK}, {7, 540, 380, UK_CORNER_LOGO}, {8, 60, 60, UK_STATION_LOGO}};
        for (const Place& p : places) {
            const int index = g_unitCount;
            ASSERT_TRUE(g_mainFrame->AddPictureUnit("images\\none.bmp", p.placement, -1));
            const CTitleUnit& u = *g_unitTable[index];
            EXPECT_EQ(u.m_kind, p.kind);
            // the shape's box (its rectangle also takes the rendering's margin)
            EXPECT_EQ(u.m_originX, p.x + g_viewOriginX) << p.placement;
            EXPECT_EQ(u.m_originY, p.y + g_viewOriginY) << p.placement;
            EXPECT_EQ(u.m_charWidth, 103);  // a picture that does not read
            EXPECT_EQ(u.m_charHeight, 106);
            EXPECT_STREQ(u.m_fill[0].pictureFile, "images\\none.bmp");
        }
    });
    EXPECT_EQ(Launch(), 1);
}

// More lyric lines than a lyrics screen holds are refused before any unit is made; at a full
// table a text drop adds nothing, says so once and leaves undo balanced.
TEST_F(Drops, TooManyLinesAndAFullTable) {
    WhenShown([&] {
        MakeKind(SK_LYRICS);
        Screen().linesPerPage = 1;
        std::string text;
        for (int i = 0; i < 201; ++i) text += "L\r\n";
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back(0);
        cgtest::ClearMessageBoxes();
        EXPECT_EQ(g_mainFrame->LyricsTextToUnits(buffer.data()), -1);
        EXPECT_EQ(g_unitCount, 0);
        EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);

        for (int i = 0; i < kMaxUnits - 1; ++i) g_unitTable[i] = new CTitleUnit(nullptr, 0, 0, 10, 10, UK_RECTANGLE);
        g_unitCount = kMaxUnits - 1;
        char three[] = "a\r\nb\r\nc\r\n";
        cgtest::ClearMessageBoxes();
        g_mainFrame->LyricsTextToUnits(three);
        EXPECT_EQ(g_unitCount, kMaxUnits);
        EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);
        g_mainFrame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        EXPECT_EQ(g_unitCount, kMaxUnits - 1);
    });
    EXPECT_EQ(Launch(), 1);
}

}  // namespace
