// CSkinMsgBox: the system's own message box, a modal dialog on a picture with up to three
// picture buttons (yes, no, cancel). Used for the save question at closing and the About box.
// The button pressed is written through the caller's pointer: 6 yes, 7 no, 2 cancel (also Esc
// and the close box).
//
// Styles: 2 shows yes and cancel; 10 shows a lone, larger yes button near the bottom right;
// every other value shows all three. The message is drawn centred in one line per 40 bytes.
#pragma once

#include "platform/afx/dialog.h"
#include "widgets/bmp_button.h"

class CSkinMsgBox : public CDialog {
public:
    // The texts are copied: a caption of at most 63 bytes, a message of at most 255.
    CSkinMsgBox(CWnd* parent, const char* text, const char* caption, int style, int* result);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnNo();
    DECLARE_MESSAGE_MAP()

private:
    void Finish(int answer, int end);

    int m_style;
    char m_caption[64];
    char m_text[256];
    int* m_result;
    CBitmap m_background;
    CBmpButton m_yesButton;
    CBmpButton m_noButton;
    CBmpButton m_cancelButton;
};
