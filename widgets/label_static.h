// CLabelStatic: a caption that paints its own text in 宋体: one centred line, or, when the
// control is taller than two text lines, a group frame with the text in its top edge. It
// never erases its background; the parent paints it.
#pragma once

#include "platform/afx/controls.h"

class CLabelStatic : public CStatic {
public:
    // Stores the text and has the parent repaint its area under the label.
    void SetText(const char* text);
    const CString& Text() const { return m_text; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    CString m_text;
};
