// preview_host: the PC preview of a title, the way the editor's Preview command runs it: it
// loads a title project (.lst) or an animation title file (.acg), opens the preview window
// with the frame canvas behind it and previews from the screen and item given to the end
// (--one: the first item only). ESC in the window ends it. With an X11 display the window
// shows; on the null display nothing shows, and --image writes what the window held at the
// end as a 24-bit BMP.
//
//   preview_host FILE [--screen N] [--item K] [--one] [--image OUT.bmp]
//
// Exit status 0 when the preview ran, 2 with a one-line message otherwise.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "hosts/host_usage.h"
#include "hosts/title_load.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "playout/play_engine.h"
#include "playout/preview_window.h"

namespace {

using hoststart::HostError;

struct Options {
    std::string file;
    int screen = 0;
    int item = 0;
    bool one = false;
    std::string image;
};

int Number(const char* text, const char* what, int limit) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end || end == text || v < 0 || v >= limit) throw HostError(std::string("bad ") + what + ": " + text);
    return int(v);
}

constexpr const char* kUsage =
    "usage: preview_host FILE [--screen N] [--item K] [--one] [--image OUT.bmp]\n"
    "Previews a title project (.lst) or animation title file in the preview window from screen N,\n"
    "item K (default 0, 0) to the end, or the first item only with --one; ESC ends it. --image writes\n"
    "what the window showed at the end as a 24-bit BMP.\n";

Options Parse(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-')
        throw HostError("usage: preview_host FILE [--screen N] [--item K] [--one] [--image OUT.bmp]");
    Options o;
    o.file = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) throw HostError("missing value after " + a);
            return argv[++i];
        };
        if (a == "--screen") o.screen = Number(value(), "screen", kMaxScreens);
        else if (a == "--item") o.item = Number(value(), "item", 500);
        else if (a == "--one") o.one = true;
        else if (a == "--image") o.image = value();
        else throw HostError("unknown option " + a);
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    if (hostusage::Asked(argc, argv)) return hostusage::Print(kUsage);
    try {
        Options o = Parse(argc, argv);
        g_glyphDC = CreateCompatibleDC(nullptr);
        SetBkMode(g_glyphDC, TRANSPARENT);
        hoststart::LoadTitleFile(o.file);
        g_currentScreen = o.screen;
        g_currentItem = o.item;
        CPreviewWindow window;
        if (!window.Create("预览 Preview")) throw HostError("the preview window could not be made");
        SetFocus(window.Handle());
        CPlayEngine().PreviewScreens(o.one ? 1 : 0);
        errno = 0;
        const bool written = o.image.empty() || WriteWindowImage(window.Handle(), WindowsNameForPath(o.image).c_str());
        const int error = errno;
        window.Destroy();
        DeleteDC(g_glyphDC);
        g_glyphDC = nullptr;
        if (!written)
            throw HostError("cannot write the image " + o.image + (error ? std::string(": ") + std::strerror(error) : ""));
        std::printf("previewed from screen %d, item %d%s\n", o.screen, o.item, o.one ? " (one item)" : "");
        return 0;
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "preview_host: %s\n", e.what());
        return 2;
    }
}
