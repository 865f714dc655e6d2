// CStockPlayDlg: the operator's control of the stock-quote display (template 5169, opened
// by the main frame's command ID_STOCK_PLAY). 读数据库 reads the quote files of the current
// directory into the dialog's table and makes the pages from it; 播 出 plays the chosen pages
// on the titling card; 退 出 closes. The two scroll bars set the roll speed and the interval
// between pages (0 to 100), their fields the values the next play uses.
//
// A read that finds a quote file missing, unreadable or shorter than its header, or more
// records than the table holds, says so; a read that found neither file leaves 播 出 idle.
// While the pages play its buttons do nothing; closing it stops the play, then closes.
#pragma once

#include <cstdint>

#include "generators/quote_pages.h"
#include "generators/quote_table.h"
#include "platform/afx/controls.h"
#include "platform/afx/dialog.h"
#include "platform/afx/string.h"

class CStockPlayDlg : public CDialog {
public:
    explicit CStockPlayDlg(CWnd* parent = nullptr);
    ~CStockPlayDlg() override;

    bool Playing() const { return m_playing; }

    // ---- fields, in order ----
    CQuoteTable m_table;
    CQuotePages* m_pages = nullptr;  // owned; none until the first read
    QuotePlaySettings m_settings{};
    CScrollBar m_intervalBar;  // 1283
    CScrollBar m_speedBar;     // 1424
    UINT m_rollSpeed = 0;      // 1436
    UINT m_pageInterval = 5;   // 1059
    int m_showIndex = 1;       // 1437
    int m_showGainers = 1;     // 1442
    int m_showShanghai = 1;    // 1438
    CString m_sponsor;         // 1423
    int m_showMoneyFlow = 1;   // 1443
    int m_showShenzhen = 1;    // 1440
    int m_displayMode = 0;     // 1426 .. 1429

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnReadQuotes();
    afx_msg void OnPlay();
    afx_msg void OnPreview();
    afx_msg void OnExit();
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // What the last read found wrong, one line each; empty when nothing was.
    CString ReadProblems() const;
    bool m_playing = false;
    bool m_closeAfterPlay = false;
};
