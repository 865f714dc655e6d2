/*
 * Plays an AVI clip in an MCI media window and keeps a slider, a play button and a line of text in
 * step with it. OpenFile replaces the media window, reads the clip's name and length and starts
 * the position timer. OnPlay sets m_playing, and from then on OnTimer polls the position until the
 * clip reaches its end. OnOK and OnDestroy both stop the timer.
 */
#include "playout/avi_play_page.h"

#include <cstdio>
#include <cstring>

#include "model/shell_services.h"
#include "platform/afx/win_app.h"
#include "platform/vfw/vfw.h"
#include "platform/win/paths.h"
#include "resources/avi_ids.h"

namespace {
constexpr UINT_PTR kPositionTimer = 2340;
}

IMPLEMENT_DYNCREATE(VTaviplaypage, CPropertyPage)

BEGIN_MESSAGE_MAP(VTaviplaypage, CPropertyPage)
    ON_BN_CLICKED(IDC_AVI_PLAY, OnPlay)
    ON_WM_HSCROLL()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

VTaviplaypage::VTaviplaypage() : CPropertyPage(IDD_AVI_PLAY_PAGE) { m_text[0] = 0; }

VTaviplaypage::~VTaviplaypage() = default;

void VTaviplaypage::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_AVI_SLIDER, m_slider);
    DDX_Control(dx, IDC_AVI_PLAY, m_playButton);
    DDX_Control(dx, IDOK, m_closeButton);
}

BOOL VTaviplaypage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The last argument makes play a toggle that can stay down, and close a plain push button.
    m_playButton.SetTwoBitmaps(IDB_AVI_PLAY_PRESSED, IDB_AVI_PLAY_NORMAL, 1);
    m_closeButton.SetTwoBitmaps(IDB_AVI_CLOSE_PRESSED, IDB_AVI_CLOSE_NORMAL, 0);
    return TRUE;
}

bool VTaviplaypage::OpenFile(CWnd* parent, const char* path) {
    if (m_mediaWindow) {
        // the last clip's window goes: each open makes a new one
        ::SendMessageA(m_mediaWindow, MCI_CLOSE, 0, 0);
        ::DestroyWindow(m_mediaWindow);
        m_mediaWindow = nullptr;
        KillTimer(kPositionTimer);
    }
    m_playing = FALSE;
    m_mediaWindow = MCIWndCreate(parent ? parent->m_hWnd : nullptr, AfxGetInstanceHandle(),
                                 WS_CHILD | WS_VISIBLE | MCIWNDF_NOPLAYBAR | MCIWNDF_NOMENU | MCIWNDF_NOERRORDLG,
                                 path);
    LONG length = 0;
    char name[60] = "";
    // The time format must be set before the length is asked for, so that a clip of 250 frames
    // gives 250 and the slider range 1 to 250.
    if (m_mediaWindow) {
        ::SendMessageA(m_mediaWindow, MCIWNDM_SETTIMEFORMAT, 0, reinterpret_cast<LPARAM>("frames"));
        ::SendMessageA(m_mediaWindow, MCIWNDM_GETFILENAME, sizeof name, reinterpret_cast<LPARAM>(name));
        length = LONG(::SendMessageA(m_mediaWindow, MCIWNDM_GETLENGTH, 0, 0));
    }
    SetTimer(kPositionTimer, 500);
    char lengthText[32];
    std::snprintf(lengthText, sizeof lengthText, " 长度:%d帧 ", int(length));
    std::string text = std::string("文件名:") + name + lengthText;
    CopyWholeChars(text, m_text, sizeof m_text);
    if (m_hWnd) Invalidate();
    if (!m_mediaWindow) return false;
    if (m_slider.m_hWnd) m_slider.SetRange(1, length, FALSE);
    return true;
}

void VTaviplaypage::OnPlay() {
    if (!m_mediaWindow) return;
    ::SendMessageA(m_mediaWindow, MCI_PLAY, 0, 0);
    m_playing = TRUE;
    m_playButton.SetCheck(true);
}

void VTaviplaypage::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    CPropertyPage::OnHScroll(code, pos, bar);
    if (!m_mediaWindow || !m_slider.m_hWnd) return;
    ::SendMessageA(m_mediaWindow, MCIWNDM_PLAYTO, 0, m_slider.GetPos());
}

// Ticks that come while nothing plays go to the base class. A position equal to the length counts
// as the end: clearing m_playing stops the polling.
void VTaviplaypage::OnTimer(UINT_PTR id) {
    if (!m_playing || !m_mediaWindow) {
        CPropertyPage::OnTimer(id);
        return;
    }
    LRESULT position = ::SendMessageA(m_mediaWindow, MCIWNDM_GETPOSITION, 0, 0);
    LRESULT length = ::SendMessageA(m_mediaWindow, MCIWNDM_GETLENGTH, 0, 0);
    if (position != length) {
        if (m_slider.m_hWnd) m_slider.SetPos(int(position));
    } else {
        m_playing = FALSE;
        m_playButton.SetCheck(false);
    }
}

// The clip is closed but m_mediaWindow keeps its handle; the next OpenFile destroys that window.
void VTaviplaypage::OnOK() {
    if (m_mediaWindow) ::SendMessageA(m_mediaWindow, MCI_CLOSE, 0, 0);
    KillTimer(kPositionTimer);
    m_playing = FALSE;
    if (CWnd* host = GetParent()) host->SendMessage(WM_SHOW_PAGE, WPARAM(g_modePageBase), 0);
}

// The text is painted with the background, so the Invalidate in OpenFile is enough to show a new
// name and length. Transparent mode keeps the letters from painting boxes over the page.
BOOL VTaviplaypage::OnEraseBkgnd(CDC* dc) {
    CPropertyPage::OnEraseBkgnd(dc);
    int old = dc->SetBkMode(TRANSPARENT);
    dc->TextOut(10, 60, m_text, int(std::strlen(m_text)));
    dc->SetBkMode(old);
    return TRUE;
}

void VTaviplaypage::OnDestroy() {
    KillTimer(kPositionTimer);
    CPropertyPage::OnDestroy();
}
