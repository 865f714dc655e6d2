// CAttrPanel: the main frame's right-hand attribute panel (dialog 494): four picture tabs,
// 文本, 字模, 属性 and 文本树, over the text, glyph-sample, 2D-attribute and unit-tree pages.
// One tab is down and its page shown; a click on a tab raises the others. The 2D page's
// apply command (5152) goes on to the frame as command 1097. Enter and Esc do nothing here.
#pragma once

#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"

class CAttrPanel : public CPropertyPage {
public:
    static constexpr int kTabCount = 4;
    static constexpr UINT kApplyFromPage = 5152;
    static constexpr UINT kApplyCommand = 1097;
    static const UINT kTabIds[kTabCount];

    CAttrPanel();
    ~CAttrPanel() override;

    BOOL OnInitDialog() override;
    // Hides and disables the current page and shows and enables page `index`.
    void ShowTab(int index);

    int CurrentTab() const { return m_current; }
    CPropertyPage* Page(int index) const { return index >= 0 && index < kTabCount ? m_pages[index] : nullptr; }
    CBmpButton& Tab(int index) { return m_tabs[index]; }

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTabText();
    afx_msg void OnTabGlyphs();
    afx_msg void OnTabAttributes();
    afx_msg void OnTabTree();
    afx_msg void OnApplyFromPage();
    DECLARE_MESSAGE_MAP()

private:
    void CreatePages();
    void OnTab(int index);

    CBmpButton m_tabs[kTabCount];
    CPropertyPage* m_pages[kTabCount] = {};
    int m_current = 0;
};
