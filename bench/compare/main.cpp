// cg_compare: the same lower third rendered by this system, through xImportEntry of the
// plug-in as a host calls it, and by libass, in one run on one machine. Each mode is timed
// in rounds that take one sample of each renderer, the order alternating from round to
// round, and the medians are printed with their ratio:
//   hold                 a frame of the hold of a title that comes in by a screen wipe
//                        (libass: the same time again)
//   units playing        a frame of the hold of a title whose units play individually
//                        (libass: a new time within the event every frame)
//   new file, frame 0    info, open and frame 0 of a file not opened before (libass: the
//                        script file read and its first frame rendered, caches emptied)
//   crawl                the forty characters on one line crawling right to left, a new
//                        frame every time (libass: the Banner effect, a new time)
//   first frame          a fresh process, from after loading the library to frame 0
// The titles are opened in turn from three variants with different characters, so that no
// glyph of the title just opened is left in a cache from the one before.
//
//   cg_compare [--rounds N] [--write DIR] [--plugin PATH]
//   cg_compare --title FILE.acg [HOLD [WIPEIN [FLAGS]]]   writes the lower third for the
//       importer host: held HOLD frames (50), wipe-in kind WIPEIN (-1: the units play
//       individually), the units' effect flags FLAGS (hexadecimal; 0 keeps the title's own)
// Internal: cg_compare --first ours FILE PLUGIN | --first libass SCRIPT (prints microseconds)
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <ass/ass.h>
}

#include "bench/lower_third.h"
#include "hosts/importer_host/host_tables.h"
#include "hosts/importer_host/tga_file.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"

extern char** environ;

namespace {

constexpr int kWidth = 720, kHeight = 576;
constexpr size_t kPixels = size_t(kWidth) * kHeight;

// <chrono> does not build with the GBK execution character set (its unit names).
double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double MsSince(double start) {
    return NowMs() - start;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string ProgramFolder() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}

// ---- ours: the plug-in as the importer host drives it ----

class Plugin {
public:
    explicit Plugin(const std::string& path) {
        module_ = LoadLibraryA(WindowsNameForPath(path).c_str());
        if (module_)
            entry_ = reinterpret_cast<ImportEntryFn>(
                reinterpret_cast<void*>(GetProcAddress(module_, "xImportEntry")));
        InitHostTables(tables_, kWidth, kHeight);
        if (entry_) {
            ImportCapabilities caps{};
            Call(0, &caps, nullptr);
        }
    }
    ~Plugin() {
        if (module_)
            FreeLibrary(module_);
    }
    bool ok() const { return entry_ != nullptr; }
    int32_t Call(int32_t selector, void* arg3, void* arg4) {
        return entry_(selector, &tables_.stdParms, arg3, arg4);
    }

private:
    HMODULE module_ = nullptr;
    ImportEntryFn entry_ = nullptr;
    HostTables tables_;
};

// One title file held open by the host: information, open, frames, close and dispose.
class OursFile {
public:
    OursFile(Plugin& plugin, const std::string& path) : plugin_(plugin) {
        const std::string name = WindowsNameForPath(path);
        std::snprintf(record_.path, sizeof record_.path, "%s", name.c_str());
        record_.file = INVALID_HANDLE_VALUE;
        ImportFileInfo info{};
        const int32_t got = plugin_.Call(4, &record_, &info);
        record_.privateData = info.privateData;
        if (got != 0)
            return;
        ImportFileHandleRecord handle{INVALID_HANDLE_VALUE};
        if (plugin_.Call(7, &handle, &record_) != 0)
            return;
        record_.file = handle.file;
        open_ = true;
    }
    ~OursFile() {
        if (open_) {
            ImportFileHandleRecord handle{record_.file};
            plugin_.Call(8, &handle, nullptr);
        }
        if (record_.privateData)
            plugin_.Call(9, &record_, record_.privateData);
    }
    OursFile(const OursFile&) = delete;
    OursFile& operator=(const OursFile&) = delete;

    bool open() const { return open_; }
    // Frame n into a host buffer of the frame size (rows bottom-up).
    bool Frame(int n, uint32_t* pixels) {
        ImportImageRecord image{};
        image.width = kWidth;
        image.height = kHeight;
        image.pixels = pixels;
        image.timeScale = 100;
        image.position = n * 100;
        image.privateData = record_.privateData;
        return plugin_.Call(5, &record_, &image) == 0;
    }

private:
    Plugin& plugin_;
    ImportFileRecord record_{};
    bool open_ = false;
};

// ---- libass ----

void Quiet(int, const char*, va_list, void*) {}

class Ass {
public:
    Ass() {
        library_ = ass_library_init();
        ass_set_message_cb(library_, Quiet, nullptr);
        renderer_ = ass_renderer_init(library_);
        ass_set_frame_size(renderer_, kWidth, kHeight);
        ass_set_storage_size(renderer_, kWidth, kHeight);
        ass_set_fonts(renderer_, nullptr, "AR PL UMing CN", ASS_FONTPROVIDER_FONTCONFIG, nullptr,
                      1);
    }
    ~Ass() {
        ass_renderer_done(renderer_);
        ass_library_done(library_);
    }
    Ass(const Ass&) = delete;
    Ass& operator=(const Ass&) = delete;

    ASS_Track* Read(int variant) {
        std::string script = lower_third::AssScript(variant);
        return ass_read_memory(library_, script.data(), script.size(), nullptr);
    }
    // A script file, as a new title is read from its file.
    ASS_Track* ReadFile(const std::string& path) {
        std::string name = path;
        return ass_read_file(library_, name.data(), nullptr);
    }
    // Empties the renderer's glyph, outline and bitmap caches: a change of frame size
    // reconfigures the renderer.
    void DropCaches() {
        ass_set_frame_size(renderer_, kWidth, kHeight + 1);
        ass_set_frame_size(renderer_, kWidth, kHeight);
    }
    // The frame at time ms blended into a cleared ARGB frame (rows top-down).
    void Frame(ASS_Track* track, long long ms, uint32_t* frame) {
        std::memset(frame, 0, kPixels * 4);
        for (ASS_Image* image = ass_render_frame(renderer_, track, ms, nullptr); image;
             image = image->next)
            Blend(*image, frame);
    }

private:
    // x / 255 for x up to 255 x 255, rounded down, without a division
    static uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

    // Straight alpha over the frame, as a player keys subtitles over transparent video; the
    // colour channels two at a time in 16-bit lanes.
    static void Blend(const ASS_Image& image, uint32_t* frame) {
        const uint32_t opacity = 255 - (image.color & 0xFF);
        const uint32_t rgb = image.color >> 8;  // 0x00RRGGBB
        const uint32_t rb = rgb & 0xFF00FFu, g = (rgb >> 8) & 0xFFu;
        for (int y = 0; y < image.h; ++y) {
            const unsigned char* src = image.bitmap + size_t(y) * image.stride;
            uint32_t* dst = frame + size_t(image.dst_y + y) * kWidth + image.dst_x;
            for (int x = 0; x < image.w; ++x) {
                if (src[x] == 0)
                    continue;
                const uint32_t k = Div255(src[x] * opacity), ik = 255 - k;
                const uint32_t d = dst[x];
                const uint32_t a = k + Div255((d >> 24) * ik);
                uint32_t outRb = rb * k + (d & 0xFF00FFu) * ik;  // two lanes of at most 255 x 255
                outRb = ((outRb + 0x010001u + ((outRb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
                const uint32_t outG = Div255(g * k + ((d >> 8) & 0xFFu) * ik);
                dst[x] = a << 24 | outRb | outG << 8;
            }
        }
    }

    ASS_Library* library_ = nullptr;
    ASS_Renderer* renderer_ = nullptr;
};

// ---- the first frame, in a child process ----

int FirstOurs(const std::string& file, const std::string& plugin) {
    std::vector<uint32_t> frame(kPixels);
    Plugin p(plugin);
    if (!p.ok())
        return 2;
    const double start = NowMs();
    OursFile f(p, file);
    if (!f.open() || !f.Frame(0, frame.data()))
        return 2;
    std::printf("%.0f\n", MsSince(start) * 1000);
    return 0;
}

int FirstLibass(const std::string& script) {
    std::vector<uint32_t> frame(kPixels);
    const double start = NowMs();
    Ass ass;
    ASS_Track* track = ass.ReadFile(script);
    if (!track)
        return 2;
    ass.Frame(track, 0, frame.data());
    const double ms = MsSince(start);
    ass_free_track(track);
    std::printf("%.0f\n", ms * 1000);
    return 0;
}

// Runs this program with args and gives the milliseconds it prints; negative on failure.
double Child(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> all = {"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[64];
    ssize_t n;
    while (spawned == 0 && (n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || text.empty())
        return -1;
    return std::atof(text.c_str()) / 1000;
}

// ---- the run ----

struct Row {
    const char* mode;
    double ours, libass;
};

std::string Load() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

// Takes rounds samples of each, alternating which goes first.
template <class Ours, class Libass>
Row Measure(const char* mode, int rounds, Ours ours, Libass libass) {
    std::vector<double> a, b;
    for (int i = 0; i < rounds / 10 + 1; ++i) {  // warm up
        ours();
        libass();
    }
    for (int i = 0; i < rounds; ++i) {
        for (int k = 0; k < 2; ++k) {
            if ((i + k) % 2 == 0)
                a.push_back(ours());
            else
                b.push_back(libass());
        }
    }
    return {mode, Median(a), Median(b)};
}

int Run(int rounds, const std::string& writeDir, const std::string& plugin) {
    char folder[] = "/tmp/cg_compare.XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "cg_compare: cannot make a temporary folder\n");
        return 2;
    }
    const std::string dir = folder;
    // the platform keeps its system folder (registry and all) in here, not in the home folder
    setenv("ZOLCG_SYSTEM_DIR", dir.c_str(), 1);
    std::vector<std::string> titles, scripts;
    for (int v = 0; v < lower_third::kVariants; ++v) {
        titles.push_back(dir + "/title" + std::to_string(v) + ".acg");
        scripts.push_back(dir + "/title" + std::to_string(v) + ".ass");
        std::ofstream(scripts.back(), std::ios::binary) << lower_third::AssScript(v);
    }
    const std::string live = dir + "/live.acg";
    bool written = lower_third::WriteTitle(live, -1, 0);
    for (int v = 0; v < lower_third::kVariants; ++v)
        written = written && lower_third::WriteTitle(titles[v], 0, v);
    Plugin p(plugin);
    if (!written || !p.ok()) {
        std::fprintf(stderr, "cg_compare: cannot write the titles or load %s\n", plugin.c_str());
        std::filesystem::remove_all(dir);
        return 2;
    }

    std::vector<uint32_t> frame(kPixels);
    Ass ass;
    std::vector<ASS_Track*> tracks;
    for (int v = 0; v < lower_third::kVariants; ++v)
        tracks.push_back(ass.Read(v));
    std::vector<Row> rows;
    {
        OursFile hold(p, titles[0]);
        rows.push_back(Measure("hold", rounds, [&] {
            const double t = NowMs();
            hold.Frame(lower_third::kHoldFrame, frame.data());
            return MsSince(t);
        }, [&] {
            const double t = NowMs();
            ass.Frame(tracks[0], 2000, frame.data());
            return MsSince(t);
        }));
    }
    {
        OursFile playing(p, live);
        long long ms = 1000;
        rows.push_back(Measure("units playing individually", rounds, [&] {
            const double t = NowMs();
            playing.Frame(lower_third::kHoldFrame, frame.data());
            return MsSince(t);
        }, [&] {
            ms = ms >= 3000 ? 1000 : ms + 40;
            const double t = NowMs();
            ass.Frame(tracks[0], ms, frame.data());
            return MsSince(t);
        }));
    }
    {
        // the same forty characters crawling: a new frame of the crawl every time
        const std::string crawl = dir + "/crawl.acg";
        std::ofstream(dir + "/crawl.ass", std::ios::binary) << lower_third::AssCrawlScript(0);
        ASS_Track* banner = lower_third::WriteCrawl(crawl, 0) ? ass.ReadFile(dir + "/crawl.ass") : nullptr;
        OursFile crawling(p, crawl);
        if (banner && crawling.open()) {
            int n = 0;
            long long ms = 0;
            rows.push_back(Measure("crawl", rounds, [&] {
                n = n >= 200 ? 1 : n + 1;
                const double t = NowMs();
                crawling.Frame(n, frame.data());
                return MsSince(t);
            }, [&] {
                ms = ms >= 8000 ? 40 : ms + 40;
                const double t = NowMs();
                ass.Frame(banner, ms, frame.data());
                return MsSince(t);
            }));
        } else {
            rows.push_back({"crawl", 0, 0});
        }
        if (banner)
            ass_free_track(banner);
    }
    {
        int vo = 0, vl = 0;
        rows.push_back(Measure("new file to frame 0 (cold)", std::max(rounds / 4, 10), [&] {
            const int v = vo++ % lower_third::kVariants;
            const double t = NowMs();
            OursFile f(p, titles[v]);
            f.Frame(0, frame.data());
            return MsSince(t);
        }, [&] {
            const int v = vl++ % lower_third::kVariants;
            ass.DropCaches();
            const double t = NowMs();
            ASS_Track* track = ass.ReadFile(scripts[v]);
            ass.Frame(track, 0, frame.data());
            const double ms = MsSince(t);
            ass_free_track(track);
            return ms;
        }));
    }
    {
        int vo = 0, vl = 0;
        rows.push_back(Measure("first frame after loading", std::max(rounds / 10, 6), [&] {
            return Child({"--first", "ours", titles[vo++ % lower_third::kVariants], plugin});
        }, [&] {
            return Child({"--first", "libass", scripts[vl++ % lower_third::kVariants]});
        }));
    }

    if (!writeDir.empty()) {
        std::filesystem::create_directories(writeDir);
        OursFile f(p, titles[0]);
        f.Frame(lower_third::kHoldFrame, frame.data());
        WriteTga32(writeDir + "/ours.tga", frame.data(), kWidth, kHeight, true);
        ass.Frame(tracks[0], 2000, frame.data());
        WriteTga32(writeDir + "/libass.tga", frame.data(), kWidth, kHeight, false);
    }
    for (ASS_Track* t : tracks)
        ass_free_track(t);
    std::filesystem::remove_all(dir);

    std::printf("Lower third, 720 x 576, medians in ms (load %s)\n", Load().c_str());
    std::printf("| %-28s | %9s | %9s | %6s |\n", "mode", "ours", "libass", "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(30, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str(), std::string(8, '-').c_str());
    bool failed = false;
    for (const Row& r : rows) {
        failed = failed || r.ours <= 0 || r.libass <= 0;
        std::printf("| %-28s | %9.3f | %9.3f | %6.2f |\n", r.mode, r.ours, r.libass,
                    r.libass > 0 ? r.ours / r.libass : 0.0);
    }
    return failed ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--first") == 0 && std::strcmp(argv[2], "ours") == 0)
        return FirstOurs(argv[3], argv[4]);
    if (argc == 4 && std::strcmp(argv[1], "--first") == 0 && std::strcmp(argv[2], "libass") == 0)
        return FirstLibass(argv[3]);
    if (argc >= 3 && argc <= 6 && std::strcmp(argv[1], "--title") == 0) {
        const int hold = argc > 3 ? std::atoi(argv[3]) : 50;
        const int wipeIn = argc > 4 ? std::atoi(argv[4]) : -1;
        const uint32_t flags = argc > 5 ? uint32_t(std::strtoul(argv[5], nullptr, 16)) : 0;
        return lower_third::WriteTitle(argv[2], wipeIn, 0, hold, flags) ? 0 : 2;
    }
    int rounds = 400;
    std::string writeDir, plugin = ProgramFolder() + "/../lib/Zol_CG.prm";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(10, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--write") == 0 && i + 1 < argc)
            writeDir = argv[++i];
        else if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc)
            plugin = argv[++i];
        else {
            std::fprintf(stderr, "usage: cg_compare [--rounds N] [--write DIR] [--plugin PATH]\n");
            return 2;
        }
    }
    return Run(rounds, writeDir, plugin);
}
