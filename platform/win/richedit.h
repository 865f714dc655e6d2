// The rich edit control, as far as the system uses it: an edit field (the Edit control's
// editing, GBK-aware) whose characters each carry a format (face, character set, height,
// colour, effects), a background colour, an event mask that gates its EN_CHANGE / EN_UPDATE
// / EN_REQUESTRESIZE notifications, extended selections, and text streamed in and out as
// plain text or RTF.
//
// Formats: SCF_DEFAULT sets the default format, which every character without a format of
// its own follows (WM_SETTEXT gives the whole new text the default format). SCF_SELECTION
// sets the named parts on the selected characters; on an empty selection it sets the format
// of what is typed next at the caret. Typed or pasted text otherwise takes the format of the
// character before it. EM_GETCHARFORMAT with SCF_SELECTION reads the selection's first
// character and clears from dwMask the parts that differ over the selection.
// RTF in: the text with the fonts (\fonttbl, \f, \fcharset), sizes (\fs), colours
// (\colortbl, \cf) and effects (\b \i \ul \strike \plain) of its runs; other control words
// and destinations are dropped. RTF out: the same words for the runs of the text.
#pragma once

#include "platform/win/user.h"

#define RICHEDIT_CLASSA "RichEdit20A"
#define RICHEDIT_CLASS10A "RICHEDIT"

CG_PLATFORM_BEGIN

#define LF_FACESIZE_RE 32
struct CHARFORMATA {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight;  // twips
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    char szFaceName[LF_FACESIZE_RE];
};
typedef CHARFORMATA CHARFORMAT;

#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_SIZE 0x80000000
#define CFM_COLOR 0x40000000
#define CFM_FACE 0x20000000
#define CFM_OFFSET 0x10000000
#define CFM_CHARSET 0x08000000
#define CFE_BOLD 0x0001
#define CFE_ITALIC 0x0002
#define CFE_UNDERLINE 0x0004
#define CFE_STRIKEOUT 0x0008
#define CFE_AUTOCOLOR 0x40000000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_DEFAULT 0x0000
#define SCF_ALL 0x0004

struct CHARRANGE {
    LONG cpMin;
    LONG cpMax;  // -1: the end
};

typedef DWORD(CALLBACK* EDITSTREAMCALLBACK)(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done);
struct EDITSTREAM {
    DWORD_PTR dwCookie;
    DWORD dwError;
    EDITSTREAMCALLBACK pfnCallback;
};
#define SF_TEXT 0x0001
#define SF_RTF 0x0002
#define SF_TEXTIZED 0x0004
#define SFF_SELECTION 0x8000

#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_REQUESTRESIZE 0x00040000
#define ENM_SELCHANGE 0x00080000
#define EN_REQUESTRESIZE 0x0701

#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)
#define EM_GETTEXTRANGE (WM_USER + 75)
#define EM_POSFROMCHAR 0x00D6
#define EM_CHARFROMPOS 0x00D7

struct TEXTRANGEA {
    CHARRANGE chrg;
    LPSTR lpstrText;  // holds cpMax - cpMin + 1 bytes
};

CG_PLATFORM_END
