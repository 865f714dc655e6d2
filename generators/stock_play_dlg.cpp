/*
 * Runs the stock-quote dialog: it loads the quote table, builds pages over it and plays them with
 * the operator's settings. The pages are built on a pointer to m_table, so they are dropped before
 * each reload and made again only when at least one file was read. Play runs inside a button
 * handler, and m_playing holds off a new read, a second play and closing until it returns. A
 * cancel that arrives meanwhile is remembered and carried out afterwards.
 */
#include "generators/stock_play_dlg.h"

#include <algorithm>
#include <cstdio>

#include "platform/afx/ddx.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "playout/dialog_scroll.h"
#include "resources/stock_play_ids.h"

BEGIN_MESSAGE_MAP(CStockPlayDlg, CDialog)
    ON_BN_CLICKED(IDC_STOCK_READ, OnReadQuotes)
    ON_BN_CLICKED(IDC_STOCK_PLAY, OnPlay)
    ON_BN_CLICKED(IDC_STOCK_PREVIEW, OnPreview)
    ON_BN_CLICKED(IDC_STOCK_EXIT, OnExit)
    ON_WM_HSCROLL()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CStockPlayDlg::CStockPlayDlg(CWnd* parent) : CDialog(IDD_STOCK_PLAY, parent) {}

CStockPlayDlg::~CStockPlayDlg() {
    delete m_pages;
    m_pages = nullptr;
}

// UpdateData(TRUE) runs this to fill the members from the controls, UpdateData(FALSE) to write
// them all back. A number field that does not parse makes UpdateData(TRUE) return false, which its
// callers check.
void CStockPlayDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_STOCK_INTERVAL_BAR, m_intervalBar);
    DDX_Control(dx, IDC_STOCK_SPEED_BAR, m_speedBar);
    DDX_Text(dx, IDC_STOCK_SPEED, m_rollSpeed);
    DDX_Text(dx, IDC_STOCK_INTERVAL, m_pageInterval);
    DDX_Check(dx, IDC_STOCK_INDEX, m_showIndex);
    DDX_Check(dx, IDC_STOCK_GAINERS, m_showGainers);
    DDX_Check(dx, IDC_STOCK_SHANGHAI, m_showShanghai);
    DDX_Text(dx, IDC_STOCK_SPONSOR, m_sponsor);
    DDX_Check(dx, IDC_STOCK_MONEY_FLOW, m_showMoneyFlow);
    DDX_Check(dx, IDC_STOCK_SHENZHEN, m_showShenzhen);
    DDX_Radio(dx, IDC_STOCK_MODE_ROLL, m_displayMode);
}

// The base call comes first because its data exchange attaches the two bars. The interval bar
// starts at 5 to agree with m_pageInterval's default.
BOOL CStockPlayDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_intervalBar.SetScrollRange(0, 100);
    m_speedBar.SetScrollRange(0, 100);
    m_intervalBar.SetScrollPos(5);
    return TRUE;
}

CString CStockPlayDlg::ReadProblems() const {
    static const char* const kExchange[2] = {"上海", "深圳"};
    CString text, line;
    for (int e = 0; e < 2; ++e) {
        const CQuoteTable::FileLayout& file = CQuoteTable::Layout(e);
        switch (m_table.FileState(e)) {
            // Goes on to the next file, past the append below, which would otherwise add the
            // previous file's line again.
            case QUOTE_FILE_READ: continue;
            case QUOTE_FILE_MISSING: line.Format("找不到%s行情文件 \"%s\"。\n", kExchange[e], file.name); break;
            case QUOTE_FILE_UNREADABLE: line.Format("%s行情文件 \"%s\" 无法打开。\n", kExchange[e], file.name); break;
            case QUOTE_FILE_SHORT:
                line.Format("%s行情文件 \"%s\" 只有 %lld 字节, 不足文件头的 %d 字节。\n", kExchange[e], file.name,
                            m_table.FileSize(e), file.headerBytes);
                break;
        }
        text += line;
    }
    if (m_table.LeftOut() > 0) {
        line.Format("行情表最多存放 %d 条记录, 其余 %d 条没有读入。\n", kQuoteCapacity, m_table.LeftOut());
        text += line;
    }
    return text;
}

void CStockPlayDlg::OnReadQuotes() {
    if (m_playing) return;
    // Must go before Load changes the table they were built on; if Load fails, m_pages stays null
    // and OnPlay has nothing to play.
    delete m_pages;
    m_pages = nullptr;
    if (!m_table.Load()) {
        ::MessageBoxA(m_hWnd, "内存不足, 无法读入行情。", "读数据库", MB_OK | MB_ICONWARNING);
        return;
    }
    // One file is enough to play from; the other's problem is still reported below.
    const bool anyRead = m_table.FileState(0) == QUOTE_FILE_READ || m_table.FileState(1) == QUOTE_FILE_READ;
    if (anyRead) m_pages = new CQuotePages(&m_table);
    CString problems = ReadProblems();
    if (problems.IsEmpty()) return;
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    CString text;
    text.Format("%s(当前目录: %s)%s", static_cast<LPCSTR>(problems), folder,
                anyRead ? "" : "\n没有读入行情, 不能播出。");
    ::MessageBoxA(m_hWnd, text, "读数据库", MB_OK | MB_ICONWARNING);
}

void CStockPlayDlg::OnPlay() {
    if (m_playing || !UpdateData(TRUE)) return;
    // the fields as they stand: a typed speed or interval counts, whatever its bar shows
    m_settings.rollSpeed = int32_t(m_rollSpeed);
    // Clamped so that a large typed value stays positive as int32_t: 4000000000 becomes
    // 2147483647.
    m_settings.pageInterval = int32_t(std::min<UINT>(m_pageInterval, 0x7FFFFFFF));
    m_settings.showIndex = m_showIndex;
    m_settings.showGainers = m_showGainers;
    m_settings.showShanghaiList = m_showShanghai;
    m_settings.showMoneyFlow = m_showMoneyFlow;
    m_settings.showShenzhenList = m_showShenzhen;
    m_settings.displayMode = m_displayMode;
    if (!m_pages) return;
    // Set around the call so that commands handled during Play find the dialog busy; reading again
    // would delete the object Play is running on.
    m_playing = true;
    m_pages->Play(m_settings, m_sponsor);
    m_playing = false;
    if (m_closeAfterPlay) EndDialog(IDCANCEL);
}

void CStockPlayDlg::OnPreview() {}

void CStockPlayDlg::OnExit() { OnOK(); }

// Enter and the exit button both end here, and both are ignored during a play.
void CStockPlayDlg::OnOK() {
    if (!m_playing) CDialog::OnOK();
}

void CStockPlayDlg::OnCancel() {
    if (!m_playing) {
        CDialog::OnCancel();
        return;
    }
    // the play ends at once and the dialog after it
    m_closeAfterPlay = true;
    if (m_pages) m_pages->Cancel();
}

void CStockPlayDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    const int id = bar ? bar->GetDlgCtrlID() : 0;
    if (id != IDC_STOCK_SPEED_BAR && id != IDC_STOCK_INTERVAL_BAR) return;
    // Reads every field first, because UpdateData(FALSE) below rewrites them all and would discard
    // what was typed since the last exchange.
    if (!UpdateData(TRUE)) return;
    int min = 0, max = 0, value = 0;
    bar->GetScrollRange(&min, &max);
    if (!DialogScrollStep(code, pos, bar->GetScrollPos(), min, max, &value)) return;
    bar->SetScrollPos(value);
    (id == IDC_STOCK_SPEED_BAR ? m_rollSpeed : m_pageInterval) = UINT(value);
    UpdateData(FALSE);
    CDialog::OnHScroll(code, pos, bar);
}

// The pages go with the window; the null keeps the destructor from deleting them twice.
void CStockPlayDlg::OnDestroy() {
    delete m_pages;
    m_pages = nullptr;
    CDialog::OnDestroy();
}
