/*
 * Fills a docking bar of three combos: two list font faces, split by charset or name, and one
 * lists project modes. CreateBar makes the window first, then attaches the combos to its controls
 * and fills them from g_fontList and the mode library. DoDataExchange later copies the selected
 * faces into the public strings.
 */
#include "shell/font_bar.h"

#include <cstring>

#include "model/unit_record.h"
#include "pages/proj_mode_library.h"
#include "platform/afx/ddx.h"
#include "platform/win/kernel.h"
#include "resources/bars_ids.h"
#include "shell/shell_globals.h"

namespace {

// A face name of the list as a string: its 32 bytes need not hold a NUL.
CString FaceName(const FontList& list, int i) {
    return CString(list.name[i], int(strnlen(list.name[i], sizeof list.name[i])));
}

// With nothing selected the index is -1 and the result is an empty string.
CString SelectedText(const CComboBox& combo) {
    CString text;
    const int at = combo.GetCurSel();
    if (at >= 0) combo.GetLBText(at, text);
    return text;
}

}  // namespace

BOOL CFontBar::CreateBar(CWnd* parent) {
    char read[64] = "";
    GetPrivateProfileStringA("Zol_CG", "OEM_Font_Tips", "Quib", read, sizeof read, "Zol_CG.ini");
    char tips[10];
    CopyTextField(tips, read, sizeof tips);  // at most 9 bytes, whole characters
    if (!Create(parent, IDD_FONT_BAR, WS_CHILD | WS_VISIBLE | CBRS_TOP, IDW_FONT_BAR)) return FALSE;
    m_sizeDefault = CSize(kWidth, kHeight);
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Subclassing needs the child controls that Create has just made, and filling a combo has to
    // wait for its subclassing.
    m_chinese.SubclassDlgItem(this, IDC_CHINESE_FACE, TRUE);
    m_western.SubclassDlgItem(this, IDC_WESTERN_FACE, TRUE);
    m_chinese.SetSampleText(tips);
    m_western.SetSampleText("Sample");
    FillFaces(g_fontList);
    m_modes.SubclassDlgItem(IDC_PROJECT_MODE, this);
    FillProjectModes(ProjModeLibraryPath().c_str());
    EnableDocking(CBRS_ALIGN_TOP);
    return TRUE;
}

void CFontBar::FillFaces(const FontList& list) {
    m_chinese.ResetContent();
    m_western.ResetContent();
    // Holds the loop within the arrays: a count of -3 is taken as 0, one above kMaxFontFaces as
    // kMaxFontFaces.
    const int count = list.count < 0 ? 0 : list.count > kMaxFontFaces ? kMaxFontFaces : list.count;
    for (int i = 0; i < count; ++i) {
        const CString name = FaceName(list, i);
        if (name.IsEmpty() || name[0] == '@') continue;  // vertical faces
        const bool chinese = list.charset[i] >= 128 || std::strstr(name, ".Vn") != nullptr;
        (chinese ? m_chinese : m_western).AddString(name);
    }
    // A face that is not listed is found as -1, and SetCurSel(-1) leaves the combo without a
    // selection.
    m_chinese.SetCurSel(m_chinese.FindStringExact(-1, "宋体"));
    m_western.SetCurSel(m_western.FindStringExact(-1, "Arial"));
}

void CFontBar::FillProjectModes(const char* path) {
    m_modes.ResetContent();
    // the reader keeps the count within 0..1,024 and to the whole entries the file holds
    ProjModeIndex index;
    ReadProjModeIndex(path, index);
    for (int i = 0; i < index.count; ++i) m_modes.AddString(index.entries[i].name);
    // Set last, because ResetContent also clears the combo's text.
    m_modes.SetWindowText("模式");
}

void CFontBar::DoDataExchange(CDataExchange* dx) {
    if (!dx->m_bSaveAndValidate) return;
    // Before CreateBar has attached a combo it has no window, and its face string keeps the value
    // it had.
    if (m_chinese.m_hWnd) m_faceChinese = SelectedText(m_chinese);
    if (m_western.m_hWnd) m_faceWestern = SelectedText(m_western);
}
