/*
 * Stores glyph style samples in one library file and draws their thumbnails. The file is a header
 * followed by slots of equal size, each a raw UnitRecord with its thumbnail pixels directly behind
 * it. Reads go through WithLibrary, which turns file exceptions into a status, and changes go
 * through RewriteFileWhole. The append and delete functions trust the count they are given, so it
 * should come from ReadGlyphSampleCount on the same file.
 */
#include "pages/glyph_sample_library.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "model/unit_stream.h"
#include "model/whole_file.h"
#include "platform/afx/afx.h"
#include "platform/win/user.h"
#include "render/image_util.h"

namespace {

constexpr char kCaption[] = "字模";

// Read and written as raw bytes, so its size must equal the offset at which the first slot begins.
// Width and height act as a format check: a library with any other thumbnail size is reported as
// damaged.
struct SampleHeader {
    uint32_t count;
    uint32_t width;
    uint32_t height;
};
static_assert(sizeof(SampleHeader) == kGlyphSampleHeader);

// The whole samples of an open library; GSS_DAMAGED when the header is not the writer's or
// samples were left out.
int CountSamples(CFile& file, int* count) {
    *count = 0;
    SampleHeader h{};
    // An empty file is a valid library with no samples; one that has bytes but no full header is
    // damaged.
    if (!ReadFileBytes(file, &h, sizeof h)) return file.GetLength() == 0 ? GSS_READ : GSS_DAMAGED;
    if (h.width != uint32_t(kGlyphSampleSize) || h.height != uint32_t(kGlyphSampleSize)) return GSS_DAMAGED;
    const uint64_t length = file.GetLength();
    // Cannot go below zero, as a full header has been read. The division drops a sample that was
    // cut short: a header count of 5 over 3 whole slots gives 3 and GSS_DAMAGED. Bytes beyond the
    // counted slots do no harm.
    const uint64_t held = (length - kGlyphSampleHeader) / kGlyphSampleStride;
    const uint64_t n = std::min<uint64_t>({h.count, held, uint64_t(kGlyphSampleMax)});
    *count = int(n);
    return n == h.count ? GSS_READ : GSS_DAMAGED;
}

// Opens the library for reading, with other writers shut out, and returns what `then` returns. A
// CFileException thrown inside becomes GSS_DAMAGED; other exceptions pass through.
template <typename Then>
int WithLibrary(const char* path, Then then) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return GSS_CANNOT_OPEN;
    int status = GSS_DAMAGED;
    try {
        status = then(file);
    } catch (CFileException* e) {
        e->Delete();
        status = GSS_DAMAGED;
    }
    // Abort closes the file without throwing, so it also serves after a read has failed.
    file.Abort();
    return status;
}

// Leaves the file position just behind the header, so callers seek to their slot afterwards.
void WriteHeader(CFile& file, int count) {
    const SampleHeader h{uint32_t(count), uint32_t(kGlyphSampleSize), uint32_t(kGlyphSampleSize)};
    file.Seek(0, CFile::begin);
    file.Write(&h, sizeof h);
}

// Zero counts as positive; the callers test for zero first.
int Sign(int v) { return v < 0 ? -1 : 1; }

}  // namespace

std::string GlyphSampleLibraryPath() {
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s\\%s", g_programDir, kGlyphSampleLibraryName);
    return path;
}

// The count is set whatever the status: 0 when the file cannot be opened, and the number of usable
// samples when it is damaged.
int ReadGlyphSampleCount(const char* path, int* count) {
    int n = 0;
    const int status = WithLibrary(path, [&](CFile& file) { return CountSamples(file, &n); });
    *count = n;
    return status;
}

bool ReadGlyphSample(const char* path, int i, UnitRecord* record, uint32_t* thumbnail) {
    const int status = WithLibrary(path, [&](CFile& file) {
        int count = 0;
        // The status is ignored on purpose of range checking alone: whole samples of a damaged
        // library can still be read.
        CountSamples(file, &count);
        if (i < 0 || i >= count) return int(GSS_DAMAGED);
        file.Seek(LONG(GlyphSampleAt(i)), CFile::begin);
        // a record that would not load into a unit is no sample
        UnitRecord read;
        if (!ReadFileBytes(file, &read, sizeof read) || !CheckStagedRecord(read, 0)) return int(GSS_DAMAGED);
        // Either output may be null. The record is handed over before the thumbnail is read, so a
        // false result can come with *record already changed.
        if (record) *record = read;
        if (thumbnail && !ReadFileBytes(file, thumbnail, kGlyphSamplePixels * 4)) return int(GSS_DAMAGED);
        return int(GSS_READ);
    });
    return status == GSS_READ;
}

// The new sample goes into slot `count`, over anything already there. If the header claimed 5 but
// only 3 samples were whole, appending with 3 fills slot 3 and sets the header to 4, which makes
// the two agree again.
bool AppendGlyphSample(const char* path, int count, const UnitRecord& record, const uint32_t* thumbnail) {
    if (count < 0 || count >= kGlyphSampleMax) return false;
    return RewriteFileWhole(path, [&](CFile& file, uint32_t) {
        WriteHeader(file, count + 1);
        file.Seek(LONG(GlyphSampleAt(count)), CFile::begin);
        file.Write(&record, sizeof record);
        file.Write(thumbnail, kGlyphSamplePixels * 4);
        return true;
    });
}

bool DeleteGlyphSample(const char* path, int count, int index) {
    if (count < 1 || count > kGlyphSampleMax || index < 0 || index >= count) return false;
    // the samples that move down, read before anything is written
    const size_t moved = size_t(count - 1 - index) * kGlyphSampleStride;
    std::vector<uint8_t> later(moved);
    if (moved) {
        const int status = WithLibrary(path, [&](CFile& file) {
            file.Seek(LONG(GlyphSampleAt(index + 1)), CFile::begin);
            return ReadFileBytes(file, later.data(), moved) ? int(GSS_READ) : int(GSS_DAMAGED);
        });
        if (status != GSS_READ) return false;
    }
    return RewriteFileWhole(path, [&](CFile& file, uint32_t length) {
        // A file too short for the caller's count is refused before the first write.
        if (uint64_t(length) < uint64_t(GlyphSampleAt(count))) return false;
        WriteHeader(file, count - 1);
        if (moved) {
            file.Seek(LONG(GlyphSampleAt(index)), CFile::begin);
            file.Write(later.data(), UINT(moved));
        }
        return true;
    });
}

// Reduces effects of any strength to fixed small ones, so that a sample shows which effects it has
// at thumbnail size. Signs are kept, and so is the direction of blur and shadow.
void NormaliseSampleStyle(CTitleUnit& u) {
    if (u.m_edgeWidth != 0) u.m_edgeWidth = 2;
    if (u.m_blurAmount != 0) u.m_blurAmount = 6;
    if (u.m_blurOffsetX != 0) u.m_blurOffsetX = 6 * Sign(u.m_blurOffsetX);
    if (u.m_blurOffsetY != 0) u.m_blurOffsetY = 6 * Sign(u.m_blurOffsetY);
    if (u.m_shadowX != 0 || u.m_shadowY != 0) {
        // the larger offset becomes 6, the other keeps its proportion (truncated toward zero)
        const int64_t x = u.m_shadowX, y = u.m_shadowY;
        // A shadow of (10, -4) becomes (6, -2), as -24 / 10 truncates to -2. The larger offset is
        // not zero here, and it always ends as 6 or -6, so the shadow test further down still
        // holds.
        const int64_t larger = std::max(std::llabs(x), std::llabs(y));
        u.m_shadowX = int32_t(x * 6 / larger);
        u.m_shadowY = int32_t(y * 6 / larger);
    }
    // The glyph gets smaller as its effects need more room; blur is tested first and decides the
    // size when there is a shadow as well.
    if (u.m_blurAmount != 0 || u.m_blurOffsetY != 0) {
        u.m_charWidth = 16;
        u.m_charHeight = 42;
    } else if (u.m_shadowX != 0 || u.m_shadowY != 0) {
        u.m_charWidth = 20;
        u.m_charHeight = 48;
    } else {
        u.m_charWidth = 24;
        u.m_charHeight = 56;
    }
}

void MakeSampleThumbnail(const UnitRecord& record, const uint32_t* background, uint32_t* thumbnail) {
    constexpr int S = kGlyphSampleSize;
    std::vector<uint32_t> picture(kGlyphSamplePixels, 0);
    {
        // Works on a copy, so the caller's record keeps its kind and point count.
        UnitRecord copy = record;
        copy.kind = UK_TEXT;
        copy.pointCount = std::clamp(copy.pointCount, 0, kUnitShapePoints);
        auto unit = std::make_unique<CTitleUnit>(nullptr, &g_fontTemplate, 0, 0, 2, 2);
        unit->FromRecord(&copy, URM_ALL);
        // The text and the reduced style must follow FromRecord, which would overwrite them, and
        // come before Render, which draws from them.
        CopyTextField(unit->m_text, "A", sizeof unit->m_text);
        NormaliseSampleStyle(*unit);
        unit->Render(3);
        CTitleUnit& u = *unit;
        if (u.m_pieceCount > 0 && u.m_pieceImage[0]) {
            const int w = u.m_pieceWidth[0], h = u.m_pieceHeight[0];
            // Copied so that the sung columns can be laid over it without changing the unit's own
            // image. Both images must have the same size, because rows are copied using one width.
            std::vector<uint32_t> piece(u.m_pieceImage[0], u.m_pieceImage[0] + size_t(w) * h);
            // a karaoke sample shows its sung colours on the left half
            const uint32_t* sung = u.m_pieceImage[kKaraokePieceOffset];
            if (u.m_karaokeSinger != 0 && sung && u.m_pieceWidth[kKaraokePieceOffset] == w &&
                u.m_pieceHeight[kKaraokePieceOffset] == h)
                for (int y = 0; y < h; ++y)
                    std::copy(sung + size_t(y) * w, sung + size_t(y) * w + w / 2, piece.begin() + size_t(y) * w);
            CImageUtil::ArgbBlendBlit(piece.data(), 0, -3, w, h, picture.data(), S, S, 0, 0);
        }
    }
    // Starts as an inside-out box; right stays -1 when no pixel was drawn, and the centring is
    // then skipped.
    int left = S, top = S, right = -1, bottom = -1;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x)
            if (picture[size_t(y) * S + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    std::vector<uint32_t> centred(kGlyphSamplePixels, 0);
    if (right >= 0) {
        // The shift centres the drawn box. If S were 64, a box from x 10 to 29 would give (64 -
        // 19) / 2 - 10 = 12 and land on 22 to 41.
        const int dx = (S - (right - left)) / 2 - left, dy = (S - (bottom - top)) / 2 - top;
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < S; ++x) {
                const int tx = x + dx, ty = y + dy;
                if (tx >= 0 && tx < S && ty >= 0 && ty < S) centred[size_t(ty) * S + tx] = picture[size_t(y) * S + x];
            }
    }
    for (int i = 0; i < kGlyphSamplePixels; ++i)
        thumbnail[i] = CImageUtil::ArgbOver(centred[size_t(i)], background ? background[i] : 0, 0);
}

// A library that cannot be opened passes without a message, just like one read in full.
void ReportGlyphSampleProblem(HWND owner, int status, const char* path) {
    if (status == GSS_READ || status == GSS_CANNOT_OPEN) return;
    char text[512];
    std::snprintf(text, sizeof text, "字模库 %s 已损坏: 只列出其中完好的字模。", path);
    ::MessageBoxA(owner, text, kCaption, MB_OK | MB_ICONWARNING);
}
