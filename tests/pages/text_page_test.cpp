// The text page on the null display, as the attribute panel holds it: its metrics' ranges and
// defaults, the slider codes, typing into the metrics with the keys that commit them, what a
// refused value leaves, the swap between text box and symbol picker, and the picker's scroll.
#include "model/screen_record.h"
#include "pages/text_page.h"
#include "pages_fixture.h"
#include "platform/afx/afx.h"
#include "resources/text_page_ids.h"
#include "test_frame.h"

namespace pages_test {
namespace {

class TextPageTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        g_templateUnit = new CTitleUnit(nullptr, &g_fontTemplate, 0, 0, 100, 50);
        frame = std::make_unique<TestFrame>();
    }
    void TearDown() override {
        page.reset();
        frame.reset();
        PagesTest::TearDown();
    }
    // The page is not opened by SetUp, so a test can first spoil the globals or select a unit and
    // then see what opening does with them.
    void Open() {
        page = std::make_unique<CTxt2Page>();
        ASSERT_TRUE(page->Create(IDD_TEXT_PAGE, CWnd::FromHandle(frame->hwnd)));
        page->SetWindowPos(nullptr, 300, 220, 221, 514, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
        cgtest::PumpPending();
    }
    // The messages waiting now, through the page's message filter as the editor's loop does.
    static void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The walk climbs from the message's window through its parents, so a key aimed at an
            // edit reaches the page's PreTranslateMessage. A message taken there is neither
            // translated nor dispatched; without this step Enter and Tab would never commit a
            // metric.
            if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        cgtest::PumpPending();
    }
    HWND Edit(int code) const { return GetDlgItem(page->m_hWnd, int(CTxt2Page::Spec(code).edit)); }
    std::string EditText(int code) const {
        char text[64] = "";
        GetWindowTextA(Edit(code), text, sizeof text);
        return text;
    }
    // The edit's whole text replaced by typing, as the operator does after selecting it.
    void Type(int code, const std::string& text) {
        SetFocus(Edit(code));
        SendMessageA(Edit(code), EM_SETSEL, 0, -1);
        cgtest::TypeText(text);
        Pump();
    }
    // Sends the page what a slider sends: the code in the low word, the value in the high word,
    // the slider's window in lParam. The value is cut to 16 bits, so -45 travels as 65491 and the
    // page has to read it back as signed.
    void Slide(int code, int scrollCode, int value = 0) {
        SendMessageA(page->m_hWnd, WM_SLIDER_SCROLL, MAKEWPARAM(scrollCode, WORD(value)),
                     reinterpret_cast<LPARAM>(page->Slider(code).m_hWnd));
    }
    // Keeps the order of the requests and leaves out the library drags and commands that the frame
    // records in the same list. The list is never cleared here, so expectations within a test
    // accumulate.
    std::vector<WPARAM> Applied() const {
        std::vector<WPARAM> out;
        for (const FrameMessage& m : frame->messages)
            if (m.message == WM_APPLY_TEXT_ATTRIBUTES) out.push_back(m.wParam);
        return out;
    }
    CTitleUnit* SelectText() {
        CTitleUnit* u = AddText(0, "ABC");
        // The new unit is taken to be the last one, so this index must be read after AddText has
        // raised the count.
        g_selectedUnit = g_unitCount - 1;
        return u;
    }

    std::unique_ptr<TestFrame> frame;
    std::unique_ptr<CTxt2Page> page;
};

TEST_F(TextPageTest, MetricsStartAtTheirDefaultsWithinTheirRanges) {
    // These three values differ from the defaults expected below, so the checks prove that opening
    // the page overwrote them.
    g_screenTable[0].kind = SK_CRAWL;
    g_templateUnit->m_charHeight = 30;
    g_templateUnit->m_lineSpacing = 3;
    Open();
    EXPECT_EQ(g_screenTable[0].kind, SK_TITLE);
    EXPECT_EQ(g_templateUnit->m_charHeight, 64);
    EXPECT_EQ(g_templateUnit->m_lineSpacing, 16);
    struct Expected {
        int code, lo, hi, initial;
    };
    const Expected table[] = {{CTxt2Page::kHeight, 1, 540, 64},    {CTxt2Page::kWidth, 1, 710, 64},
                              {CTxt2Page::kSpacing, -80, 80, 2},   {CTxt2Page::kEdge, 1, 60, 4},
                              {CTxt2Page::kSlant, 0, 360, 0},      {CTxt2Page::kAngle, -90, 90, 0},
                              {CTxt2Page::kLineSpacing, 0, 240, 16}};
    for (const Expected& e : table) {
        int lo = 0, hi = 0;
        page->Slider(e.code).GetRange(lo, hi);
        EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(e.lo, e.hi)) << e.code;
        EXPECT_EQ(page->Slider(e.code).GetPos(), e.initial) << e.code;
        EXPECT_EQ(page->Metric(e.code), e.initial) << e.code;
        EXPECT_EQ(EditText(e.code), std::to_string(e.initial)) << e.code;
    }
    // Filling the seven edits with their defaults changes their text just as typing does, yet it
    // must not count as a pending change.
    EXPECT_EQ(page->PendingChange(), CTxt2Page::kNoChange);
    EXPECT_FALSE(page->SymbolMode());
    EXPECT_TRUE(page->TextBox().IsWindowVisible());
    EXPECT_FALSE(page->Picker().IsWindowVisible());
    EXPECT_EQ(page->ToolBar().GetButtonCount(), 6);
    EXPECT_EQ(page->LanguageCombo().GetCurSel(), 0);
    EXPECT_EQ(page->LanguageCombo().GetCount(), 6);
    EXPECT_EQ(page->CategoryCombo().GetCount(), 30);
    EXPECT_FALSE(page->CategoryCombo().IsWindowVisible());
    // As a child of the tool bar the combo notifies the tool bar, not the page, so its selection
    // changes have to be passed on from there.
    EXPECT_EQ(::GetParent(page->LanguageCombo().m_hWnd), page->ToolBar().m_hWnd);
    CRect box;
    page->TextBox().GetWindowRect(&box);
    page->ScreenToClient(&box);
    EXPECT_EQ(box, CRect(1, 32, 212, 340));
    EXPECT_TRUE(Applied().empty());
}

TEST_F(TextPageTest, SliderCodesMoveTheMetricWithinTheRange) {
    Open();
    struct Case {
        int scrollCode, value, expected;
    };
    // the height from 64 each time; 4 and codes above 8 leave it
    const Case table[] = {{0, 0, 63},    {1, 0, 65},  {2, 0, 56}, {3, 0, 72}, {5, 300, 300},
                          {5, 999, 540}, {6, 0, 1},   {7, 0, 540}, {4, 0, 64}, {9, 0, 64}, {12, 0, 64}};
    for (const Case& c : table) {
        // Puts the height back to 64 so that no case depends on the one before. It also leaves the
        // height pending, which is why the codes that move nothing still find kHeight pending
        // below.
        Slide(CTxt2Page::kHeight, 5, 64);
        ASSERT_EQ(page->Metric(CTxt2Page::kHeight), 64);
        Slide(CTxt2Page::kHeight, c.scrollCode, c.value);
        EXPECT_EQ(page->Metric(CTxt2Page::kHeight), c.expected) << c.scrollCode << " " << c.value;
        EXPECT_EQ(EditText(CTxt2Page::kHeight), std::to_string(c.expected)) << c.scrollCode;
        EXPECT_EQ(g_templateUnit->m_charHeight, c.expected) << c.scrollCode;
        EXPECT_EQ(page->PendingChange(), CTxt2Page::kHeight);
    }
    // a negative value travels as a 16-bit word; only height and line spacing reach the style
    Slide(CTxt2Page::kAngle, 5, -45);
    EXPECT_EQ(page->Metric(CTxt2Page::kAngle), -45);
    EXPECT_EQ(page->PendingChange(), CTxt2Page::kAngle);
    // One step of eight from the default: 16 + 8 = 24.
    Slide(CTxt2Page::kLineSpacing, 3);
    EXPECT_EQ(g_templateUnit->m_lineSpacing, 24);
    const int width = g_templateUnit->m_charWidth;
    // The slider goes to its upper end of 710, while the template unit keeps the width read just
    // before.
    Slide(CTxt2Page::kWidth, 7);
    EXPECT_EQ(g_templateUnit->m_charWidth, width);
    EXPECT_TRUE(Applied().empty());
}

TEST_F(TextPageTest, HeightDraggedTo120GoesToTheStyleAtOnceAndItsReleaseAsksTheFrame) {
    Open();
    Slide(CTxt2Page::kHeight, 8);  // a release with nothing pending asks nothing
    EXPECT_TRUE(Applied().empty());
    // the thumb dragged by the mouse, then let go where the value is 120
    CBmpSlider& slider = page->Slider(CTxt2Page::kHeight);
    // Both positions are read before the press, since the thumb moves once the drag starts. They
    // are client coordinates and need converting, because the mouse input takes screen points.
    const int x0 = slider.ThumbX(), x1 = slider.XFromValue(120);
    POINT p{x0, 10}, q{x1, 10};
    ClientToScreen(slider.m_hWnd, &p);
    ClientToScreen(slider.m_hWnd, &q);
    cgtest::MouseMove(p.x, p.y);
    cgtest::MouseButton(0, true, p.x, p.y);
    // The press has to be handled before the move is queued, or the slider would not yet be
    // dragging when the move arrives.
    Pump();
    cgtest::MouseMove(q.x, q.y);
    Pump();
    // a pixel of the track is about seven heights
    const int dragged = slider.GetPos();
    EXPECT_NEAR(dragged, 120, 8);
    EXPECT_EQ(page->Metric(CTxt2Page::kHeight), dragged);
    EXPECT_EQ(g_templateUnit->m_charHeight, dragged);
    // The mouse can only land near 120, so the exact value is sent while the button is still down.
    // The release that follows then commits this value.
    Slide(CTxt2Page::kHeight, 5, 120);  // a last step that lands on 120 itself
    EXPECT_EQ(g_templateUnit->m_charHeight, 120);
    EXPECT_EQ(EditText(CTxt2Page::kHeight), "120");
    EXPECT_TRUE(Applied().empty());
    cgtest::MouseButton(0, false, q.x, q.y);
    Pump();
    // The braces make a list of one element, the height's code 0, and not an empty vector. The
    // whole drag has asked the frame exactly once.
    EXPECT_EQ(Applied(), std::vector<WPARAM>{0});
}

TEST_F(TextPageTest, WidthTypedAndEnteredAsksTheFrameAndStoresHalf) {
    CTitleUnit* u = SelectText();
    Open();
    Type(CTxt2Page::kWidth, "300");
    EXPECT_EQ(page->Metric(CTxt2Page::kWidth), 300);
    EXPECT_EQ(page->Slider(CTxt2Page::kWidth).GetPos(), 300);
    // A typed change is held as 10 plus the metric's code, while a slider change is held as the
    // plain code. The request sent on Enter carries the plain code again, 1 for the width.
    EXPECT_EQ(page->PendingChange(), 10 + CTxt2Page::kWidth);
    EXPECT_TRUE(Applied().empty());
    MSG enter{Edit(CTxt2Page::kWidth), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(page->PreTranslateMessage(&enter));  // the key is swallowed
    EXPECT_EQ(Applied(), std::vector<WPARAM>{1});
    EXPECT_EQ(page->PendingChange(), CTxt2Page::kNoChange);
    page->ApplyToSelectedUnit();  // what the frame does on the message
    // The page shows the width at twice the unit's value, so 300 is stored as 300 / 2 = 150.
    EXPECT_EQ(u->m_charWidth, 150);
    // nothing pending: Enter goes the usual way
    MSG again = enter;
    page->PreTranslateMessage(&again);
    EXPECT_EQ(Applied().size(), 1u);

    // Tab commits the same way; the focus leaving the field sends it and keeps it pending
    Type(CTxt2Page::kSpacing, "-7");
    // Tab goes through Pump, so the page's filter can take it. The focus staying in the spacing
    // field shows that the key was swallowed and did not move on to the next control.
    cgtest::PressKey(VK_TAB);
    Pump();
    EXPECT_EQ(Applied(), (std::vector<WPARAM>{1, 3}));
    EXPECT_EQ(GetFocus(), Edit(CTxt2Page::kSpacing));
    Type(CTxt2Page::kEdge, "9");
    // Leaving the field sends the request but, unlike Enter, does not clear the pending change.
    // That makes the next step a real check: Enter in the text box finds the edge still pending
    // and must not send it again.
    SetFocus(page->TextBox().m_hWnd);
    Pump();
    EXPECT_EQ(Applied(), (std::vector<WPARAM>{1, 3, 5}));
    EXPECT_EQ(page->PendingChange(), 10 + CTxt2Page::kEdge);
    // Enter in the text box is the text box's line, not a commit
    MSG box{page->TextBox().m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    page->PreTranslateMessage(&box);
    EXPECT_EQ(Applied().size(), 3u);
    // One call writes every metric, not just the last one changed, so the spacing committed
    // earlier reaches the unit together with the edge.
    page->ApplyToSelectedUnit();
    EXPECT_EQ(u->m_charSpacing, -7);
    EXPECT_EQ(u->m_edgeWidth, 9);
}

TEST_F(TextPageTest, ASelectedUnitsMetricsShowWithTheWidthDoubled) {
    Open();
    page->OnSetActive();  // nothing selected: nothing changes
    EXPECT_EQ(page->Metric(CTxt2Page::kWidth), 64);
    CTitleUnit* u = SelectText();
    // Each value differs from the page's default, so a metric that OnSetActive failed to load
    // would show. The width of 33 is odd: it is shown as 66 and halves back to 33 without loss.
    u->m_charHeight = 80;
    u->m_charWidth = 33;
    u->m_charSpacing = -5;
    u->m_edgeWidth = 7;
    u->m_italic = 12;
    u->m_angle = -30;
    u->m_lineSpacing = 40;
    page->OnSetActive();
    const std::pair<int, int> shown[] = {{CTxt2Page::kHeight, 80}, {CTxt2Page::kWidth, 66},
                                         {CTxt2Page::kSpacing, -5}, {CTxt2Page::kEdge, 7},
                                         {CTxt2Page::kSlant, 12},   {CTxt2Page::kAngle, -30},
                                         {CTxt2Page::kLineSpacing, 40}};
    for (auto [code, value] : shown) {
        EXPECT_EQ(page->Metric(code), value) << code;
        EXPECT_EQ(page->Slider(code).GetPos(), value) << code;
        EXPECT_EQ(EditText(code), std::to_string(value)) << code;
    }
    // refreshing the edits is no typing
    EXPECT_EQ(page->PendingChange(), CTxt2Page::kNoChange);
    EXPECT_TRUE(Applied().empty());
    // and the unit takes back what it gave
    page->ApplyToSelectedUnit();
    EXPECT_EQ(u->m_charWidth, 33);
    EXPECT_EQ(u->m_italic, 12);
}

TEST_F(TextPageTest, ARefusedValueIsReportedAndNothingIsApplied) {
    CTitleUnit* u = SelectText();
    u->m_charHeight = 80;
    Open();
    page->OnSetActive();
    struct Case {
        const char* entered;
        bool pasted;  // whole, as a paste puts it; else key by key
        const char* message;
    };
    const char* const range = "Please enter an integer between 1 and 540.";
    // The second entry does not fit in 32 bits, and either wording of the message is accepted for
    // it. In "541" the prefixes 5 and 54 are valid heights and are taken while typing, yet the
    // refusal must bring back 80, the value before the entry.
    const Case table[] = {{"0", true, range},
                          {"99999999999", true, nullptr},
                          {"abc", true, "Please enter an integer."},
                          {"541", false, range}};  // 5 and 54 on the way are not kept
    for (const Case& c : table) {
        cgtest::ClearMessageBoxes();
        if (c.pasted) {
            SetFocus(Edit(CTxt2Page::kHeight));
            SendMessageA(Edit(CTxt2Page::kHeight), EM_SETSEL, 0, -1);
            // The replacement arrives as one change of the text, so the page judges the whole
            // entry at once and no valid prefix comes before it.
            SendMessageA(Edit(CTxt2Page::kHeight), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.entered));
            Pump();
        } else {
            Type(CTxt2Page::kHeight, c.entered);
        }
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u) << c.entered;
        const std::string said = cgtest::MessageBoxes().back().text;
        if (c.message) EXPECT_EQ(said, c.message) << c.entered;
        else EXPECT_EQ(said.rfind("Please enter an integer", 0), 0u) << said;
        EXPECT_EQ(GetFocus(), Edit(CTxt2Page::kHeight)) << c.entered;
        EXPECT_EQ(page->Metric(CTxt2Page::kHeight), 80) << c.entered;
        EXPECT_EQ(page->Slider(CTxt2Page::kHeight).GetPos(), 80) << c.entered;
        EXPECT_EQ(page->PendingChange(), CTxt2Page::kNoChange) << c.entered;
        // Enter and then loss of focus are the two ways a typed value is committed. After a
        // refusal neither may send anything, since nothing is pending.
        MSG enter{Edit(CTxt2Page::kHeight), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
        page->PreTranslateMessage(&enter);
        SetFocus(page->TextBox().m_hWnd);
        Pump();
        EXPECT_TRUE(Applied().empty()) << c.entered;
    }
    // a later change of another metric does not carry a refused height into the unit
    Slide(CTxt2Page::kEdge, 1);
    Slide(CTxt2Page::kEdge, 8);
    EXPECT_EQ(Applied(), std::vector<WPARAM>{CTxt2Page::kEdge});
    // Applying writes the height along with the edge, so a refused height left in the page would
    // reach the unit here.
    page->ApplyToSelectedUnit();
    EXPECT_EQ(u->m_charHeight, 80);
    EXPECT_EQ(u->m_edgeWidth, page->Metric(CTxt2Page::kEdge));

    // an emptied field and a lone minus sign are numbers on their way: no message
    cgtest::ClearMessageBoxes();
    SetFocus(Edit(CTxt2Page::kAngle));
    SendMessageA(Edit(CTxt2Page::kAngle), EM_SETSEL, 0, -1);
    cgtest::PressKey(VK_BACK);
    Pump();
    Type(CTxt2Page::kAngle, "-");
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
    EXPECT_EQ(page->PendingChange(), CTxt2Page::kNoChange);
    // Typed straight after the minus sign, because Type would select the field and replace it. The
    // text grows from "-" to "-4" and "-45", all within -90 to 90.
    cgtest::TypeText("45");
    Pump();
    EXPECT_EQ(page->Metric(CTxt2Page::kAngle), -45);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(TextPageTest, TextBoxAndPickerSwapWithoutLosingTextOrCategory) {
    Open();
    page->TextBox().SetWindowText("早上好");
    // Looks the button up by command on each click, because the bar holds six buttons in text mode
    // and one in symbol mode, so an index would not stay valid. A failed ASSERT leaves only this
    // lambda, not the test.
    auto click = [&](UINT command) {
        const int i = page->ToolBar().CommandToIndex(command);
        ASSERT_GE(i, 0) << command;
        RECT r;
        page->ToolBar().GetItemRect(i, &r);
        cgtest::Click(page->ToolBar().m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Pump();
    };
    click(ID_TEXT_SYMBOLS);
    EXPECT_TRUE(page->SymbolMode());
    EXPECT_EQ(page->ToolBar().GetButtonCount(), 1);
    EXPECT_TRUE(page->Picker().IsWindowVisible());
    EXPECT_TRUE(page->Picker().ScrollBar().IsWindowVisible());
    EXPECT_FALSE(page->TextBox().IsWindowVisible());
    EXPECT_TRUE(page->CategoryCombo().IsWindowVisible());
    EXPECT_FALSE(page->LanguageCombo().IsWindowVisible());
    // a category chosen in the combo inside the tool bar reaches the picker
    page->CategoryCombo().SetCurSel(9);
    // Setting the selection from code raises no CBN_SELCHANGE, so the notification is sent by hand
    // to the tool bar, the combo's parent.
    SendMessageA(page->ToolBar().m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SYMBOL_CATEGORY, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(page->CategoryCombo().m_hWnd));
    EXPECT_EQ(page->Picker().Fonts().GetSelected(), 9);
    // Each round goes from symbols to text and back, so the loop ends in symbol mode and one more
    // click is needed before the language combo can be used.
    for (int round = 0; round < 3; ++round) {
        click(ID_TEXT_SYMBOLS);
        EXPECT_FALSE(page->SymbolMode());
        EXPECT_EQ(page->ToolBar().GetButtonCount(), 6);
        EXPECT_TRUE(page->TextBox().IsWindowVisible());
        EXPECT_FALSE(page->Picker().IsWindowVisible());
        EXPECT_TRUE(page->LanguageCombo().IsWindowVisible());
        CString text;
        page->TextBox().GetWindowText(text);
        EXPECT_STREQ(text, "早上好");
        click(ID_TEXT_SYMBOLS);
        EXPECT_TRUE(page->SymbolMode());
        EXPECT_EQ(page->CategoryCombo().GetCurSel(), 9);
        EXPECT_EQ(page->Picker().Fonts().GetSelected(), 9);
    }
    // the language combo sets the text box's language
    click(ID_TEXT_SYMBOLS);
    page->LanguageCombo().SetCurSel(1);
    SendMessageA(page->ToolBar().m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_INPUT_LANGUAGE, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(page->LanguageCombo().m_hWnd));
    CHARFORMATA format{};
    // The rich edit control tells the structure's version by its size, so this must be set before
    // the call.
    format.cbSize = sizeof format;
    page->TextBox().GetDefaultCharFormat(format);
    EXPECT_EQ(format.bCharSet, SHIFTJIS_CHARSET);
}

TEST_F(TextPageTest, ThePickersScrollBarMovesItsFirstRow) {
    Open();
    CScrollBar& bar = page->Picker().ScrollBar();
    struct Case {
        int code, thumb, expected;
    };
    // from 1 (the range 1..48)
    const Case table[] = {{SB_LINEDOWN, 0, 2}, {SB_LINEUP, 0, 1}, {SB_LINEUP, 0, 1},  {SB_PAGEDOWN, 0, 9},
                          {SB_PAGEUP, 0, 1},   {SB_THUMBTRACK, 30, 30}, {SB_BOTTOM, 0, 48}, {SB_PAGEDOWN, 0, 48},
                          {SB_TOP, 0, 1},      {SB_ENDSCROLL, 0, 1}};
    bar.SetScrollPos(1);
    for (const Case& c : table) {
        SendMessageA(page->m_hWnd, WM_VSCROLL, MAKEWPARAM(c.code, c.thumb), reinterpret_cast<LPARAM>(bar.m_hWnd));
        EXPECT_EQ(bar.GetScrollPos(), c.expected) << c.code;
        EXPECT_EQ(page->Picker().FirstRow(), c.expected - 1) << c.code;
    }
}

}  // namespace
}  // namespace pages_test
