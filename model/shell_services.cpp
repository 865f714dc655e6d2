#include "model/shell_services.h"

#include <cstring>

CHostDialog* g_hostDialog = nullptr;
int32_t g_hostNewTitle = 0;
char g_hostFilePath[260];
int32_t g_hostFrameCount = 0;
HostCallback g_hostCallback = nullptr;
int32_t g_hostContext = 0;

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

CTitleWnd* g_titleWnd = nullptr;
HDC g_titleDC = nullptr;
HDC g_titleMemDC = nullptr;
CFrameCanvas* g_frameCanvas = nullptr;
int32_t g_cloudBackground = 1;
uint32_t* g_backgroundImage = nullptr;
HDC g_glyphDC = nullptr;
int32_t g_toolSubMode = 0;
CInplaceEdit* g_inplaceEdit = nullptr;
