// A clip from outside opened in the media window, as the AVI play page opens it: its name
// and length asked, a play to a frame run on the clock, a seek back, and the close.
#include <cstddef>
#include <cstdint>

#include "fuzz/title_file_sandbox.h"
#include "platform/vfw/vfw.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TitleFileSandbox sandbox("clip.avi");
    static bool clock = (cgtest::UseManualClock(SYSTEMTIME{2026, 12, 6, 19, 10, 0, 0, 0}), true);
    (void)clock;
    const char* name = sandbox.Write(data, size);
    HWND media = MCIWndCreate(nullptr, nullptr, WS_VISIBLE | MCIWNDF_NOPLAYBAR | MCIWNDF_NOERRORDLG, name);
    if (!media) return 0;
    SendMessageA(media, MCIWNDM_SETTIMEFORMAT, 0, reinterpret_cast<LPARAM>("frames"));
    char file[60];
    SendMessageA(media, MCIWNDM_GETFILENAME, sizeof file, reinterpret_cast<LPARAM>(file));
    LRESULT length = SendMessageA(media, MCIWNDM_GETLENGTH, 0, 0);
    SendMessageA(media, MCIWNDM_PLAYTO, 0, length < 8 ? length : 8);
    for (int i = 0; i < 4; ++i) {
        Sleep(40);
        cgtest::PumpPending();
    }
    SendMessageA(media, MCI_SEEK, 0, 0);
    SendMessageA(media, MCI_CLOSE, 0, 0);
    DestroyWindow(media);
    return 0;
}
