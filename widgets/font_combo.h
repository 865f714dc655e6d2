// CFontCombo: a face-name combo box of the font bar. The owner fills the list with face
// names; the combo draws them. While the list is dropped a floating sample window
// (CFontSampleButton, control 214101) stands 160 pixels below the combo and shows the sample
// text in the face under the highlight. A combo of a dialog bar (SubclassDlgItem with
// subclass true) puts the sample window in the main frame, over whatever lies there.
#pragma once

#include "platform/afx/controls.h"

class CFontSampleButton : public CButton {
public:
    static constexpr UINT kId = 214101;

    void SetSampleText(const char* text);
    // The face to show (at most 31 bytes); empty shows nothing.
    void SetFace(const char* face);
    const char* Face() const { return m_face; }
    const char* SampleText() const { return m_text; }
    void DrawItem(LPDRAWITEMSTRUCT item) override;

private:
    char m_text[14] = "";
    char m_face[32] = "";
};

class CFontCombo : public CComboBox {
public:
    CFontCombo();

    // A visible owner-drawn drop-down list made on the owner; returns 1.
    virtual BOOL Create(CWnd* owner, const RECT& rect, UINT id);
    // With subclass true takes over the owner's item id; returns 1.
    virtual BOOL SubclassDlgItem(CWnd* owner, UINT id, BOOL subclass);
    // At most 13 bytes of the text, cut before a double-byte character that does not fit.
    void SetSampleText(const char* text);
    const char* SampleText() const { return m_sampleText; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // The sample window's place in the owner's client coordinates, and the window itself.
    const CRect& SampleRect() const { return m_sampleRect; }
    CFontSampleButton& SampleWindow() { return m_sample; }

protected:
    afx_msg void OnDropDown();
    afx_msg void OnCloseUp();
    DECLARE_MESSAGE_MAP()

private:
    void PlaceSample();

    CFontSampleButton m_sample;
    CWnd* m_owner = nullptr;
    CRect m_sampleRect;
    BOOL m_subclassed = FALSE;
    char m_sampleText[14] = "Test";
};
