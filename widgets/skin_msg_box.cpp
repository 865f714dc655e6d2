/*
 * The constructor copies the texts, OnInitDialog dresses the buttons the style needs and hides the
 * others, and OnPaint draws the picture and the message. The button handlers all go through
 * Finish, which stores the answer before it ends the dialog.
 */
#include "widgets/skin_msg_box.h"

#include <cstring>

#include "model/unit_record.h"
#include "platform/afx/dc.h"
#include "resources/skin_msg_box_ids.h"

namespace {

constexpr int kBytesPerLine = 40;

struct ButtonPictures {
    UINT pressed, normal, hover;
};
constexpr ButtonPictures kYes{IDB_SKIN_YES_PRESSED, IDB_SKIN_YES_NORMAL, IDB_SKIN_YES_HOVER};
constexpr ButtonPictures kNo{IDB_SKIN_NO_PRESSED, IDB_SKIN_NO_NORMAL, IDB_SKIN_NO_HOVER};
constexpr ButtonPictures kCancel{IDB_SKIN_CANCEL_PRESSED, IDB_SKIN_CANCEL_NORMAL, IDB_SKIN_CANCEL_HOVER};

void BindButton(CBmpButton& button, int id, CWnd* dialog, const ButtonPictures* pictures) {
    button.SubclassDlgItem(UINT(id), dialog);
    if (pictures) button.SetBitmaps(pictures->pressed, pictures->normal, pictures->hover, CBmpButton::kPush);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSkinMsgBox, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(IDNO, OnNo)
END_MESSAGE_MAP()

CSkinMsgBox::CSkinMsgBox(CWnd* parent, const char* text, const char* caption, int style, int* result)
    : CDialog(IDD_SKIN_MSG_BOX, parent), m_style(style), m_result(result) {
    CopyTextField(m_caption, caption ? caption : "", sizeof m_caption);
    CopyTextField(m_text, text ? text : "", sizeof m_text);
}

BOOL CSkinMsgBox::OnInitDialog() {
    CDialog::OnInitDialog();
    m_background.LoadBitmap(IDB_SKIN_MSG_BACK);
    BindButton(m_yesButton, IDOK, this, &kYes);
    // A button the style hides is still subclassed but gets no pictures.
    BindButton(m_noButton, IDNO, this, m_style == 2 || m_style == 10 ? nullptr : &kNo);
    BindButton(m_cancelButton, IDCANCEL, this, m_style == 10 ? nullptr : &kCancel);
    if (m_style == 2 || m_style == 10) m_noButton.ShowWindow(SW_HIDE);
    if (m_style == 10) {
        m_cancelButton.ShowWindow(SW_HIDE);
        RECT client;
        GetClientRect(&client);
        // In a client area of 300 by 160 the button lands at (200, 100).
        m_yesButton.MoveWindow(client.right - 100, client.bottom - 60, 60, 40);
    }
    SetWindowText(m_caption);
    return TRUE;
}

// The result pointer may be null; the answer is then not stored.
void CSkinMsgBox::Finish(int answer, int end) {
    if (m_result) *m_result = answer;
    EndDialog(end);
}

void CSkinMsgBox::OnOK() { Finish(IDYES, IDOK); }
// Yes and no both end the dialog with IDOK, so only the stored answer tells them apart.
void CSkinMsgBox::OnNo() { Finish(IDNO, IDOK); }
void CSkinMsgBox::OnCancel() { Finish(IDCANCEL, IDCANCEL); }

// OnPaint copies the picture over the client area, so erasing first would only add flicker.
BOOL CSkinMsgBox::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinMsgBox::OnPaint() {
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    if (m_background.m_hObject) {
        CDC memory;
        if (memory.CreateCompatibleDC(&dc)) {
            HGDIOBJ old = memory.SelectObject(m_background.m_hObject);
            dc.BitBlt(0, 0, client.right, client.bottom, &memory, 0, 0, SRCCOPY);
            memory.SelectObject(old);
        }
    }
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    HGDIOBJ oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_TOP);

    // one piece per 40 bytes, the block raised by 18 pixels a piece and the lines closer
    const int length = int(std::strlen(m_text));
    // 100 bytes give k 2 and n 3: the box starts with top 24 and bottom 84, moves down 26 a line,
    // and the pieces end at 33, 66 and 100.
    const int k = length / kBytesPerLine;
    const int n = k + 1;
    RECT box{10, 60 - 18 * k, client.right - 10, 120 - 18 * k};
    int start = 0;
    for (int i = 0; i < n; ++i) {
        // The planned ends are counted from i, so a byte held back by the cut below goes into the
        // next piece without shifting later ends. The last piece takes the remainder of the
        // division.
        int end = i == n - 1 ? length : (i + 1) * (length / n);
        // never inside a double-byte character: back to its first byte
        end = start + int(GbkPrefixLength(m_text + start, size_t(end - start)));
        dc.ExtTextOut((box.left + box.right) / 2, (box.top + box.bottom - 8) / 2, ETO_CLIPPED, &box, m_text + start,
                      UINT(end - start), nullptr);
        start = end;
        box.top += (15 - k) * 2;
        box.bottom += (15 - k) * 2;
    }
    if (oldFont) dc.SelectObject(oldFont);
}
