// DXF drawings into the title window: the polylines of the ENTITIES section become line units
// in one undo group, whatever else the file holds or however it ends.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/paths.h"
#include "title_wnd_fixture.h"

namespace titlewnd_test {
namespace {

namespace fs = std::filesystem;

// Each test writes a small drawing to disk with the text builders below, hands its Windows name to
// ImportDxf and then compares three results: the returned number of units, the global unit table
// and the messages and undo records the frame received. Pair makes the basic DXF element, and
// Vertex, Polyline and Section are built from it, so a test can also leave out an end mark or cut
// a pair short.
class DxfImportTest : public TitleWndTest {
protected:
    void SetUp() override {
        TitleWndTest::SetUp();
        // Messages still waiting after the base set-up are delivered before the lists are cleared,
        // so that they don't count towards the import.
        cgtest::PumpPending();
        cgtest::ClearMessageBoxes();
        FrameMessages().clear();
    }
    void TearDown() override {
        cgtest::ClearMessageBoxes();
        TitleWndTest::TearDown();
    }
    // The drawing as a file; its Windows name.
    static std::string File(const std::string& text, const char* name = "drawing.dxf") {
        const fs::path path = fs::path(SystemFolder()) / name;
        // Binary mode keeps each "\r\n" as written. The temporary stream closes at the end of this
        // statement, so the text is complete on disk before the name is returned; a second call
        // with the same name replaces the file.
        std::ofstream(path, std::ios::binary) << text;
        return WindowsNameForPath(path.string());
    }
    static std::string Pair(int code, const std::string& value) { return std::to_string(code) + "\r\n" + value + "\r\n"; }
    static std::string Vertex(const std::string& x, const std::string& y) {
        return Pair(0, "VERTEX") + Pair(8, "0") + Pair(10, x) + Pair(20, y) + Pair(30, "0.0");
    }
    static std::string Polyline(std::initializer_list<std::pair<const char*, const char*>> points) {
        std::string s = Pair(0, "POLYLINE") + Pair(8, "0") + Pair(66, "1");
        for (const auto& [x, y] : points) s += Vertex(x, y);
        return s + Pair(0, "SEQEND");
    }
    static std::string Section(const std::string& name, const std::string& body) {
        return Pair(0, "SECTION") + Pair(2, name) + body + Pair(0, "ENDSEC");
    }
    static std::string Points(const CTitleUnit& u) {
        std::string s;
        for (int i = 0; i < u.m_pointCount; ++i)
            s += "(" + std::to_string(u.m_freehandX[i]) + "," + std::to_string(u.m_freehandY[i]) + ")";
        return s;
    }
};

// The unit's points show both conversions: y is flipped as 480 - y, so -20 becomes 500, and
// fractions are dropped rather than rounded, so 250.7 becomes 250 and 480.9 ends at 0.
TEST_F(DxfImportTest, OnePolylineBecomesOneLineUnitInOneUndoGroup) {
    const std::string path = File(Pair(999, "drawn by a tool with blanks in its name") +
                                  Section("HEADER", Pair(9, "$ACADVER") + Pair(1, "AC1009")) +
                                  Section("ENTITIES", Polyline({{"100", "0"}, {"100", "480.9"}, {"250.7", "100"},
                                                                {"300", "-20"}})) +
                                  Pair(0, "EOF"));
    EXPECT_EQ(title->ImportDxf(path.c_str()), 1);
    ASSERT_EQ(g_unitCount, 1);
    EXPECT_EQ(g_unitTable[0]->m_kind, 12);
    // the drawing's y axis points up from 480
    EXPECT_EQ(Points(*g_unitTable[0]), "(100,480)(100,0)(250,380)(300,500)");
    // The end record carries the number of units made, here 1, and the begin record carries 0.
    EXPECT_EQ(UndoRecords(),
              (std::vector<Undo>{{UNDO_GROUP_BEGIN, 0}, {UNDO_UNIT_ADDED, 0}, {UNDO_GROUP_END, 1}}));
    EXPECT_EQ(Count(WM_MODEL_CHANGED, UNDO_UNIT_ADDED), 1);
}

TEST_F(DxfImportTest, OnlyPolylinesOfTheEntitiesSectionAreRead) {
    struct Row {
        const char* name;
        std::string text;
        int made;
        std::string points;  // of the last unit
    };
    // Expected points are in window coordinates, so a drawing y of 470 reads 10. In the row of
    // broken numbers the limits apply after the flip: -1e300 as y becomes 32767, while "nan" gives
    // 0 and not the 480 that a zero in the drawing would give. The row cut off in mid-pair still
    // makes its second unit, because two whole vertices came before the lone code 10.
    const Row rows[] = {
        {"blocks are not read, lines are skipped",
         Section("BLOCKS", Polyline({{"1", "1"}, {"50", "50"}})) +
             Section("ENTITIES", Pair(0, "LINE") + Pair(10, "0") + Pair(20, "0") + Pair(11, "9") + Pair(21, "9") +
                                     Polyline({{"10", "470"}, {"20", "460"}})) +
             Pair(0, "EOF"),
         1, "(10,10)(20,20)"},
        {"a polyline ends at the next one and at the section's end",
         Section("ENTITIES", Pair(0, "POLYLINE") + Vertex("0", "480") + Vertex("5", "480") + Pair(0, "POLYLINE") +
                                 Vertex("7", "470") + Vertex("8", "470")) +
             Pair(0, "EOF"),
         2, "(7,10)(8,10)"},
        {"a polyline of one point makes nothing",
         Section("ENTITIES", Polyline({{"1", "1"}}) + Polyline({{"2", "470"}, {"3", "470"}})) + Pair(0, "EOF"), 1,
         "(2,10)(3,10)"},
        {"far and broken coordinates are held to 16 bits",
         Section("ENTITIES", Polyline({{"1e300", "nan"}, {"-1e300", "-1e300"}, {"abc", "480"}})) + Pair(0, "EOF"), 1,
         "(32767,0)(-32768,32767)(0,0)"},
        {"no entities section", Section("HEADER", Pair(9, "$X") + Pair(70, "3")) + Pair(0, "EOF"), 0, ""},
        {"the file ends in mid-pair",
         Pair(0, "SECTION") + Pair(2, "ENTITIES") + Polyline({{"1", "470"}, {"2", "470"}}) + Pair(0, "POLYLINE") +
             Vertex("3", "460") + Vertex("4", "460") + "10\r\n",
         2, "(3,20)(4,20)"},
        {"the file ends before any pair", "0\r\n", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows share one table, so the units of the row before are destroyed and the count
        // returns to 0; otherwise the check against row.made would count them too.
        for (int i = 0; i < g_unitCount; ++i) {
            delete g_unitTable[i];
            g_unitTable[i] = nullptr;
        }
        g_unitCount = 0;
        FrameMessages().clear();
        const std::string path = File(row.text);
        EXPECT_EQ(title->ImportDxf(path.c_str()), row.made);
        ASSERT_EQ(g_unitCount, row.made);
        if (row.made > 0) EXPECT_EQ(Points(*g_unitTable[g_unitCount - 1]), row.points);
        // the group always closes with what was made
        const std::vector<Undo> undo = UndoRecords();
        // Even a row that makes no unit must leave a begin and an end record, and front() and
        // back() need a list that isn't empty.
        ASSERT_GE(undo.size(), 2u);
        EXPECT_EQ(undo.front(), (Undo{UNDO_GROUP_BEGIN, 0}));
        EXPECT_EQ(undo.back(), (Undo{UNDO_GROUP_END, row.made}));
    }
}

// The frame gets no message at all here, unlike a readable file without polylines, which still
// opens and closes a group with the count 0.
TEST_F(DxfImportTest, AFileThatCannotBeReadChangesNothing) {
    EXPECT_EQ(title->ImportDxf("C:\\no such folder\\drawing.dxf"), 0);
    EXPECT_EQ(g_unitCount, 0);
    EXPECT_TRUE(FrameMessages().empty());
}

TEST_F(DxfImportTest, AFullTableStopsTheImportWithAMessage) {
    g_unitCount = kMaxUnits - 1;  // room for one more; empty slots stand for the units
    const std::string path = File(Section("ENTITIES", Polyline({{"1", "470"}, {"2", "470"}}) +
                                                          Polyline({{"3", "470"}, {"4", "470"}}) +
                                                          Polyline({{"5", "470"}, {"6", "470"}})) +
                                  Pair(0, "EOF"));
    EXPECT_EQ(title->ImportDxf(path.c_str()), 1);
    EXPECT_EQ(g_unitCount, kMaxUnits);
    // Two polylines find no room, yet there is one message box: the import stops at the first that
    // doesn't fit, and the group still closes with the one unit made.
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(UndoRecords().back(), (Undo{UNDO_GROUP_END, 1}));
    // Only the last slot received a unit from the import; the count goes back to 0 because the
    // slots below it were never filled.
    delete g_unitTable[kMaxUnits - 1];
    g_unitTable[kMaxUnits - 1] = nullptr;
    g_unitCount = 0;
}

TEST_F(DxfImportTest, TheRedrawAtTheEndShowsEveryPolyline) {
    std::string body;
    for (int i = 0; i < 20; ++i) {
        // The lines run from y 470 down to 90 in the drawing, which is 10 to 390 in the window, 20
        // pixels apart.
        const std::string y = std::to_string(470 - i * 20);
        body += Polyline({{"20", y.c_str()}, {"600", y.c_str()}});
    }
    const std::string path = File(Section("ENTITIES", body) + Pair(0, "EOF"));
    ASSERT_EQ(title->ImportDxf(path.c_str()), 20);
    int w = 0, h = 0;
    // This picture is taken before the explicit Redraw, so it holds what the import itself left on
    // the window. A polyline missing from it would appear only in the second picture and make the
    // two differ.
    const std::vector<uint32_t> shown = cgtest::WindowPixels(title->m_hWnd, &w, &h);
    title->Redraw(0);
    EXPECT_EQ(cgtest::WindowPixels(title->m_hWnd, &w, &h), shown);
    EXPECT_EQ(MemorySnapshot().size(), size_t(g_frameWidth) * g_frameHeight);
}

}  // namespace
}  // namespace titlewnd_test
