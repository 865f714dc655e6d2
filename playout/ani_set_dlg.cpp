#include "playout/ani_set_dlg.h"

#include <memory>

#include "model/shell_services.h"
#include "playout/avi_writer.h"
#include "resources/avi_ids.h"

BEGIN_MESSAGE_MAP(CAniSetDlg, CDialog)
    ON_BN_CLICKED(IDC_COMPRESSOR_CHANGE, OnChangeCompressor)
END_MESSAGE_MAP()

CAniSetDlg::CAniSetDlg(CWnd* parent) : CDialog(IDD_ANI_SET, parent) {}

CAniSetDlg::~CAniSetDlg() = default;

void CAniSetDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_COMPRESSOR_NAME, m_compressorLabel);
    DDX_Radio(dx, IDC_FIELD_FULL, m_fieldChoice);
    DDX_Radio(dx, IDC_DRAG_SOLID, m_dragColouring);
}

BOOL CAniSetDlg::OnInitDialog() {
    m_fieldChoice = g_settings.fieldChoice;
    m_dragColouring = g_settings.dragColouring;
    return CDialog::OnInitDialog();
}

void CAniSetDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // a group with nothing checked keeps the stored value
    if (m_fieldChoice >= 0 && m_fieldChoice <= 2) g_settings.fieldChoice = m_fieldChoice;
    if (m_dragColouring >= 0 && m_dragColouring <= 1) g_settings.dragColouring = m_dragColouring;
    EndDialog(IDOK);
}

void CAniSetDlg::OnChangeCompressor() {
    // the choice goes into the settings record at once; Cancel here does not undo it
    auto avi = std::make_unique<VTavi>();
    avi->ChooseCompressor(0);
}
