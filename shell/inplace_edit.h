// CInplaceEdit: the rich edit box that opens over a text unit in the title window for typing
// its text in place (CTitleUnit::BeginTextEdit makes it, control id 161, and stores it in
// g_inplaceEdit). At most one exists at a time; deleting it closes its window.
#pragma once

#include "platform/afx/controls.h"

// The box's mode flags (SetFlags).
enum InplaceEditFlags : unsigned {
    kEditCommitCode = 0x1,     // selects the code sent with the keys that end the input
    kEditShiftLeft = 0x80,     // shift left at the frame edge instead of clipping
    kEditAddMinWidth = 0x200,  // add the minimum width
};

class CInplaceEdit : public CRichEditCtrl {
public:
    CInplaceEdit() = default;
    void SetFlags(UINT flags) { m_flags = flags; }
    UINT GetFlags() const { return m_flags; }

private:
    UINT m_flags = 0;
};
