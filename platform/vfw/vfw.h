// The Video for Windows subset the system calls: AVI files and streams, the compressor
// choice, and the media window. Written over FFmpeg's libraries.
//
// AVI files. A file opened with OF_WRITE | OF_CREATE is written through libavformat's AVI
// muxer into a temporary file beside the named one ("<name>.part"), which replaces the named
// file when the last reference to the file goes (AVIFileRelease and the release of every
// stream made in it). A file whose video format was never set, or whose writing failed,
// is removed instead: the named file is then left as it was. One video stream per written
// file. A file opened for reading (OF_READ, or OF_WRITE without OF_CREATE on an existing
// file) gives its streams' headers; its samples are not read through these calls.
//
// Streams. AVIFileCreateStream gives the uncompressed stream; AVIMakeCompressedStream a
// compressed stream over it, compressing with the options' compressor (fccHandler: 0 or
// 'DIB ' uncompressed, 'MJPG', 'dvsd' for 720 x 576 frames, 'HFYU', 'FFV1'). The format is
// set once, at position 0, as a BITMAPINFOHEADER of BI_RGB rows of 24 or 32 bits; the
// frames written are those rows, bottom-up, each row padded to 4 bytes. A sample written
// with AVIIF_KEYFRAME is coded as a key frame; others follow the key-frame interval of the
// options. In the file the stream header keeps the stream information's scale, rate,
// suggested buffer size (at least the largest sample), frame rectangle and name; its
// handler is the compressor's code, or the information's handler for uncompressed frames.
//
// Reference counts: every stream holds its file and a compressed stream its source; each
// release drops one reference and the object goes with its last.
//
// AVICOMPRESSOPTIONS keeps its 44 bytes (it is stored in the settings file): the two buffer
// fields are 32-bit handles of this layer to buffers that AVISaveOptionsFree frees; 0 is
// none, and a handle this layer did not give (a stale copy from a file) is ignored.
//
// Results are 0 (AVIERR_OK) or one of the AVIERR_* codes; nothing throws.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win/user.h"
#include "platform/win/win_types.h"

typedef LONG HRESULT;
#ifndef S_OK
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#endif

#define mmioFOURCC(a, b, c, d) \
    ((DWORD)(BYTE)(a) | ((DWORD)(BYTE)(b) << 8) | ((DWORD)(BYTE)(c) << 16) | ((DWORD)(BYTE)(d) << 24))
typedef DWORD FOURCC;

#define streamtypeVIDEO mmioFOURCC('v', 'i', 'd', 's')
#define streamtypeAUDIO mmioFOURCC('a', 'u', 'd', 's')

// File open modes.
#ifndef OF_READ
#define OF_READ 0x00000000
#define OF_WRITE 0x00000001
#define OF_READWRITE 0x00000002
#define OF_SHARE_EXCLUSIVE 0x00000010
#define OF_SHARE_DENY_WRITE 0x00000020
#define OF_SHARE_DENY_NONE 0x00000040
#define OF_CREATE 0x00001000
#endif

#define AVIIF_KEYFRAME 0x00000010L

#define MAKE_AVIERR_(error) ((HRESULT)(0x80044000u + (error)))
#define AVIERR_OK 0L
#define AVIERR_UNSUPPORTED MAKE_AVIERR_(101)
#define AVIERR_BADFORMAT MAKE_AVIERR_(102)
#define AVIERR_MEMORY MAKE_AVIERR_(103)
#define AVIERR_INTERNAL MAKE_AVIERR_(104)
#define AVIERR_BADFLAGS MAKE_AVIERR_(105)
#define AVIERR_BADPARAM MAKE_AVIERR_(106)
#define AVIERR_BADSIZE MAKE_AVIERR_(107)
#define AVIERR_BADHANDLE MAKE_AVIERR_(108)
#define AVIERR_FILEREAD MAKE_AVIERR_(109)
#define AVIERR_FILEWRITE MAKE_AVIERR_(110)
#define AVIERR_FILEOPEN MAKE_AVIERR_(111)
#define AVIERR_COMPRESSOR MAKE_AVIERR_(112)
#define AVIERR_NOCOMPRESSOR MAKE_AVIERR_(113)
#define AVIERR_READONLY MAKE_AVIERR_(114)
#define AVIERR_NODATA MAKE_AVIERR_(115)
#define AVIERR_BUFFERTOOSMALL MAKE_AVIERR_(116)
#define AVIERR_CANTCOMPRESS MAKE_AVIERR_(117)
#define AVIERR_USERABORT MAKE_AVIERR_(198)
#define AVIERR_ERROR MAKE_AVIERR_(199)

CG_PLATFORM_BEGIN

struct AVIFILE_;
struct AVISTREAM_;
typedef AVIFILE_* PAVIFILE;
typedef AVISTREAM_* PAVISTREAM;
struct CLSID;

struct AVISTREAMINFOA {
    DWORD fccType;
    DWORD fccHandler;
    DWORD dwFlags;
    DWORD dwCaps;
    WORD wPriority;
    WORD wLanguage;
    DWORD dwScale;
    DWORD dwRate;  // dwRate / dwScale samples a second
    DWORD dwStart;
    DWORD dwLength;
    DWORD dwInitialFrames;
    DWORD dwSuggestedBufferSize;
    DWORD dwQuality;
    DWORD dwSampleSize;
    RECT rcFrame;
    DWORD dwEditCount;
    DWORD dwFormatChangeCount;
    char szName[64];
};
static_assert(sizeof(AVISTREAMINFOA) == 140, "AVISTREAMINFO is 140 bytes");
typedef AVISTREAMINFOA AVISTREAMINFO;
typedef AVISTREAMINFOA* LPAVISTREAMINFOA;
typedef AVISTREAMINFOA* LPAVISTREAMINFO;

#define AVICOMPRESSF_INTERLEAVE 0x00000001
#define AVICOMPRESSF_DATARATE 0x00000002
#define AVICOMPRESSF_KEYFRAMES 0x00000004
#define AVICOMPRESSF_VALID 0x00000008

struct AVICOMPRESSOPTIONS {
    DWORD fccType;
    DWORD fccHandler;       // the compressor; 0 none
    DWORD dwKeyFrameEvery;  // with AVICOMPRESSF_KEYFRAMES
    DWORD dwQuality;        // 0..10000
    DWORD dwBytesPerSecond; // with AVICOMPRESSF_DATARATE
    DWORD dwFlags;
    DWORD lpFormat;  // handle of this layer (see above)
    DWORD cbFormat;
    DWORD lpParms;   // handle of this layer
    DWORD cbParms;
    DWORD dwInterleaveEvery;
};
static_assert(sizeof(AVICOMPRESSOPTIONS) == 44, "AVICOMPRESSOPTIONS is 44 bytes");
typedef AVICOMPRESSOPTIONS* LPAVICOMPRESSOPTIONS;

void WINAPI AVIFileInit();
void WINAPI AVIFileExit();
HRESULT WINAPI AVIFileOpenA(PAVIFILE* file, LPCSTR fileName, UINT mode, CLSID* handler);
#define AVIFileOpen AVIFileOpenA
ULONG WINAPI AVIFileAddRef(PAVIFILE file);
ULONG WINAPI AVIFileRelease(PAVIFILE file);
HRESULT WINAPI AVIFileCreateStreamA(PAVIFILE file, PAVISTREAM* stream, AVISTREAMINFOA* info);
#define AVIFileCreateStream AVIFileCreateStreamA
// The stream of that type (0: any) with that index among them.
HRESULT WINAPI AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD fccType, LONG index);
HRESULT WINAPI AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source, AVICOMPRESSOPTIONS* options,
                                       CLSID* handler);
HRESULT WINAPI AVIStreamSetFormat(PAVISTREAM stream, LONG position, LPVOID format, LONG formatSize);
HRESULT WINAPI AVIStreamWrite(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer, LONG bufferSize,
                              DWORD flags, LONG* samplesWritten, LONG* bytesWritten);
HRESULT WINAPI AVIStreamInfoA(PAVISTREAM stream, LPAVISTREAMINFOA info, LONG size);
#define AVIStreamInfo AVIStreamInfoA
// The stream's format (a BITMAPINFOHEADER for video): *size in, bytes given out.
HRESULT WINAPI AVIStreamReadFormat(PAVISTREAM stream, LONG position, LPVOID format, LONG* size);
ULONG WINAPI AVIStreamAddRef(PAVISTREAM stream);
ULONG WINAPI AVIStreamRelease(PAVISTREAM stream);
// An editable copy: it holds the source's information and format; writing into it fails
// (AVIERR_READONLY).
HRESULT WINAPI CreateEditableStream(PAVISTREAM* editable, PAVISTREAM source);

// ---- the compressor choice ----
#define ICMF_CHOOSE_KEYFRAME 0x0001
#define ICMF_CHOOSE_DATARATE 0x0002
#define ICMF_CHOOSE_PREVIEW 0x0004
#define ICMF_CHOOSE_ALLCOMPRESSORS 0x0008

// The compressor dialog "压缩选项" for the streams (the first video stream's format says
// which compressors can take it): the compressor, its quality, and the key-frame interval
// and data rate when the flags ask for them. OK fills each stream's options (fccType,
// fccHandler, quality, key frames, data rate, flags with AVICOMPRESSF_VALID, and a format
// buffer of the compressor's) and gives TRUE; Cancel leaves them as they were and gives
// FALSE. Without a display nobody can answer the dialog: it is made all the same and
// answered from the test queue below, else cancelled.
BOOL WINAPI AVISaveOptions(HWND owner, UINT flags, int streamCount, PAVISTREAM* streams,
                           LPAVICOMPRESSOPTIONS* options);
// Frees the buffers the dialog attached to the options and clears their fields.
HRESULT WINAPI AVISaveOptionsFree(int streamCount, LPAVICOMPRESSOPTIONS* options);

// ---- the media window ----
// A child window that plays an AVI clip: it decodes with libavformat and libavcodec and
// shows frame n when the program's clock (GetTickCount) says so at the clip's rate, scaled
// to its client area. It is driven by messages (MCIWNDM_*, MCI_*) from the thread's message
// loop; positions and lengths are in frames once the time format is "frames" (the only one).
#define MCIWND_WINDOW_CLASS "MCIWndClass"

#define MCIWNDF_NOAUTOSIZEWINDOW 0x0001
#define MCIWNDF_NOPLAYBAR 0x0002
#define MCIWNDF_NOAUTOSIZEMOVIE 0x0004
#define MCIWNDF_NOMENU 0x0008
#define MCIWNDF_SHOWNAME 0x0010
#define MCIWNDF_SHOWPOS 0x0020
#define MCIWNDF_SHOWMODE 0x0040
#define MCIWNDF_NOERRORDLG 0x4000

#define MCI_OPEN 0x0803
#define MCI_CLOSE 0x0804
#define MCI_PLAY 0x0806
#define MCI_SEEK 0x0807
#define MCI_STOP 0x0808
#define MCI_PAUSE 0x0809

#define MCIWNDM_GETPOSITIONA (WM_USER + 102)
#define MCIWNDM_GETLENGTH (WM_USER + 104)
#define MCIWNDM_GETSTART (WM_USER + 103)
#define MCIWNDM_GETMODEA (WM_USER + 106)
#define MCIWNDM_PLAYTO (WM_USER + 123)
#define MCIWNDM_GETFILENAMEA (WM_USER + 124)
#define MCIWNDM_SETTIMEFORMATA (WM_USER + 119)
#define MCIWNDM_GETTIMEFORMATA (WM_USER + 120)
#define MCIWNDM_OPENA (WM_USER + 153)
#define MCIWNDM_GETPOSITION MCIWNDM_GETPOSITIONA
#define MCIWNDM_GETMODE MCIWNDM_GETMODEA
#define MCIWNDM_GETFILENAME MCIWNDM_GETFILENAMEA
#define MCIWNDM_SETTIMEFORMAT MCIWNDM_SETTIMEFORMATA
#define MCIWNDM_GETTIMEFORMAT MCIWNDM_GETTIMEFORMATA
#define MCIWNDM_OPEN MCIWNDM_OPENA

#define MCI_MODE_NOT_READY 524
#define MCI_MODE_STOP 525
#define MCI_MODE_PLAY 526
#define MCI_MODE_OPEN 530

// The window (null when it cannot be made), opening the file when one is named; a file that
// cannot be opened leaves a window without a clip (length 0), and with MCIWNDF_NOERRORDLG
// no box says so.
HWND MCIWndCreateA(HWND parent, HINSTANCE instance, DWORD style, LPCSTR file);
#define MCIWndCreate MCIWndCreateA

// ---- DrawDib ----
// A DrawDib handle draws DIBs onto a device context with halftone scaling: each destination
// pixel is the average of the source pixels it covers when the picture shrinks. It takes
// BI_RGB pictures of 8 bits (a colour table), 16 (5-5-5), 24 and 32 bits, bottom-up or
// top-down (a negative height). The bits are read for the header's width and height; the
// caller vouches that they hold them. A source width or height of -1 is the whole picture.
typedef struct DrawDibContext* HDRAWDIB;
#define DDF_HALFTONE 0x1000
HDRAWDIB WINAPI DrawDibOpen();
BOOL WINAPI DrawDibClose(HDRAWDIB hdd);
BOOL WINAPI DrawDibDraw(HDRAWDIB hdd, HDC hdc, int xDst, int yDst, int dxDst, int dyDst, LPBITMAPINFOHEADER header,
                        LPVOID bits, int xSrc, int ySrc, int dxSrc, int dySrc, UINT flags);

namespace cgtest {

// The answer of the next compressor dialog shown without a display: OK with that
// compressor (its code), quality, key-frame interval and data rate (bytes a second), or
// Cancel. First queued, first used.
struct CompressorAnswer {
    bool ok = false;
    DWORD fccHandler = 0;
    DWORD quality = 7500;
    DWORD keyFrameEvery = 0;
    DWORD bytesPerSecond = 0;
};
void QueueCompressorAnswer(const CompressorAnswer& answer);
// What the dialogs shown since the last clear offered: their flags, one entry each.
const std::vector<UINT>& CompressorDialogFlags();
void ClearCompressorDialogs();

}  // namespace cgtest

CG_PLATFORM_END
