/*
 * Runs the mode dialog over an in-memory index of the library file. Opening it reads the index and
 * fills the combo; choosing or typing a name sets m_selected, which decides between adding and
 * overwriting and whether deletion is enabled. Adding and deleting change the file first and the
 * lists only after that succeeded. The index, the combo and the mirror combo must keep the same
 * order, because one number addresses a row in all three.
 */
#include "pages/proj_mode_dlg.h"

#include <cstdio>
#include <cstring>

#include "model/title_model.h"
#include "model/unit_record.h"
#include "platform/afx/ddx.h"
#include "platform/win/user.h"
#include "resources/proj_mode_ids.h"

namespace {

constexpr char kOverwrite[] = "覆   盖";
constexpr char kAdd[] = "添   加";

}  // namespace

BEGIN_MESSAGE_MAP(CProjModeDlg, CDialog)
    ON_CONTROL(CBN_SELCHANGE, IDC_PROJ_MODE_NAME, OnNameSelected)
    ON_CONTROL(CBN_EDITCHANGE, IDC_PROJ_MODE_NAME, OnNameEdited)
    ON_BN_CLICKED(IDC_PROJ_MODE_ADD, OnAdd)
    ON_BN_CLICKED(IDC_PROJ_MODE_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_PROJ_MODE_EXIT, OnExit)
END_MESSAGE_MAP()

CProjModeDlg::CProjModeDlg(CWnd* parent, HWND mirrorCombo)
    : CDialog(IDD_PROJ_MODE, parent), m_path(ProjModeLibraryPath()),
      m_index(std::make_unique<ProjModeIndex>()), m_mirror(mirrorCombo) {}

void CProjModeDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PROJ_MODE_NAME, m_combo);
}

BOOL CProjModeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const int status = ReadProjModeIndex(m_path.c_str(), *m_index);
    if (status == PMS_CANNOT_OPEN) CreateProjModeLibrary(m_path.c_str());  // else an empty list
    else if (status != PMS_READ) ReportProjModeProblem(m_hWnd, status, m_path.c_str());
    // 63 characters and the terminating zero fill the 64 bytes of m_name.
    m_combo.LimitText(63);
    m_filling = true;
    for (int i = 0; i < m_index->count; ++i) m_combo.AddString(m_index->entries[i].name);
    m_combo.SetCurSel(0);
    m_filling = false;
    // With an empty list nothing gets selected, the text read back is empty and MatchName settles
    // on kNewName.
    char text[64] = {};
    m_combo.GetWindowText(text, sizeof text);
    CopyTextField(m_name, text, sizeof m_name);
    MatchName();
    return TRUE;
}

void CProjModeDlg::ShowExisting(bool existing) {
    SetDlgItemText(IDC_PROJ_MODE_ADD, existing ? kOverwrite : kAdd);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PROJ_MODE_DELETE), existing);
}

void CProjModeDlg::MatchName() {
    // kNewName is one past the highest possible index, so it cannot name an entry. The comparison
    // is exact, and the first of several equal names wins.
    m_selected = kNewName;
    for (int i = 0; i < m_index->count; ++i)
        if (std::strcmp(m_index->entries[i].name, m_name) == 0) {
            m_selected = i;
            break;
        }
    ShowExisting(m_selected != kNewName);
}

void CProjModeDlg::OnNameSelected() {
    const int sel = m_combo.GetCurSel();
    if (sel < 0 || sel >= m_index->count) return;
    m_selected = sel;
    // The name comes from the index because the combo's edit text still shows the previous choice
    // while CBN_SELCHANGE is handled.
    CopyTextField(m_name, m_index->entries[sel].name, sizeof m_name);
    ShowExisting(true);
}

void CProjModeDlg::OnNameEdited() {
    if (m_filling) return;
    char text[256] = {};
    m_combo.GetWindowText(text, sizeof text);
    CopyTextField(m_name, text, sizeof m_name);
    MatchName();
}

void CProjModeDlg::AddName(const char* name) {
    m_filling = true;
    m_combo.AddString(name);
    m_filling = false;
    if (m_mirror) ::SendMessageA(m_mirror, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

void CProjModeDlg::RemoveName(int index) {
    m_filling = true;
    m_combo.DeleteString(UINT(index));
    m_filling = false;
    if (m_mirror) ::SendMessageA(m_mirror, CB_DELETESTRING, WPARAM(index), 0);
}

void CProjModeDlg::OnAdd() {
    char text[512];
    // Tested before the overwrite question because AddProjMode refuses a full index even when it
    // would replace an entry.
    if (m_index->count >= kProjModeSlots) {
        std::snprintf(text, sizeof text, "模式库已满 (%d 个模式), 请先删除不用的模式。", kProjModeSlots);
        MessageBox(text, "模式", MB_OK | MB_ICONWARNING);
        return;
    }
    int replace = -1;
    if (m_selected >= 0 && m_selected < m_index->count) {
        if (MessageBox("确定覆盖吗?", "模式覆盖", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
        replace = m_selected;
    }
    const int screen = g_currentScreen;
    if (!AddProjMode(m_path.c_str(), *m_index, m_name, screen, ProjModeUnits(screen), replace)) {
        std::snprintf(text, sizeof text, "无法写入模式库 %s, 原有的模式保持不变。", m_path.c_str());
        MessageBox(text, "模式", MB_OK | MB_ICONWARNING);
        return;
    }
    // The library moved the replaced mode to the end, and the lists follow: overwriting B in A, B,
    // C gives A, C, B, with e = 2.
    if (replace >= 0) RemoveName(replace);
    const int e = m_index->count - 1;
    AddName(m_index->entries[e].name);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PROJ_MODE_DELETE), TRUE);
    m_filling = true;
    m_combo.SetCurSel(e);
    m_filling = false;
    m_selected = e;
    EndDialog(IDOK);
}

void CProjModeDlg::OnDelete() {
    const int s = m_selected;
    if (m_index->count < 1 || s < 0 || s >= m_index->count) return;
    if (MessageBox("确定删除吗?", "模式删除", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    if (!DeleteProjMode(m_path.c_str(), *m_index, s)) {
        char text[512];
        std::snprintf(text, sizeof text, "无法写入模式库 %s, 原有的模式保持不变。", m_path.c_str());
        MessageBox(text, "模式", MB_OK | MB_ICONWARNING);
        return;
    }
    RemoveName(s);
    // The count is already lowered here. Deleting the last of three has s = 2 and count 2, so row
    // 1 is selected; deleting the only mode gives -1, which clears the selection and the text.
    m_selected = s == m_index->count ? s - 1 : s;
    m_filling = true;
    m_combo.SetCurSel(m_selected);
    m_filling = false;
    char name[64] = {};
    m_combo.GetWindowText(name, sizeof name);
    CopyTextField(m_name, name, sizeof m_name);
    MatchName();
}

void CProjModeDlg::OnExit() { EndDialog(IDCANCEL); }
