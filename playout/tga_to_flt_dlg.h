// CTgaToFltDlg: turns a numbered TGA sequence into one of the four light-effect files that
// the unit wipe plays (template 691). The operator names a picture of the sequence and an
// effect kind; Convert appends that picture and every one numbered after it, as far as the
// sequence goes on without a gap, through the play engine's light-effect writer.
//
// The number is the four characters before the name's first full stop; the pictures after it
// are tried as the same name with the number raised, written with at least four digits.
#pragma once

#include <cstdint>
#include <string>

#include "platform/afx/dialog.h"

class CTgaToFltDlg : public CDialog {
public:
    explicit CTgaToFltDlg(CWnd* parent = nullptr);

    // The name of the picture numbered first + step after the one named (see above).
    static std::string SequenceName(const std::string& first, int64_t step);

    // ---- fields, in order ----
    CString m_fileName;        // 1313
    int32_t m_converted = 0;   // pictures appended by the last conversion
    int32_t m_effectKind = 0;  // 0..3, the radio group from 1314

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnKindAcross();
    afx_msg void OnKind(UINT id);
    afx_msg void OnBrowse();
    afx_msg void OnConvert();
    DECLARE_MESSAGE_MAP()
};
