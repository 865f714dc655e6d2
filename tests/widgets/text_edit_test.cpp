// The text page's text box in a plain test window: its input languages, TXT and RTF files in
// through the open dialog, TXT out through the save dialog, and the drag of its text.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/shell_services.h"
#include "platform/win/commdlg.h"
#include "platform/win/paths.h"
#include "platform/win/richedit.h"
#include "platform/win/user.h"
#include "widgets/text_edit.h"

namespace {

std::vector<std::pair<WPARAM, LPARAM>>& Drags() {
    static std::vector<std::pair<WPARAM, LPARAM>> seen;
    return seen;
}

LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_BEGIN_LIBRARY_DRAG) Drags().emplace_back(wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class TextEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetWindows();
        cgtest::ClearCommonDialogs();
        cgtest::ClearMessageBoxes();
        Drags().clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = PageProc;
        wc.lpszClassName = "TextPageTest";
        RegisterClassA(&wc);
        page = CreateWindowExA(0, "TextPageTest", "page", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_TRUE(edit.Create(RECT{10, 10, 390, 290}, CWnd::FromHandle(page)));
        folder = SystemFolder() + "/drives/c";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        edit.DestroyWindow();
        DestroyWindow(page);
        UnregisterClassA("TextPageTest", nullptr);
        cgtest::ClearCommonDialogs();
        cgtest::ResetWindows();
    }
    // A file on drive C: of the system folder, by its Windows name.
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
        return "C:\\" + name;
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Text() const {
        std::string text(size_t(edit.GetTextLength()) + 1, '\0');
        GetWindowTextA(edit.m_hWnd, text.data(), int(text.size()));
        text.resize(text.size() - 1);
        return text;
    }
    CHARFORMATA Format() const {
        CHARFORMATA f{};
        edit.GetDefaultCharFormat(f);
        return f;
    }

    HWND page = nullptr;
    CTextEdit edit;
    std::string folder;
};

TEST_F(TextEditTest, CreatedAsTheTextPagesBoxInChinese) {
    EXPECT_EQ(GetDlgCtrlID(edit.m_hWnd), 0x5555);
    const LONG style = GetWindowLongA(edit.m_hWnd, GWL_STYLE);
    for (LONG bit : {LONG(WS_VISIBLE), LONG(WS_VSCROLL), LONG(ES_MULTILINE), LONG(ES_AUTOHSCROLL),
                     LONG(ES_AUTOVSCROLL), LONG(ES_WANTRETURN)})
        EXPECT_NE(style & bit, 0) << bit;
    EXPECT_STREQ(Format().szFaceName, "System");
    EXPECT_EQ(Format().bCharSet, 134);
}

TEST_F(TextEditTest, EachLanguageSetsItsFaceAndCharacterSetOnly) {
    CHARFORMATA f = Format();
    f.dwMask = CFM_SIZE;
    f.yHeight = 400;
    edit.SetDefaultCharFormat(f);
    struct Case {
        int language;
        const char* face;
        int charset;
    };
    const Case cases[] = {{0, "System", 134},        {1, "Ms Gothic", 128}, {2, "WKTMyongjo", 0},
                          {3, ".VnArial", 0},         {4, "\xB2\xD3\xA9\xFA\xC5\xE9", 136},
                          {5, "Uighur Aslia", 2}};
    for (const Case& c : cases) {
        edit.SetLanguage(c.language);
        EXPECT_STREQ(Format().szFaceName, c.face) << c.language;
        EXPECT_EQ(Format().bCharSet, c.charset) << c.language;
        EXPECT_EQ(Format().yHeight, 400) << c.language;
    }
    for (int bad : {-1, 6}) {
        edit.SetLanguage(bad);
        EXPECT_STREQ(Format().szFaceName, "Uighur Aslia") << bad;
    }
}

TEST_F(TextEditTest, TxtAndRtfComeInByNameAndTxtGoesOut) {
    const std::string txt = WriteFile("lines.txt", "first line\r\nsecond \xD6\xD0\xCE\xC4");
    const std::string rtf = WriteFile("styled.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Bold {\\b words} here}");
    cgtest::QueueFileDialogAnswer({txt});
    edit.LoadText(TRUE);
    EXPECT_EQ(Text(), "first line\r\nsecond \xD6\xD0\xCE\xC4");
    EXPECT_EQ(edit.GetPath(), txt);
    EXPECT_FALSE(edit.GetModify());
    ASSERT_EQ(cgtest::FileDialogs().size(), 1u);
    EXPECT_FALSE(cgtest::FileDialogs()[0].save);

    // a lower-case ".rtf" from the dialog's own filter is read as RTF, not as its markup
    cgtest::QueueFileDialogAnswer({rtf});
    edit.LoadText(TRUE);
    EXPECT_EQ(Text(), "Bold words here");
    EXPECT_FALSE(edit.GetModify());

    // saved back as plain text
    edit.SetModify(TRUE);
    const std::string out = "C:\\saved.txt";
    cgtest::QueueFileDialogAnswer({out});
    edit.SaveText();
    EXPECT_EQ(ReadFile("saved.txt"), "Bold words here");
    EXPECT_FALSE(edit.GetModify());
    EXPECT_TRUE(cgtest::FileDialogs().back().save);

    // cancelled dialogs leave the text and its modified flag as they are
    edit.SetModify(TRUE);
    cgtest::QueueFileDialogAnswer({});
    edit.LoadText(TRUE);
    cgtest::QueueFileDialogAnswer({});
    edit.SaveText();
    EXPECT_EQ(Text(), "Bold words here");
    EXPECT_TRUE(edit.GetModify());
    EXPECT_EQ(edit.GetPath(), rtf);

    // no file: the box is emptied and forgets the path
    edit.LoadText(FALSE);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(edit.GetPath(), "");
    EXPECT_FALSE(edit.GetModify());
}

TEST_F(TextEditTest, DamagedAndHugeFilesLoadWhatTheBoxHolds) {
    std::string huge(200000, 'a');
    for (size_t i = 0; i < huge.size(); i += 3) huge[i] = '\xD6', huge[i + 1] = '\xD0';
    std::string binary;
    for (int i = 0; i < 5000; ++i) binary += char(i * 37);
    const std::pair<const char*, std::string> files[] = {
        {"huge.txt", huge},
        {"binary.txt", binary},
        {"cut.rtf", "{\\rtf1{\\fonttbl{\\f0\\fcharset134 "},
        {"deep.rtf", std::string(50000, '{') + "text"},
        {"binary.rtf", "{\\rtf1 " + binary},
        {"empty.rtf", ""},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        cgtest::QueueFileDialogAnswer({WriteFile(name, bytes)});
        edit.LoadText(TRUE);
        EXPECT_LE(edit.GetTextLength(), 32767);
        EXPECT_FALSE(edit.GetModify());
    }
    // the huge text is cut to the box's limit on a character boundary
    cgtest::QueueFileDialogAnswer({WriteFile("huge2.txt", huge)});
    edit.LoadText(TRUE);
    const std::string text = Text();
    EXPECT_GT(text.size(), 30000u);
    EXPECT_EQ(text.compare(0, 300, huge, 0, 300), 0);
}

TEST_F(TextEditTest, APressOnTheSelectedTextAndAMoveDragTheText) {
    SetWindowTextA(edit.m_hWnd, "drag these words");
    POINT at{60, 20};
    ClientToScreen(edit.m_hWnd, &at);
    // without a selection a press and move only select (away from the later press, so that
    // the two are no double click)
    cgtest::MouseMove(at.x + 60, at.y);
    cgtest::MouseButton(0, true, at.x + 60, at.y);
    cgtest::MouseMove(at.x + 90, at.y);
    cgtest::MouseButton(0, false, at.x + 90, at.y);
    cgtest::PumpPending();
    EXPECT_TRUE(Drags().empty());

    // over all the text selected the press arms the drag and the move sends it
    edit.SetSel(0, -1);
    cgtest::MouseMove(at.x, at.y);
    cgtest::PumpPending();
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    cgtest::MouseButton(0, true, at.x, at.y);
    cgtest::MouseMove(at.x + 5, at.y + 2);
    cgtest::PumpPending();
    ASSERT_EQ(Drags().size(), 1u);
    EXPECT_EQ(Drags()[0], (std::pair<WPARAM, LPARAM>{204, 0}));
    long start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(end - start, 16);  // the press kept the selection
    cgtest::MouseButton(0, false, at.x + 5, at.y + 2);
    cgtest::PumpPending();
    EXPECT_EQ(Drags().size(), 1u);

    // the page's own command: everything selected and dragged
    edit.SetSel(0, 0);
    edit.SelectAllAndDrag();
    edit.GetSel(start, end);
    EXPECT_EQ(end - start, 16);
    EXPECT_EQ(Drags().size(), 2u);
}

}  // namespace
