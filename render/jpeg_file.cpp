#include "render/jpeg_file.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "platform/afx/afx.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

namespace {

// Pictures beyond this are refused as a shortage of memory (8192 x 8192).
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;
// Every 8 x 8 block of a JPEG costs at least a bit of entropy-coded data, so a file holds at
// most 512 pixels a byte; a claim beyond 4,096 pixels a byte (a damaged or hostile header,
// whose missing data the decoder would fill in at full cost) is refused.
constexpr uint64_t kMaxPixelsPerByte = 4096;

// False, after telling the operator, when the header claims more pixels than the file can
// plausibly hold.
bool Plausible(const jpeg_decompress_struct& info, uint64_t bytes) {
    const uint64_t pixels = uint64_t(info.image_width) * info.image_height;
    if (pixels <= bytes * kMaxPixelsPerByte)
        return true;
    char text[160];
    std::snprintf(text, sizeof(text),
                  "JPEG :\nA file of %llu bytes cannot hold a picture of %u x %u\n",
                  static_cast<unsigned long long>(bytes), unsigned(info.image_width),
                  unsigned(info.image_height));
    AfxMessageBox(text, MB_ICONSTOP);
    return false;
}

// The library's standard error manager followed by the point the error exit returns to.
struct ErrorManager {
    jpeg_error_mgr standard;
    jmp_buf recovery;
};

void ErrorExit(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    MessageBoxA(nullptr, message, "JPEG Fatal Error", MB_ICONSTOP | MB_OK);
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->recovery, 1);
}

void OutputMessage(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    MessageBoxA(nullptr, message, "JPEG Error", MB_OK);
}

// The whole file, read through the kernel's files: a pipe or a device in the picture's place
// is refused there without waiting. False, after telling the operator, when it cannot be read.
bool ReadPicture(const char* path, std::vector<uint8_t>& bytes) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE;
    if (ok) {
        DWORD high = 0;
        const DWORD low = GetFileSize(file, &high);
        // a picture file beyond 4 GB is no picture this reader takes
        ok = low != INVALID_FILE_SIZE && high == 0;
        if (ok) {
            bytes.resize(low);
            DWORD got = 0;
            ok = low == 0 || (ReadFile(file, bytes.data(), low, &got, nullptr) && got == low);
        }
        CloseHandle(file);
    }
    if (!ok) {
        char text[600];
        std::snprintf(text, sizeof(text), "JPEG :\nCan't open %s\n", path);
        AfxMessageBox(text, MB_OK);
    }
    return ok;
}

// The decoding itself, kept free of objects with destructors because the error exit jumps
// out of the library back to the recovery point.
uint8_t* Decode(const std::vector<uint8_t>& file, jpeg_decompress_struct& info, ErrorManager& errors,
                int& width, int& height) {
    uint8_t* volatile picture = nullptr;
    if (setjmp(errors.recovery)) {
        std::free(picture);
        return nullptr;
    }
    const uint64_t bytes = file.size();
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    if (!Plausible(info, bytes))
        return nullptr;
    jpeg_start_decompress(&info);
    const uint64_t pixels = uint64_t(info.output_width) * info.output_height;
    if (pixels <= kMaxPixels)
        picture = static_cast<uint8_t*>(std::calloc(pixels, 3));  // rows of other layouts stay black
    if (!picture) {
        AfxMessageBox("JpegFile :\nOut of memory", MB_ICONSTOP);
        return nullptr;
    }
    const int components = info.output_components;
    const JDIMENSION w = info.output_width;
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               w * JDIMENSION(components), 1);
    while (info.output_scanline < info.output_height) {
        jpeg_read_scanlines(&info, row, 1);
        uint8_t* out = picture + size_t(info.output_scanline - 1) * w * 3;
        if (components == 3) {
            std::memcpy(out, row[0], size_t(w) * 3);
        } else if (components == 1) {
            for (JDIMENSION x = 0; x < w; ++x)
                out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = row[0][x];
        }
    }
    jpeg_finish_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    return picture;
}

int Measure(const std::vector<uint8_t>& file, jpeg_decompress_struct& info, ErrorManager& errors,
            int& width, int& height) {
    if (setjmp(errors.recovery))
        return 0;
    const uint64_t bytes = file.size();
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    if (!Plausible(info, bytes))
        return 0;
    width = int(info.image_width);
    height = int(info.image_height);
    return 1;
}

void SetUpErrors(jpeg_decompress_struct& info, ErrorManager& errors) {
    std::memset(&info, 0, sizeof(info));
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = ErrorExit;
    errors.standard.output_message = OutputMessage;
}

// Runs `step` (Decode or Measure) over the picture's file with the error exits in place,
// releases the library and the file, and hands on the size only when the step succeeded.
template <class Result>
Result WithDecompressor(const char* path, int& width, int& height,
                        Result (*step)(const std::vector<uint8_t>&, jpeg_decompress_struct&, ErrorManager&,
                                       int&, int&)) {
    std::vector<uint8_t> file;
    if (!ReadPicture(path, file))
        return Result{};
    jpeg_decompress_struct info;
    ErrorManager errors;
    SetUpErrors(info, errors);
    int w = 0, h = 0;
    const Result result = step(file, info, errors, w, h);
    jpeg_destroy_decompress(&info);
    if (result) {
        width = w;
        height = h;
    }
    return result;
}

}  // namespace

uint8_t* JpegFile::ReadRgb(const char* path, int& width, int& height) {
    width = 0;
    height = 0;
    return WithDecompressor(path, width, height, Decode);
}

int JpegFile::ReadSize(const char* path, int& width, int& height) {
    return WithDecompressor(path, width, height, Measure);
}
