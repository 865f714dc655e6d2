// importer_host: plays a video editor's part for the titling plug-in. It loads Zol_CG.prm,
// checks its property list, and drives xImportEntry in the order a host does: capabilities,
// file information, open, frames, close, dispose.
//
//   importer_host info FILE.acg
//   importer_host render FILE.acg --from A --to B [--size WxH] [--out DIR] [--target buffer|dc]
//   importer_host formats
//   importer_host edit FILE.acg | edit --new [--image OUT.bmp | steps]
//
// Options for every command: --plugin PATH (default $ZOLCG_PLUGIN, else ../lib/Zol_CG.prm
// beside this program). Exit status 0 on success, 2 with a one-line message on failure that
// names the file and says why: it cannot be opened, it is not an animation title file, or it
// is damaged (info and render both have the plug-in read the whole title).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_tables.h"
#include "hosts/host_usage.h"
#include "hosts/operator_steps.h"
#include "hosts/shown_frame.h"
#include "hosts/title_load.h"
#include "platform/host/importer_records.h"
#include "platform/win/font_query.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "platform/win/resource.h"
#include "tga_file.h"

namespace {

// Carries the one-line message for any failure found here; main catches it, prints it and exits
// with 2.
struct HostError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr int kSelInit = 0, kSelEdit = 2, kSelGetInfo = 4, kSelGetFrame = 5, kSelOpen = 7, kSelClose = 8,
              kSelDispose = 9, kSelGetFormat = 14;

// Builds the number byte by byte, so the data needs no alignment and the machine's byte order does
// not matter: 01 02 00 00 gives 513.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The titling system names files in GBK: a name with a character GBK cannot hold would reach
// it as '?', naming another file or none.
std::string SystemName(const std::string& path, const char* what) {
    // The round trip through GBK must give back the same text. It is made on the absolute path, so
    // a folder above a relative name is checked as well.
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec || GbkToUtf8(Utf8ToGbk(absolute)) != absolute)
        throw HostError(std::string("the ") + what + " name " + path +
                        " has characters that the titling system's code page (GBK) cannot hold");
    return WindowsNameForPath(path);
}

// The plug-in's refusal of a title the host found worth giving it.
std::string Damaged(const std::string& path, int32_t result) {
    return hoststart::Damaged(path) + " (result " + std::to_string(result) + ")";
}

// readlink adds no terminator, so one byte of the buffer is held back for it. If the link cannot
// be read, the current folder stands in.
std::string ProgramFolder() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    buf[n] = 0;
    return std::filesystem::path(buf).parent_path().string();
}

// The plug-in library, its entry and what its property list says of it.
class Plugin {
public:
    // Throws unless the library loads, exports the entry and describes itself as an importer, so
    // code holding a Plugin can use Call without checking again.
    explicit Plugin(const std::string& path) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
            throw HostError("no plug-in at " + path);
        lib_ = LoadLibraryA(SystemName(path, "plug-in").c_str());
        if (!lib_) {
            const std::string why = LastModuleLoadFailure();
            throw HostError("cannot load the plug-in " + (why.empty() ? path : why));
        }
        entry_ = reinterpret_cast<ImportEntryFn>(reinterpret_cast<void*>(GetProcAddress(lib_, "xImportEntry")));
        if (!entry_)
            throw HostError("the plug-in " + path + " has no xImportEntry");
        ReadPropertyList();
    }
    ~Plugin() {
        if (lib_)
            FreeLibrary(lib_);
    }
    // The destructor frees the library, so a copy would free the same module twice.
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // Every request takes this one path; the selector decides what arg3 and arg4 mean, from record
    // pointers to a plain index for the formats.
    int32_t Call(int32_t selector, ImportStdParms* std, void* arg3, void* arg4) const {
        return entry_(selector, std, arg3, arg4);
    }
    const std::string& FileTypeName() const { return name_; }
    const std::string& ImportCode() const { return importCode_; }

private:
    // The property list: a 16-bit version, a 32-bit 0, the count, then properties of vendor,
    // key (both four characters, stored reversed), 0, data length and data padded to four.
    void ReadPropertyList() {
        HMODULE module = lib_;
        HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(16000), "PIPL");
        if (!res)
            throw HostError("the plug-in carries no property list");
        const uint8_t* p = static_cast<const uint8_t*>(LockResource(LoadResource(module, res)));
        size_t size = SizeofResource(module, res);
        // Ten bytes are the fixed head: 2 for the version, 4 for the zero and 4 for the count,
        // which is why the count is read at offset 6.
        if (!p || size < 10)
            throw HostError("the plug-in's property list is too short");
        uint32_t count = Le32(p + 6);
        size_t at = 10;
        std::string kind;
        for (uint32_t i = 0; i < count; ++i) {
            if (size - at < 16)
                throw HostError("the plug-in's property list is cut short");
            // Within a property's 16-byte head the vendor is at 0, the key at 4, the zero at 8 and
            // the data length at 12.
            std::string key(reinterpret_cast<const char*>(p + at + 4), 4);
            uint32_t length = Le32(p + at + 12);
            at += 16;
            if (length > size - at)
                throw HostError("the plug-in's property list is cut short");
            // Keys are compared as stored, so "dnik" is kind and "eman" is name; other keys are
            // skipped. The name's first byte is its own length and must be below the data length:
            // with 8 bytes of data and a first byte of 5, bytes 1 to 5 are taken.
            const char* data = reinterpret_cast<const char*>(p + at);
            if (key == "dnik" && length >= 4)
                kind.assign(data, 4);
            else if (key == "eman" && length >= 1 && uint8_t(data[0]) < length)
                name_.assign(data + 1, uint8_t(data[0]));
            // Rounds the step up to a multiple of four, so 5 bytes of data move the position by 8.
            at += (length + 3) & ~size_t(3);
        }
        // This is "IMPT" in the same reversed order. A list with no kind property leaves the
        // string empty and is refused here too.
        if (kind != "TPMI")
            throw HostError("the plug-in is not an importer");
        HRSRC impt = FindResourceA(module, MAKEINTRESOURCEA(1000), "IMPT");
        // Six bytes are needed because the code is the four characters after the first two bytes.
        if (!impt || SizeofResource(module, impt) < 6)
            throw HostError("the plug-in carries no import resource");
        const char* code = static_cast<const char*>(LockResource(LoadResource(module, impt)));
        importCode_.assign(code + 2, 4);
    }

    HMODULE lib_ = nullptr;
    ImportEntryFn entry_ = nullptr;
    // Stays empty when the property list has no usable name; that is not treated as an error.
    std::string name_;
    std::string importCode_;
};

struct Options {
    std::string command;
    std::string file;
    std::string plugin;
    std::string out = ".";
    std::string target = "buffer";
    std::string image;  // edit: the frame's picture once shown
    std::vector<std::function<void(HWND)>> steps;  // edit: what the operator does
    bool newTitle = false;
    // -1 means not given. ParseInt refuses negative numbers, so a user cannot enter this value.
    int from = -1, to = -1;
    // Both the size of the rendered pictures and the frame size the host reports through its size
    // query.
    int width = 720, height = 576;
};

// Accepts decimal numbers from 0 to 1000000 only. Text left over after the digits, as in "12x", is
// refused, and so is an empty string.
int ParseInt(const std::string& text, const char* what) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || errno || v < 0 || v > 1000000)
        throw HostError(std::string("bad ") + what + ": " + text);
    return int(v);
}

constexpr const char* kUsage =
    "usage: importer_host info FILE.acg [--plugin PATH]\n"
    "       importer_host render FILE.acg --from A --to B [--size WxH] [--out DIR] [--target buffer|dc] [--plugin PATH]\n"
    "       importer_host formats [--plugin PATH]\n"
    "       importer_host edit FILE.acg | edit --new [--image OUT.bmp] [--plugin PATH]\n"
    "                     [--command N] [--file-type K] [--answer NAME] [--type TEXT]\n"
    "Drives the titling plug-in as a video editor's host does: info prints what the host learns of\n"
    "a title, render writes frames A to B as TGA pictures into DIR, formats lists the file formats,\n"
    "edit runs the editor on the title (or a new one) and prints what it handed back; on the null\n"
    "display --image writes the editor's picture once it is shown and then closes it, or the steps\n"
    "run in order before it closes: --command chooses a menu command, --answer names the file the\n"
    "next file dialog takes (--file-type K before it: the dialog's K-th file type), --type types a\n"
    "text unit.\n"
    "PATH defaults to $ZOLCG_PLUGIN, else ../lib/Zol_CG.prm beside this program.\n";

// Reads the command first, then options and the title file in any order. Rules that join several
// options are checked after the loop, so the order on the command line cannot change the outcome.
Options ParseOptions(int argc, char** argv) {
    if (argc < 2)
        throw HostError("usage: importer_host info|render|formats|edit [FILE.acg | --new] [options]");
    Options o;
    o.command = argv[1];
    std::vector<std::string> rest(argv + 2, argv + argc);
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        // Moves i on to the value, so the loop does not read it again as an option or as the title
        // file.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= rest.size())
                throw HostError(a + " needs a value");
            return rest[++i];
        };
        if (a == "--from")
            o.from = ParseInt(value(), "frame");
        else if (a == "--to")
            o.to = ParseInt(value(), "frame");
        else if (a == "--out")
            o.out = value();
        else if (a == "--plugin")
            o.plugin = value();
        else if (a == "--target")
            o.target = value();
        else if (a == "--new")
            o.newTitle = true;
        else if (a == "--image")
            o.image = value();
        else if (hoststeps::Parse(a, value, o.steps))
            continue;
        else if (a == "--size") {
            // "1280x720" splits at index 4 into 1280 and 720. ParseInt lets 0 and large numbers
            // through, so the range is checked separately below.
            const std::string& s = value();
            size_t x = s.find('x');
            if (x == std::string::npos)
                throw HostError("bad size: " + s + " (WxH)");
            o.width = ParseInt(s.substr(0, x), "width");
            o.height = ParseInt(s.substr(x + 1), "height");
            if (o.width < 1 || o.height < 1 || o.width > 4096 || o.height > 4096)
                throw HostError("bad size: " + s + " (1 to 4096 each way)");
        } else if (a.rfind("--", 0) == 0 || !o.file.empty())
            throw HostError("unknown argument " + a);
        else
            o.file = a;
    }
    // An empty environment variable counts as unset and falls through to the path beside the
    // program.
    if (o.plugin.empty()) {
        const char* env = std::getenv("ZOLCG_PLUGIN");
        o.plugin = env && *env ? env : ProgramFolder() + "/../lib/Zol_CG.prm";
    }
    if (!o.image.empty() && o.command != "edit")
        throw HostError("--image is for edit");
    if (!o.steps.empty() && o.command != "edit")
        throw HostError("the operator's steps are for edit");
    if (!o.steps.empty() && !o.image.empty())
        throw HostError("--image and the steps do not go together");
    if (o.newTitle && (o.command != "edit" || !o.file.empty()))
        throw HostError("--new is for edit, without a file");
    if (o.command != "formats" && o.file.empty() && !o.newTitle)
        throw HostError(o.command + " needs a title file");
    if (o.target != "buffer" && o.target != "dc")
        throw HostError("bad target: " + o.target + " (buffer or dc)");
    return o;
}

// One title file as the host holds it: its file record and the private data the plug-in keeps.
class HostFile {
public:
    // Asks the plug-in for the header's facts before the title is opened. The plug-in and the
    // tables are kept by reference and must outlive this object, because the destructor still
    // calls through them.
    HostFile(const Plugin& plugin, HostTables& tables, const std::string& path)
        : plugin_(plugin), tables_(tables) {
        std::string name = SystemName(path, "file");
        // A name as long as the field is refused too, since the copy below includes the
        // terminating zero.
        if (name.size() >= sizeof record_.path)
            throw HostError("the file name is too long: " + path);
        std::string refusal = hoststart::RefusalOf(path);
        if (!refusal.empty())
            throw HostError(refusal);
        std::memcpy(record_.path, name.c_str(), name.size() + 1);
        // No file is open yet, and the record says so during this first information call.
        record_.file = INVALID_HANDLE_VALUE;
        ImportFileInfo info{};
        int32_t r = plugin_.Call(kSelGetInfo, &tables_.stdParms, &record_, &info);
        // Stored before the result is looked at, because the plug-in may hand over private data
        // even when it fails. The destructor does not run for a constructor that throws, so the
        // data has to be disposed of here.
        record_.privateData = info.privateData;
        if (r != 0) {
            if (record_.privateData)
                plugin_.Call(kSelDispose, &tables_.stdParms, &record_, record_.privateData);
            throw HostError(Damaged(path, r));
        }
        width = info.width;
        height = info.height;
        frames = info.frameCount;
        rate = info.rate;
    }
    // Undoes the calls in reverse: the file is closed first, if Open got that far, and the private
    // data goes last because the plug-in may still need it until then.
    ~HostFile() {
        if (open_) {
            ImportFileHandleRecord handle{record_.file};
            plugin_.Call(kSelClose, &tables_.stdParms, &handle, nullptr);
        }
        if (record_.privateData)
            plugin_.Call(kSelDispose, &tables_.stdParms, &record_, record_.privateData);
    }
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    void Open(const std::string& path) {
        // The handle comes back in a separate record and is copied to the file record only on
        // success.
        ImportFileHandleRecord handle{INVALID_HANDLE_VALUE};
        int32_t r = plugin_.Call(kSelOpen, &tables_.stdParms, &handle, &record_);
        if (r != 0)
            throw HostError(Damaged(path, r));
        record_.file = handle.file;
        // Set before the second information call, so a failure there still has the destructor
        // close the file.
        open_ = true;
        // the plug-in counts the frames of an open title by its renderer, whatever the
        // header's play time says
        ImportFileInfo info{};
        // Hands back the private data from the first call, so the plug-in answers for this title's
        // existing state.
        info.privateData = record_.privateData;
        r = plugin_.Call(kSelGetInfo, &tables_.stdParms, &record_, &info);
        if (r != 0)
            throw HostError(Damaged(path, r));
        frames = info.frameCount;
    }

    // Frame n into the host's buffer (rows bottom-up) or through the device context.
    void GetFrame(int n, ImportImageRecord& image) {
        image.timeScale = 100;  // the position counts hundredths of a frame
        // Frame 25 becomes position 2500 on a scale of 100. The largest frame number ParseInt
        // allows, 1000000, gives 100000000 and still fits an int.
        image.position = n * 100;
        image.privateData = record_.privateData;
        int32_t r = plugin_.Call(kSelGetFrame, &tables_.stdParms, &record_, &image);
        if (r != 0)
            throw HostError("frame " + std::to_string(n) + " failed (result " + std::to_string(r) + ")");
    }

    // Filled by the constructor from the header; Open then replaces frames with the renderer's
    // count, so check a frame number against it only after Open.
    int width = 0, height = 0, frames = 0, rate = 0;

private:
    const Plugin& plugin_;
    HostTables& tables_;
    ImportFileRecord record_{};
    bool open_ = false;
};

// Draws frames one at a time into a single buffer and writes each out before the next. The options
// and the title are checked before the output folder is made, so a bad title leaves no new folder
// behind.
void Render(const Plugin& plugin, HostTables& tables, const Options& o) {
    if (o.from < 0 || o.to < 0)
        throw HostError("render needs --from A --to B");
    if (o.from > o.to)
        throw HostError("--from is after --to");
    // by the stand-in's fallbacks, no font for the system's own faces means none is installed
    if (!IsFontFaceAvailable("宋体", GB2312_CHARSET) && !IsFontFaceAvailable("Arial", ANSI_CHARSET))
        throw HostError("no font is installed, so the title's text cannot be drawn; install the "
                        "fonts with make deps");
    HostFile file(plugin, tables, o.file);
    file.Open(o.file);
    // Frames count from 0, so a title of 100 frames ends at 99 and --to 100 is refused.
    if (o.to >= file.frames)
        throw HostError("frame " + std::to_string(o.to) + " is past the title's " +
                        std::to_string(file.frames) + " frames");
    std::error_code ec;
    // The error code is not consulted; whether a folder is there afterwards decides, which also
    // covers one that already existed.
    std::filesystem::create_directories(o.out, ec);
    if (!std::filesystem::is_directory(o.out))
        throw HostError("cannot make the folder " + o.out);

    // The one pixel store for both targets. The device context is made over this same memory, so
    // the vector must not be resized while the context is in use.
    std::vector<uint32_t> pixels(size_t(o.width) * o.height);
    ImportImageRecord image{};
    image.width = o.width;
    image.height = o.height;
    HDC dc = nullptr;
    if (o.target == "dc") {
        dc = CreateSurfaceDC(pixels.data(), o.width, o.height, o.width * 4);
        if (!dc)
            throw HostError("cannot make a device context");
        // Target 1 goes with a device context; the zeroed record's 0 goes with a plain pixel
        // pointer.
        image.target = 1;
        image.dc = dc;
    } else {
        image.pixels = pixels.data();
    }
    int written = 0;
    try {
        for (int n = o.from; n <= o.to; ++n) {
            // Clears the last frame, so areas the plug-in leaves untouched do not show old pixels.
            std::fill(pixels.begin(), pixels.end(), 0);
            file.GetFrame(n, image);
            char name[32];
            // Numbers are padded to five digits, so frame 7 becomes frame_00007.tga and the names
            // sort in frame order.
            std::snprintf(name, sizeof name, "/frame_%05d.tga", n);
            // a device context holds rows top-down; the host's buffer bottom-up
            if (!WriteTga32(o.out + name, pixels.data(), o.width, o.height, dc == nullptr))
                throw HostError("cannot write " + o.out + name);
            ++written;
        }
    } catch (...) {
        // A failed frame or write must still release the device context; the error then goes on to
        // main unchanged.
        if (dc)
            DeleteDC(dc);
        throw;
    }
    if (dc)
        DeleteDC(dc);
    std::printf("written %d\n", written);
}

// The frame count printed is the one Open obtained, while width, height and rate come from the
// constructor's query.
void Info(const Plugin& plugin, HostTables& tables, const Options& o) {
    HostFile file(plugin, tables, o.file);
    file.Open(o.file);  // the whole title is read, not only its header
    std::printf("width %d\nheight %d\nframes %d\nrate %d\n", file.width, file.height, file.frames,
                file.rate);
}

// The edit selector as a host calls it: once for the size of the buffer the plug-in hands
// the title back in, once more with the buffer, which runs the editor until it closes.
void Edit(const Plugin& plugin, HostTables& tables, const Options& o) {
    static const char kPlaceholder[] = "ZOL CG Files     ";
    ImportFileRecord record{};
    record.file = INVALID_HANDLE_VALUE;
    std::string name;
    if (o.newTitle) {
        // sizeof counts the terminating zero, so the path is a complete string. The file handle
        // stays invalid for a new title.
        std::memcpy(record.path, kPlaceholder, sizeof kPlaceholder);
    } else {
        // the plug-in reads the whole title first, as for info: a damaged file fails with its
        // one line instead of opening an empty editor behind a message
        HostFile(plugin, tables, o.file).Open(o.file);
        // The temporary title object above has already been destroyed, so its file is closed and
        // its private data disposed of before the editor starts.
        name = SystemName(o.file, "file");
        if (name.size() >= sizeof record.path)
            throw HostError("the file name is too long: " + o.file);
        std::string refusal = hoststart::RefusalOf(o.file);
        if (!refusal.empty())
            throw HostError(refusal);
        std::memcpy(record.path, name.c_str(), name.size() + 1);
        // Sharing for read and write lets the same file be opened again while the host holds this
        // handle.
        record.file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (record.file == INVALID_HANDLE_VALUE)
            throw HostError("cannot open " + o.file);
    }
    ImportPrefsRecord prefs{};
    // The buffer pointer is still null here, which makes this the size query; only prefs.size is
    // used from it.
    plugin.Call(kSelEdit, &tables.stdParms, &record, &prefs);
    // The results read below end at byte 268: the name takes bytes 0 to 255 and the frame count
    // 264 to 267. The upper limit of 16 MiB stops an absurd size from being allocated.
    if (prefs.size < 268 || prefs.size > (1u << 24))
        throw HostError("the plug-in asked for a buffer of " + std::to_string(prefs.size) + " bytes");
    std::vector<char> buffer(prefs.size, 0);
    prefs.buffer = buffer.data();
    int32_t r;
    bool written = false, pictureFailed = false;
    if (!o.image.empty()) {
        // Must exist before the call, which returns only when the editor has closed, and its two
        // answers are read before it goes out of scope.
        hostframe::PictureWhenShown picture(WindowsNameForPath(o.image));
        r = plugin.Call(kSelEdit, &tables.stdParms, &record, &prefs);
        written = picture.Written();
        pictureFailed = picture.Failed();
    } else if (!o.steps.empty()) {
        hoststeps::StepsWhenShown steps(o.steps);
        r = plugin.Call(kSelEdit, &tables.stdParms, &record, &prefs);
    } else {
        r = plugin.Call(kSelEdit, &tables.stdParms, &record, &prefs);
    }
    // Done before the checks below, which may throw and would otherwise leave the file open. The
    // handle is read from the record again, as the plug-in had access to it.
    if (record.file && record.file != INVALID_HANDLE_VALUE)
        CloseHandle(record.file);
    if (pictureFailed)
        throw HostError("cannot write the picture " + o.image);
    if (!o.image.empty() && !written)
        throw HostError("the editor was never shown, so no picture was written");
    std::printf("result %d\n", int(r));
    if (r == 17) {  // the file changed: its name and length are in the buffer
        // One byte longer than the 256 copied, so a name that fills its field still ends in a
        // zero.
        char path[257] = {};
        std::memcpy(path, buffer.data(), 256);
        int32_t frames = 0;
        std::memcpy(&frames, buffer.data() + 264, sizeof frames);
        std::printf("changed %s\nframes %d\n", GbkToUtf8(path).c_str(), int(frames));
    } else {
        std::printf("unchanged\n");
    }
}

// Asks for format 0, 1, 2 and so on until the plug-in answers with something other than 0, so no
// count is needed beforehand.
void Formats(const Plugin& plugin, HostTables& tables) {
    std::printf("plugin %s\nimport %s\n", plugin.FileTypeName().c_str(), plugin.ImportCode().c_str());
    for (intptr_t index = 0;; ++index) {
        // Made afresh each time, so a field the plug-in leaves unset is empty and does not repeat
        // the previous format's text.
        ImportFormatRecord format{};
        // The index travels as the pointer value itself and must not be followed as an address.
        if (plugin.Call(kSelGetFormat, &tables.stdParms, reinterpret_cast<void*>(index), &format) != 0)
            break;
        // Each text gets a final zero before printing, in case the plug-in filled the whole field.
        // The type code has no terminator, so its printing is limited to four characters.
        format.shortName[sizeof format.shortName - 1] = 0;
        format.fileTypeName[sizeof format.fileTypeName - 1] = 0;
        format.extensions[sizeof format.extensions - 1] = 0;
        std::printf("format %d\ntype %.4s\nname %s\nfiles %s\nextensions %s\n", int(index),
                    format.typeCode, format.shortName, format.fileTypeName, format.extensions);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before anything is parsed or loaded, so the usage is available even where no
    // plug-in is installed.
    if (hostusage::Asked(argc, argv)) return hostusage::Print(kUsage);
    try {
        Options o = ParseOptions(argc, argv);
        Plugin plugin(o.plugin);
        HostTables tables;
        InitHostTables(tables, o.width, o.height);
        ImportCapabilities caps{};
        // Comes before every other selector, as the plug-in expects its start-up call first.
        plugin.Call(kSelInit, &tables.stdParms, &caps, nullptr);
        if (o.command == "info")
            Info(plugin, tables, o);
        else if (o.command == "render")
            Render(plugin, tables, o);
        else if (o.command == "formats")
            Formats(plugin, tables);
        else if (o.command == "edit")
            Edit(plugin, tables, o);
        else
            throw HostError("unknown command " + o.command + " (info, render, formats or edit)");
        // The command has returned, so its title objects are gone and the plug-in has had its
        // close and dispose calls. Handles still counted now were not given back.
        if (LiveHostHandles() != 0)
            throw HostError("the plug-in left " + std::to_string(LiveHostHandles()) + " memory handles");
    } catch (const std::exception& e) {
        // Flushes the results already printed, so they come ahead of the error line when both
        // streams go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "importer_host: %s\n", e.what());
        return 2;
    }
    return 0;
}
