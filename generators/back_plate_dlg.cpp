/*
 * Lets the operator pick what lies behind one display item and hands the pick back through a
 * reference to the caller's record. OnInitDialog copies that record into m_radio, m_path and
 * m_selection and fills the controls from them; the click, typing and list handlers then keep
 * these members in step with the controls. The caller's record is written in OnOK alone, from the
 * members, so leaving by Cancel keeps it as it was.
 */
#include "generators/back_plate_dlg.h"

#include <cstring>

#include "pages/proj_mode_library.h"
#include "platform/afx/file_dialog.h"
#include "platform/win/commctrl.h"
#include "resources/sports_dialogs_ids.h"

BEGIN_MESSAGE_MAP(CBackPlateDlg, CDialog)
    ON_BN_CLICKED(IDC_PLATE_PICTURE, OnPictureRadio)
    ON_BN_CLICKED(IDC_PLATE_MODE, OnModeRadio)
    ON_EN_CHANGE(IDC_PLATE_PATH, OnPathTyped)
    ON_CONTROL(CBN_SELCHANGE, IDC_PLATE_MODES, OnModeChosen)
    ON_BN_CLICKED(IDC_PLATE_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CBackPlateDlg::CBackPlateDlg(int item, BackPlateChoice& choice, CWnd* parent)
    : CDialog(IDD_BACK_PLATE, parent), m_item(item), m_choice(choice) {}

BOOL CBackPlateDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    static const char* const kCaptions[6] = {"请为当前比分选择底版", "请为分边图选择底版",   "请为总比分选择底版",
                                             "请为队员介绍选择底版", "请为比赛地选择底版", "请为团体比分选择底版"};
    SetDlgItemText(IDC_PLATE_CAPTION, m_item >= 0 && m_item < 6 ? kCaptions[m_item] : "");
    // OnOK turns this back with radio + 1: kind 2 becomes radio 1 and returns as 2, while a kind
    // other than 1 and 2 becomes -1 and is written back as 0.
    m_radio = m_choice.kind == 1 ? 0 : m_choice.kind == 2 ? 1 : -1;
    // One byte more than the field, so a path that fills the record without a NUL still ends.
    char path[sizeof m_choice.path + 1] = {};
    std::memcpy(path, m_choice.path, sizeof m_choice.path);
    m_path = path;
    m_selection = int(m_choice.modeIndex);
    // the modes' names, as the mode library's own reader gives them; none without a library
    ProjModeIndex index;
    if (ReadProjModeIndex(ProjModeLibraryPath().c_str(), index) == PMS_READ)
        for (int i = 0; i < index.count; ++i) {
            char name[sizeof index.entries[i].name + 1] = {};
            std::memcpy(name, index.entries[i].name, sizeof index.entries[i].name);
            SendDlgItemMessage(IDC_PLATE_MODES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        }
    // Comes after the names are added. An index beyond the list leaves the box without a
    // selection, yet m_selection keeps the stored number and OK writes it back.
    SendDlgItemMessage(IDC_PLATE_MODES, CB_SETCURSEL, WPARAM(m_selection));
    CheckDlgButton(IDC_PLATE_PICTURE, m_radio == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PLATE_MODE, m_radio == 1 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_PLATE_PATH, m_path);
    return TRUE;
}

// The two radios sit in groups of their own (the browse button and the combo follow them), so
// each clears the other.
void CBackPlateDlg::OnPictureRadio() {
    CheckDlgButton(IDC_PLATE_PICTURE, BST_CHECKED);
    CheckDlgButton(IDC_PLATE_MODE, BST_UNCHECKED);
    m_radio = 0;
}

void CBackPlateDlg::OnModeRadio() {
    CheckDlgButton(IDC_PLATE_MODE, BST_CHECKED);
    CheckDlgButton(IDC_PLATE_PICTURE, BST_UNCHECKED);
    m_radio = 1;
}

void CBackPlateDlg::OnPathTyped() { GetDlgItemText(IDC_PLATE_PATH, m_path); }

void CBackPlateDlg::OnModeChosen() {
    const int chosen = int(SendDlgItemMessage(IDC_PLATE_MODES, CB_GETCURSEL));
    if (chosen >= 0) m_selection = chosen;
}

void CBackPlateDlg::OnBrowse() {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "Image Files(*.bmp;*.tga)|*.bmp; *.tga|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK) return;
    // Changing the text raises EN_CHANGE, and OnPathTyped then takes the path into m_path.
    SetDlgItemText(IDC_PLATE_PATH, dialog.GetPathName());
}

void CBackPlateDlg::OnOK() {
    m_choice.kind = uint32_t(m_radio + 1);
    // at most 255 characters; a double-byte character is never cut in two
    std::memset(m_choice.path, 0, sizeof m_choice.path);
    const char* text = static_cast<LPCSTR>(m_path);
    size_t n = 0;
    for (size_t chars = 0; text[n] && chars < sizeof m_choice.path - 1; ++chars) {
        // A byte of 0x80 or above takes its follower along. With 254 single bytes before it, such
        // a pair would need 256 bytes, so the copy stops at 254.
        const size_t step = (static_cast<unsigned char>(text[n]) >= 0x80 && text[n + 1]) ? 2 : 1;
        if (n + step > sizeof m_choice.path - 1) break;
        n += step;
    }
    std::memcpy(m_choice.path, text, n);
    m_choice.modeIndex = uint32_t(m_selection);
    CDialog::OnOK();
}
