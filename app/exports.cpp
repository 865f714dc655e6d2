// The plug-in's exports, with C linkage and default visibility, and the objects that loading
// the library constructs: the application object and the registration of the resources that
// hosts read.
#include <cstdint>

#include "app/import_entry.h"
#include "app/launch.h"
#include "app/plugin_resources.h"
#include "app/titler_app.h"
#include "platform/win/platform_api.h"

extern "C" {
CG_EXPORT int32_t xImportEntry(int32_t selector, ImportStdParms* stdParms, void* arg3, void* arg4);
CG_EXPORT int LaunchCG(int32_t unused1, HostCallback callback, int32_t context, uint32_t identity,
                       int32_t unused5, int32_t unused6);
CG_EXPORT int AddCG(int32_t unused);
CG_EXPORT int RenderCG(const char* text, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
CG_EXPORT int ShutdownCG();
CG_EXPORT int StandaloneCG();
CG_EXPORT HRESULT DllCanUnloadNow();
}

namespace {

CTitlerApp theApp;

// Runs after the application object is made (same file, later definition) and unregisters
// the resources before the library's data goes away.
// Nothing thrown here may reach the host's loader: a library whose resources could not be
// registered loads without them (the host then finds no importer in it).
struct LibraryLoad {
    LibraryLoad() {
        try {
            RegisterPluginResources(&theApp);
            theApp.InitInstance();
        } catch (...) {
        }
    }
    ~LibraryLoad() {
        try {
            UnregisterPluginResources(&theApp);
        } catch (...) {
        }
    }
} g_libraryLoad;

}  // namespace

// No C++ exception leaves an export: a host written in C cannot catch one.
int32_t xImportEntry(int32_t selector, ImportStdParms* stdParms, void* arg3, void* arg4) {
    return GuardedImportEntry(selector, stdParms, arg3, arg4);
}

// An exception that reaches an export has ended the editor's run: the launch reports it as
// refused.
int LaunchCG(int32_t unused1, HostCallback callback, int32_t context, uint32_t identity, int32_t unused5,
             int32_t unused6) {
    try {
        return LaunchEditor(unused1, callback, context, identity, unused5, unused6);
    } catch (...) {
        return 0;
    }
}

int AddCG(int32_t) {
    try {
        return ShowHostKind();
    } catch (...) {
        return 1;
    }
}

int RenderCG(const char* text, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    try {
        return ShowHostText(text);
    } catch (...) {
        return 1;
    }
}

int ShutdownCG() {
    return 1;
}

// The editor on its own, with the card: 1 after it ran and closed, 0 when it could not start.
int StandaloneCG() {
    try {
        return RunEditorStandalone() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

HRESULT DllCanUnloadNow() {
    try {
        return AfxDllCanUnloadNow();
    } catch (...) {
        return S_FALSE;  // when in doubt the library stays loaded
    }
}
