/*
 * Stores finished video frames in a file, loads such files back, and picks the output mode at
 * start-up. A caller opens the sink with a frame count and then hands over frames one at a time.
 * The last frame or the destructor leads to Finish, a failed write to GiveUp; both dispose of the
 * temporary file, but only Finish can move it onto the target name. The output mode and the second
 * device are globals set by InitOutputDevice.
 */
#include "playout/output_sink.h"

#include <cctype>
#include <cstring>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "platform/win/file_replace.h"
#include "render/frame_canvas.h"

namespace {

constexpr char kDpsMagic[4] = {'D', 'P', 'S', 'V'};
constexpr uint32_t kDpsVersion = 1;

void Put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

std::string Upper(const char* s) {
    std::string u(s);
    for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// The folder of a Windows name: up to its last separator that is not a double-byte
// character's second byte.
std::string FolderOf(const std::string& name) {
    size_t end = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (static_cast<unsigned char>(name[i]) >= 0x80 && i + 1 < name.size()) ++i;
        else if (name[i] == '\\' || name[i] == '/') end = i == 0 ? 1 : i;
    }
    return name.substr(0, end);
}

}  // namespace

CDpsVideoSink::~CDpsVideoSink() {
    if (m_open) Finish();
}

bool CDpsVideoSink::Open(const char* path, int frameCount) {
    if (m_open || !path) return false;
    const std::string upper = Upper(path);
    const uint32_t format = upper.find(".RVD") != std::string::npos   ? 1
                            : upper.find(".DPS") != std::string::npos ? 3
                                                                      : 0;
    const int64_t w = g_frameWidth, h = g_frameHeight;
    if (format == 0 || frameCount <= 0 || uint32_t(frameCount) > kDpsMaxFrames || w <= 0 || h <= 0 ||
        w > kDpsMaxSide || h > kDpsMaxSide)
        return false;
    char temporary[MAX_PATH];
    // GetTempFileNameA with 0 also creates the file, so a failure from here on has to delete it.
    // Staying on the target's volume lets the final move be a plain rename.
    if (GetTempFileNameA(FolderOf(path).c_str(), "dps", 0, temporary) == 0) return false;
    m_temporary = temporary;
    if (!m_file.Open(temporary, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary)) {
        DeleteFileA(temporary);
        return false;
    }
    m_open = true;
    m_name = path;
    // Fits 32 bits: the largest frame, 16384 x 16384 x 4, is 1073741824 bytes.
    m_frameBytes = uint32_t(w * h * (format == 1 ? 3 : 4));
    m_total = uint32_t(frameCount);
    m_written = 0;
    uint8_t header[kDpsHeaderBytes] = {};
    std::memcpy(header, kDpsMagic, 4);
    Put32(header + 4, kDpsVersion);
    Put32(header + 8, uint32_t(w));
    Put32(header + 12, uint32_t(h));
    Put32(header + 16, format);
    Put32(header + 20, m_total);
    try {
        m_file.Write(header, sizeof header);
    } catch (CFileException* e) {
        e->Delete();
        GiveUp();
        return false;
    }
    return true;
}

bool CDpsVideoSink::WriteFrame(const uint32_t* frame) {
    if (!m_open || !frame) return false;
    try {
        m_file.Write(frame, m_frameBytes);
    } catch (CFileException* e) {
        e->Delete();
        GiveUp();
        return false;
    }
    // Finish clears m_open, so for the last frame the comparison of counts is what gives true.
    if (++m_written == m_total) Finish();
    return m_open || m_written == m_total;
}

void CDpsVideoSink::Finish() {
    if (m_written == 0) {
        GiveUp();
        return;
    }
    bool ok = true;
    try {
        // The header still holds the planned count at byte 20. With 10 planned and 7 written, 7
        // goes there; otherwise ReadDpsVideo would refuse the file for its length.
        if (m_written != m_total) {
            uint8_t count[4];
            Put32(count, m_written);
            m_file.Seek(20, CFile::begin);
            m_file.Write(count, 4);
        }
        // Closed before the move, as the file is open without sharing. A failed close counts like
        // a failed write: the target stays as it was.
        m_file.Close();
    } catch (CFileException* e) {
        e->Delete();
        ok = false;
    }
    m_open = false;
    if (!ok || !MoveFileExA(m_temporary.c_str(), m_name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        DeleteFileA(m_temporary.c_str());
}

void CDpsVideoSink::GiveUp() {
    // Abort closes without throwing and has to come first, since Windows does not delete a file
    // held open without sharing.
    m_file.Abort();
    DeleteFileA(m_temporary.c_str());
    m_open = false;
}

bool ReadDpsVideo(const char* path, DpsVideo* video) {
    CFile file;
    if (!path || !video || !file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return false;
    try {
        uint8_t header[kDpsHeaderBytes];
        if (file.Read(header, sizeof header) != sizeof header || std::memcmp(header, kDpsMagic, 4) != 0 ||
            Get32(header + 4) != kDpsVersion)
            return false;
        DpsVideo read;
        read.width = Get32(header + 8);
        read.height = Get32(header + 12);
        read.format = Get32(header + 16);
        const uint32_t count = Get32(header + 20);
        if (read.width == 0 || read.height == 0 || read.width > kDpsMaxSide || read.height > kDpsMaxSide ||
            (read.format != 1 && read.format != 3) || count > kDpsMaxFrames)
            return false;
        const uint64_t frameBytes = uint64_t(read.width) * read.height * (read.format == 1 ? 3 : 4);
        // Checked before the frames are allocated, so a wrong count cannot ask for more memory
        // than the file has bytes. Ten 720 x 576 frames in format 3 need 24 + 10 x 1658880 =
        // 16588824 bytes.
        if (uint64_t(file.GetLength()) != kDpsHeaderBytes + frameBytes * count) return false;
        read.frames.resize(count);
        for (std::string& f : read.frames) {
            f.resize(size_t(frameBytes));
            if (file.Read(f.data(), UINT(frameBytes)) != frameBytes) return false;
        }
        *video = std::move(read);
        return true;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}

bool CAltOutputDevice::SetOption(int, uint8_t) { return false; }

void CAltOutputDevice::ShowFrame(const uint32_t*, int, int, int, int, int, int) {}

void InitOutputDevice(bool hasHost, bool cardReady) {
    delete g_altDevice;
    g_altDevice = nullptr;
    if (!hasHost && cardReady) {
        g_outputMode = 1;
        return;
    }
    g_outputMode = 2;
    g_altDevice = new CAltOutputDevice;
    if (!g_altDevice->m_ready) {
        delete g_altDevice;
        g_altDevice = nullptr;
        g_outputMode = 0;
    }
}

void AltDeviceShowFrame(const uint32_t* pixels, int width, int height, int flag) {
    if (g_altDevice) g_altDevice->ShowFrame(pixels, width, height, flag, 0, 0, 0);
}
