// The face matches kept between runs in the system folder: an answer of the file is served
// only while the file is whole and what it was made from stands as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/paths.h"
#include "platform/win/windows.h"

namespace {

std::string StorePath() { return SystemFolder() + "/facematch.dat"; }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        lines.push_back(text.substr(pos, nl - pos));
        pos = nl == std::string::npos ? text.size() : nl + 1;
    }
    return lines;
}

// The lines with a fresh "end" line (FNV-1a of everything before it).
std::string Sealed(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines)
        if (l.compare(0, 4, "end\t") != 0) text += l + "\n";
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char end[32];
    std::snprintf(end, sizeof end, "end\t%016llx\n", static_cast<unsigned long long>(h));
    return text + end;
}

void Put(const std::string& text) {
    const std::string temp = StorePath() + ".test";
    std::ofstream(temp, std::ios::binary) << text;
    std::filesystem::rename(temp, StorePath());
}

std::string Slurp() {
    std::ifstream in(StorePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Field k (from 0) of a tab-separated line changed to value.
std::string WithField(const std::string& line, int k, const std::string& value) {
    size_t from = 0;
    for (int i = 0; i < k; ++i) from = line.find('\t', from) + 1;
    const size_t to = std::min(line.find('\t', from), line.size());
    return line.substr(0, from) + value + line.substr(to);
}

struct Metrics {
    LONG ascent, descent, average;
    bool operator==(const Metrics& o) const {
        return ascent == o.ascent && descent == o.descent && average == o.average;
    }
};

class MatchStoreTest : public ::testing::Test {
protected:
    void SetUp() override { dc = CreateCompatibleDC(nullptr); }
    void TearDown() override { DeleteDC(dc); }
    Metrics Of(const char* face, int charset, int pitch) {
        HFONT f = CreateFontA(40, 0, 0, 0, FW_NORMAL, 0, 0, 0, DWORD(charset), 0, 0, 0,
                              DWORD(pitch), face);
        HGDIOBJ old = SelectObject(dc, f);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        DeleteObject(f);
        return {tm.tmAscent, tm.tmDescent, tm.tmAveCharWidth};
    }
    // The key of 宋体 in the Chinese set with a pitch byte no other test asks for.
    static std::string SongKey(int pitch) {
        std::string hex;
        for (unsigned char c : std::string("宋体")) {
            char b[3];
            std::snprintf(b, sizeof b, "%02x", c);
            hex += b;
        }
        return hex + " " + std::to_string(GB2312_CHARSET) + " 0 0 " + std::to_string(pitch);
    }
    HDC dc = nullptr;
};

TEST_F(MatchStoreTest, KeptAnswersServeOnlyWhileTheirFileAndSourcesStand) {
    // both faces matched, so the file holds them and Liberation Sans' font line
    const Metrics liberation = Of("Arial", ANSI_CHARSET, 0);
    const Metrics song = Of("宋体", GB2312_CHARSET, 0);
    ASSERT_FALSE(liberation == song);
    std::vector<std::string> base = Lines(Slurp());
    ASSERT_FALSE(base.empty());
    std::string libertyLine;
    for (const std::string& l : base)
        if (l.compare(0, 5, "font\t") == 0 && l.find("LiberationSans-Regular") != std::string::npos)
            libertyLine = l;
    ASSERT_FALSE(libertyLine.empty());
    const std::string liberty = libertyLine.substr(libertyLine.rfind('\t') + 1);
    std::string songPath;
    for (const std::string& l : base)
        if (l.compare(0, 6 + SongKey(0).size(), "match\t" + SongKey(0)) == 0)
            songPath = l.substr(l.rfind('\t') + 1);
    ASSERT_FALSE(songPath.empty());
    // a kept answer that names Liberation Sans for 宋体: served, it shows Liberation's metrics
    auto forged = [&](int pitch) {
        std::vector<std::string> lines = base;
        lines.insert(lines.end() - 1, "match\t" + SongKey(pitch) + "\t0\t" + liberty);
        return lines;
    };
    Put(Sealed(forged(0x41)));
    EXPECT_EQ(Of("宋体", GB2312_CHARSET, 0x41), liberation);

    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> damage;
    };
    // field k of the first line that starts with tag and holds part
    auto edit = [](const char* tag, const char* part, int field, const char* value) {
        return [=](std::vector<std::string>& lines) {
            for (std::string& l : lines)
                if (l.compare(0, std::strlen(tag), tag) == 0 && l.find(part) != std::string::npos) {
                    l = WithField(l, field, value);
                    return;
                }
        };
    };
    const Case cases[] = {
        {"another format", [](std::vector<std::string>& l) { l[0] += "0"; }},
        {"this library's file", edit("file\t", "cgplatform", 4, "7")},
        {"a configuration file", edit("file\t", "fonts.conf", 5, "1")},
        {"a font folder", edit("file\t", "/usr/share/fonts", 6, "1")},
        {"an answer's font file", edit("font\t", "LiberationSans", 4, "7")},
        {"fontconfig's version", edit("fc\t", "", 1, "1")},
        {"the program", edit("prg\t", "", 1, "another")},
        {"an answer whose font is not recorded",
         [&](std::vector<std::string>& l) { std::erase(l, libertyLine); }},
    };
    int pitch = 0x50;
    for (const Case& c : cases) {
        std::vector<std::string> lines = forged(pitch);
        c.damage(lines);
        Put(Sealed(lines));
        EXPECT_EQ(Of("宋体", GB2312_CHARSET, pitch), song) << c.what;
        ++pitch;
    }
    // damaged files: a wrong checksum, cut short, a folder in the file's place
    std::string sealed = Sealed(forged(pitch));
    sealed[sealed.size() - 2] = sealed[sealed.size() - 2] == '0' ? '1' : '0';
    Put(sealed);
    EXPECT_EQ(Of("宋体", GB2312_CHARSET, pitch), song) << "checksum";
    ++pitch;
    sealed = Sealed(forged(pitch));
    Put(sealed.substr(0, sealed.size() / 2));
    EXPECT_EQ(Of("宋体", GB2312_CHARSET, pitch), song) << "cut short";
    // the fresh match is written back whole, for the next process
    const std::string written = Slurp();
    EXPECT_EQ(Sealed(Lines(written)), written);
    EXPECT_NE(written.find("match\t" + SongKey(pitch) + "\t0\t" + songPath + "\n"),
              std::string::npos);
    ++pitch;
    std::filesystem::remove(StorePath());
    std::filesystem::create_directory(StorePath());
    EXPECT_EQ(Of("宋体", GB2312_CHARSET, pitch), song) << "a folder";
    std::filesystem::remove(StorePath());
    ++pitch;
    // the environment fontconfig reads
    setenv("FC_LANG", "zh-cn", 1);
    Put(Sealed(forged(pitch)));
    EXPECT_EQ(Of("宋体", GB2312_CHARSET, pitch), song) << "environment";
    unsetenv("FC_LANG");
    ++pitch;
    // with a font added at run time the kept answers are not asked
    ASSERT_GT(AddFontResourceA(WindowsNameForPath(liberty).c_str()), 0);
    Put(Sealed(forged(pitch)));
    EXPECT_EQ(Of("宋体", GB2312_CHARSET, pitch), song) << "added font";
    RemoveFontResourceA(WindowsNameForPath(liberty).c_str());
}

}  // namespace
