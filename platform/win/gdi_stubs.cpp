// Placeholder bodies: every call fails until its stand-in lands.
#include "platform/win/gdi.h"

// These bodies ignore their arguments, write nothing through the pointers they are given and run
// no enumeration callback, so zero is all a caller gets back.
BOOL GetTextExtentPoint32A(HDC, LPCSTR, int, LPSIZE) { return 0; }
BOOL TextOutA(HDC, int, int, LPCSTR, int) { return 0; }
BOOL ExtTextOutA(HDC, int, int, UINT, const RECT*, LPCSTR, UINT, const INT*) { return 0; }
int EnumFontFamiliesA(HDC, LPCSTR, FONTENUMPROCA, LPARAM) { return 0; }
int EnumFontFamiliesExA(HDC, LPLOGFONTA, FONTENUMPROCA, LPARAM, DWORD) { return 0; }
int AddFontResourceA(LPCSTR) { return 0; }
BOOL RemoveFontResourceA(LPCSTR) { return 0; }
