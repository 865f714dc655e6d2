// The team library: written and read back whole, foreign and damaged files, the bounds of
// its tables and the weight as the list and the board show it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

#include "generators/team_library.h"
#include "model/title_model.h"
#include "platform/win/kernel.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a program folder of its own, named after the process id and the test, so that
// runs side by side never share a library file. The library functions find the file through the
// global g_programDir, while the tests look at the same file through the member file, so the two
// paths must agree.
class TeamLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("cg_teams_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left behind by a run that was cut off is
        // cleared first.
        fs::remove_all(folder);
        fs::create_directories(folder / "libs");
        std::snprintf(g_programDir, sizeof g_programDir, "%s", folder.string().c_str());
        file = (folder / "libs" / "sportteam.lib").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // A file that cannot be opened gives an empty vector, not an error.
    static std::vector<uint8_t> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // Opening truncates the file, so shorter contents leave no old tail, and the temporary stream
    // is flushed and closed before the function returns.
    static void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The record starts zeroed, so the bytes behind each terminator are fixed. The number in each
    // text makes swapped records show.
    static TeamRecord Team(int i) {
        TeamRecord t{};
        std::snprintf(t.name, sizeof t.name, "队%d", i);
        std::snprintf(t.coach, sizeof t.coach, "教练%d", i);
        std::snprintf(t.leader, sizeof t.leader, "领队%d", i);
        return t;
    }
    // Takes the team as an index and stores it as an id counted from kTeamIdBase. The weights are
    // quarters, which a float holds exactly, and a reserved byte is set so that losing it on the
    // way through the file would show. Player(5, 9) is 179 high, weighs 62.25 and is 29 years old.
    static PlayerRecord Player(int team, int i) {
        PlayerRecord p{};
        p.teamId = kTeamIdBase + team;
        p.number = i;
        std::snprintf(p.name, sizeof p.name, "队员%d", i);
        p.height = 170 + i % 30;
        p.weight = 60.25f + float(i % 7);
        p.age = 20 + i % 15;
        p.reserved[7] = uint8_t(i);
        return p;
    }

    fs::path folder;
    std::string file;
};

TEST_F(TeamLibraryTest, WrittenThenReadGivesTheSameTeamsAndPlayers) {
    std::vector<TeamRecord> teams;
    std::vector<PlayerRecord> players;
    for (int i = 0; i < 3; ++i) teams.push_back(Team(i));
    for (int i = 0; i < 7; ++i) players.push_back(Player(i % 3, i));
    ASSERT_TRUE(WriteTeamLibrary(teams.data(), 3, players.data(), 7));
    const std::vector<uint8_t> bytes = Bytes(file);
    // A header of 124 bytes, then 472 a team and 340 a player: 124 + 1416 + 2380 = 3920.
    ASSERT_EQ(bytes.size(), 124u + 3 * 472 + 7 * 340);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "KMX SportTeamLib");
    uint32_t magic = 0, t = 0, p = 0;
    std::memcpy(&magic, &bytes[64], 4);
    std::memcpy(&t, &bytes[68], 4);
    std::memcpy(&p, &bytes[72], 4);
    EXPECT_EQ(magic, 0x7FF7FEu);
    EXPECT_EQ(t, 3u);
    EXPECT_EQ(p, 7u);
    // The text fills bytes 0 to 15, so this range begins with its terminator.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.begin() + 64), std::vector<uint8_t>(48, 0));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 76, bytes.begin() + 124), std::vector<uint8_t>(48, 0));

    // The reader is given no capacity, so the tables must have room for the largest library.
    std::vector<TeamRecord> teamsBack(kMaxTeams);
    std::vector<PlayerRecord> playersBack(kMaxPlayers);
    int T = -1, P = -1, status = -1;
    ASSERT_TRUE(ReadTeamLibrary(teamsBack.data(), &T, playersBack.data(), &P, &status));
    EXPECT_EQ(status, TEAM_LIBRARY_OK);
    ASSERT_EQ(T, 3);
    ASSERT_EQ(P, 7);
    // Whole records are compared, reserved bytes included.
    EXPECT_EQ(std::memcmp(teamsBack.data(), teams.data(), 3 * sizeof(TeamRecord)), 0);
    EXPECT_EQ(std::memcmp(playersBack.data(), players.data(), 7 * sizeof(PlayerRecord)), 0);
    // the counts alone, without tables
    T = P = 0;
    EXPECT_TRUE(ReadTeamLibrary(nullptr, &T, nullptr, &P));
    EXPECT_EQ(T + P, 10);

    // a full library: 100 teams, 2,000 players
    teams.assign(kMaxTeams, Team(1));
    players.assign(kMaxPlayers, Player(5, 9));
    ASSERT_TRUE(WriteTeamLibrary(teams.data(), kMaxTeams, players.data(), kMaxPlayers));
    ASSERT_TRUE(ReadTeamLibrary(teamsBack.data(), &T, playersBack.data(), &P));
    EXPECT_EQ(T, 100);
    EXPECT_EQ(P, 2000);
    // beyond the tables nothing is written
    EXPECT_FALSE(WriteTeamLibrary(teams.data(), 101, players.data(), 0));
    // The vector holds only 2,000 players, so the count has to be refused before the table is
    // read. With no teams, only the player limit can refuse.
    EXPECT_FALSE(WriteTeamLibrary(teams.data(), 0, players.data(), 2001));
}

TEST_F(TeamLibraryTest, AForeignOrDamagedFileReadsAsNothingAndStaysAsItIs) {
    std::vector<TeamRecord> teams{Team(0), Team(1)};
    std::vector<PlayerRecord> players{Player(0, 1), Player(1, 2)};
    ASSERT_TRUE(WriteTeamLibrary(teams.data(), 2, players.data(), 2));
    const std::vector<uint8_t> good = Bytes(file);
    auto put = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    // A wrong text, magic or header length means foreign; a good header whose counts break the
    // limits or don't fit the file means damaged. The good file has 124 + 944 + 680 = 1748 bytes,
    // and a third player would need 2088. As a signed int, 0xFFFFFFFF is -1, which a check of the
    // upper limit alone would let through.
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        int status;
    } cases[] = {
        {"another text", [](std::vector<uint8_t>& b) { b[4] = 'X'; }, TEAM_LIBRARY_FOREIGN},
        {"a longer text", [](std::vector<uint8_t>& b) { b[16] = 'X'; }, TEAM_LIBRARY_FOREIGN},
        {"another magic", [&](std::vector<uint8_t>& b) { put(b, 64, 0x7FF7FF); }, TEAM_LIBRARY_FOREIGN},
        {"a short header", [](std::vector<uint8_t>& b) { b.resize(100); }, TEAM_LIBRARY_FOREIGN},
        {"101 teams", [&](std::vector<uint8_t>& b) { put(b, 68, 101); }, TEAM_LIBRARY_DAMAGED},
        {"2,001 players", [&](std::vector<uint8_t>& b) { put(b, 72, 2001); }, TEAM_LIBRARY_DAMAGED},
        {"counts beyond the file", [&](std::vector<uint8_t>& b) { put(b, 72, 3); }, TEAM_LIBRARY_DAMAGED},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }, TEAM_LIBRARY_DAMAGED},
        {"huge counts", [&](std::vector<uint8_t>& b) { put(b, 68, 0xFFFFFFFF); put(b, 72, 0xFFFFFFFF); },
         TEAM_LIBRARY_DAMAGED},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        Save(file, bytes);
        std::vector<TeamRecord> t(kMaxTeams, Team(7));
        // Values no read would give here, so that any write to the outputs of a refused read
        // shows.
        int T = 42, P = 43, status = -1;
        EXPECT_FALSE(ReadTeamLibrary(t.data(), &T, nullptr, &P, &status)) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(T, 42) << c.what;
        EXPECT_EQ(P, 43) << c.what;
        EXPECT_STREQ(t[0].name, Team(7).name) << c.what;
        EXPECT_EQ(Bytes(file), bytes) << c.what;
    }
    fs::remove(file);
    int status = -1, T = 0, P = 0;
    EXPECT_FALSE(ReadTeamLibrary(nullptr, &T, nullptr, &P, &status));
    EXPECT_EQ(status, TEAM_LIBRARY_MISSING);
}

TEST_F(TeamLibraryTest, AFailedWriteLeavesTheOldFile) {
    std::vector<TeamRecord> teams{Team(0)};
    ASSERT_TRUE(WriteTeamLibrary(teams.data(), 1, nullptr, 0));
    const std::vector<uint8_t> before = Bytes(file);
    // The handle shares reading only, so while it is open the file can be neither written nor
    // replaced.
    HANDLE held = CreateFileA(TeamLibraryPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    teams.push_back(Team(1));
    EXPECT_FALSE(WriteTeamLibrary(teams.data(), 2, nullptr, 0));
    CloseHandle(held);
    EXPECT_EQ(Bytes(file), before);
}

TEST(TeamWeight, WholeWeightsShowOneZeroAndOthersTheirHundredths) {
    // The whole-number test comes after rounding to hundredths: 100.004 becomes 100.00 and shows
    // one zero. As a float, 62.3 lies just below its decimal value, so cutting off instead of
    // rounding would show 62.29. Negative and huge weights show as zero.
    const struct {
        float kg;
        const char* shown;
    } cases[] = {{65.0f, "65.0"}, {62.3f, "62.30"}, {62.05f, "62.05"}, {62.5f, "62.50"}, {0.0f, "0.0"},
                 {99.99f, "99.99"}, {100.004f, "100.0"}, {-3.0f, "0.0"}, {1e30f, "0.0"}};
    for (const auto& c : cases) EXPECT_EQ(FormatWeight(c.kg), c.shown) << c.kg;
    // NaN compares false with every bound, so a check that only rejects values below or above a
    // limit would miss it.
    EXPECT_EQ(FormatWeight(std::numeric_limits<float>::quiet_NaN()), "0.0");
    EXPECT_EQ(FormatWeight(std::numeric_limits<float>::infinity()), "0.0");
}

}  // namespace
