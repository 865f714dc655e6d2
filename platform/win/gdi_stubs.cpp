// Placeholder bodies: every call fails until its stand-in lands.
#include "platform/win/gdi.h"

COLORREF SetPixel(HDC, int, int, COLORREF) { return CLR_INVALID; }
BOOL SetPixelV(HDC, int, int, COLORREF) { return 0; }
COLORREF GetPixel(HDC, int, int) { return CLR_INVALID; }
BOOL LineTo(HDC, int, int) { return 0; }
BOOL Polyline(HDC, const POINT*, int) { return 0; }
BOOL Polygon(HDC, const POINT*, int) { return 0; }
BOOL PolyBezier(HDC, const POINT*, DWORD) { return 0; }
BOOL Rectangle(HDC, int, int, int, int) { return 0; }
BOOL RoundRect(HDC, int, int, int, int, int, int) { return 0; }
BOOL Ellipse(HDC, int, int, int, int) { return 0; }
BOOL Arc(HDC, int, int, int, int, int, int, int, int) { return 0; }
int FillRect(HDC, const RECT*, HBRUSH) { return 0; }
BOOL PatBlt(HDC, int, int, int, int, DWORD) { return 0; }
BOOL BitBlt(HDC, int, int, int, int, HDC, int, int, DWORD) { return 0; }
BOOL StretchBlt(HDC, int, int, int, int, HDC, int, int, int, int, DWORD) { return 0; }
int StretchDIBits(HDC, int, int, int, int, int, int, int, int, const void*, const BITMAPINFO*, UINT, DWORD) { return 0; }
int SetDIBitsToDevice(HDC, int, int, DWORD, DWORD, int, int, UINT, UINT, const void*, const BITMAPINFO*, UINT) { return 0; }
BOOL GetTextExtentPoint32A(HDC, LPCSTR, int, LPSIZE) { return 0; }
BOOL TextOutA(HDC, int, int, LPCSTR, int) { return 0; }
BOOL ExtTextOutA(HDC, int, int, UINT, const RECT*, LPCSTR, UINT, const INT*) { return 0; }
int EnumFontFamiliesA(HDC, LPCSTR, FONTENUMPROCA, LPARAM) { return 0; }
int EnumFontFamiliesExA(HDC, LPLOGFONTA, FONTENUMPROCA, LPARAM, DWORD) { return 0; }
int AddFontResourceA(LPCSTR) { return 0; }
BOOL RemoveFontResourceA(LPCSTR) { return 0; }
