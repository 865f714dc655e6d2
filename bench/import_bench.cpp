// The importer's frame request (selector 5 of xImportEntry) on an open lower third, into a
// host buffer of the frame size: a hold frame of a title that comes in by a screen wipe, and
// one of a title whose units play individually. Also a file opened to its first frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/import_entry.h"
#include "bench/lower_third.h"
#include "hosts/importer_host/host_tables.h"
#include "platform/win/paths.h"

namespace {

std::string TitlePath(int n) {
    return (std::filesystem::temp_directory_path() /
            ("cg_bench_import" + std::to_string(n) + ".acg"))
        .string();
}

// A file as the host holds it between calls.
struct HostFile {
    HostTables tables;
    ImportFileRecord record{};
    bool open = false;

    explicit HostFile(const std::string& path) {
        InitHostTables(tables, 720, 576);
        std::snprintf(record.path, sizeof record.path, "%s", WindowsNameForPath(path).c_str());
        record.file = INVALID_HANDLE_VALUE;
        ImportFileInfo info{};
        const int32_t got = ImportDispatch(IMPORT_GET_INFO, &tables.stdParms, &record, &info);
        record.privateData = info.privateData;
        ImportFileHandleRecord handle{INVALID_HANDLE_VALUE};
        if (got == 0 && ImportDispatch(IMPORT_OPEN_FILE, &tables.stdParms, &handle, &record) == 0) {
            record.file = handle.file;
            open = true;
        }
    }
    ~HostFile() {
        if (open) {
            ImportFileHandleRecord handle{record.file};
            ImportDispatch(IMPORT_CLOSE_HANDLE, &tables.stdParms, &handle, nullptr);
        }
        if (record.privateData)
            ImportDispatch(IMPORT_DISPOSE, &tables.stdParms, &record, record.privateData);
    }
    int32_t Frame(int n, uint32_t* pixels) {
        ImportImageRecord image{};
        image.width = 720;
        image.height = 576;
        image.pixels = pixels;
        image.timeScale = 100;
        image.position = n * 100;
        image.privateData = record.privateData;
        return ImportDispatch(IMPORT_GET_FRAME, &tables.stdParms, &record, &image);
    }
};

// range(0): the screen's wipe-in kind (0 a cut, -1 the units play individually)
void BM_ImportFrameRequest(benchmark::State& state) {
    const int wipeIn = int(state.range(0));
    const std::string path = TitlePath(wipeIn);
    if (!lower_third::WriteTitle(path, wipeIn, 0)) {
        state.SkipWithError("cannot write the title");
        return;
    }
    std::vector<uint32_t> pixels(720 * 576);
    {
        HostFile file(path);
        if (!file.open) {
            state.SkipWithError("cannot open the title");
        } else {
            for (auto _ : state) {
                file.Frame(lower_third::kHoldFrame, pixels.data());
                benchmark::DoNotOptimize(pixels.data());
            }
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportFrameRequest)->Arg(0)->Arg(-1)->Unit(benchmark::kMicrosecond);

// The variants in turn, so that the glyphs of the file opened are not those of the last one.
void BM_ImportOpenToFirstFrame(benchmark::State& state) {
    std::vector<std::string> paths;
    for (int v = 0; v < lower_third::kVariants; ++v) {
        paths.push_back(TitlePath(100 + v));
        if (!lower_third::WriteTitle(paths.back(), 0, v)) {
            state.SkipWithError("cannot write the title");
            return;
        }
    }
    std::vector<uint32_t> pixels(720 * 576);
    size_t next = 0;
    for (auto _ : state) {
        HostFile file(paths[next++ % paths.size()]);
        file.Frame(0, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    for (const std::string& path : paths)
        std::filesystem::remove(path);
}
BENCHMARK(BM_ImportOpenToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
