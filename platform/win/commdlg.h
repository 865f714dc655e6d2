// The common file and colour dialogs.
//
// Names are Windows names, found through the path mapping of paths.h. With a display the
// dialogs are real modal dialogs that browse the folders; on the null display each one is
// answered from a queue a test fills (cgtest::QueueFileDialogAnswer, QueueColorDialogAnswer),
// and with nothing queued it is cancelled. Either way the answer goes through the checks the
// flags ask for: OFN_FILEMUSTEXIST and OFN_PATHMUSTEXIST refuse a missing file or folder with
// a message box, OFN_OVERWRITEPROMPT asks before an existing file is chosen for saving (the
// careful answer, No, keeps the dialog open, so a queued dialog takes its next answer), and
// the default extension is added to a name without one.
#pragma once

#include <string>
#include <vector>

#include "platform/win/user.h"

CG_PLATFORM_BEGIN

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;  // pairs of NUL-terminated texts: "Pictures\0*.bmp;*.tga\0", ended by a second NUL
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // 1-based
    LPSTR lpstrFile;     // in: the initial name; out: the chosen one(s)
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef OPENFILENAMEA* LPOPENFILENAMEA;
typedef OPENFILENAMEA OPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000

#define FNERR_BUFFERTOOSMALL 0x3003
#define CDERR_STRUCTSIZE 0x0001

// TRUE with the name(s) in lpstrFile: one full name, or with OFN_ALLOWMULTISELECT and several
// files the folder, a NUL, each file name and a NUL, and a final NUL. FALSE when cancelled
// (CommDlgExtendedError 0) or when the buffer is too small (FNERR_BUFFERTOOSMALL; the first
// two bytes of lpstrFile then hold the size needed).
BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn);
BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn);
DWORD WINAPI CommDlgExtendedError();

struct CHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;  // 16 custom colours
    DWORD Flags;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef CHOOSECOLORA* LPCHOOSECOLORA;
#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_ANYCOLOR 0x00000100

BOOL WINAPI ChooseColorA(LPCHOOSECOLORA cc);

#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA
#define ChooseColor ChooseColorA

namespace cgtest {
// The names the next file dialog chooses: one name, several (a multiple selection), or none
// (cancel), with the type chosen in the list (1-based; 0 leaves the one the dialog opened with).
// Each dialog takes answers until one passes its checks.
void QueueFileDialogAnswer(const std::vector<std::string>& names, DWORD filterIndex = 0);
void QueueColorDialogAnswer(bool chosen, COLORREF colour = 0);
// Every file dialog shown since the last clear: its title, whether it was for saving, its
// initial name and its filter ("label|pattern|" for each type).
struct FileDialogRecord {
    std::string title;
    bool save;
    std::string initialName;
    std::string filter;
};
const std::vector<FileDialogRecord>& FileDialogs();
void ClearCommonDialogs();
}  // namespace cgtest

CG_PLATFORM_END
