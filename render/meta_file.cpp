/*
 * Turns a metafile on disk into an enhanced metafile handle and plays it into a rectangle. Load
 * opens the file and leaves the parsing to Read, which keeps any placeable header beside the
 * handle. Draw works out the natural size from that header and lets FitRect place it. One handle
 * is held at a time, until the next Read or the destructor deletes it.
 */
#include "render/meta_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr UINT kPlaceableBytes = 22;
constexpr UINT kStandardHeaderBytes = 18;

}  // namespace

CMetaFile::CMetaFile() : m_header{}, m_handle(nullptr) {}

CMetaFile::~CMetaFile() {
    if (m_handle)
        DeleteEnhMetaFile(m_handle);
}

BOOL CMetaFile::Load(LPCSTR path) {
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        error.ReportError();
        return FALSE;
    }
    BOOL result = FALSE;
    try {
        result = Read(file);
    } catch (CFileException* e) {
        e->Delete();
        result = FALSE;
    }
    // Abort closes the file without raising an exception, so it can follow a failed read.
    file.Abort();
    return result;
}

BOOL CMetaFile::Read(CFile& file) {
    // The old picture goes first, so a failed read leaves no metafile rather than the previous
    // one.
    if (m_handle) {
        DeleteEnhMetaFile(m_handle);
        m_handle = nullptr;
    }
    uint8_t key[4];
    if (file.Read(key, 4) < 4)
        return FALSE;
    uint32_t value;
    std::memcpy(&value, key, 4);
    LONG start = 0;
    // A cleared header has unitsPerInch 0, which makes Draw skip the fitting.
    std::memset(&m_header, 0, sizeof(m_header));
    if (value == kPlaceableKey) {
        file.Seek(0, CFile::begin);
        if (file.Read(&m_header, kPlaceableBytes) < kPlaceableBytes) {
            std::memset(&m_header, 0, sizeof(m_header));
            return FALSE;
        }
        start = kPlaceableBytes;
    }
    uint8_t standard[kStandardHeaderBytes];
    file.Seek(start, CFile::begin);
    if (file.Read(standard, kStandardHeaderBytes) < kStandardHeaderBytes)
        return FALSE;
    const unsigned type = standard[0] | (standard[1] << 8);
    if (type != 1 && type != 2)
        return FALSE;
    uint32_t words;
    std::memcpy(&words, standard + 6, 4);
    // the whole metafile must be in the file before anything is allocated for it
    const uint64_t bytes = uint64_t(words) * 2;
    // The 18 bytes after start have been read by now, so the subtraction cannot wrap below zero.
    if (bytes < kStandardHeaderBytes || bytes > uint64_t(file.GetLength()) - uint64_t(start))
        return FALSE;
    std::vector<BYTE> bits(bytes);
    file.Seek(start, CFile::begin);
    if (file.Read(bits.data(), UINT(bytes)) == UINT(bytes))
        m_handle = SetWinMetaFileBits(UINT(bytes), bits.data(), nullptr, nullptr);
    return m_handle != nullptr;
}

void CMetaFile::Draw(HDC dc, const RECT* rect, int mode) {
    if (!m_handle || !rect)
        return;
    RECT target = *rect;
    const int units = m_header.unitsPerInch;
    if (units != 0) {
        // The size is counted in 254ths of an inch: 2880 units at 1440 to the inch give 508.
        const int w = (m_header.right - m_header.left) * 254 / units;
        const int h = (m_header.bottom - m_header.top) * 254 / units;
        FitRect(target, w, h, mode);
    }
    PlayEnhMetaFile(dc, m_handle, &target);
}

// One axis of a placement: a span of `size` at the start (0), the middle (1) or the end (2)
// of lo..hi.
static void Place(LONG& lo, LONG& hi, int size, int where) {
    if (where == 0) {
        hi = lo + size;
    } else if (where == 1) {
        lo = (hi - size + lo) / 2;
        hi = lo + size;
    } else {
        lo = hi - size;
    }
}

void CMetaFile::FitRect(RECT& r, int w, int h, int mode) {
    const RECT given = r;
    if (mode == 10)
        return;
    if (mode == 11) {
        // a picture without an area keeps the rectangle
        if (w <= 0 || h <= 0)
            return;
        const int64_t W = r.right - r.left, H = r.bottom - r.top;
        // Cross-multiplied test for the side that limits the scale. A 200 by 100 picture in a 400
        // by 300 rectangle gives 40000 <= 60000, so it fills the width and gets height 400 * 100 /
        // 200 = 200.
        if (W * h <= H * w)
            Place(r.top, r.bottom, LONG(W * h / w), 1);
        else
            Place(r.left, r.right, LONG(H * w / h), 1);
        return;
    }
    if (mode >= 1 && mode <= 9) {
        const int vertical = (mode - 1) / 3;    // 0 top, 1 middle, 2 bottom
        const int horizontal = (mode - 1) % 3;  // 0 left, 1 centre, 2 right
        Place(r.top, r.bottom, h, vertical);
        Place(r.left, r.right, w, horizontal);
    }
    // An oversized picture is squeezed into the given rectangle, not cropped, as Draw plays the
    // whole metafile into the result.
    r.left = std::max(r.left, given.left);
    r.right = std::min(r.right, given.right);
    r.top = std::max(r.top, given.top);
    r.bottom = std::min(r.bottom, given.bottom);
}
