// Placeholder bodies: every call fails until its stand-in lands.
#include "platform/win/gdi.h"

HDC CreateCompatibleDC(HDC) { return nullptr; }
HDC CreateDCA(LPCSTR, LPCSTR, LPCSTR, const void*) { return nullptr; }
BOOL DeleteDC(HDC) { return 0; }
HDC CreateSurfaceDC(void*, int, int, int) { return nullptr; }
int SaveDC(HDC) { return 0; }
BOOL RestoreDC(HDC, int) { return 0; }
HGDIOBJ SelectObject(HDC, HGDIOBJ) { return nullptr; }
BOOL DeleteObject(HGDIOBJ) { return 0; }
HGDIOBJ GetStockObject(int) { return nullptr; }
int GetObjectA(HGDIOBJ, int, LPVOID) { return 0; }
DWORD GetObjectType(HGDIOBJ) { return GDI_ERROR; }
HGDIOBJ GetCurrentObject(HDC, UINT) { return nullptr; }
int GetDeviceCaps(HDC, int) { return 0; }
BOOL SetViewportOrgEx(HDC, int, int, LPPOINT) { return 0; }
BOOL GetViewportOrgEx(HDC, LPPOINT) { return 0; }
BOOL OffsetViewportOrgEx(HDC, int, int, LPPOINT) { return 0; }
BOOL SetWindowOrgEx(HDC, int, int, LPPOINT) { return 0; }
BOOL GetWindowOrgEx(HDC, LPPOINT) { return 0; }
int SetROP2(HDC, int) { return 0; }
int GetROP2(HDC) { return 0; }
int SetBkMode(HDC, int) { return 0; }
int GetBkMode(HDC) { return 0; }
COLORREF SetBkColor(HDC, COLORREF) { return CLR_INVALID; }
COLORREF GetBkColor(HDC) { return CLR_INVALID; }
COLORREF SetTextColor(HDC, COLORREF) { return CLR_INVALID; }
COLORREF GetTextColor(HDC) { return CLR_INVALID; }
UINT SetTextAlign(HDC, UINT) { return 0; }
UINT GetTextAlign(HDC) { return 0; }
int SetPolyFillMode(HDC, int) { return 0; }
int GetPolyFillMode(HDC) { return 0; }
int SetStretchBltMode(HDC, int) { return 0; }
int GetStretchBltMode(HDC) { return 0; }
BOOL SetBrushOrgEx(HDC, int, int, LPPOINT) { return 0; }
HBITMAP CreateCompatibleBitmap(HDC, int, int) { return nullptr; }
HBITMAP CreateBitmap(int, int, UINT, UINT, const void*) { return nullptr; }
HBITMAP CreateDIBSection(HDC, const BITMAPINFO*, UINT, void**, HANDLE, DWORD) { return nullptr; }
HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER*, DWORD, const void*, const BITMAPINFO*, UINT) { return nullptr; }
LONG GetBitmapBits(HBITMAP, LONG, LPVOID) { return 0; }
LONG SetBitmapBits(HBITMAP, DWORD, const void*) { return 0; }
int GetDIBits(HDC, HBITMAP, UINT, UINT, LPVOID, BITMAPINFO*, UINT) { return 0; }
int SetDIBits(HDC, HBITMAP, UINT, UINT, const void*, const BITMAPINFO*, UINT) { return 0; }
HPEN CreatePen(int, int, COLORREF) { return nullptr; }
HPEN CreatePenIndirect(const LOGPEN*) { return nullptr; }
HBRUSH CreateSolidBrush(COLORREF) { return nullptr; }
HBRUSH CreatePatternBrush(HBITMAP) { return nullptr; }
HBRUSH CreateBrushIndirect(const LOGBRUSH*) { return nullptr; }
HRGN CreateRectRgn(int, int, int, int) { return nullptr; }
HRGN CreateRectRgnIndirect(const RECT*) { return nullptr; }
BOOL SetRectRgn(HRGN, int, int, int, int) { return 0; }
int GetRgnBox(HRGN, LPRECT) { return 0; }
int SelectClipRgn(HDC, HRGN) { return 0; }
int IntersectClipRect(HDC, int, int, int, int) { return 0; }
int GetClipBox(HDC, LPRECT) { return 0; }
COLORREF SetPixel(HDC, int, int, COLORREF) { return CLR_INVALID; }
BOOL SetPixelV(HDC, int, int, COLORREF) { return 0; }
COLORREF GetPixel(HDC, int, int) { return CLR_INVALID; }
BOOL MoveToEx(HDC, int, int, LPPOINT) { return 0; }
BOOL GetCurrentPositionEx(HDC, LPPOINT) { return 0; }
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
HFONT CreateFontA(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, LPCSTR) { return nullptr; }
HFONT CreateFontIndirectA(const LOGFONTA*) { return nullptr; }
BOOL GetTextMetricsA(HDC, LPTEXTMETRICA) { return 0; }
int GetTextFaceA(HDC, int, LPSTR) { return 0; }
DWORD GetGlyphOutlineA(HDC, UINT, UINT, LPGLYPHMETRICS, DWORD, LPVOID, const MAT2*) { return GDI_ERROR; }
BOOL GetTextExtentPoint32A(HDC, LPCSTR, int, LPSIZE) { return 0; }
BOOL TextOutA(HDC, int, int, LPCSTR, int) { return 0; }
BOOL ExtTextOutA(HDC, int, int, UINT, const RECT*, LPCSTR, UINT, const INT*) { return 0; }
int EnumFontFamiliesA(HDC, LPCSTR, FONTENUMPROCA, LPARAM) { return 0; }
int EnumFontFamiliesExA(HDC, LPLOGFONTA, FONTENUMPROCA, LPARAM, DWORD) { return 0; }
int AddFontResourceA(LPCSTR) { return 0; }
BOOL RemoveFontResourceA(LPCSTR) { return 0; }
