// The simulated card's window sink on a display server of the test's own (Xvfb).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "card_fixture.h"

namespace {

using cgtest::CardTest;

// An Xvfb of its own for the test's life; display() is empty when none could start.
class Xvfb {
public:
    Xvfb() {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {};
        ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : 0;  // the display number, once ready
        close(fds[0]);
        if (n > 0) display_ = ":" + std::string(buf, size_t(n - (buf[n - 1] == '\n')));
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST_F(CardTest, WindowShowsWhatIsOnAir) {
    Xvfb server;
    if (server.display().empty()) GTEST_SKIP() << "no Xvfb";
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("ZOLCG_CARD_SINK", "x11", 1);
    MakeCard();
    g_card->ColourBars(576);
    g_card->WaitVblank(1);
    std::vector<uint32_t> air(720 * 576), shown(720 * 576);
    ASSERT_EQ(xomsim_on_air(air.data()), 576);
    ASSERT_EQ(xomsim_window_picture(shown.data()), 576);
    EXPECT_EQ(shown[300 * 720 + 95], 0xFFBFBF00u);
    EXPECT_EQ(shown, air);
    DropCard();
    EXPECT_EQ(xomsim_window_picture(shown.data()), 0);
    unsetenv("ZOLCG_CARD_SINK");
    unsetenv("DISPLAY");
}

}  // namespace
