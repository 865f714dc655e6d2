/*
 * Gathers a picture name and an effect kind from the dialog and feeds the numbered pictures to the
 * play engine one by one. OnConvert reads the controls, opens the output, then alternates between
 * testing for a file and building the next name until one is missing, and closes the output.
 */
#include "playout/tga_to_flt_dlg.h"

#include <algorithm>
#include <cstdio>

#include "platform/afx/file_dialog.h"
#include "platform/win/kernel.h"
#include "playout/play_engine.h"
#include "resources/tga_to_flt_ids.h"

namespace {

// Where the number ends: the first full stop, else the end; never before position 4.
size_t NumberEnd(const std::string& name) {
    // The minimum of 4 keeps the caller's end - 4 from wrapping below zero: for "7.tga" the number
    // starts at position 0.
    const size_t dot = name.find('.');
    return std::max<size_t>(dot == std::string::npos ? name.size() : dot, 4);
}

// FindFirstFile accepts patterns, so a name with wildcards is refused; otherwise it would match
// some unrelated file. Folders do not count.
bool FileExists(const std::string& name) {
    if (name.find_first_of("*?") != std::string::npos) return false;  // one picture, no pattern
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(name.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTgaToFltDlg, CDialog)
    ON_BN_CLICKED(IDC_FLT_LIGHTNING_ACROSS, OnKindAcross)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FLT_LIGHTNING_DOWN, IDC_FLT_SWEEP_DOWN, OnKind)
    ON_BN_CLICKED(IDC_FLT_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_FLT_CONVERT, OnConvert)
END_MESSAGE_MAP()

CTgaToFltDlg::CTgaToFltDlg(CWnd* parent) : CDialog(IDD_TGA_TO_FLT, parent), m_fileName("Default0000.tga") {}

// For "Clip0098.tga" and step 3 the number starts at position 4 and reads 98, giving
// "Clip0101.tga". A start that is not a digit counts as 0.
std::string CTgaToFltDlg::SequenceName(const std::string& first, int64_t step) {
    const size_t end = NumberEnd(first);
    const size_t at = end - 4;
    int64_t number = 0;
    for (size_t i = at; i < first.size() && first[i] >= '0' && first[i] <= '9' && number < 100000000; ++i)
        number = number * 10 + (first[i] - '0');
    // the extension as the first name spells it, so a case-sensitive disk finds the rest
    const size_t dot = first.find('.');
    const std::string extension = dot == std::string::npos ? std::string(".tga") : first.substr(dot);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(number + step));
    return first.substr(0, std::min(at, first.size())) + digits + extension;
}

void CTgaToFltDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_FLT_FILE_NAME, m_fileName);
    DDX_Radio(dx, IDC_FLT_LIGHTNING_ACROSS, m_effectKind);
}

BOOL CTgaToFltDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

void CTgaToFltDlg::OnKindAcross() { m_effectKind = 0; }

// Relies on consecutive control ids: the first of the range gives 1, as 0 belongs to OnKindAcross.
void CTgaToFltDlg::OnKind(UINT id) { m_effectKind = int(id) - IDC_FLT_LIGHTNING_DOWN + 1; }

void CTgaToFltDlg::OnBrowse() {
    CFileDialog dialog(TRUE, "tga", nullptr, OFN_FILEMUSTEXIST, "Tga sequence Files(*.tga)|*.tga||", this);
    if (dialog.DoModal() != IDOK) return;
    m_fileName = dialog.GetPathName();
    m_fileName.MakeUpper();
    // Writes the radio group back as well. The click handlers keep m_effectKind current, so the
    // operator's choice survives this.
    UpdateData(FALSE);
}

void CTgaToFltDlg::OnConvert() {
    if (!UpdateData(TRUE)) return;
    const std::string first(static_cast<LPCSTR>(m_fileName));
    CPlayEngine engine;
    m_converted = 0;
    engine.CreateFltFile(m_effectKind);
    std::string name = first;
    while (FileExists(name)) {
        engine.AddFltFrame(name.c_str());
        ++m_converted;
        // Counted from the first name, not the last one: after "Clip9999.tga" comes
        // "Clip10000.tga", whose last four digits alone would read as 0.
        name = SequenceName(first, m_converted);
    }
    engine.CloseFltFile();
}
