// The importer entry as a host drives it: the selector table, file information, the edit
// road without an editor, render sessions of several files, both targets of the frame
// request, and the host's timeline frame.
#include "app/import_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "app/render_session.h"
#include "common/model_reset.h"
#include "model/shell_services.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 720, H = 576;

// A host's function tables with the bookkeeping a test reads back.
struct FakeHost {
    static FakeHost* current;
    HostMemoryFuncs memory{};
    HostPictureFuncs pictures{};
    HostUtilityFuncs utility{};
    HostTimelineFuncs timeline{};
    HostFuncs funcs{};
    ImportStdParms std{};
    std::set<HostHandle> live;
    std::vector<int32_t> requestedSizes;
    std::vector<std::string> calls;
    int32_t position = 7;
    uint32_t attachedTimeline = 0;

    FakeHost() {
        current = this;
        memory.newHandle = [](int32_t size) -> HostHandle {
            HostHandle h = new char*(new char[size]);
            std::memset(*h, 0xCD, size);  // a host's blocks are not cleared
            current->live.insert(h);
            current->requestedSizes.push_back(size);
            return h;
        };
        memory.disposeHandle = [](HostHandle h) -> int32_t {
            EXPECT_EQ(current->live.erase(h), 1u) << "released twice or never made";
            delete[] * h;
            delete h;
            return 0;
        };
        pictures.newPicture = [](const RECT* r) -> HostPictureHandle {
            int w = r->right - r->left, h = r->bottom - r->top;
            char* block = new char[sizeof(HostPicture) + size_t(w) * h * 4]();
            HostPicture* p = reinterpret_cast<HostPicture*>(block);
            p->bounds = *r;
            p->depth = 32;
            current->calls.push_back("newPicture");
            return new HostPicture*(p);
        };
        pictures.getPixels = [](HostPictureHandle p) -> void* {
            return reinterpret_cast<char*>(*p) + sizeof(HostPicture);
        };
        pictures.disposePicture = [](HostPictureHandle p) -> int32_t {
            delete[] reinterpret_cast<char*>(*p);
            delete p;
            current->calls.push_back("disposePicture");
            return 0;
        };
        utility.getSize = [](int32_t which) -> int32_t { return which == 1 ? 8 : 4; };
        timeline.attach = [](int32_t, uint32_t ref) -> int32_t {
            current->attachedTimeline = ref;
            return 0;
        };
        timeline.currentPosition = [](int32_t) -> int32_t {
            current->calls.push_back("position");
            return current->position;
        };
        timeline.renderFrame = [](int32_t, int32_t t, HostPictureHandle p, int32_t) -> int32_t {
            current->calls.push_back("render " + std::to_string(t));
            uint32_t* px = reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(*p) + sizeof(HostPicture));
            for (int i = 0; i < 32; ++i)
                px[i] = 0xFF000000u | uint32_t(i / 8);  // row i / 8, bottom-up
            return 0;
        };
        timeline.release = [](uint32_t) -> int32_t {
            current->calls.push_back("release");
            return 0;
        };
        funcs.memoryFuncs = &memory;
        funcs.pictureFuncs = &pictures;
        funcs.utilityFuncs = &utility;
        funcs.timelineFuncs = &timeline;
        std.funcs = &funcs;
    }
    int32_t Call(int32_t selector, void* arg3, void* arg4) {
        return ImportDispatch(selector, &std, arg3, arg4);
    }
};
FakeHost* FakeHost::current = nullptr;

std::string TestFile(const std::string& name) {
    return WindowsNameForPath((fs::path(SystemFolder()) / name).string());
}

void WriteRaw(const std::string& name, const std::vector<uint8_t>& bytes) {
    HANDLE f = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
    CloseHandle(f);
}

std::vector<uint8_t> HeaderBytes(uint32_t magic, uint32_t playTime, size_t size = 512, bool signed_ = true) {
    std::vector<uint8_t> bytes(size, 0);
    if (signed_) std::memcpy(bytes.data(), kTitleFileSignature, kSignatureLength);
    std::memcpy(bytes.data() + 64, &magic, 4);
    std::memcpy(bytes.data() + 76, &playTime, 4);
    return bytes;
}

// A title of one screen without units: a coloured background that slides in from the
// bottom over ten frames, holds ten and cuts out.
std::string WriteTitle(const std::string& name, uint32_t colour) {
    cgtest::ResetTitleModel();
    ScreenRecord& s = g_screenTable[0];
    InitScreenRecord(&s, SK_TITLE);
    s.kind = SK_TITLE;
    s.wipeInKind = SW_SLIDE_UP;
    s.wipeInLength = 10;
    s.holdLength = 10;
    s.wipeOutKind = SW_CUT;
    s.wipeOutLength = 10;
    s.background.fillKind = 0;
    s.background.colour = colour;
    s.background.alphaMode = 0;
    s.background.alphaValue = 255;
    g_screenCount = 1;
    std::string path = TestFile(name);
    EXPECT_TRUE(SaveScreenFile(path.c_str(), 0));
    cgtest::ResetTitleModel();
    return path;
}

ImportFileRecord FileRecord(const std::string& path, HANDLE handle = INVALID_HANDLE_VALUE) {
    ImportFileRecord r{};
    std::snprintf(r.path, sizeof r.path, "%s", path.c_str());
    r.file = handle;
    return r;
}

class ImportEntry : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        cgtest::ClearMessageBoxes();
    }
    void TearDown() override { cgtest::ResetTitleModel(); }
    FakeHost host;
};

TEST_F(ImportEntry, SelectorTable) {
    for (int selector : {1, 3, 6, 10, 11, 12, 13, 15, 99, -1})
        EXPECT_EQ(host.Call(selector, nullptr, nullptr), IMPORT_UNSUPPORTED) << selector;

    ImportCapabilities caps;
    std::memset(&caps, 0x55, sizeof caps);
    EXPECT_EQ(host.Call(IMPORT_INIT, &caps, nullptr), IMPORT_OK);
    for (int at : {4, 28, 32, 36, 44, 60})
        EXPECT_EQ(caps.words[at / 4], 1) << at;
    for (int at : {8, 12, 24, 40, 48, 52})
        EXPECT_EQ(caps.words[at / 4], 0) << at;
    for (int at : {0, 16, 20, 56})
        EXPECT_EQ(caps.words[at / 4], 0x55555555) << at;

    ImportFormatRecord format;
    std::memset(&format, 0xAB, sizeof format);
    EXPECT_EQ(host.Call(IMPORT_GET_FORMAT, reinterpret_cast<void*>(intptr_t(1)), &format),
              IMPORT_NO_MORE_FORMATS);
    EXPECT_EQ(uint8_t(format.typeCode[0]), 0xAB);  // nothing written
    EXPECT_EQ(host.Call(IMPORT_GET_FORMAT, nullptr, &format), IMPORT_OK);
    EXPECT_EQ(std::string(format.typeCode, 4), "_XMK");
    EXPECT_EQ(format.flags, 0xC000u);
    EXPECT_STREQ(format.shortName, "Zol CG");
    EXPECT_STREQ(format.fileTypeName, "Zol CG Files");
    EXPECT_STREQ(format.extensions, "acg");
    EXPECT_EQ(format.extensions[255], 0);
}

TEST_F(ImportEntry, FileInformationFromTheHeader) {
    const struct {
        uint32_t magic, playTime;
        size_t size;
        int32_t result, frames;
        bool signature;
    } cases[] = {
        {kScreenFileMagic, 4000, 512, IMPORT_OK, 100, true},
        {kScreenFileMagic, 39, 600, IMPORT_OK, 0, true},
        {kScreenFileMagic, 0xFFFFFFFFu, 512, IMPORT_OK, int32_t(0xFFFFFFFFull * 25 / 1000), true},
        {0x12345678, 4000, 512, IMPORT_OK, 0, true},  // not an animation title file
        {kScreenFileMagic, 4000, 512, IMPORT_OK, 0, false},  // nor is this, as every reader says
        {kScreenFileMagic, 4000, 511, IMPORT_FAILED, 0, true},
    };
    std::string path = TestFile("info.acg");
    for (const auto& c : cases) {
        WriteRaw(path, HeaderBytes(c.magic, c.playTime, c.size, c.signature));
        ImportFileRecord file = FileRecord(path);
        ImportFileInfo info{};
        EXPECT_EQ(host.Call(IMPORT_GET_INFO, &file, &info), c.result);
        ASSERT_NE(info.privateData, nullptr);
        EXPECT_EQ(host.requestedSizes.back(), kImportSessionSize);
        if (c.result == IMPORT_OK) {
            EXPECT_EQ(info.frameCount, c.frames) << c.playTime;
            EXPECT_EQ(info.width, W);
            EXPECT_EQ(info.height, H);
            EXPECT_EQ(info.depth, 32);
            EXPECT_EQ(info.rate, 25);
            EXPECT_EQ(std::string(info.fileType, 4), " WAR");
            const ImportSession* s = reinterpret_cast<const ImportSession*>(*info.privateData);
            EXPECT_STREQ(s->path, path.c_str());
            EXPECT_EQ(s->frameCount, c.frames);
        }
        file.privateData = info.privateData;
        EXPECT_EQ(host.Call(IMPORT_DISPOSE, &file, info.privateData), IMPORT_OK);
    }
    EXPECT_TRUE(host.live.empty());

    // through the host's open handle, whatever its position
    WriteRaw(path, HeaderBytes(kScreenFileMagic, 2000, 2000));
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    SetFilePointer(h, 1000, nullptr, FILE_BEGIN);
    ImportFileRecord file = FileRecord("elsewhere.acg", h);
    ImportFileInfo info{};
    EXPECT_EQ(host.Call(IMPORT_GET_INFO, &file, &info), IMPORT_OK);
    EXPECT_EQ(info.frameCount, 50);
    CloseHandle(h);
    file.file = INVALID_HANDLE_VALUE;
    host.Call(IMPORT_DISPOSE, &file, info.privateData);

    // a path that fills the record without a NUL is not read past
    ImportFileRecord full{};
    std::memset(full.path, 'a', sizeof full.path);
    full.file = INVALID_HANDLE_VALUE;
    ImportFileInfo none{};
    EXPECT_EQ(host.Call(IMPORT_GET_INFO, &full, &none), IMPORT_FAILED);
    host.Call(IMPORT_DISPOSE, &full, none.privateData);
    EXPECT_TRUE(host.live.empty());
}

TEST_F(ImportEntry, EditWithoutAnEditorHandsNothingBack) {
    ImportPrefsRecord prefs{};
    ImportFileRecord newTitle = FileRecord(kNewTitlePlaceholder);
    EXPECT_EQ(host.Call(IMPORT_EDIT, &newTitle, &prefs), IMPORT_OK);
    EXPECT_EQ(prefs.size, uint32_t(kImportSessionSize));  // the host allocates and calls again

    std::vector<char> buffer(prefs.size, 'x');
    prefs.buffer = buffer.data();
    prefs.timeline = 77;
    EXPECT_EQ(host.Call(IMPORT_EDIT, &newTitle, &prefs), IMPORT_NEW_TITLE_NONE);
    EXPECT_EQ(g_hostNewTitle, 1);
    EXPECT_EQ(host.attachedTimeline, 77u);
    const ImportSession* handed = reinterpret_cast<const ImportSession*>(buffer.data());
    EXPECT_STREQ(handed->path, "");
    EXPECT_EQ(handed->width, W);
    EXPECT_EQ(handed->height, H);
    EXPECT_EQ(handed->frameCount, 0);

    std::string path = TestFile("edit.acg");
    WriteRaw(path, HeaderBytes(kScreenFileMagic, 4000));
    for (const std::string& name : {path, std::string(kNewTitlePlaceholder)}) {
        // an edit of an open file; the placeholder name with a handle is an edit too
        ImportFileRecord file = FileRecord(name, OpenImportHandle(path.c_str()));
        EXPECT_EQ(host.Call(IMPORT_EDIT, &file, &prefs), IMPORT_EDIT_NONE) << name;
        EXPECT_EQ(g_hostNewTitle, 0);
        if (name == path) {
            EXPECT_NE(file.file, INVALID_HANDLE_VALUE);  // reopened
            CloseImportHandle(file.file);
        }
    }
    ImportFileRecord unopened = FileRecord(path);
    EXPECT_EQ(host.Call(IMPORT_EDIT, &unopened, &prefs), IMPORT_OK);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(ImportEntry, HandedBackPathStaysInsideItsRecord) {
    std::vector<char> buffer(kImportSessionSize, 0);
    ImportPrefsRecord prefs{};
    prefs.buffer = buffer.data();
    g_importPrefs = &prefs;
    std::string longName(300, 'p');
    EXPECT_TRUE(SetImportPrivate(longName.c_str(), W, H, 12));
    const ImportSession* s = reinterpret_cast<const ImportSession*>(buffer.data());
    EXPECT_EQ(std::strlen(s->path), 255u);
    EXPECT_EQ(s->width, W);
    EXPECT_EQ(s->frameCount, 12);

    prefs.buffer = nullptr;
    EXPECT_FALSE(SetImportPrivate("x", W, H, 1));
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].text, "pvrivate is empty");
    g_importPrefs = nullptr;
}

// Opens a title as a host does: information, then open.
struct OpenedFile {
    OpenedFile(FakeHost& host, const std::string& path) : host(host), record(FileRecord(path)) {
        ImportFileInfo info{};
        EXPECT_EQ(host.Call(IMPORT_GET_INFO, &record, &info), IMPORT_OK);
        record.privateData = info.privateData;
        ImportFileHandleRecord handle{INVALID_HANDLE_VALUE};
        EXPECT_EQ(host.Call(IMPORT_OPEN_FILE, &handle, &record), IMPORT_OK);
        record.file = handle.file;
        frames = info.frameCount;
    }
    std::vector<uint32_t> Frame(int position, int scale, int w = W, int h = H) {
        std::vector<uint32_t> pixels(size_t(w) * h, 0x5A5A5A5Au);
        ImportImageRecord image{};
        image.width = w;
        image.height = h;
        image.pixels = pixels.data();
        image.timeScale = scale;
        image.position = position;
        image.privateData = record.privateData;
        EXPECT_EQ(host.Call(IMPORT_GET_FRAME, &record, &image), IMPORT_OK);
        return pixels;
    }
    void Close() {
        ImportFileHandleRecord handle{record.file};
        EXPECT_EQ(host.Call(IMPORT_CLOSE_HANDLE, &handle, nullptr), IMPORT_OK);
        EXPECT_EQ(host.Call(IMPORT_DISPOSE, &record, record.privateData), IMPORT_OK);
        EXPECT_EQ(record.file, nullptr);
    }
    FakeHost& host;
    ImportFileRecord record;
    int frames = 0;
};

TEST_F(ImportEntry, FramesOfSeveralFilesAlternately) {
    std::string red = WriteTitle("red.acg", 0xFFFF0000u);
    std::string blue = WriteTitle("blue.acg", 0xFF0000FFu);
    OpenedFile a(host, red), b(host, blue);
    EXPECT_EQ(a.frames, 30);
    for (int round = 0; round < 2; ++round) {
        // frame 5 slides in from the bottom: its lower half is drawn; the host's buffer holds
        // the rows bottom-up, so that half comes first
        std::vector<uint32_t> fa = a.Frame(5, 25), fb = b.Frame(500, 100);
        EXPECT_EQ(fa[0], 0xFFFF0000u);
        EXPECT_EQ(fa[size_t(H - 1) * W], 0u);
        EXPECT_EQ(fb[0], 0xFF0000FFu);
        EXPECT_EQ(fb[size_t(H - 1) * W], 0u);
    }
    // time scale 100: 2,550 hundredths are frame 25 (the cut-out phase); scale 25: frame 2,550
    EXPECT_EQ(a.Frame(1550, 100)[100], 0xFFFF0000u);  // frame 15, the hold
    EXPECT_EQ(a.Frame(2550, 100)[100], 0u);
    EXPECT_EQ(a.Frame(15, 25)[100], 0xFFFF0000u);
    // resampled to the host's size, still bottom-up
    std::vector<uint32_t> small = a.Frame(5, 25, 90, 72);
    EXPECT_EQ(small[0], 0xFFFF0000u);
    EXPECT_EQ(small[size_t(71) * 90], 0u);
    a.Close();
    b.Close();
    EXPECT_TRUE(host.live.empty());
}

// A frame before the title's start draws nothing: the session's frame buffer then gives the
// host an empty frame the first time, and the last frame drawn after that.
TEST_F(ImportEntry, FramesBeforeTheStartLeaveTheSessionsFrame) {
    std::string green = WriteTitle("green.acg", 0xFF00FF00u);
    OpenedFile a(host, green);
    const std::vector<uint32_t> empty(size_t(W) * H, 0u);
    EXPECT_EQ(a.Frame(-1, 25), empty);
    const std::vector<uint32_t> held = a.Frame(15, 25);
    EXPECT_EQ(held[100], 0xFF00FF00u);
    EXPECT_EQ(a.Frame(-3, 25), held);
    a.Close();
    OpenedFile b(host, green);  // a session opened again starts from an empty frame
    EXPECT_EQ(b.Frame(-2, 25), empty);
    b.Close();
    EXPECT_TRUE(host.live.empty());
}

HANDLE HostOpens(const std::string& path, DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE) {
    return CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Selectors 8, 9 and the edit road close the handle the host gives them, whoever opened it;
// a handle closed twice reaches no other file.
TEST_F(ImportEntry, HandlesAreClosedAsTheHostGivesThem) {
    std::string one = WriteTitle("one.acg", 0xFF00FF00u);
    HANDLE own = HostOpens(one);
    ASSERT_NE(own, INVALID_HANDLE_VALUE);
    ImportFileHandleRecord handle{own};
    EXPECT_EQ(host.Call(IMPORT_CLOSE_HANDLE, &handle, nullptr), IMPORT_OK);
    EXPECT_FALSE(CloseHandle(own));  // closed by the plug-in

    OpenedFile a(host, one);
    handle.file = a.record.file;
    host.Call(IMPORT_CLOSE_HANDLE, &handle, nullptr);
    HANDLE other = HostOpens(one);
    // the file record still names the closed handle: disposing closes it again, harmlessly
    host.Call(IMPORT_DISPOSE, &a.record, a.record.privateData);
    EXPECT_TRUE(CloseHandle(other));

    // the edit road closes the host's handle before the editor runs and opens the file again
    std::vector<char> buffer(kImportSessionSize, 0);
    ImportPrefsRecord prefs{};
    prefs.buffer = buffer.data();
    HANDLE edited = HostOpens(one);
    ImportFileRecord file = FileRecord(one, edited);
    host.Call(IMPORT_EDIT, &file, &prefs);
    EXPECT_FALSE(CloseHandle(edited));
    ASSERT_NE(file.file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(file.file));
    g_importPrefs = nullptr;

    // a frame of a file that was never opened is refused
    ImportImageRecord image{};
    uint32_t pixel = 0;
    image.width = image.height = 1;
    image.pixels = &pixel;
    ImportFileRecord unopened = FileRecord(one);
    EXPECT_EQ(host.Call(IMPORT_GET_FRAME, &unopened, &image), IMPORT_FAILED);
    EXPECT_TRUE(host.live.empty());
}

// Selector 7 refuses what it cannot open or read whole, and frees only what it made.
TEST_F(ImportEntry, OpeningFailsForFilesThatAreNotWholeTitles) {
    std::string good = WriteTitle("good.acg", 0xFF00FF00u);
    std::vector<uint8_t> bytes;
    {
        HANDLE h = HostOpens(good);
        bytes.resize(GetFileSize(h, nullptr));
        DWORD got = 0;
        ReadFile(h, bytes.data(), DWORD(bytes.size()), &got, nullptr);
        CloseHandle(h);
    }
    std::string cut = TestFile("cut.acg");
    WriteRaw(cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 10));
    std::string other = TestFile("other.acg");
    WriteRaw(other, HeaderBytes(0x12345678, 4000, 6000));

    // the host's own block, not cleared: nothing in it is the plug-in's to free
    HostHandle block = host.memory.newHandle(kImportSessionSize);
    ImportFileHandleRecord handle{INVALID_HANDLE_VALUE};
    for (const std::string& path : {cut, other, TestFile("missing.acg")}) {
        SCOPED_TRACE(path);
        ImportFileRecord file = FileRecord(path);
        file.privateData = block;
        EXPECT_EQ(host.Call(IMPORT_OPEN_FILE, &handle, &file), IMPORT_FAILED);
        EXPECT_EQ(handle.file, INVALID_HANDLE_VALUE);
        ImportImageRecord image{};
        uint32_t pixel = 0;
        image.width = image.height = 1;
        image.pixels = &pixel;
        image.privateData = block;
        EXPECT_EQ(host.Call(IMPORT_GET_FRAME, &file, &image), IMPORT_FAILED);
    }
    ImportFileRecord noSession = FileRecord(good);
    EXPECT_EQ(host.Call(IMPORT_OPEN_FILE, &handle, &noSession), IMPORT_FAILED);

    // the same block opens a whole title, and is released by the host's dispose
    ImportFileRecord file = FileRecord(good);
    file.privateData = block;
    EXPECT_EQ(host.Call(IMPORT_OPEN_FILE, &handle, &file), IMPORT_OK);
    file.file = handle.file;
    host.Call(IMPORT_CLOSE_HANDLE, &handle, nullptr);
    EXPECT_EQ(host.Call(IMPORT_DISPOSE, &file, block), IMPORT_OK);
    EXPECT_TRUE(host.live.empty());
}

// A title that the host holds open without sharing writes still renders: it is only read.
TEST_F(ImportEntry, ATitleThatMayNotBeWrittenOpens) {
    std::string path = WriteTitle("readonly.acg", 0xFF00FF00u);
    HANDLE reader = HostOpens(path, FILE_SHARE_READ);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    {
        OpenedFile a(host, path);
        EXPECT_EQ(a.Frame(15, 25)[100], 0xFF00FF00u);
        a.Close();
    }
    CloseHandle(reader);
}

// Nothing a selector throws leaves the entry; the selector answers its failure.
TEST_F(ImportEntry, ExceptionsStayInsideTheEntry) {
    host.memory.newHandle = [](int32_t) -> HostHandle { throw std::bad_alloc(); };
    ImportFileRecord file = FileRecord(TestFile("any.acg"));
    ImportFileInfo info{};
    EXPECT_EQ(GuardedImportEntry(IMPORT_GET_INFO, &host.std, &file, &info), IMPORT_FAILED);
    host.timeline.attach = [](int32_t, uint32_t) -> int32_t { throw 1; };
    std::vector<char> buffer(kImportSessionSize, 0);
    ImportPrefsRecord prefs{};
    prefs.buffer = buffer.data();
    prefs.timeline = 3;
    EXPECT_EQ(GuardedImportEntry(IMPORT_EDIT, &host.std, &file, &prefs), IMPORT_EDIT_NONE);
    g_importPrefs = nullptr;
    g_importStdParms = nullptr;
}

// The program folder is cut to 127 bytes of whole characters.
TEST_F(ImportEntry, ProgramFolderKeepsWholeCharacters) {
    const fs::path store = fs::path(SystemFolder()) / "registry.txt";
    {
        std::ofstream out(store);
        out << reinterpret_cast<const char*>(u8"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kmx(Podak)公司\\Quib字幕\\2.84]\n")
            << "ZolCGPath=C:\\" << std::string(123, 'a') << reinterpret_cast<const char*>(u8"字幕") << "\n";
    }
    InitImporterGlobals();
    fs::remove(store);
    EXPECT_EQ(std::strlen(g_programDir), 126u);  // "C:\", 123 letters and no half of 字
}

TEST_F(ImportEntry, FrameIntoTheHostsDeviceContext) {
    std::string path = WriteTitle("dc.acg", 0xFF102030u);
    OpenedFile a(host, path);
    std::vector<uint32_t> pixels(size_t(W) * H, 0);
    HDC dc = CreateSurfaceDC(pixels.data(), W, H, W * 4);
    ASSERT_NE(dc, nullptr);
    ImportImageRecord image{};
    image.target = 1;
    image.width = W;
    image.height = H;
    image.dc = dc;
    image.timeScale = 25;
    image.position = 5;
    image.privateData = a.record.privateData;
    EXPECT_EQ(host.Call(IMPORT_GET_FRAME, &a.record, &image), IMPORT_OK);
    // the device context holds rows top-down: the slid-in half is at the bottom
    EXPECT_EQ(pixels[size_t(H - 1) * W] & 0x00FFFFFFu, 0x102030u);
    EXPECT_EQ(pixels[0], 0u);
    DeleteDC(dc);
    a.Close();
}

TEST_F(ImportEntry, HostTimelineFrame) {
    std::vector<char> buffer(kImportSessionSize, 0);
    ImportPrefsRecord prefs{};
    prefs.buffer = buffer.data();
    ImportFileRecord unopened = FileRecord("x.acg");
    host.Call(IMPORT_EDIT, &unopened, &prefs);  // remembers the records; no timeline yet
    std::vector<uint32_t> pixels(16 * 16, 0);
    HDC dc = CreateSurfaceDC(pixels.data(), 16, 16, 16 * 4);
    RECT to = {2, 2, 10, 6};
    EXPECT_FALSE(DrawHostFrame(dc, -1, &to));

    prefs.timeline = 9;
    host.Call(IMPORT_EDIT, &unopened, &prefs);
    host.calls.clear();
    EXPECT_TRUE(DrawHostFrame(dc, -1, &to));
    std::vector<std::string> expected = {"newPicture", "position", "release", "render 7",
                                         "disposePicture"};
    EXPECT_EQ(host.calls, expected);
    // the host's picture is 8 x 4, rows bottom-up: its last row (level 3) lands on top
    EXPECT_EQ(pixels[2 * 16 + 2] & 0xFF, 3u);
    EXPECT_EQ(pixels[5 * 16 + 2] & 0xFF, 0u);

    host.position = -1;  // no position: nothing asked, nothing drawn
    host.calls.clear();
    EXPECT_TRUE(DrawHostFrame(dc, -1, &to));
    expected = {"newPicture", "position", "release", "disposePicture"};
    EXPECT_EQ(host.calls, expected);
    DeleteDC(dc);
    g_importPrefs = nullptr;
    g_importStdParms = nullptr;
}

// A unit that spins out plays through its generator in the host's frames: whole at the
// first frame, smaller half-way, gone at the effect's last frame.
TEST_F(ImportEntry, UnitsPlayTheirAnimationSources) {
    cgtest::ResetTitleModel();
    ScreenRecord& s = g_screenTable[0];
    InitScreenRecord(&s, SK_TITLE);
    s.kind = SK_TITLE;
    s.wipeInKind = SW_LIVE;
    s.wipeInLength = 20;
    s.holdLength = 0;
    s.wipeOutKind = SW_CUT;
    s.wipeOutLength = 1;
    s.background.fillKind = 0;
    s.background.colour = 0;
    s.background.alphaMode = 0;
    s.background.alphaValue = 0;
    g_screenCount = 1;
    CTitleUnit* unit = new CTitleUnit(nullptr, nullptr, 300, 250, 420, 330);
    std::snprintf(unit->m_text, sizeof unit->m_text, "%s", "HH");
    unit->m_charWidth = 40;
    unit->m_charHeight = 80;
    unit->m_originX = 300;
    unit->m_originY = 250;
    unit->m_screen = 0;
    unit->m_playMode = PM_SPIN_OUT;
    unit->m_effectLength = 10;
    unit->m_startFrame = 0;
    unit->Relayout();
    g_unitTable[g_unitCount++] = unit;
    const std::string path = TestFile("spin.acg");
    ASSERT_TRUE(SaveScreenFile(path.c_str(), 0));
    cgtest::ResetTitleModel();

    OpenedFile file(host, path);
    auto inked = [&](int frame) {
        int n = 0;
        for (uint32_t p : file.Frame(frame, 25)) n += (p >> 24) != 0;
        return n;
    };
    const int whole = inked(0), half = inked(5);
    EXPECT_GT(whole, 500);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, whole / 2);
    EXPECT_EQ(inked(9), 0);
    file.Close();
}

}  // namespace
