// Whether the GDI stand-in has a face to draw a font with, asked without making a font.
#pragma once

#include "platform/win/gdi.h"

CG_PLATFORM_BEGIN

// TRUE when CreateFontA with this face name and character set would draw with a face: the
// installed face itself, the one our name table or fontconfig puts in its place, or a
// stand-in for the character set. FALSE when no usable font is installed at all.
BOOL IsFontFaceAvailable(LPCSTR faceName, BYTE charSet);

CG_PLATFORM_END
