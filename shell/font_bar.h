// CFontBar: the dialog bar of the faces of new text and of the project modes: the Chinese
// face combo (1201), the western face combo (1202) and the project-mode combo (1257).
#pragma once

#include "platform/afx/control_bar.h"
#include "platform/afx/controls.h"
#include "platform/afx/string.h"
#include "widgets/font_combo.h"

struct FontList;

class CFontBar : public CDialogBar {
public:
    // Pixels of the bar on the top row.
    static constexpr int kWidth = 278;
    static constexpr int kHeight = 30;

    // Makes the bar from dialog 302 (id 302, on top, docking on top only), the face combos
    // filled from g_fontList and the mode combo from the project-mode library.
    BOOL CreateBar(CWnd* parent);
    // The faces of the list: none whose name begins with '@'; charset 128 or above, or a name
    // holding ".Vn", to the Chinese combo, the rest to the western one. "宋体" and "Arial" are
    // selected when listed.
    void FillFaces(const FontList& list);
    // The names of the library's whole modes; the combo shows "模式".
    void FillProjectModes(const char* path);

    // Saving: the two combos' selected faces into the face strings.
    void DoDataExchange(CDataExchange* dx) override;

    CFontCombo& ChineseCombo() { return m_chinese; }
    CFontCombo& WesternCombo() { return m_western; }
    CComboBox& ModeCombo() { return m_modes; }

    CString m_faceChinese = "宋体";
    CString m_faceWestern = "Arial";

private:
    CFontCombo m_chinese;
    CFontCombo m_western;
    CComboBox m_modes;
};
