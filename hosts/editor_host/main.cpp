// editor_host: plays a Velocity host's part for the titling plug-in. It loads Zol_CG.prm,
// starts the editor through LaunchCG with the host's identity value and a service function
// that logs every call, and waits until the operator closes the editor.
//
//   editor_host [--identity N | --standalone] [--image OUT.bmp] [--plugin PATH] [steps]
//
// --standalone starts the editor on its own (StandaloneCG) instead, as without a host: with
// the titling card (the simulated card, chosen by its settings) and its Device menu.
// The editor shows on the X server of $DISPLAY; without one it runs on the null display,
// where --image writes the frame's picture once the frame is shown and then closes it, and
// the operator's steps (hosts/operator_steps.h) run in order before the frame is closed.
// Exit status 0 when LaunchCG (or StandaloneCG) returned 1, else 2 with a one-line message.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/host_usage.h"
#include "hosts/operator_steps.h"
#include "hosts/shown_frame.h"
#include "platform/host/launch.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"

namespace {

struct HostError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    uint32_t identity = uint32_t(CG_HOST_IDENTITY);
    std::string image;
    std::string plugin;
    bool standalone = false;
    std::vector<std::function<void(HWND)>> steps;
};

std::string ProgramFolder() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    return std::filesystem::path(buf).parent_path().string();
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw HostError(a + " needs a value");
            return argv[++i];
        };
        if (a == "--identity") {
            const std::string v = value();
            char* end = nullptr;
            errno = 0;
            const unsigned long long n = std::strtoull(v.c_str(), &end, 0);
            if (v.empty() || *end || errno || n > 0xFFFFFFFFull || v[0] == '-')
                throw HostError("bad identity: " + v + " (a 32-bit number)");
            o.identity = uint32_t(n);
        } else if (a == "--image") {
            o.image = value();
        } else if (a == "--plugin") {
            o.plugin = value();
        } else if (a == "--standalone") {
            o.standalone = true;
        } else if (hoststeps::Parse(a, value, o.steps)) {
        } else {
            throw HostError("unknown argument " + a + " (usage: editor_host [--identity N | --standalone] [--image OUT.bmp] "
                            "[--plugin PATH] [--command N] [--file-type K] [--answer NAME] [--type TEXT])");
        }
    }
    if (!o.image.empty() && !o.steps.empty()) throw HostError("--image and the steps do not go together");
    if (o.plugin.empty()) {
        const char* env = std::getenv("ZOLCG_PLUGIN");
        o.plugin = env && *env ? env : ProgramFolder() + "/../lib/Zol_CG.prm";
    }
    return o;
}

// The host's service function: every call is logged; the host offers no service of its own.
int LogCall(int selector, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
    std::printf("callback selector %d (%lld, %lld, %lld, %lld)\n", selector, (long long)p1, (long long)p2,
                (long long)p3, (long long)p4);
    std::fflush(stdout);
    return 0;
}

}  // namespace

constexpr const char* kUsage =
    "usage: editor_host [--identity N | --standalone] [--image OUT.bmp] [--plugin PATH] [--command N]\n"
    "                   [--file-type K] [--answer NAME] [--type TEXT]\n"
    "Starts the titling editor as a Velocity host does, through LaunchCG with the host identity\n"
    "(N tries another), and logs every call of the host callback; --standalone starts it on its own,\n"
    "with the titling card, as without a host. With $DISPLAY set the editor\n"
    "shows on that X server; on the null display --image writes the frame's picture once shown\n"
    "and closes it; the steps run there in order, then the frame closes: --command chooses a menu\n"
    "command, --answer names the file the next file dialog takes (--file-type K before it: the\n"
    "dialog's K-th file type), --type types a text unit.\n"
    "PATH defaults to $ZOLCG_PLUGIN, else ../lib/Zol_CG.prm beside this program.\n";

int main(int argc, char** argv) {
    if (hostusage::Asked(argc, argv)) return hostusage::Print(kUsage);
    try {
        const Options o = ParseOptions(argc, argv);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(o.plugin, ec)) throw HostError("no plug-in at " + o.plugin);
        HMODULE lib = LoadLibraryA(WindowsNameForPath(o.plugin).c_str());
        if (!lib) {
            const std::string why = LastModuleLoadFailure();
            throw HostError("cannot load the plug-in " + (why.empty() ? o.plugin : why));
        }
        auto launch = reinterpret_cast<LaunchCGFn>(reinterpret_cast<void*>(GetProcAddress(lib, "LaunchCG")));
        auto standalone =
            reinterpret_cast<StandaloneCGFn>(reinterpret_cast<void*>(GetProcAddress(lib, "StandaloneCG")));
        const char* entry = o.standalone ? "StandaloneCG" : "LaunchCG";
        if (o.standalone ? !standalone : !launch) throw HostError("the plug-in " + o.plugin + " has no " + entry);
        auto run = [&] { return o.standalone ? standalone() : launch(0, &LogCall, 0x1234, o.identity, 0, 0); };

        bool written = false, imageFailed = false;
        int result;
        if (!o.image.empty()) {
            hostframe::PictureWhenShown picture(WindowsNameForPath(o.image));
            result = run();
            written = picture.Written();
            imageFailed = picture.Failed();
        } else if (!o.steps.empty()) {
            hoststeps::StepsWhenShown steps(o.steps);
            result = run();
        } else {
            result = run();
        }
        FreeLibrary(lib);
        if (result != 1 && o.standalone) throw HostError("StandaloneCG returned " + std::to_string(result));
        if (result != 1)
            throw HostError("LaunchCG returned " + std::to_string(result) + ": the plug-in refused identity " +
                            std::to_string(o.identity));
        if (imageFailed) throw HostError("cannot write the picture " + o.image);
        if (!o.image.empty() && !written) throw HostError("the frame was never shown, so no picture was written");
        std::printf("%s returned 1\n", entry);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "editor_host: %s\n", e.what());
        return 2;
    }
    return 0;
}
