// The frame's bars in the running editor: the faces the font bar lists and what choosing one
// sets, the project-mode combo and applying a mode, the tool option bar's layouts, the
// parameter bar of each tool, glyph samples applied to a unit, and the unit-tool bar clicked
// through, with a snapshot of the frame's top.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/window_pixels.h"
#include "editor_run.h"
#include "model/font_template.h"
#include "model/screen_record.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "pages/glyph_sample_library.h"
#include "pages/proj_mode_library.h"
#include "platform/win/commctrl.h"
#include "resources/bars_ids.h"
#include "resources/main_frame_ids.h"
#include "shell/font_bar.h"
#include "shell/main_tool_bar.h"
#include "shell/param_bar.h"
#include "shell/shell_messages.h"
#include "shell/tool_option_bar.h"

using namespace editortest;
using widgettest::Pixels;

namespace {

class Bars : public EditorTest {
protected:
    static std::string Lib(const char* leaf) { return WindowsName(Folder()) + "\\libs\\" + leaf; }
    static void MakeLibs() { fs::create_directories(Folder() / "libs"); }

    static CTitleUnit* AddUnit(int screen, const char* text) {
        auto* u = new CTitleUnit(nullptr, &g_fontTemplate, 100, 100, 300, 160);
        std::strcpy(u->m_text, text);
        u->m_screen = screen;
        g_unitTable[g_unitCount++] = u;
        return u;
    }
    // The button of a command in a tool bar, clicked at its middle.
    static void ClickButton(CToolBar* bar, UINT id) {
        RECT r;
        const int i = bar->CommandToIndex(id);
        ASSERT_GE(i, 0) << id;
        bar->GetItemRect(i, &r);
        cgtest::Click(bar->m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        cgtest::PumpPending();
    }
    static CRect ClientRectOf(CWnd* child) {
        CRect r;
        child->GetWindowRect(&r);
        g_mainFrame->ScreenToClient(&r);
        return r;
    }
    static void SetFace(FontList& list, int i, const char* name, uint8_t charset, uint8_t pitch = 0) {
        std::memset(list.name[i], 0, sizeof list.name[i]);
        std::strcpy(list.name[i], name);
        list.charset[i] = charset;
        list.pitchAndFamily[i] = pitch;
    }
    static std::vector<std::string> Items(CComboBox& combo) {
        std::vector<std::string> items;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            items.emplace_back(text);
        }
        return items;
    }
};

// Faces beginning with '@' are in neither combo; charset 128 and above and ".Vn" names are
// Chinese faces, the rest western; without a mode library the mode combo is empty and shows
// "模式".
TEST_F(Bars, TheFontBarSortsTheFacesAndListsNoModesWithoutALibrary) {
    WhenShown([&] {
        CFontBar* bar = g_mainFrame->FontBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->ModeCombo().GetCount(), 0);
        char text[32] = "";
        bar->ModeCombo().GetWindowText(text, sizeof text);
        EXPECT_STREQ(text, "模式");
        EXPECT_STREQ(bar->ChineseCombo().SampleText(), "Quib");
        EXPECT_STREQ(bar->WesternCombo().SampleText(), "Sample");

        FontList list{};
        list.count = 6;
        SetFace(list, 0, "宋体", 134);
        SetFace(list, 1, "@宋体", 134);
        SetFace(list, 2, "Arial", 0);
        SetFace(list, 3, "@Arial", 0);
        SetFace(list, 4, ".VnTime", 0);
        SetFace(list, 5, "MS Gothic", 128);
        bar->FillFaces(list);
        EXPECT_EQ(Items(bar->ChineseCombo()), (std::vector<std::string>{"宋体", ".VnTime", "MS Gothic"}));
        EXPECT_EQ(Items(bar->WesternCombo()), (std::vector<std::string>{"Arial"}));
        EXPECT_EQ(bar->ChineseCombo().GetCurSel(), 0);
        EXPECT_EQ(bar->WesternCombo().GetCurSel(), 0);
    });
    EXPECT_EQ(Launch(), 1);
}

// The tips text of the ini is cut to 9 bytes on a character boundary.
TEST_F(Bars, TheFontTipsAreCutOnACharacterBoundary) {
    WriteText(Folder() / "Zol_CG.ini", "[Zol_CG]\nOEM_Font_Tips=\xD7\xD6\xC4\xBB\xD7\xD6\xC4\xBB\xD7\xD6\n");
    WhenShown([&] { EXPECT_STREQ(g_mainFrame->FontBar()->ChineseCombo().SampleText(), "字幕字幕"); });
    EXPECT_EQ(Launch(), 1);
}

// "宋体" (GB2312) in the Chinese combo sets both faces of the template and the template unit;
// "Arial" in the western combo only the western face.
TEST_F(Bars, AChineseFaceSetsBothFacesAndAWesternFaceOnlyOne) {
    WhenShown([&] {
        CFontBar* bar = g_mainFrame->FontBar();
        g_fontList.count = 3;
        SetFace(g_fontList, 0, "宋体", 134, 2);
        SetFace(g_fontList, 1, "Arial", 0, 34);
        SetFace(g_fontList, 2, "黑体", 134, 1);
        bar->FillFaces(g_fontList);
        std::strcpy(g_templateUnit->m_faceChinese, "x");
        std::strcpy(g_templateUnit->m_faceWestern, "y");
        auto choose = [&](CComboBox& combo, UINT id, const char* face) {
            combo.SetCurSel(combo.FindStringExact(-1, face));
            bar->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
        };
        choose(bar->ChineseCombo(), IDC_CHINESE_FACE, "宋体");
        EXPECT_STREQ(g_templateUnit->m_faceChinese, "宋体");
        EXPECT_STREQ(g_templateUnit->m_faceWestern, "宋体");
        EXPECT_EQ(g_templateUnit->m_charsetChinese, 134);
        EXPECT_EQ(g_templateUnit->m_pitchWestern, 2);
        EXPECT_STREQ(g_fontTemplate.faceWestern, "宋体");
        choose(bar->WesternCombo(), IDC_WESTERN_FACE, "Arial");
        EXPECT_STREQ(g_templateUnit->m_faceChinese, "宋体");
        EXPECT_STREQ(g_templateUnit->m_faceWestern, "Arial");
        EXPECT_EQ(g_templateUnit->m_charsetWestern, 0);
        EXPECT_EQ(g_templateUnit->m_pitchWestern, 34);
        EXPECT_STREQ(g_fontTemplate.faceChinese, "宋体");
        EXPECT_STREQ(g_fontTemplate.faceWestern, "Arial");
        // a selected unit takes the face too
        CTitleUnit* unit = AddUnit(0, "A");
        g_selectedUnit = 0;
        choose(bar->ChineseCombo(), IDC_CHINESE_FACE, "黑体");
        EXPECT_STREQ(unit->m_faceChinese, "黑体");
        EXPECT_STREQ(unit->m_faceWestern, "黑体");
    });
    EXPECT_EQ(Launch(), 1);
}

// A 3-unit mode chosen in the combo appends 3 units to the current screen and gives it the
// mode's settings but not its kind and id; one undo takes the units back. A mode whose units
// do not fit into the table is refused with a message and changes nothing.
TEST_F(Bars, AModeFromTheBarIsAddedAndUndoneAndAModeThatDoesNotFitIsRefused) {
    MakeLibs();
    ASSERT_TRUE(CreateProjModeLibrary(Lib("msproj.lib").c_str()));
    g_screenTable[0].holdLength = 90;
    g_screenTable[0].background.colour = 0xFF112233u;
    g_screenTable[0].kind = SK_CRAWL;
    for (const char* t : {"x", "y", "z"}) AddUnit(0, t);
    ProjModeIndex index;
    ASSERT_EQ(ReadProjModeIndex(Lib("msproj.lib").c_str(), index), PMS_READ);
    ASSERT_TRUE(AddProjMode(Lib("msproj.lib").c_str(), index, "three", 0, ProjModeUnits(0), -1));
    cgtest::ResetTitleModel();

    WhenShown([&] {
        CFontBar* bar = g_mainFrame->FontBar();
        ASSERT_EQ(Items(bar->ModeCombo()), (std::vector<std::string>{"three"}));
        AddUnit(0, "kept");
        g_screenTable[0].screenId = 4242;
        const ScreenRecord before = g_screenTable[0];
        auto choose = [&] {
            bar->ModeCombo().SetCurSel(0);
            bar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PROJECT_MODE, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(bar->ModeCombo().m_hWnd));
        };
        choose();
        ASSERT_EQ(g_unitCount, 4);
        EXPECT_STREQ(g_unitTable[0]->m_text, "kept");
        EXPECT_STREQ(g_unitTable[3]->m_text, "z");
        for (int i = 1; i < 4; ++i) EXPECT_EQ(g_unitTable[i]->m_screen, 0);
        EXPECT_EQ(g_screenTable[0].holdLength, 90);
        EXPECT_EQ(g_screenTable[0].background.colour, 0xFF112233u);
        EXPECT_EQ(g_screenTable[0].kind, before.kind);
        EXPECT_EQ(g_screenTable[0].screenId, 4242);
        EXPECT_TRUE(g_mainFrame->CanUndo());
        g_mainFrame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        EXPECT_EQ(g_unitCount, 1);
        EXPECT_EQ(g_screenTable[0].background.colour, before.background.colour);

        // the table one short of the mode's units
        for (int i = g_unitCount; i < kMaxUnits - 2; ++i) g_unitTable[i] = new CTitleUnit(nullptr, 0, 0, 10, 10);
        g_unitCount = kMaxUnits - 2;
        cgtest::ClearMessageBoxes();
        const bool couldUndo = g_mainFrame->CanUndo();
        const int32_t hold = g_screenTable[0].holdLength = 12;
        choose();
        EXPECT_EQ(g_unitCount, kMaxUnits - 2);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
        EXPECT_EQ(cgtest::MessageBoxes()[0].caption, "模式");
        EXPECT_EQ(g_mainFrame->CanUndo(), couldUndo);
        EXPECT_EQ(g_screenTable[0].holdLength, hold);
    });
    EXPECT_EQ(Launch(), 1);
}

// Each tool's layout: its picture, its buttons, the bar's width of its left edge and 28
// pixels a button, and for check groups the first button down.
TEST_F(Bars, TheToolOptionBarLoadsTheLayoutOfEachTool) {
    struct Case {
        int tool;
        UINT bitmap;
        std::vector<UINT> buttons;
        bool group;
    };
    const std::vector<Case> cases = {
        {0, 142, {6119, 6120, 6121}, true},
        {1, 143, {6110, 6111, 6112, 6113}, true},
        {2, 318, {6049, 6050, 6051}, true},
        {3, 319, {6037, 6038, 6039, 6040, 6041, 6042}, true},
        {4, 320, {6043, 6044, 6045, 6046, 6047, 6048}, true},
        {5, 317, {6052, 6053, 6054, 6055, 6158}, true},
        {6, 321, {6056, 6057, 6058}, true},
        {7, 4052, {6159, 6160, 6161}, true},
        {8, 144, {6162, 6163, 6164}, false},
        {9, 4045, {6070, 6065, 6068, 6069, 6184, 6179, 6072}, false},
        {10, 4051, {4015, 4018, 4019, 4035, 4016, 4017}, false},
        {11, 4050, {4010, 4011, 4012, 4013, 4014}, true},
    };
    WhenShown([&] {
        CToolOptionBar* bar = g_mainFrame->ToolOptionBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->BitmapId(), 142u);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.tool);
            bar->SetTool(3);  // another layout first: nothing of it may stay
            bar->SetTool(c.tool);
            EXPECT_EQ(bar->BitmapId(), c.bitmap);
            ASSERT_EQ(bar->GetCount(), int(c.buttons.size()));
            for (size_t i = 0; i < c.buttons.size(); ++i) {
                EXPECT_EQ(bar->GetItemID(int(i)), c.buttons[i]);
                const bool down = bar->SendMessage(TB_ISBUTTONCHECKED, c.buttons[i]) != 0;
                EXPECT_EQ(down, c.group && i == 0) << i;
            }
            CRect r;
            bar->GetWindowRect(&r);
            EXPECT_EQ(r.Width(), CToolOptionBar::kLeftEdge + 28 * int(c.buttons.size()));
        }
        bar->SetTool(12);  // beyond the tools: nothing changes
        EXPECT_EQ(bar->BitmapId(), 4050u);
    });
    EXPECT_EQ(Launch(), 1);
}

// The parameter bar's ranges by tool, the polygon tool without concavity, and the vertex
// edit typed into: 2 gives 3, 200 gives 64; the spins are clamped the same way.
TEST_F(Bars, TheParameterBarHasTheToolsRangesAndClampsWhatIsTyped) {
    WhenShown({[&] {
                   g_mainFrame->SetTool(8);
                   CParamBar* bar = g_mainFrame->ParamBar();
                   ASSERT_NE(bar, nullptr);
                   int low = -1, high = -1;
                   bar->m_spin1.GetRange(low, high);
                   EXPECT_EQ(low, 0);
                   EXPECT_EQ(high, 99);
                   EXPECT_EQ(bar->m_spin1.GetPos(), 0);
                   bar->m_spin2.GetRange(low, high);
                   EXPECT_EQ(high, 255);
                   EXPECT_EQ(bar->m_spin2.GetPos(), 255);
                   char text[16] = "";
                   ::GetWindowTextA(::GetWindow(bar->m_hWnd, GW_CHILD), text, sizeof text);
                   EXPECT_STREQ(text, "层位:");

                   g_mainFrame->SetTool(6);
                   bar = g_mainFrame->ParamBar();
                   EXPECT_FALSE(bar->m_edit2.IsWindowEnabled());
                   EXPECT_FALSE(bar->m_spin2.IsWindowEnabled());
                   g_mainFrame->SetTool(7);
                   bar = g_mainFrame->ParamBar();
                   EXPECT_TRUE(bar->m_edit2.IsWindowEnabled());
                   bar->m_spin1.GetRange(low, high);
                   EXPECT_EQ(low, 3);
                   EXPECT_EQ(high, 64);
                   bar->m_spin2.GetRange(low, high);
                   EXPECT_EQ(high, 100);
                   EXPECT_EQ(bar->m_spin1.GetPos(), 5);
                   EXPECT_EQ(bar->m_spin2.GetPos(), 46);
                   bar->m_edit1.SetWindowText("");
                   bar->m_edit1.SetFocus();
                   cgtest::TypeText("2");
               },
               [&] {
                   EXPECT_EQ(g_starVertexCount, 3);
                   cgtest::TypeText("00");
               },
               [&] {
                   EXPECT_EQ(g_starVertexCount, 64);
                   CParamBar* bar = g_mainFrame->ParamBar();
                   // a spin step beyond the range is clamped as the edit is
                   NMUPDOWN change{{bar->m_spin2.m_hWnd, IDC_PARAM_SPIN2, UINT(UDN_DELTAPOS)}, 100, 5};
                   bar->SendMessage(WM_NOTIFY, IDC_PARAM_SPIN2, reinterpret_cast<LPARAM>(&change));
                   EXPECT_EQ(g_starConcavity, 100);
                   change = {{bar->m_spin1.m_hWnd, IDC_PARAM_SPIN1, UINT(UDN_DELTAPOS)}, 3, -1};
                   bar->SendMessage(WM_NOTIFY, IDC_PARAM_SPIN1, reinterpret_cast<LPARAM>(&change));
                   EXPECT_EQ(g_starVertexCount, 3);
                   g_mainFrame->SetTool(0);
                   EXPECT_EQ(g_mainFrame->ParamBar(), nullptr);
               }});
    EXPECT_EQ(Launch(), 1);
}

// A glyph sample keeps the unit's faces, charset bytes, text direction and karaoke state and
// brings its style; on karaoke screens mode 1 keeps the unit's sung layers and mode 2 makes the
// sample's first four layers the sung ones. A sample the library does not hold changes nothing.
TEST_F(Bars, AGlyphSampleStylesTheUnitButKeepsItsFacesAndKaraokeState) {
    MakeLibs();
    CTitleUnit styled(nullptr, &g_fontTemplate, 0, 0, 58, 58);
    std::strcpy(styled.m_faceChinese, "黑体");
    styled.m_charsetChinese = 1;
    styled.m_horizontal = 0;
    styled.m_edgeWidth = 7;
    styled.m_karaokeSinger = 0;
    for (int i = 0; i < 5; ++i) styled.m_fill[i].colour = 0xFF000010u + uint32_t(i);
    UnitRecord sampleRecord;
    styled.ToRecord(&sampleRecord);
    std::vector<uint32_t> thumbnail(kGlyphSamplePixels, 0);
    ASSERT_TRUE(AppendGlyphSample(Lib("zmsample.lib").c_str(), 0, sampleRecord, thumbnail.data()));

    WhenShown([&] {
        struct Case {
            int mode;
            uint32_t fill0, sung0, sung3;
        } cases[] = {{0, 0xFF000010u, 0, 0},
                     {1, 0xFF000010u, 0xFFAA0000u, 0xFFAA0003u},
                     {2, 0xFFBB0000u, 0xFF000010u, 0xFF000013u}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mode);
            CTitleUnit* unit = AddUnit(0, "A");
            std::strcpy(unit->m_faceChinese, "宋体");
            unit->m_charsetChinese = 134;
            unit->m_horizontal = 1;
            unit->m_karaokeSinger = c.mode ? 1 : 0;
            for (int i = 0; i < 5; ++i) unit->m_fill[i].colour = 0xFFBB0000u + uint32_t(i);
            if (c.mode)
                for (int i = 0; i < 4; ++i) unit->m_extraFill[i]->colour = 0xFFAA0000u + uint32_t(i);
            ASSERT_EQ(g_mainFrame->ApplyGlyphSample(g_unitCount - 1, 0, c.mode), 1);
            EXPECT_STREQ(unit->m_faceChinese, "宋体");
            EXPECT_EQ(unit->m_charsetChinese, 134);
            EXPECT_EQ(unit->m_horizontal, 1);
            EXPECT_EQ(unit->m_karaokeSinger, c.mode ? 1 : 0);
            EXPECT_EQ(unit->m_edgeWidth, 7);
            EXPECT_EQ(unit->m_fill[0].colour, c.fill0);
            if (c.mode) {
                EXPECT_EQ(unit->m_extraFill[0]->colour, c.sung0);
                EXPECT_EQ(unit->m_extraFill[3]->colour, c.sung3);
            }
        }
        CTitleUnit* unit = g_unitTable[0];
        unit->m_edgeWidth = 1;
        EXPECT_EQ(g_mainFrame->ApplyGlyphSample(0, 1, 0), 0);  // the library holds one sample
        EXPECT_EQ(g_mainFrame->ApplyGlyphSample(g_unitCount, 0, 0), 0);
        EXPECT_EQ(unit->m_edgeWidth, 1);
    });
    EXPECT_EQ(Launch(), 1);
}

// Through the queue: each unit tool clicked in turn chooses its tool with only its button
// down, the option bar shows its layout and the parameter bar stands for tools 6-8 only; then
// the vertex edit typed into, a face clicked in the dropped Chinese combo, and the frame's top:
// the three bars on one row in order, the unit-tool bar three buttons wide at the left.
TEST_F(Bars, TheUnitToolsDriveTheBarsAndTheTopShowsThemOnOneRow) {
    const std::vector<std::pair<UINT, int>> tools = {
        {ID_TOOL_SELECT, 0},       {ID_TOOL_TEXT, 1},         {ID_TOOL_RECTANGLE, 4},   {ID_TOOL_ELLIPSE, 5},
        {ID_TOOL_LINE, 3},         {ID_TOOL_CHORD, 2},        {ID_TOOL_POLYGON, 6},     {ID_TOOL_STAR, 7},
        {ID_TOOL_MOTION_TRACK, 8}, {ID_TOOL_PROJECT_CHOICE, 11}, {ID_TOOL_NLE_PLUGINS, 9}, {ID_TOOL_STAR, 7}};
    static const UINT layouts[12] = {142, 143, 318, 319, 320, 317, 321, 4052, 144, 4045, 4051, 4050};
    std::vector<std::function<void()>> steps;
    for (const auto& [id, tool] : tools) {
        steps.push_back([id = id, tool = tool] {
            CToolBar* bar = g_mainFrame->UnitToolBar();
            ClickButton(bar, id);
            EXPECT_EQ(g_currentTool, tool) << id;
            for (int i = 0; i < bar->GetCount(); ++i) {
                const UINT other = bar->GetItemID(i);
                EXPECT_EQ(bar->SendMessage(TB_ISBUTTONCHECKED, other) != 0, other == id) << id << " " << other;
            }
            EXPECT_EQ(g_mainFrame->ToolOptionBar()->BitmapId(), layouts[tool]);
            EXPECT_EQ(g_mainFrame->ParamBar() != nullptr, tool >= 6 && tool <= 8) << tool;
        });
    }
    steps.push_back([] {
        CParamBar* bar = g_mainFrame->ParamBar();
        ASSERT_NE(bar, nullptr);
        bar->m_edit1.SetWindowText("");
        bar->m_edit1.SetFocus();
        cgtest::TypeText("12");
    });
    std::string clicked;
    steps.push_back([&] {
        EXPECT_EQ(g_starVertexCount, 12);
        CFontCombo& combo = g_mainFrame->FontBar()->ChineseCombo();
        ASSERT_GE(combo.GetCount(), 1);
        cgtest::Click(combo.m_hWnd, 20, 10);
        cgtest::PumpPending();
        const HWND list = ::GetCapture();
        ASSERT_NE(list, nullptr);
        const int h = combo.GetItemHeight(0);
        cgtest::Click(list, 20, h / 2);
        cgtest::PumpPending();
        CString face;
        combo.GetLBText(combo.GetCurSel(), face);
        clicked = face;
        EXPECT_EQ(::GetCapture(), nullptr);
    });
    steps.push_back([&] {
        EXPECT_EQ(g_fontTemplate.faceWestern, clicked);
        CMainFrame& frame = *g_mainFrame;
        const CRect main = ClientRectOf(frame.MainToolBar()), font = ClientRectOf(frame.FontBar()),
                    options = ClientRectOf(frame.ToolOptionBar()), param = ClientRectOf(frame.ParamBar()),
                    units = ClientRectOf(frame.UnitToolBar());
        EXPECT_EQ(main.left, 0);
        for (const CRect& r : {main, font, options, param}) EXPECT_EQ(r.top, 0);
        EXPECT_LE(main.right, font.left);
        EXPECT_LE(font.right, options.left);
        EXPECT_LE(options.right, param.left);
        EXPECT_LE(param.right, 1024);
        // hosted, the parameter bar stands where the host's frame has it
        EXPECT_EQ(param.left, 706);
        EXPECT_EQ(param.Width(), 210);
        EXPECT_EQ(units.left, 0);
        EXPECT_GE(units.top, main.bottom);
        RECT first, third, fourth;
        frame.UnitToolBar()->GetItemRect(0, &first);
        frame.UnitToolBar()->GetItemRect(2, &third);
        frame.UnitToolBar()->GetItemRect(3, &fourth);
        EXPECT_EQ(fourth.left, first.left);
        EXPECT_LE(units.Width(), third.right + 4);

        // what the top shows: pictures in the main and option bars, the combos' fields in
        // the font bar, the vertex text in the parameter bar
        CRect window;
        frame.GetWindowRect(&window);
        CPoint origin(0, 0);
        frame.ClientToScreen(&origin);
        const Pixels top = widgettest::Snapshot(frame.m_hWnd);
        auto region = [&](const CRect& r) {
            return top.Region(RECT{r.left + origin.x - window.left, r.top + origin.y - window.top,
                                   r.right + origin.x - window.left, r.bottom + origin.y - window.top});
        };
        const uint32_t face = ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
        auto ink = [&](uint32_t p) { return (p & 0xFFFFFF) != face && (p & 0xFFFFFF) != 0xFFFFFF; };
        auto white = [](uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; };
        EXPECT_TRUE(region(main).Has(ink));
        EXPECT_TRUE(region(options).Has(ink));
        EXPECT_TRUE(region(font).Has(white));
        EXPECT_TRUE(region(param).Has(widgettest::BlackInk));
        EXPECT_TRUE(region(units).Has(ink));
    });
    WhenShown(steps);
    EXPECT_EQ(Launch(), 1);
}

}  // namespace
