// CTextEdit: the text page's multi-line text box (control id 0x5555). It types in one of six
// input languages (a default face and character set each), loads TXT or RTF files and saves
// its text as TXT, and drags its text to the title window: a press on the selected text (where
// the box shows the arrow instead of the I-beam) and a move off it send the main frame
// WM_BEGIN_LIBRARY_DRAG (204, 0).
#pragma once

#include <string>

#include "platform/afx/controls.h"

class CTextEdit : public CRichEditCtrl {
public:
    static constexpr UINT kControlId = 0x5555;
    enum Language { kChinese, kJapanese, kKorea, kVietKey, kTaiwan, kUighur, kLanguageCount };

    CTextEdit() = default;
    BOOL Create(const RECT& rect, CWnd* parent);
    // The default format's face and character set for the language; other values do nothing.
    void SetLanguage(int language);
    // open: the operator chooses a TXT or RTF file, whose text replaces the box's (nothing
    // happens on Cancel); else the box is emptied. The modified flag is cleared after.
    void LoadText(BOOL open);
    // The operator chooses a TXT file that receives the text, written whole or not at all.
    void SaveText();
    void SelectAllAndDrag();
    // The file last chosen for loading, empty after LoadText(FALSE).
    const std::string& GetPath() const { return m_path; }

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool OverText() const;  // the cursor shown is the I-beam: not over selected text
    void SendDrag();

    HCURSOR m_ibeam = nullptr;
    bool m_dragArmed = false;
    std::string m_path;
};
