// CDefAni: the animation-file page of the bottom strip (page 8, template 5160). It turns a
// numbered TGA sequence into one .fls animation file (Make), plays an .fls file once in the
// title window (Preview) and hands one to the main frame as a library drag (Use), so that the
// operator drops it on the title window as a new unit. It edits no unit or screen itself.
//
// Preview and Use take the animation path as last exchanged (a file pick or a Make), not what
// the edit shows now. A preview holds each frame for 40 ms of the program clock, pumps
// messages meanwhile and stops at once on ESC.
#pragma once

#include <memory>

#include "platform/afx/property_page.h"
#include "platform/afx/string.h"
#include "widgets/bmp_button.h"

class CDefAni : public CPropertyPage {
    DECLARE_DYNCREATE(CDefAni)

public:
    static constexpr int kPathChars = 256;
    // The size a preview takes when the file's header cannot be read.
    static constexpr int kFallbackWidth = 240;
    static constexpr int kFallbackHeight = 180;
    static constexpr int kFrameMs = 40;

    CDefAni();
    ~CDefAni() override;

    BOOL OnInitDialog() override;

    // Where a w x h picture stands centred in the 720 x 576 frame.
    static POINT PreviewOrigin(int width, int height);

    const CString& TgaPath() const { return m_tgaPath; }
    const CString& FlsPath() const { return m_flsPath; }
    // What the last preview did: its place, the frames it drew, whether ESC ended it.
    POINT LastPreviewOrigin() const { return m_lastOrigin; }
    int LastPreviewFrames() const { return m_lastFrames; }
    bool LastPreviewStopped() const { return m_lastStopped; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnBrowseTga();
    afx_msg void OnBrowseFls();
    afx_msg void OnPreview();
    afx_msg void OnMake();
    afx_msg void OnUse();
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    // The pressed one of the three command buttons stays down, the other two come up.
    void CheckOnly(UINT id);
    void Report(const char* text);

    CBmpButton m_preview;
    CBmpButton m_make;
    CBmpButton m_use;
    CString m_tgaPath;
    CString m_flsPath;
    bool m_running = false;  // a preview or a make pumps messages: no second one meanwhile
    // cleared when the page goes, so that a loop that pumped messages can tell
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    POINT m_lastOrigin{0, 0};
    int m_lastFrames = 0;
    bool m_lastStopped = false;
};

// Paints a page's background bitmap 1:1 from its top-left corner, as every animation and
// effect page does.
void PaintPageBackground(CWnd* page, UINT bitmapId);
