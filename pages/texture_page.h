// CTexturePage: fill page 3 of the 2D page (template 179). The operator picks a drive and a
// folder, sees its pictures in the image browser, sets the single/multi and tile/scale options
// (bits 0 and 1 of g_textureFlags) and drags a thumbnail out, which names the texture in
// g_textureFile. OnApply writes that texture into layer g_fillLayer of the current-style unit.
// The folder shown first is "<program>\images\effect".
#pragma once

#include "pages/image_browser.h"
#include "platform/afx/controls.h"
#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"
#include "widgets/dir_tree.h"
#include "widgets/label_static.h"

class CTexturePage : public CPropertyPage {
    DECLARE_DYNCREATE(CTexturePage)

public:
    static constexpr int kScrollStep = 5;

    CTexturePage();

    BOOL OnInitDialog() override;
    // Fill kind 3, option g_textureFlags and the picture g_textureFile into layer g_fillLayer
    // of g_templateUnit. A name that does not fit the layer leaves the layer's name as it was.
    BOOL OnApply() override;

    // The drive combo's text for a root ("C:"), or "" for a kind that is not listed.
    static CString DriveText(const char* root);

    CImageBrowser& Browser() { return m_browser; }
    CComboBox& Drives() { return m_drives; }
    CDirTree& Tree() { return m_tree; }
    CScrollBar& ScrollBar() { return m_scroll; }
    CBmpButton& SingleButton() { return m_single; }
    CBmpButton& TileButton() { return m_tile; }

    int m_singleMulti = 1;  // 1 "单元", 0 "多元"
    int m_tileScale = 0;    // 0 "平铺", 1 "缩放"

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnDriveChanged();
    afx_msg void OnFolderChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnSingleMulti();
    afx_msg void OnTileScale();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    void ListDrives();
    void ShowSelectedFolder();

    CLabelStatic m_driveLabel;
    CComboBox m_drives;
    CBmpButton m_single;
    CBmpButton m_tile;
    CDirTree m_tree;
    CImageBrowser m_browser;
    CScrollBar m_scroll;
};
