// Picture files into ARGB buffers: names and kinds, TGA, BMP, and the JPEG and metafile glue.
//
// TGA and BMP files are read whole and every size in their headers is checked against the
// bytes that follow before a pixel is stored; a file that fails a check loads as nothing
// (the requested area zeroed, result 0).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "model/title_model.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "render/image_util.h"
#include "render/unit_sources.h"
#include "render/jpeg_file.h"
#include "render/meta_file.h"
#include "render/picture_cache.h"

namespace {

// Larger pictures are refused rather than allocated (8192 x 8192).
constexpr int64_t kMaxPixels = int64_t(1) << 26;
// 268,435,456 bytes. The limit is checked before the buffer is sized, so a huge file costs no
// allocation.
constexpr DWORD kMaxFileBytes = 1u << 28;
constexpr char kSysImagePrefix[] = "--sysimagepath--";

// An empty file is not refused here; the parsers turn it away by their minimum sizes. On failure
// bytes may already have been resized, so its content counts only when the result is true.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    // The high word must be 0, or a file of more than 4 GB would be judged by its low 32 bits
    // alone and could look small.
    bool ok = high == 0 && size != INVALID_FILE_SIZE && size <= kMaxFileBytes;
    if (ok) {
        bytes.resize(size);
        DWORD got = 0;
        ok = ReadFile(file, bytes.data(), size, &got, nullptr) && got == size;
    }
    CloseHandle(file);
    return ok;
}

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Assembled byte by byte, so p needs no alignment. The casts come before the shifts because a byte
// moved up by 24 could reach the sign bit of an int.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// With a size below 1 the extent of the caller's buffer is not known here, so nothing is cleared.
void Zero(uint32_t* destination, int width, int height) {
    if (destination && width > 0 && height > 0)
        std::memset(destination, 0, size_t(width) * size_t(height) * 4);
}

// The buffer that receives a w x h picture: the destination itself when the sizes agree
// (or the caller asked for the picture's own size), else an intermediate to resample.
struct Target {
    int width, height;  // the destination's size after defaults
    std::vector<uint32_t> intermediate;
    // Points either at the caller's buffer or into intermediate. A copied Target would still point
    // into the first one's buffer, so it is used in place.
    uint32_t* pixels;

    // W and H are references: the defaults go back into the loader's own variables, so a later
    // Zero covers the real area. They are filled in separately, so a width of 0 with a height of
    // 100 takes the picture's width and keeps 100 rows.
    Target(int& W, int& H, int w, int h, uint32_t* destination) {
        if (W < 1)
            W = w;
        if (H < 1)
            H = h;
        width = W;
        height = H;
        if (W == w && H == h) {
            pixels = destination;
        } else {
            // Starts out zeroed, at the picture's size rather than the requested one.
            intermediate.assign(size_t(w) * size_t(h), 0);
            pixels = intermediate.data();
        }
    }
    // Takes the same w and h as the constructor, since they describe the layout of intermediate.
    // When the pixels went straight to the destination there is nothing left to do.
    void Finish(int w, int h, uint32_t* destination) {
        if (pixels != destination)
            CImageUtil::ResampleImage(w, h, pixels, width, height, destination, 0);
    }
};

// ---- TGA ----

struct TgaHeader {
    int type, bytesPerPixel, width, height, topDown;
    size_t dataOffset;
};

// Fills t as it goes, so the fields may be used only when the result is true.
bool ParseTga(const std::vector<uint8_t>& f, TgaHeader& t) {
    if (f.size() < 18)
        return false;
    t.type = f[2];
    // Whole bytes only: 16, 24 and 32 bits give 2, 3 and 4, while 15 bits give 1 and are refused
    // below.
    t.bytesPerPixel = f[16] / 8;
    t.width = U16(&f[12]);
    t.height = U16(&f[14]);
    // Bit 5 of the descriptor byte is set when the first stored row is the top one.
    t.topDown = (f[17] >> 5) & 1;
    // Type 2 is uncompressed true colour and type 10 its run-length form; palette and grey types
    // are refused.
    if (t.bytesPerPixel < 2 || t.bytesPerPixel > 4 || (t.type != 2 && t.type != 10))
        return false;
    if (t.width < 1 || t.height < 1 || int64_t(t.width) * t.height > kMaxPixels)
        return false;
    // The pixels come after an identification field of f[0] bytes and, if there is one, a colour
    // map that true-colour pixels do not use. A map of 256 entries of 15 bits takes 2 bytes an
    // entry, which puts the pixels at 18 + 512 = 530 without an identification field.
    t.dataOffset = 18 + size_t(f[0]);
    if (f[1] != 0)
        t.dataOffset += size_t(U16(&f[5])) * ((f[7] + 7) / 8);
    return t.dataOffset <= f.size();
}

// Pixels of a run-length file into rows; false on a packet that crosses its row or on a
// file that ends early.
bool DecodeTgaRle(const uint8_t* p, const uint8_t* end, int b, int w, int h,
                  uint32_t* pixels, int firstRow, int rowStep) {
    // Pixels gather here in the file's format until a row is full, then go through the same
    // StoreTgaRow as uncompressed files.
    std::vector<uint8_t> row(size_t(w) * b);
    int row_index = firstRow;
    size_t filled = 0;
    const size_t rowBytes = row.size();
    for (int done = 0; done < h;) {
        if (p >= end)
            return false;
        const int header = *p++;
        // The low seven bits hold the count less one, the top bit marks a repeat. A header of 0x83
        // means one stored pixel used four times, 0x03 four pixels stored one after another.
        const int count = (header & 127) + 1;
        if (header & 128) {
            if (end - p < b)
                return false;
            // a repeated pixel may carry on into the next row, as the packets of many writers do
            for (int i = 0; i < count && done < h; ++i) {
                std::memcpy(&row[filled], p, b);
                filled += b;
                if (filled == rowBytes) {
                    CImageUtil::StoreTgaRow(pixels + size_t(row_index) * w, b, w, row.data());
                    row_index += rowStep;
                    ++done;
                    filled = 0;
                }
            }
            // The repeated pixel is stored once, so p moves on by one pixel however long the run
            // was.
            p += b;
        } else {
            const size_t bytes = size_t(count) * b;
            // A literal packet has to fit in what is left of the row, because it is copied into
            // row in one piece.
            if (filled + bytes > rowBytes || size_t(end - p) < bytes)
                return false;
            std::memcpy(&row[filled], p, bytes);
            p += bytes;
            filled += bytes;
            if (filled == rowBytes) {
                CImageUtil::StoreTgaRow(pixels + size_t(row_index) * w, b, w, row.data());
                row_index += rowStep;
                ++done;
                filled = 0;
            }
        }
    }
    return true;
}

// ---- BMP ----

struct BmpHeader {
    int width, height, bits, topDown;
    uint32_t dataOffset, headerSize, colours;
    size_t stride;
};

bool ParseBmp(const std::vector<uint8_t>& f, BmpHeader& b) {
    // 54 bytes are the 14 of the file header and the 40 of the smallest info header, so the fixed
    // fields below can be read without further checks.
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M')
        return false;
    const uint8_t* info = &f[14];
    b.headerSize = U32(info);
    // 40 is the classic header, up to 124 its later versions; anything else is not ours
    if (b.headerSize < 40 || b.headerSize > 124 || 14 + b.headerSize > f.size())
        return false;
    const int32_t width = int32_t(U32(info + 4));
    const int32_t height = int32_t(U32(info + 8));
    b.bits = U16(info + 14);
    const uint32_t compression = U32(info + 16);
    b.colours = U32(info + 32);
    b.dataOffset = U32(&f[10]);
    // INT32_MIN is refused because negating it below would overflow.
    if (width < 1 || height == 0 || height == INT32_MIN)
        return false;
    b.width = width;
    // A negative height marks rows stored from the top down; the size itself is its absolute
    // value.
    b.topDown = height < 0;
    b.height = height < 0 ? -height : height;
    // Multiplied in 64 bits, since two 32-bit sizes can overflow an int before the limit is
    // compared.
    if (int64_t(b.width) * b.height > kMaxPixels)
        return false;
    if (b.bits != 1 && b.bits != 4 && b.bits != 8 && b.bits != 24 && b.bits != 32)
        return false;
    if (compression == BI_BITFIELDS && b.bits == 32) {
        // only the plain layout, as alpha-aware writers store it; the masks follow the classic
        // header, inside the later versions or after the 40-byte one
        const size_t masks = 14 + 40;
        if (masks + 12 > f.size() || U32(&f[masks]) != 0x00FF0000u ||
            U32(&f[masks + 4]) != 0x0000FF00u || U32(&f[masks + 8]) != 0x000000FFu)
            return false;
    } else if (compression != BI_RGB) {
        return false;
    }
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, which round
    // up to four 32-bit words, or 16 bytes.
    b.stride = (size_t(b.width) * b.bits + 31) / 32 * 4;
    // The offset is compared first so the subtraction cannot wrap around. Dividing by the stride,
    // which is at least 4, avoids a product of two header values.
    return b.dataOffset <= f.size() && (f.size() - b.dataOffset) / b.stride >= size_t(b.height);
}

void StoreBmpRow(const uint8_t* s, int bits, int w, const uint32_t* palette, uint32_t* out) {
    switch (bits) {
    case 32:
        // The fourth byte is taken as alpha just as the file has it, so a file that stores 0 there
        // gives transparent pixels.
        for (int x = 0; x < w; ++x)
            out[x] = U32(s + 4 * x);
        break;
    case 24:
        for (int x = 0; x < w; ++x)
            out[x] = 0xFF000000u | (uint32_t(s[3 * x + 2]) << 16) | (uint32_t(s[3 * x + 1]) << 8) | s[3 * x];
        break;
    case 8:
        for (int x = 0; x < w; ++x)
            out[x] = palette[s[x]];
        break;
    case 4:
        // The left pixel of a pair is in the high half of its byte: 0x5A gives palette entry 5 and
        // then entry 10.
        for (int x = 0; x < w; ++x)
            out[x] = palette[(x & 1) ? (s[x / 2] & 15) : (s[x / 2] >> 4)];
        break;
    case 1:
        // masks: a set bit is white, a clear bit empty
        for (int x = 0; x < w; ++x)
            out[x] = (s[x / 8] & (0x80 >> (x & 7))) ? 0xFFFFFFFFu : 0u;
        break;
    }
}

// The name to open: the images folder for the prefix, else the name itself (at most 255
// characters of it).
void ResolveName(const char* name, char* resolved, size_t size) {
    char given[256];
    std::snprintf(given, sizeof(given), "%s", name);
    // The comparison is case-sensitive, so a prefix in other letters is treated as part of an
    // ordinary name.
    if (std::strncmp(given, kSysImagePrefix, sizeof(kSysImagePrefix) - 1) == 0)
        std::snprintf(resolved, size, "%s\\%s\\%s", g_programDir, "images",
                      given + sizeof(kSysImagePrefix) - 1);
    else
        std::snprintf(resolved, size, "%s", given);
}

// Lower-cases the caller's name in place (ASCII letters outside double-byte characters, so
// a Chinese name stays the same characters).
void LowerName(char* name) {
    for (unsigned char* p = reinterpret_cast<unsigned char*>(name); *p; ++p) {
        if (*p >= 0x80) {
            // A lead byte with nothing after it ends the walk; stepping over its partner would
            // skip the terminating NUL.
            if (!p[1])
                break;
            // The second byte of a double-byte character can have the value of a capital letter,
            // so it is passed over unchanged.
            ++p;
        } else if (*p >= 'A' && *p <= 'Z') {
            *p = static_cast<unsigned char>(*p - 'A' + 'a');
        }
    }
}

// kOther covers metafiles and animation files as well as unknown names: none of them goes through
// the picture cache.
enum class Kind { kTga, kBmp, kJpg, kOther };

// The extension is looked for anywhere in the name and the first test that matches decides, so
// "a.tga.jpg" counts as TGA. The ".wmf" test stands before ".jpg" so that a name holding both is
// not decoded as a JPEG.
Kind KindOf(const char* lowered) {
    if (std::strstr(lowered, ".tga"))
        return Kind::kTga;
    if (std::strstr(lowered, ".bmp"))
        return Kind::kBmp;
    if (std::strstr(lowered, ".wmf"))
        return Kind::kOther;
    if (std::strstr(lowered, ".jpg"))
        return Kind::kJpg;
    return Kind::kOther;
}

// The picture at its own size while a picture scope lives: decoded the first time it is
// asked for, failures included; null without a scope, for other kinds, or when it cannot be
// kept.
const CachedPicture* CachedDecode(const char* path, Kind kind) {
    if (!picture_cache::Active() || kind == Kind::kOther)
        return nullptr;
    // A kept failure is returned here too, as a picture whose ok is false, so callers must look at
    // ok before using the pixels.
    if (const CachedPicture* kept = picture_cache::Find(path))
        return kept;
    CachedPicture picture;
    int w = 0, h = 0;
    if (kind == Kind::kJpg) {
        if (uint8_t* rgb = JpegFile::ReadRgb(path, w, h)) {
            picture.pixels.resize(size_t(w) * size_t(h));
            CImageUtil::Rgb24ToArgb(w, h, rgb, picture.pixels.data());
            // ReadRgb hands over a buffer that is released with free, here and in LoadJpg.
            std::free(rgb);
            picture.ok = true;
        }
    } else {
        const bool tga = kind == Kind::kTga;
        // The size is asked for first so that the loader gets a buffer of exactly the picture's
        // size and decodes straight into it. The loaders do not look in the cache themselves, so
        // this cannot call itself again.
        if ((tga ? CImageUtil::GetTgaSize(path, w, h) : CImageUtil::GetBmpSize(path, w, h)) &&
            w > 0 && h > 0) {
            picture.pixels.resize(size_t(w) * size_t(h));
            picture.ok = tga ? CImageUtil::LoadTga(path, w, h, picture.pixels.data(), 0) != 0
                             : CImageUtil::LoadBmp(path, w, h, picture.pixels.data()) != 0;
        }
    }
    // Failures are stored with no pixels and a size of 0 x 0, so later requests for the same path
    // are answered without opening the file.
    if (!picture.ok) {
        picture.pixels.clear();
        w = h = 0;
    }
    picture.width = w;
    picture.height = h;
    // a picture too large to keep is decoded again by the caller's own loader
    return picture_cache::Keep(path, std::move(picture));
}

// A load answered from a kept picture, as the loader of its kind answers it.
int LoadFromPicture(const CachedPicture& picture, Kind kind, int width, int height,
                    uint32_t* destination) {
    if (!picture.ok) {
        Zero(destination, width, height);
        return 0;
    }
    // A JPEG asked for at a size below 1 goes on unchanged to ResampleImage, which then writes
    // nothing; the result is still 1, as it is from LoadJpg.
    if (kind != Kind::kJpg) {
        // TGA and BMP take a size below 1 as the picture's own
        if (width < 1)
            width = picture.width;
        if (height < 1)
            height = picture.height;
    }
    if (width == picture.width && height == picture.height)
        std::copy(picture.pixels.begin(), picture.pixels.end(), destination);
    else
        CImageUtil::ResampleImage(picture.width, picture.height, picture.pixels.data(), width,
                                  height, destination, 0);
    return 1;
}

}  // namespace

void CImageUtil::ResolvePictureName(const char* name, char* resolved, size_t size) {
    ResolveName(name, resolved, size);
}

int CImageUtil::LoadFlsFrame(const char* path, int width, int height, uint32_t* destination) {
    return LoadFlsPicture(path, width, height, destination);
}

int CImageUtil::GetImageSize(char* name, int& width, int& height) {
    char path[512];
    // Must come before LowerName, which overwrites name: path keeps the caller's spelling, while
    // the kind is judged on the lowered text.
    ResolveName(name, path, sizeof(path));
    LowerName(name);
    // Null means the cache has no answer, and the file is asked directly below. A kept failure is
    // an answer: it gives 0 and leaves width and height alone.
    if (const CachedPicture* picture = CachedDecode(path, KindOf(name))) {
        if (!picture->ok)
            return 0;
        width = picture->width;
        height = picture->height;
        return 1;
    }
    if (std::strstr(name, ".tga"))
        return GetTgaSize(path, width, height);
    if (std::strstr(name, ".bmp"))
        return GetBmpSize(path, width, height);
    if (std::strstr(name, ".wmf")) {
        width = 360;
        height = 288;
        return 1;
    }
    if (std::strstr(name, ".jpg"))
        return GetJpgSize(path, width, height);
    if (std::strstr(name, ".fls"))
        return GetFlsInfo(path, width, height);
    return 0;
}

int CImageUtil::LoadImageFile(char* name, int width, int height, uint32_t* destination) {
    char path[512];
    ResolveName(name, path, sizeof(path));
    LowerName(name);
    const Kind kind = KindOf(name);
    // The size is passed on as requested, because the picture is kept at its own size and one kept
    // copy can serve loads of different sizes.
    if (const CachedPicture* picture = CachedDecode(path, kind))
        return LoadFromPicture(*picture, kind, width, height, destination);
    if (std::strstr(name, ".tga"))
        return LoadTga(path, width, height, destination, 0);
    if (std::strstr(name, ".bmp"))
        return LoadBmp(path, width, height, destination);
    if (std::strstr(name, ".fls"))
        return LoadFlsFrame(path, width, height, destination);
    if (std::strstr(name, ".wmf"))
        return LoadWmf(path, width, height, destination);
    if (std::strstr(name, ".jpg"))
        return LoadJpg(path, width, height, destination);
    return 0;
}

// Reads the entire file although only the header is needed, as ParseTga also compares the data
// offset with the file's length.
int CImageUtil::GetTgaSize(const char* path, int& width, int& height) {
    std::vector<uint8_t> f;
    TgaHeader t;
    if (!ReadWholeFile(path, f) || !ParseTga(f, t))
        return 0;
    width = t.width;
    height = t.height;
    return 1;
}

int CImageUtil::GetBmpSize(const char* path, int& width, int& height) {
    std::vector<uint8_t> f;
    BmpHeader b;
    if (!ReadWholeFile(path, f) || !ParseBmp(f, b))
        return 0;
    width = b.width;
    height = b.height;
    return 1;
}

int CImageUtil::GetJpgSize(const char* path, int& width, int& height) {
    return JpegFile::ReadSize(path, width, height);
}

int CImageUtil::LoadTga(const char* path, int width, int height, uint32_t* destination, int flip) {
    std::vector<uint8_t> f;
    TgaHeader t;
    if (!ReadWholeFile(path, f) || !ParseTga(f, t)) {
        Zero(destination, width, height);
        return 0;
    }
    const int w = t.width, h = t.height, b = t.bytesPerPixel;
    // True when exactly one of the two holds, so flip reverses either origin. A bottom-up file
    // with flip 0 puts its first stored row in row h - 1 and works upwards.
    const bool fromTop = (t.topDown != 0) != (flip != 0);
    const int firstRow = fromTop ? 0 : h - 1;
    const int step = fromTop ? 1 : -1;
    const uint8_t* p = f.data() + t.dataOffset;
    const uint8_t* end = f.data() + f.size();
    const size_t rowBytes = size_t(w) * b;
    bool ok;
    if (t.type == 2) {
        // Dividing the remaining bytes by the row size tests for h full rows without forming the
        // product of the two.
        ok = size_t(end - p) / rowBytes >= size_t(h);
    } else {
        // a packet gives at most 128 pixels: a file too short for the picture is refused
        // before anything is allocated
        ok = int64_t(end - p) * 128 >= int64_t(w) * h;
    }
    if (!ok) {
        Zero(destination, width, height);
        return 0;
    }
    // From here on width and height hold the size in use, no longer the requested one that may
    // have been below 1.
    Target target(width, height, w, h, destination);
    if (t.type == 2) {
        for (int r = 0, row = firstRow; r < h; ++r, row += step, p += rowBytes)
            StoreTgaRow(target.pixels + size_t(row) * w, b, w, p);
    } else if (!DecodeTgaRle(p, end, b, w, h, target.pixels, firstRow, step)) {
        // Rows decoded before the bad packet may already be in the destination, so the whole area
        // is cleared for a failed load to look the same wherever it stopped.
        Zero(destination, width, height);
        return 0;
    }
    target.Finish(w, h, destination);
    return 1;
}

void CImageUtil::StoreTgaRow(uint32_t* row, int b, int w, const uint8_t* bytes) {
    for (int x = 0; x < w; ++x) {
        const uint8_t* s = bytes + size_t(x) * b;
        if (b == 4) {
            // Alpha comes from the file here; the two smaller formats have none to take and are
            // made opaque.
            row[x] = U32(s);
        } else if (b == 3) {
            row[x] = 0xFF000000u | (uint32_t(s[2]) << 16) | (uint32_t(s[1]) << 8) | s[0];
        } else if (b == 2) {
            const uint32_t v = U16(s);
            // Five bits are widened by a factor of 8, so the brightest value 31 becomes 248 and
            // not 255. The top bit of the pixel is ignored.
            row[x] = 0xFF000000u | (((v >> 10) & 31) * 8 << 16) | (((v >> 5) & 31) * 8 << 8) | ((v & 31) * 8);
        }
    }
}

int CImageUtil::LoadBmp(const char* path, int width, int height, uint32_t* destination) {
    std::vector<uint8_t> f;
    BmpHeader b;
    if (!ReadWholeFile(path, f) || !ParseBmp(f, b)) {
        Zero(destination, width, height);
        return 0;
    }
    uint32_t palette[256];
    // An index past the colours the file supplies finds opaque black here instead of an unset
    // entry.
    std::fill(std::begin(palette), std::end(palette), 0xFF000000u);
    if (b.bits == 4 || b.bits == 8) {
        const uint32_t most = 1u << b.bits;
        // A stored count of 0 means the full table, 16 or 256 entries; larger counts are held to
        // that so the palette array is not overrun.
        const uint32_t count = b.colours == 0 ? most : std::min(b.colours, most);
        // The colour table follows the info header, whose length varies with its version, so the
        // position is taken from headerSize.
        const size_t at = 14 + b.headerSize;
        if (at + size_t(count) * 4 > f.size()) {
            Zero(destination, width, height);
            return 0;
        }
        for (uint32_t i = 0; i < count; ++i)
            palette[i] = 0xFF000000u | (U32(&f[at + 4 * i]) & 0xFFFFFFu);
    }
    const int w = b.width, h = b.height;
    Target target(width, height, w, h, destination);
    for (int r = 0; r < h; ++r) {
        // Files are normally stored from the bottom up: with h = 3 the first stored row goes to
        // row 2.
        const int row = b.topDown ? r : h - 1 - r;
        StoreBmpRow(f.data() + b.dataOffset + size_t(r) * b.stride, b.bits, w, palette,
                    target.pixels + size_t(row) * w);
    }
    target.Finish(w, h, destination);
    return 1;
}

void CImageUtil::Rgb24ToArgb(int width, int height, const uint8_t* source, uint32_t* destination) {
    // Negative sizes are raised to 0 before the conversion, since as a size_t they would become
    // enormous counts.
    const size_t n = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    for (size_t i = 0; i < n; ++i, source += 3)
        destination[i] = 0xFF000000u | (uint32_t(source[0]) << 16) | (uint32_t(source[1]) << 8) | source[2];
}

int CImageUtil::LoadJpg(const char* path, int width, int height, uint32_t* destination) {
    int w = 0, h = 0;
    uint8_t* picture = JpegFile::ReadRgb(path, w, h);
    if (!picture) {
        Zero(destination, width, height);
        return 0;
    }
    // Decodes directly when the sizes agree; otherwise the whole picture is converted first,
    // because ResampleImage works on ARGB words and not on three-byte pixels.
    if (w == width && h == height) {
        Rgb24ToArgb(w, h, picture, destination);
    } else {
        std::vector<uint32_t> intermediate(size_t(w) * size_t(h));
        Rgb24ToArgb(w, h, picture, intermediate.data());
        ResampleImage(w, h, intermediate.data(), width, height, destination, 0);
    }
    std::free(picture);
    return 1;
}

int CImageUtil::LoadWmf(const char* path, int width, int height, uint32_t* destination) {
    // Clearing first means the early returns below need no clearing of their own.
    Zero(destination, width, height);
    // Unlike the TGA and BMP loaders, this one has no picture size to fall back on, so a size
    // below 1 is a failure.
    if (width < 1 || height < 1)
        return 0;
    CMetaFile picture;
    if (!picture.Load(path))
        return 0;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks for rows from the top down, the order of the caller's buffer.
    // GetDIBits uses the same info, so no turning is needed afterwards.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Both handles are tested together because either may have been made without the other, and
    // whichever exists must be released.
    if (!dc || !bitmap) {
        if (bitmap)
            DeleteObject(bitmap);
        if (dc)
            DeleteDC(dc);
        return 0;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT rect = {0, 0, width, height};
    picture.Draw(dc, &rect, 0);
    // The bitmap has to leave the device context before GetDIBits reads it and before it is
    // deleted.
    SelectObject(dc, old);
    const int lines = GetDIBits(dc, bitmap, 0, UINT(height), destination, &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(dc);
    // Fewer lines than asked for would leave a partly filled picture, so that counts as a failure
    // and is cleared.
    if (lines != height) {
        Zero(destination, width, height);
        return 0;
    }
    // GDI drawing does not maintain the alpha byte of such a bitmap, so it is set for every pixel,
    // including those the metafile left untouched.
    const size_t n = size_t(width) * size_t(height);
    for (size_t i = 0; i < n; ++i)
        destination[i] |= 0xFF000000u;
    return 1;
}
