/*
 * Holds the storage and start values of the globals through which lower layers see the editor
 * shell. Pointers and handles start null, so their readers must allow for a shell that has not
 * filled them. The one function here reads a registry string.
 */
#include "model/shell_services.h"

#include <cstring>

#include "platform/win/kernel.h"
#include "platform/win/registry.h"

CHostDialog* g_hostDialog = nullptr;
int32_t g_hostNewTitle = 0;
char g_hostFilePath[260];
int32_t g_hostFrameCount = 0;
HostCallback g_hostCallback = nullptr;
int32_t g_hostContext = 0;

// A zeroed record fails the size and magic check, so validation fills in the defaults; readers get
// usable settings before any file is loaded.
SettingsRecord g_settings = [] {
    SettingsRecord record;
    std::memset(&record, 0, sizeof(record));
    ValidateSettingsRecord(&record);
    return record;
}();
CCardWrap* g_card = nullptr;
CRasterSurface* g_cardSurface = nullptr;
int32_t g_card16Bit = 0;
int32_t g_outputMode = 0;
CAltOutputDevice* g_altDevice = nullptr;
int32_t g_modePageBase = 0;
int32_t g_personMask = 0;
HBRUSH g_ctlBrush = nullptr;
HWND g_mainFrameWnd = nullptr;

CTitleWnd* g_titleWnd = nullptr;
HDC g_titleDC = nullptr;
HDC g_titleMemDC = nullptr;
CFrameCanvas* g_frameCanvas = nullptr;
int32_t g_cloudBackground = 1;
uint32_t* g_backgroundImage = nullptr;
HDC g_glyphDC = nullptr;
int32_t g_toolSubMode = 0;
int32_t g_currentTool = 0;
int32_t g_karaokeSinger = 1;
CInplaceEdit* g_inplaceEdit = nullptr;

bool ReadAppRegValue(const char* valueName, char* buffer) {
    static const char* const kPath[] = {"SOFTWARE", "Kmx(Podak)公司", "Quib字幕", "2.84"};
    HKEY key = HKEY_LOCAL_MACHINE;
    for (const char* name : kPath) {
        HKEY next = nullptr;
        const LONG opened = RegOpenKeyExA(key, name, 0, KEY_READ, &next);
        // Each parent key is closed as soon as its child has been tried, also on failure, so no
        // handle is left open. The predefined root is not ours to close.
        if (key != HKEY_LOCAL_MACHINE) RegCloseKey(key);
        if (opened != ERROR_SUCCESS) return false;
        key = next;
    }
    char value[256];
    DWORD size = sizeof(value);
    DWORD type = 0;
    // A value longer than the 256 bytes is reported as an error and so gives false, like a missing
    // one.
    const LONG read = RegQueryValueExA(key, valueName, nullptr, &type,
                                       reinterpret_cast<LPBYTE>(value), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS) return false;
    value[sizeof(value) - 1] = '\0';
    std::memcpy(buffer, value, std::strlen(value) + 1);
    return true;
}
