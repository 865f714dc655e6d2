// Windows metafile pictures, with or without the placeable header, played into a rectangle.
#pragma once

#include <cstdint>

#include "platform/afx/afx.h"
#include "platform/win/metafile.h"

// The placeable header as the file holds it (22 bytes), then 2 spare bytes.
struct PlaceableHeader {
    uint32_t key;
    uint16_t handle;
    int16_t left, top, right, bottom;
    uint16_t unitsPerInch;
    uint32_t reserved;
    uint16_t checksum;
    uint16_t spare;
};
static_assert(sizeof(PlaceableHeader) == 24, "22 bytes of header and 2 spare");

class CMetaFile : public CObject {
public:
    CMetaFile();
    ~CMetaFile() override;

    // Non-zero when a metafile was read. Load reports a file that cannot be opened in the
    // application's message box; a short or unknown file gives 0 without a message.
    BOOL Load(LPCSTR path);
    BOOL Read(CFile& file);

    // Plays the held metafile into rect: with a placeable header fitted by mode (FitRect),
    // without one stretched to the whole rectangle. Nothing without a metafile.
    void Draw(HDC dc, const RECT* rect, int mode);

    // Places a picture of natural size (width, height) in r: modes 1..9 top/middle/bottom by
    // left/centre/right, clamped into r; 10 and 0 or 12+ stretch; 11 keeps the aspect ratio,
    // centred.
    static void FitRect(RECT& r, int width, int height, int mode);

    PlaceableHeader m_header;
    HENHMETAFILE m_handle;
};
