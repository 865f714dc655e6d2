// The host importer entry: xImportEntry's selectors, the per-file render session that the
// host keeps as the file's private data, and the editor road of the edit selector.
//
// A host file goes through selector 4 (information; the private data is made), 7 (open: the
// render session and a file handle), any number of 5 (frames), 8 (close the handle) and
// 9 (dispose: the session closed, the private data released). Every open file has its own
// renderer and frame buffer, and the title-model globals are set from its session before
// each frame, so frames of several files can be fetched alternately.
#pragma once

#include <cstdint>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "platform/host/importer_records.h"
#include "platform/win/win_types.h"

class CScreenRenderer;
class CTitleUnit;

// Selectors of xImportEntry.
enum ImportSelector {
    IMPORT_INIT = 0,
    IMPORT_EDIT = 2,
    IMPORT_GET_INFO = 4,
    IMPORT_GET_FRAME = 5,
    IMPORT_OPEN_FILE = 7,
    IMPORT_CLOSE_HANDLE = 8,
    IMPORT_DISPOSE = 9,
    IMPORT_GET_FORMAT = 14,
};

// Results.
enum ImportResult {
    IMPORT_OK = 0,
    IMPORT_FAILED = 2,
    IMPORT_UNSUPPORTED = 3,
    IMPORT_NEW_TITLE_NONE = 14,
    IMPORT_FILE_CHANGED = 17,
    IMPORT_EDIT_NONE = 300,
    IMPORT_NO_MORE_FORMATS = 301,
};

constexpr int kImportFrameWidth = 720;
constexpr int kImportFrameHeight = 576;
constexpr int kImportFrameRate = 25;
// The file name a host passes for a new title (17 characters, five trailing blanks).
extern const char kNewTitlePlaceholder[];

// The render session of one open file, kept in the host's private-data block. Its first
// fields are also the layout of the preference buffer that the edit selector fills.
struct ImportSession {
    char path[256];
    int32_t width;
    int32_t height;
    int32_t frameCount;
    uint8_t frameReady;  // the frame buffer holds a frame or zeros (it is left unset at opening)
    uint8_t unused269[23];
    uint32_t* frameBuffer;  // 720 x 576 ARGB, owned
    HDC glyphDC;
    CTitleUnit* units[kUnitSlots];  // the title model's unit table at opening
    int32_t unitCount;
    ScreenRecord* screenTable;
    int32_t screenCount;
    CTitleUnit* templateUnit;
    char programDir[128];
    CScreenRenderer* renderer;  // owned
};
// The size the plug-in asks the host to allocate for a file's private data.
constexpr int32_t kImportSessionSize = int32_t(sizeof(ImportSession));

extern ImportPrefsRecord* g_importPrefs;      // of the last edit request
extern ImportStdParms* g_importStdParms;      // of the last edit request
extern CScreenRenderer* g_importRenderer;     // of the session being opened or rendered

// The dispatch behind the exported xImportEntry.
int32_t ImportDispatch(int32_t selector, ImportStdParms* stdParms, void* arg3, void* arg4);
// The dispatch as the export runs it: no exception leaves it; one that reaches it answers the
// selector's failure (300 for an edit, else 2).
int32_t GuardedImportEntry(int32_t selector, ImportStdParms* stdParms, void* arg3, void* arg4);

int32_t ImportInit(ImportCapabilities* caps);
int32_t ImportEdit(ImportStdParms* stdParms, ImportFileRecord* file, ImportPrefsRecord* prefs);
int32_t ImportGetFileInfo(ImportStdParms* stdParms, ImportFileRecord* file, ImportFileInfo* info);
int32_t ImportGetFrame(ImportStdParms* stdParms, ImportFileRecord* file, ImportImageRecord* image);
int32_t ImportOpenFile(ImportStdParms* stdParms, ImportFileHandleRecord* handle,
                       ImportFileRecord* file);
int32_t ImportCloseHandle(ImportFileHandleRecord* handle);
int32_t ImportDisposeFile(ImportStdParms* stdParms, ImportFileRecord* file, HostHandle privateData);
int32_t ImportGetFormat(intptr_t index, ImportFormatRecord* format);

// Hands a file back to the host through the preference buffer; false (with a message) when
// the host gave no buffer.
bool SetImportPrivate(const char* text, int width, int height, int frames);
// Runs the editor modally on g_hostFilePath, or on a new title when g_hostNewTitle is 1.
void ImportRunEditor();
// DrawHostFrame, which the editor's host services call, is declared in model/shell_services.h.

// The file handle the entry opens for a host (for reading), and the close of a host's handle.
HANDLE OpenImportHandle(const char* path);
void CloseImportHandle(HANDLE file);
