/*
 * Writes uncompressed frames through a compressing stream into an AVI file, and lets the operator
 * choose the compressor. OpenWrite builds the chain of file, plain stream and compressed stream;
 * WriteFrame feeds the compressed end and Close releases the chain. ChooseCompressor works on a
 * small parameter file, reopened by OpenParamFile or made anew by OpenWrite. Both uses share
 * m_options, which points into g_settings, so a choice takes effect for later writes without being
 * copied.
 */
#include "playout/avi_writer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "model/shell_services.h"
#include "model/title_model.h"

IMPLEMENT_DYNCREATE(VTavi, CWinThread)

static_assert(sizeof(AVICOMPRESSOPTIONS) == sizeof(SettingsRecord::compressorOptions));
// The constructor casts the raw bytes of the record to AVICOMPRESSOPTIONS, which needs the same
// size and a suitably aligned offset.
static_assert(offsetof(SettingsRecord, compressorOptions) % alignof(AVICOMPRESSOPTIONS) == 0);

VTavi::VTavi() : m_options(reinterpret_cast<AVICOMPRESSOPTIONS*>(g_settings.compressorOptions)) { AVIFileInit(); }

VTavi::~VTavi() {
    // a parameter stream left by a choice that did not finish
    if (m_paramStream && m_paramStream != m_stream && m_paramStream != m_compressedStream)
        AVIStreamRelease(m_paramStream);
    if (m_spareStream) AVIStreamRelease(m_spareStream);
    AVIFileExit();
}

bool VTavi::OpenWrite(const char* path, int width, int height, int bitsPerPixel, int frameRate) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || (bitsPerPixel != 24 && bitsPerPixel != 32) ||
        frameRate <= 0)
        return false;
    Close();
    std::memset(&m_format, 0, sizeof m_format);
    m_format.biSize = sizeof m_format;
    m_format.biWidth = width;
    m_format.biHeight = height;
    m_format.biPlanes = 1;
    m_format.biBitCount = WORD(bitsPerPixel);
    m_format.biCompression = BI_RGB;
    // Bytes in one frame: 720 x 576 at 32 bits gives 1658880. At the limit of 8192 x 8192 x 32 the
    // product before the division is 2^31, which still fits a DWORD; larger sizes could wrap.
    m_format.biSizeImage = DWORD(width) * DWORD(height) * DWORD(bitsPerPixel) / 8;

    // a file that cannot be made is reported, not written into
    m_result = AVIFileOpen(&m_file, path, OF_WRITE | OF_CREATE, nullptr);
    if (m_result != AVIERR_OK) {
        m_file = nullptr;
        return false;
    }
    std::memset(&m_info, 0, sizeof m_info);
    m_info.fccType = streamtypeVIDEO;
    m_info.fccHandler = mmioFOURCC('C', 'D', 'V', 'C');
    // The frame rate is dwRate divided by dwScale, so a scale of 1 makes frameRate whole frames a
    // second.
    m_info.dwScale = 1;
    m_info.dwRate = DWORD(frameRate);
    m_info.dwSuggestedBufferSize = m_format.biSizeImage;
    m_info.rcFrame = {0, 0, width, height};
    std::snprintf(m_info.szName, sizeof m_info.szName, "%s", "Podak Vanto AVI Format");

    m_result = AVIFileCreateStream(m_file, &m_stream, &m_info);
    if (m_result != AVIERR_OK) return false;
    m_result = AVIMakeCompressedStream(&m_compressedStream, m_stream, m_options, nullptr);
    if (m_result != AVIERR_OK) return false;
    m_result = AVIStreamSetFormat(m_compressedStream, 0, &m_format, sizeof m_format);
    return m_result == AVIERR_OK;
}

// rows must hold at least biSizeImage bytes, the size OpenWrite worked out; the length of the
// buffer is not checked here.
bool VTavi::WriteFrame(int frame, const void* rows) {
    if (!m_compressedStream || !rows) return false;
    m_result = AVIStreamWrite(m_compressedStream, frame, 1, const_cast<void*>(rows), LONG(m_format.biSizeImage),
                              AVIIF_KEYFRAME, nullptr, nullptr);
    return m_result == AVIERR_OK;
}

// After ChooseCompressor the three stream members can be one and the same stream, so it is
// released once here. m_paramStream has to be compared before the other two are cleared; otherwise
// the destructor would release the same stream again. Calling Close twice is harmless, since the
// members are null by then.
void VTavi::Close() {
    if (m_stream) AVIStreamRelease(m_stream);
    if (m_compressedStream && m_compressedStream != m_stream) AVIStreamRelease(m_compressedStream);
    if (m_paramStream == m_stream || m_paramStream == m_compressedStream) m_paramStream = nullptr;
    m_stream = nullptr;
    m_compressedStream = nullptr;
    if (m_file) AVIFileRelease(m_file);
    m_file = nullptr;
}

bool VTavi::OpenParamFile(const char* path) {
    PAVIFILE file = nullptr;
    m_result = AVIFileOpen(&file, path, OF_WRITE, nullptr);
    if (m_result != AVIERR_OK) return false;
    PAVISTREAM copies[2] = {nullptr, nullptr};
    int made = 0;
    for (int i = 0; i < 2; ++i) {
        PAVISTREAM got = nullptr;
        if (AVIFileGetStream(file, &got, 0, i) != AVIERR_OK) break;
        HRESULT r = CreateEditableStream(&copies[i], got);
        AVIStreamRelease(got);
        if (r != AVIERR_OK) break;
        ++made;
    }
    AVIFileRelease(file);
    if (made == 0) return false;  // a file without a stream is made anew
    // The last video stream wins, and the first copy is the fallback. With audio at 0 and video at
    // 1, chosen becomes 1 and copy 0 is released.
    int chosen = 0;
    for (int i = 0; i < made; ++i) {
        AVISTREAMINFO info{};
        AVIStreamInfo(copies[i], &info, sizeof info);
        if (info.fccType == streamtypeVIDEO) chosen = i;
    }
    m_paramStream = copies[chosen];
    // the other copy is not used
    if (made == 2) AVIStreamRelease(copies[1 - chosen]);
    return true;
}

bool VTavi::ChooseCompressor(int noDialog) {
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s\\aviparam.avi", g_programDir);
    AVICOMPRESSOPTIONS* options[1] = {m_options};
    if (OpenParamFile(path)) {
        if (!noDialog) {
            if (!AVISaveOptions(nullptr, ICMF_CHOOSE_KEYFRAME | ICMF_CHOOSE_DATARATE, 1, &m_paramStream, options)) {
                AVIStreamRelease(m_paramStream);
                m_paramStream = nullptr;
                AVISaveOptionsFree(1, options);
                return false;
            }
            AVISaveOptionsFree(1, options);
        }
        // All three members now name the one editable copy, so WriteFrame can reach it and Close
        // gives it up.
        m_stream = m_compressedStream = m_paramStream;
    } else {
        std::memset(m_options, 0, sizeof *m_options);
        OpenWrite(path, g_frameWidth, g_frameHeight, 32, 25);
        if (!AVISaveOptions(nullptr, ICMF_CHOOSE_KEYFRAME, 1, &m_stream, options)) {
            Close();
            return false;
        }
    }
    // A black frame of 4 bytes a pixel, matching the 32 bits passed to OpenWrite. A frame size of
    // zero or less gives an empty buffer, and nothing is written.
    std::vector<uint8_t> frame(size_t(g_frameWidth > 0 ? g_frameWidth : 0) * size_t(g_frameHeight > 0 ? g_frameHeight : 0) * 4);
    if (!frame.empty()) WriteFrame(1, frame.data());
    Close();
    AVISaveOptionsFree(1, options);
    return true;
}
