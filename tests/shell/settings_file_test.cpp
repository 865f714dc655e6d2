// Zol_CG.sys read and written by itself: what a short, long, damaged or missing file gives,
// the values held to their ranges, the 540 bytes written whole, and a file that cannot be
// written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "shell/settings_file.h"

namespace {

namespace fs = std::filesystem;

// An all-zero record carries neither the size 264 nor the magic 0xEF6EB, so ValidateSettingsRecord
// resets it to the defaults: wipeInLength 100, holdLength 0.
SettingsRecord DefaultSettings() {
    SettingsRecord s;
    std::memset(&s, 0, sizeof s);
    ValidateSettingsRecord(&s);
    return s;
}

// The flag true gives timeBase 0, while GoodFile passes false and gets timeBase 1. That
// difference, with brightness 123 against 99, lets the tests tell a card that was read from one
// left alone.
CardRecord DefaultCard() {
    CardRecord c;
    SetDefaultCardRecord(&c, true);
    return c;
}

// A well-formed file: a card record, a settings record of its own and a DVE path.
SettingsFile GoodFile() {
    SettingsFile f;
    // Zeroing the whole struct first fixes the bytes after the path's terminator too; the write
    // test compares files byte for byte and would fail on leftover garbage.
    std::memset(&f, 0, sizeof f);
    SetDefaultCardRecord(&f.card, false);
    f.card.brightness = 99;
    f.settings = DefaultSettings();
    f.settings.wipeInLength = 75;
    f.settings.fieldChoice = 2;
    f.settings.wipeOutLength = 30;
    f.settings.safeFrame = 1;
    f.settings.transparency = 200;
    f.settings.holdLength = 50;
    std::strcpy(f.dveImagePath, "C:\\dve\\frame.tga");
    return f;
}

// The struct's raw memory is the file image: 20 bytes of card, 264 of settings, then 256 of path,
// 540 in all.
std::vector<char> Bytes(const SettingsFile& f) {
    const char* p = reinterpret_cast<const char*>(&f);
    return std::vector<char>(p, p + sizeof f);
}

// Each test gets its own temporary folder and starts with default records and the path "held", so
// a value the reader leaves untouched can be recognised afterwards.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cg_settings_XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the string itself, so pattern holds the real folder
        // name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The code under test gets a Windows-style name, while Put and OnDisk reach the same file
        // through dir.
        path = SettingsFilePath(WindowsNameForPath(dir.string()).c_str());
        card = DefaultCard();
        settings = DefaultSettings();
        std::strcpy(dve, "held");
        cgtest::ClearMessageBoxes();
    }
    void TearDown() override { fs::remove_all(dir); }

    void Put(const std::vector<char>& bytes) {
        std::ofstream out(dir / "Zol_CG.sys", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    // A file that cannot be opened comes back as an empty vector, the same as an empty file.
    std::vector<char> OnDisk() const {
        std::ifstream in(dir / "Zol_CG.sys", std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }
    void Read() { ReadSettingsFile(path.c_str(), &card, &settings, dve); }
    // Counts every entry in the folder, so a temporary file left by a write shows up as a count
    // above 1.
    int FilesInFolder() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir)) n += e.exists();
        return n;
    }

    fs::path dir;
    std::string path;
    CardRecord card;
    SettingsRecord settings;
    char dve[kDvePathSize];
};

TEST_F(SettingsFileTest, AWellFormedFileIsTakenWithTheCompressorOptionsCleared) {
    SettingsFile f = GoodFile();
    // Non-zero filler, so the zeros expected after the read can only come from the reader clearing
    // this field.
    std::memset(f.settings.compressorOptions, 0x5A, sizeof f.settings.compressorOptions);
    Put(Bytes(f));
    Read();
    EXPECT_EQ(card.brightness, 99);
    EXPECT_EQ(card.timeBase, 1);
    EXPECT_EQ(settings.wipeInLength, 75);
    EXPECT_EQ(settings.fieldChoice, 2);
    EXPECT_EQ(settings.holdLength, 50);
    EXPECT_EQ(settings.transparency, 200);
    for (uint8_t b : settings.compressorOptions) ASSERT_EQ(b, 0);
    EXPECT_STREQ(dve, "C:\\dve\\frame.tga");
}

TEST_F(SettingsFileTest, AWrongSizeOrMagicResetsTheRecord) {
    // The first pass spoils the size by one, the second the magic; either alone must reset the
    // whole settings record.
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which ? "magic" : "size");
        SettingsFile f = GoodFile();
        (which ? f.settings.magic : f.settings.size) += 1;
        Put(Bytes(f));
        settings = DefaultSettings();
        // The default is 0, so a reader that merely kept the caller's record would leave this 9
        // behind and fail the byte comparison below.
        settings.holdLength = 9;
        Read();
        uint8_t expected[264] = {};
        const uint32_t head[] = {264, 0xEF6EB};
        std::memcpy(expected, head, sizeof head);
        // Three 32-bit values at offsets 52, 56 and 60 are, with the size and magic, the only
        // non-zero defaults; every other byte of the 264 must be zero.
        const int32_t at52[] = {100, 0, 1};
        std::memcpy(expected + 52, at52, sizeof at52);
        EXPECT_EQ(std::memcmp(&settings, expected, sizeof expected), 0);
        // the card record and the path are still read
        EXPECT_EQ(card.brightness, 99);
        EXPECT_STREQ(dve, "C:\\dve\\frame.tga");
    }
}

TEST_F(SettingsFileTest, ShortLongMissingAndFolderFiles) {
    const std::vector<char> good = Bytes(GoodFile());
    // Cuts the good file to its first n bytes. The parts end at 20, 284 and 540, and a part counts
    // as read only when it is complete: 400 bytes hold card and settings but just 116 of the
    // path's 256, so the path stays "held".
    auto first = [&](size_t n) { return std::vector<char>(good.begin(), good.begin() + std::ptrdiff_t(n)); };
    struct Case {
        const char* name;
        std::function<void()> make;
        bool cardRead, settingsRead, dveRead;
    } cases[] = {
        {"missing", [] {}, false, false, false},
        {"empty", [&] { Put({}); }, false, false, false},
        {"half a card", [&] { Put(first(10)); }, false, false, false},
        {"card only", [&] { Put(first(20)); }, true, false,
         false},
        {"half a path", [&] { Put(first(400)); }, true, true, false},
        {"no path", [&] { Put(first(284)); }, true, true,
         false},
        {"longer", [&] {
             std::vector<char> b = good;
             // 360 bytes beyond the 540 are ignored and all three parts are still read.
             b.resize(900, 'x');
             Put(b);
         },
         true, true, true},
        {"a folder", [&] { fs::create_directory(dir / "Zol_CG.sys"); }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all copes with a file, a folder or nothing at all, so no case inherits what the
        // one before it left.
        fs::remove_all(dir / "Zol_CG.sys");
        c.make();
        card = DefaultCard();
        settings = DefaultSettings();
        std::strcpy(dve, "held");
        Read();
        EXPECT_EQ(card.brightness, c.cardRead ? 99 : 123);
        EXPECT_EQ(card.timeBase, c.cardRead ? 1 : 0);
        EXPECT_EQ(settings.wipeInLength, c.settingsRead ? 75 : 100);
        EXPECT_EQ(settings.holdLength, c.settingsRead ? 50 : 0);
        EXPECT_STREQ(dve, c.dveRead ? "C:\\dve\\frame.tga" : "held");
    }
}

// Out-of-range values do not all go to the nearest limit: transparency 900 becomes 255 and
// keyState 9 becomes 2, but fieldChoice 7 becomes 1, although 2 is accepted elsewhere, and
// signalSource 4 becomes 0.
TEST_F(SettingsFileTest, StoredValuesAreHeldToTheirRanges) {
    SettingsFile f = GoodFile();
    std::memset(f.dveImagePath, 'A', sizeof f.dveImagePath);  // no terminating zero
    f.settings.fieldChoice = 7;
    f.settings.dragColouring = -3;
    f.settings.wipeInLength = -5;
    f.settings.holdLength = 1000000000;
    f.settings.safeFrame = 4;
    f.settings.transparency = 900;
    f.card.keyState = 9;
    f.card.genlock = 5;
    f.card.signalSource = 4;
    f.card.videoGain = 60000;
    f.card.sdiHorizontalPhase = 5000;
    Put(Bytes(f));
    Read();
    // The field fills all 256 bytes without a terminator; the reader keeps 255 characters and ends
    // the string itself.
    EXPECT_EQ(std::string(dve), std::string(255, 'A'));
    EXPECT_EQ(settings.fieldChoice, 1);
    EXPECT_EQ(settings.dragColouring, 0);
    EXPECT_EQ(settings.wipeInLength, 0);
    // The upper limit is 120 * 30 + 29 = 3629.
    EXPECT_EQ(settings.holdLength, 120 * 30 + 29);
    EXPECT_EQ(settings.safeFrame, 1);
    EXPECT_EQ(settings.transparency, 255);
    EXPECT_EQ(card.keyState, 2);
    EXPECT_EQ(card.genlock, 1);
    EXPECT_EQ(card.signalSource, 0);
    EXPECT_EQ(card.videoGain, 511);
    EXPECT_EQ(card.sdiHorizontalPhase, 863u);
}

TEST_F(SettingsFileTest, WritesTheWhole540BytesAndReadsThemBack) {
    const SettingsFile good = GoodFile();
    SettingsFile dirty = good;
    // Reserved bytes set in memory must reach the disk as zeros, which is why the file is compared
    // with good and not with dirty.
    std::memset(dirty.settings.zero80, 7, sizeof dirty.settings.zero80);
    ASSERT_TRUE(WriteSettingsFile(path.c_str(), dirty.card, dirty.settings, "C:\\dve\\frame.tga"));
    EXPECT_EQ(OnDisk(), Bytes(good));  // reserved bytes and the bytes after the path zero
    EXPECT_EQ(FilesInFolder(), 1);     // no temporary left
    Read();
    EXPECT_EQ(std::memcmp(&card, &good.card, sizeof card), 0);
    EXPECT_EQ(std::memcmp(&settings, &good.settings, sizeof settings), 0);
    EXPECT_STREQ(dve, good.dveImagePath);
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenKeepsTheOldOneAndTellsTheOperatorOnce) {
    const SettingsFile good = GoodFile();
    Put(Bytes(good));
    // another program holds the file without sharing writes
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SettingsRecord changed = good.settings;
    // Differs from the 75 on disk, so a write that slipped through would change the file's bytes.
    changed.wipeInLength = 12;
    EXPECT_FALSE(StoreSettingsFile(nullptr, "Quib字幕 2.84", path.c_str(), good.card, changed, ""));
    // The handle must be closed before the last part of the test, where a write to this same path
    // has to succeed.
    CloseHandle(held);
    EXPECT_EQ(OnDisk(), Bytes(good));
    // The failed attempt must not leave a temporary file beside the old one.
    EXPECT_EQ(FilesInFolder(), 1);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].caption, "Quib字幕 2.84");
    EXPECT_EQ(cgtest::MessageBoxes()[0].icon, UINT(MB_ICONEXCLAMATION));

    // a program folder that is gone: nothing written, one message
    cgtest::ClearMessageBoxes();
    // This subfolder is never created, so the write fails for want of a folder and not because of
    // a sharing conflict.
    const std::string gone = SettingsFilePath(WindowsNameForPath((dir / "gone").string()).c_str());
    EXPECT_FALSE(StoreSettingsFile(nullptr, "t", gone.c_str(), good.card, good.settings, ""));
    EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);
    // and a good write asks nothing
    cgtest::ClearMessageBoxes();
    EXPECT_TRUE(StoreSettingsFile(nullptr, "t", path.c_str(), good.card, changed, ""));
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
    // Reading the file back shows that the 12 refused earlier has now replaced the 75.
    ReadSettingsFile(path.c_str(), &card, &settings, dve);
    EXPECT_EQ(settings.wipeInLength, 12);
}

}  // namespace
