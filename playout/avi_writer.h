// VTavi: writes rendered frames into an AVI file with the compressor options of the
// settings record, and runs the compressor choice over the parameter file "aviparam.avi"
// in the program folder.
//
// Use: construct, OpenWrite, WriteFrame for frames 0, 1, ..., Close, destroy. The rows
// handed over are bottom-up, 3 or 4 bytes a pixel as the bit count says.
#pragma once

#include "platform/afx/win_app.h"
#include "platform/vfw/vfw.h"

class VTavi : public CWinThread {
    DECLARE_DYNCREATE(VTavi)

public:
    VTavi();
    ~VTavi() override;

    // False when the file cannot be made or the compressor refuses the frames; nothing is
    // shown to the operator.
    bool OpenWrite(const char* path, int width, int height, int bitsPerPixel, int frameRate);
    bool WriteFrame(int frame, const void* rows);
    void Close();
    // True when options were chosen; false when the operator cancelled.
    bool ChooseCompressor(int noDialog);
    bool OpenParamFile(const char* path);

    HRESULT LastResult() const { return m_result; }
    const BITMAPINFOHEADER& Format() const { return m_format; }

private:
    BITMAPINFOHEADER m_format{};
    PAVISTREAM m_paramStream = nullptr;
    PAVISTREAM m_spareStream = nullptr;  // a second copy, made and not used
    AVISTREAMINFO m_info{};
    PAVIFILE m_file = nullptr;
    PAVISTREAM m_stream = nullptr;            // uncompressed
    PAVISTREAM m_compressedStream = nullptr;
    AVICOMPRESSOPTIONS* m_options;            // inside g_settings
    HRESULT m_result = AVIERR_OK;
};
