// CProjModeDlg: the project-mode dialog "模式" (template 5155), opened modally by the title
// window's context menu. It stores the current screen with its units (only the group's members
// while the group is selected) in the mode library under the name typed or chosen in combo
// 1257: a new name is added ("添   加"), an existing one overwritten after a question
// ("覆   盖") and moved to the end; button 1259 deletes the chosen mode after a question. The
// dialog applies no mode (its "读   入" stays disabled): the font bar does.
//
// The library is written before the lists change; a write that fails is reported and leaves
// the lists, the library and the dialog as they were. The names shown are mirrored into the
// font bar's mode combo when the caller names it.
#pragma once

#include <memory>
#include <string>

#include "pages/proj_mode_library.h"
#include "platform/afx/controls.h"
#include "platform/afx/dialog.h"

class CProjModeDlg : public CDialog {
public:
    static constexpr int kNewName = kProjModeSlots;  // the selected index of a name not listed

    // mirrorCombo: the font bar's combo that lists the same names (null: none).
    explicit CProjModeDlg(CWnd* parent, HWND mirrorCombo = nullptr);

    BOOL OnInitDialog() override;

    // ---- fields ----
    std::string m_path;
    char m_name[64] = {};
    int m_selected = kNewName;
    std::unique_ptr<ProjModeIndex> m_index;
    HWND m_mirror;
    CComboBox m_combo;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnNameSelected();
    afx_msg void OnNameEdited();
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnExit();
    DECLARE_MESSAGE_MAP()

private:
    // The selected index for the name and the buttons that go with it.
    void MatchName();
    void ShowExisting(bool existing);
    void AddName(const char* name);
    void RemoveName(int index);
    bool m_filling = false;  // our own changes of the combo's text are no operator's edits
};
