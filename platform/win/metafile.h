// Windows metafile pictures in the GDI stand-in: Windows-format metafile bits held as a picture
// handle and played into a rectangle of a device context.
//
// Contract kept here:
// - The bits are a standard metafile: the 18-byte header (type 1 or 2, header size 9 words)
//   and records of a u32 size in 16-bit words, a u16 function and its parameters. Bits whose
//   header is not that, or whose records run past the end, give no handle.
// - The picture's frame is the window (origin and extent) set before the first drawing record;
//   a metafile that sets no window extent is framed by the bounding box of what it draws.
//   Playing maps the frame onto the rectangle (stretching, and flipping where the metafile's
//   extents are negative) and clips to it. A mapping mode other than MM_TEXT and the fixed
//   ones is treated as anisotropic, as a picture without a size is.
// - Played records: window and viewport origins, extents, their offsets and scales, mapping
//   mode, save and restore; pens, brushes (solid, null; hatched as solid; DIB patterns), fonts
//   and their selection and deletion (object indices as the metafile allocates them); text,
//   background colours and modes, raster operation, fill mode, text alignment; move, line,
//   polyline, polygon, poly-polygon, rectangle, round rectangle, ellipse, arc, chord, pie,
//   pixel, pattern blit, clip rectangle intersection; text out and extended text out; DIB
//   blits (bit blit, stretch blit, stretch DIB) of 1, 4, 8, 16, 24 and 32-bit uncompressed
//   DIBs. Other records are skipped. Pen widths and font sizes scale with the mapping.
// - The device context's state (objects, colours, clip) is as before after playing; objects
//   the metafile made are deleted.
#pragma once

#include "platform/win/gdi.h"

CG_PLATFORM_BEGIN

struct METAFILEPICT {
    LONG mm;
    LONG xExt;
    LONG yExt;
    HMETAFILE hMF;
};

// The reference context and the picture description are not used (the picture keeps its own
// frame, as one without a size does).
HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* bits, HDC reference,
                                const METAFILEPICT* picture);
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const RECT* rect);
// FALSE for a handle that is not (or no longer) a picture.
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);

CG_PLATFORM_END
