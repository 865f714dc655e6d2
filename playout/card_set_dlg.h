// The titling card's dialogs, both applying every change to the card at once through g_card:
// - CCardSetDlg "XOM-CG 卡系统设置" (template 3101): video levels, phases, key delay, key mode,
//   time base, source, genlock and the SDI phases; Cancel sends the record it was given back.
// - CFullAlphaDlg "设置全屏透明度" (template 870): the full-screen transparency (the card's key
//   level); OK stores it in the settings record, Cancel returns the card to the stored one.
// Without a card wrapper (under a host) both change nothing.
#pragma once

#include <cstdint>

#include "model/card_record.h"
#include "platform/afx/controls.h"
#include "platform/afx/dialog.h"

class CCardSetDlg : public CDialog {
public:
    CCardSetDlg(CardRecord record, CWnd* parent = nullptr);
    ~CCardSetDlg() override;

    // ---- fields ----
    CardRecord m_saved;  // the record as it was, for Cancel
    int m_brightness, m_contrast, m_gain, m_horizontalPhase, m_keyDelay, m_saturation, m_subcarrierPhase;
    int m_sourceIndex;    // 0 composite .. 3 digital
    int m_timeBaseIndex;  // 0 external, 1 internal: the opposite of the record's time base
    int m_genlockIndex;   // 0 TV, 1 VTR
    int m_keyModeIndex;   // 0 frame store, 1 background through, 2 overlay
    int m_sdiHorizontalPhase, m_sdiVerticalPhase;
    CScrollBar m_bars[9];
    CEdit m_edits[9];

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnEditKillFocus(UINT id);
    afx_msg void OnKeyMode(UINT id);
    afx_msg void OnTimeBase(UINT id);
    afx_msg void OnSource(UINT id);
    afx_msg void OnTvGenlock();
    afx_msg void OnVtrGenlock();
    afx_msg void OnDefaults();
    afx_msg void OnColourBars();
    afx_msg void OnClear();
    DECLARE_MESSAGE_MAP()

private:
    int& Field(int row);
    void Send(int row, int value);
    void EnableSdi(bool ask);
    void SendSdi();
    bool m_exchanging = false;  // a refused value moves the focus, which must not exchange again
};

class CFullAlphaDlg : public CDialog {
public:
    explicit CFullAlphaDlg(CWnd* parent = nullptr);
    ~CFullAlphaDlg() override;

    int m_value;  // 0..255
    CScrollBar m_bar;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnEditChange();
    DECLARE_MESSAGE_MAP()

private:
    bool m_writing = false;
};
