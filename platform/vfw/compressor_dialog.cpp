// AVISaveOptions: the compressor dialog "压缩选项" and its answers without a display.
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/vfw/compressor_dialog_ids.h"
#include "platform/vfw/vfw_internal.h"
#include "platform/win/display.h"
#include "platform/win/kernel.h"

namespace {

// Runs the compressor choice as a modal dialog and writes the result into the stream options.
// AVISaveOptions keeps a DialogState on its stack and CompressorProc reaches it through the
// dialog's user data; Load fills the controls from a work copy, and Save checks them and writes it
// back. Without a real display, WM_INITDIALOG posts a private message, and ApplyAnswer plays the
// next queued answer through the same controls and the same IDOK path. The answer queue and the
// record of flags outlive each dialog.
constexpr UINT kApplyQueuedAnswer = WM_USER + 0x301;

// Lives only as long as the modal call in AVISaveOptions, so the pointer to it must not be kept
// after the dialog ends.
struct DialogState {
    UINT flags = 0;
    AVICOMPRESSOPTIONS* options = nullptr;
    int width = 0, height = 0;
    // Set on closing by OK or Cancel; ApplyAnswer reads it after its IDOK to tell whether Save
    // accepted the values.
    bool ended = false;
};

std::deque<cgtest::CompressorAnswer>& Answers() {
    static std::deque<cgtest::CompressorAnswer> answers;
    return answers;
}

std::vector<UINT>& Shown() {
    static std::vector<UINT> shown;
    return shown;
}

// The row found is also the radio button's offset from IDC_COMP_FIRST. A code that FindCompressor
// does not know gives row 0.
int IndexOf(DWORD fcc) {
    const auto& list = vfw::Compressors();
    const vfw::Compressor* c = vfw::FindCompressor(fcc);
    for (size_t i = 0; i < list.size(); ++i)
        if (c && list[i].fcc == c->fcc) return int(i);
    return 0;
}

// A palOnly compressor needs a frame of exactly 720 by 576; at 720 by 480 its button is disabled.
bool Offered(const DialogState& st, int index) {
    const vfw::Compressor& c = vfw::Compressors()[size_t(index)];
    return !c.palOnly || (st.width == 720 && st.height == 576);
}

void ShowChoice(HWND dlg, UINT id, UINT editId, UINT labelId, bool shown) {
    for (UINT i : {id, editId, labelId}) ShowWindow(GetDlgItem(dlg, int(i)), shown ? SW_SHOW : SW_HIDE);
}

void Load(HWND dlg, const DialogState& st) {
    const AVICOMPRESSOPTIONS& o = *st.options;
    int n = int(vfw::Compressors().size());
    int sel = IndexOf(o.fccHandler);
    // The stored handler may not suit this frame size, so the mark moves to row 0 instead of a
    // disabled button.
    if (!Offered(st, sel)) sel = 0;
    for (int i = 0; i < n; ++i) EnableWindow(GetDlgItem(dlg, IDC_COMP_FIRST + i), Offered(st, i));
    CheckRadioButton(dlg, IDC_COMP_FIRST, IDC_COMP_FIRST + n - 1, IDC_COMP_FIRST + sel);
    // Quality is held as the shown number times 100. Zero and values above 10000 count as unset
    // and become 7500, shown as 75.
    DWORD quality = o.dwQuality == 0 || o.dwQuality > 10000 ? 7500 : o.dwQuality;
    SetDlgItemInt(dlg, IDC_COMP_QUALITY, quality / 100, FALSE);
    CheckDlgButton(dlg, IDC_COMP_KEYFRAME, (o.dwFlags & AVICOMPRESSF_KEYFRAMES) ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(dlg, IDC_COMP_KEYFRAME_EVERY, o.dwKeyFrameEvery ? o.dwKeyFrameEvery : 15, FALSE);
    CheckDlgButton(dlg, IDC_COMP_DATARATE, (o.dwFlags & AVICOMPRESSF_DATARATE) ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(dlg, IDC_COMP_DATARATE_KB, o.dwBytesPerSecond ? o.dwBytesPerSecond / 1024 : 300, FALSE);
    // Groups the caller did not ask for are hidden. Save tests the same flags, so hidden fields
    // are neither checked nor written.
    ShowChoice(dlg, IDC_COMP_KEYFRAME, IDC_COMP_KEYFRAME_EVERY, IDC_COMP_KEYFRAME_LABEL,
               (st.flags & ICMF_CHOOSE_KEYFRAME) != 0);
    ShowChoice(dlg, IDC_COMP_DATARATE, IDC_COMP_DATARATE_KB, IDC_COMP_DATARATE_LABEL,
               (st.flags & ICMF_CHOOSE_DATARATE) != 0);
}

// A number of the dialog's within its range, or a box that says what is wanted.
bool ReadNumber(HWND dlg, int id, UINT low, UINT high, UINT* value) {
    BOOL ok = FALSE;
    // ok is FALSE for an empty or non-numeric field, which tells a typed 0 from no number at all.
    UINT v = GetDlgItemInt(dlg, id, &ok, FALSE);
    if (ok && v >= low && v <= high) {
        *value = v;
        return true;
    }
    char text[96];
    std::snprintf(text, sizeof text, "请输入 %u 到 %u 之间的整数。", low, high);
    MessageBoxA(dlg, text, "压缩选项", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dlg, id));
    return false;
}

bool Save(HWND dlg, DialogState& st) {
    int n = int(vfw::Compressors().size());
    int sel = 0;
    for (int i = 0; i < n; ++i)
        if (IsDlgButtonChecked(dlg, IDC_COMP_FIRST + i) == BST_CHECKED) sel = i;
    if (!Offered(st, sel)) sel = 0;
    UINT quality = 0, every = 0, kb = 0;
    bool keyFrames = (st.flags & ICMF_CHOOSE_KEYFRAME) && IsDlgButtonChecked(dlg, IDC_COMP_KEYFRAME) == BST_CHECKED;
    bool dataRate = (st.flags & ICMF_CHOOSE_DATARATE) && IsDlgButtonChecked(dlg, IDC_COMP_DATARATE) == BST_CHECKED;
    // Every number is checked before the first write to the options, so a refused one leaves them
    // untouched and the dialog open.
    if (!ReadNumber(dlg, IDC_COMP_QUALITY, 0, 100, &quality)) return false;
    if (keyFrames && !ReadNumber(dlg, IDC_COMP_KEYFRAME_EVERY, 1, 10000, &every)) return false;
    if (dataRate && !ReadNumber(dlg, IDC_COMP_DATARATE_KB, 1, 1000000, &kb)) return false;

    AVICOMPRESSOPTIONS& o = *st.options;
    const vfw::Compressor& c = vfw::Compressors()[size_t(sel)];
    o.fccType = streamtypeVIDEO;
    o.fccHandler = c.fcc;
    o.dwQuality = quality * 100;
    // Without the choose flag, the caller's key frame settings pass through unchanged; the data
    // rate below works the same way.
    if (st.flags & ICMF_CHOOSE_KEYFRAME) {
        o.dwFlags = keyFrames ? (o.dwFlags | AVICOMPRESSF_KEYFRAMES) : (o.dwFlags & ~DWORD(AVICOMPRESSF_KEYFRAMES));
        o.dwKeyFrameEvery = keyFrames ? every : 0;
    }
    if (st.flags & ICMF_CHOOSE_DATARATE) {
        o.dwFlags = dataRate ? (o.dwFlags | AVICOMPRESSF_DATARATE) : (o.dwFlags & ~DWORD(AVICOMPRESSF_DATARATE));
        // kb is at most 1000000, so the product is at most 1024000000 and fits a DWORD; 300 gives
        // 307200.
        o.dwBytesPerSecond = dataRate ? kb * 1024 : 0;
    }
    o.dwFlags |= AVICOMPRESSF_VALID;
    // the compressor's output format, as the compressor dialog hands it to the caller
    BITMAPINFOHEADER out{};
    out.biSize = sizeof out;
    out.biWidth = st.width;
    out.biHeight = st.height;
    out.biPlanes = 1;
    out.biBitCount = 24;
    out.biCompression = c.fcc == vfw::kUncompressed ? BI_RGB : c.fcc;
    std::vector<uint8_t> bytes(sizeof out);
    std::memcpy(bytes.data(), &out, sizeof out);
    // A buffer left by an earlier Save is released before its handle is overwritten.
    if (o.lpFormat) vfw::FreeBuffer(o.lpFormat);
    o.lpFormat = vfw::StoreBuffer(std::move(bytes));
    o.cbFormat = sizeof out;
    return true;
}

void ApplyAnswer(HWND dlg, DialogState& st) {
    cgtest::CompressorAnswer a;
    // Each dialog uses up one answer, oldest first. With an empty queue the default-constructed
    // answer decides.
    if (!Answers().empty()) {
        a = Answers().front();
        Answers().pop_front();
    }
    if (!a.ok) {
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dlg, IDCANCEL)));
        return;
    }
    int n = int(vfw::Compressors().size());
    CheckRadioButton(dlg, IDC_COMP_FIRST, IDC_COMP_FIRST + n - 1, IDC_COMP_FIRST + IndexOf(a.fccHandler));
    // Only whole steps survive: 8050 shows as 80 and is saved as 8000.
    SetDlgItemInt(dlg, IDC_COMP_QUALITY, a.quality / 100, FALSE);
    CheckDlgButton(dlg, IDC_COMP_KEYFRAME, a.keyFrameEvery ? BST_CHECKED : BST_UNCHECKED);
    if (a.keyFrameEvery) SetDlgItemInt(dlg, IDC_COMP_KEYFRAME_EVERY, a.keyFrameEvery, FALSE);
    CheckDlgButton(dlg, IDC_COMP_DATARATE, a.bytesPerSecond ? BST_CHECKED : BST_UNCHECKED);
    // Rounds down to whole units of 1024: 2000 shows as 1. A value from 1 to 1023 shows as 0,
    // which Save refuses when the data rate group was asked for.
    if (a.bytesPerSecond) SetDlgItemInt(dlg, IDC_COMP_DATARATE_KB, a.bytesPerSecond / 1024, FALSE);
    // Sent, not posted, so Save has already run when st.ended is tested below.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dlg, IDOK)));
    // an answer the dialog refused is not answered again
    if (!st.ended) SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dlg, IDCANCEL)));
}

INT_PTR CALLBACK CompressorProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG stores the pointer, hence the checks on st in the other cases.
    auto* st = reinterpret_cast<DialogState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        st = reinterpret_cast<DialogState*>(lParam);
        Load(dlg, *st);
        // Posted so that initialisation finishes before the answer is applied and the dialog ends.
        if (!user::TheDisplay().Real()) PostMessageA(dlg, kApplyQueuedAnswer, 0, 0);
        return TRUE;
    case kApplyQueuedAnswer:
        if (st) ApplyAnswer(dlg, *st);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            if (st && Save(dlg, *st)) {
                st->ended = true;
                EndDialog(dlg, IDOK);
            }
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            if (st) st->ended = true;
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Only its address counts: it leads to the module whose resources hold the dialog template.
const char kPlatformMarker = 0;

}  // namespace

CG_PLATFORM_BEGIN

BOOL WINAPI AVISaveOptions(HWND owner, UINT flags, int streamCount, PAVISTREAM* streams,
                           LPAVICOMPRESSOPTIONS* options) {
    if (streamCount < 1 || !streams || !options) return FALSE;
    // Exceptions, such as a failed allocation, become FALSE instead of leaving through the API
    // call.
    try {
        // Recorded before the dialog runs, so cancelled dialogs are in the list too.
        Shown().push_back(flags);
        DialogState st;
        st.flags = flags;
        vfw::StreamFrameSize(streams[0], &st.width, &st.height);
        // the dialog edits a copy, so that Cancel leaves the caller's options as they were
        AVICOMPRESSOPTIONS work = options[0] ? *options[0] : AVICOMPRESSOPTIONS{};
        work.lpFormat = 0;  // a fresh buffer is made on OK; the old one stays the caller's
        st.options = &work;
        INT_PTR r = DialogBoxParamA(ModuleFromAddress(&kPlatformMarker), MAKEINTRESOURCEA(IDD_COMPRESSOR_OPTIONS),
                                    owner, CompressorProc, reinterpret_cast<LPARAM>(&st));
        // Covers Cancel and also a dialog that could not be created.
        if (r != IDOK) {
            if (work.lpFormat) vfw::FreeBuffer(work.lpFormat);
            return FALSE;
        }
        // the same choice goes to every stream given
        for (int i = 0; i < streamCount; ++i) {
            if (!options[i]) continue;
            // The entry's old format buffer goes just before the entry is overwritten; on Cancel
            // this point is not reached.
            if (options[i]->lpFormat) vfw::FreeBuffer(options[i]->lpFormat);
            if (options[i]->lpParms) vfw::FreeBuffer(options[i]->lpParms);
            AVICOMPRESSOPTIONS copy = work;
            // Later streams get no format handle, so freeing the entries one by one releases the
            // new buffer only once.
            if (i > 0 && work.lpFormat) {
                copy.lpFormat = 0;
                copy.cbFormat = 0;
            }
            *options[i] = copy;
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

HRESULT WINAPI AVISaveOptionsFree(int streamCount, LPAVICOMPRESSOPTIONS* options) {
    // A count of zero is accepted even with a null array.
    if (streamCount < 0 || (streamCount > 0 && !options)) return AVIERR_BADPARAM;
    for (int i = 0; i < streamCount; ++i) {
        AVICOMPRESSOPTIONS* o = options[i];
        if (!o) continue;
        if (o->lpFormat) vfw::FreeBuffer(o->lpFormat);
        if (o->lpParms) vfw::FreeBuffer(o->lpParms);
        // Cleared handles let a second call on the same options find nothing to free.
        o->lpFormat = o->cbFormat = o->lpParms = o->cbParms = 0;
    }
    return AVIERR_OK;
}

namespace cgtest {

void QueueCompressorAnswer(const CompressorAnswer& answer) { Answers().push_back(answer); }
// Returns the live list, not a copy: later dialogs add to it and ClearCompressorDialogs empties
// it.
const std::vector<UINT>& CompressorDialogFlags() { return Shown(); }
void ClearCompressorDialogs() {
    Shown().clear();
    Answers().clear();
}

}  // namespace cgtest

CG_PLATFORM_END
