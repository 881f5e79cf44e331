// The settings file under faults: the viewer's own saving code killed mid-save hundreds of times, a full
// disk, and API directory names that shells and file formats treat specially.
#include "CApiListDlg.h"
#include "Message.h"
#include "ProcessExit.h"
#include "SettingsApiListStore.h"
#include "SettingsFile.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kListA = "/docs/api/;/kit/doc/;";
const std::string kListB = "/other/api/;";

class SettingsFault : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quind-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        file_ = root_ + "/Tessal/Quind.conf";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string root_;
    std::string file_;
};

// A child that saves both lists in turn, with the window values the viewer writes at exit, until killed.
[[noreturn]] void SaveForever() {
    SettingsApiListStore store;
    for (unsigned i = 0;; ++i) {
        store.WriteApis(i % 2 ? kListB : kListA);
        SettingsFile settings;
        settings.setValue(QStringLiteral("Frames"), static_cast<int>(i % 2));
        settings.setValue(QStringLiteral("WRect"), QVariantList{100, 50, 900, static_cast<int>(650 + i % 7)});
        settings.save();
    }
}

TEST_F(SettingsFault, KilledDuringSavesLeavesAReadableFileEveryTime) {
    ASSERT_TRUE(SettingsApiListStore().WriteApis(kListA));
    {
        // The file a child killed before its first save leaves: what an earlier run wrote.
        SettingsFile settings;
        settings.setValue(QStringLiteral("WRect"), QVariantList{100, 50, 900, 650});
        ASSERT_TRUE(settings.save());
    }
    std::mt19937 random(8);
    constexpr int kKills = 300;
    int readable = 0;
    for (int round = 0; round < kKills; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever();
        // Anywhere within a few saves: each takes well under a millisecond to a few.
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        SettingsFile settings;
        const auto apis = SettingsApiListStore().ReadApis();
        readable += settings.status() == QSettings::NoError && apis && (*apis == kListA || *apis == kListB) &&
                    settings.value(QStringLiteral("WRect")).toList().size() == 4;
    }
    std::size_t leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root_ + "/Tessal"))
        leftovers += entry.path().filename() != "Quind.conf" && entry.path().filename() != "Quind.conf.lock";
    RecordProperty("kills", kKills);
    RecordProperty("readable", readable);
    RecordProperty("temporary_files_left", static_cast<int>(leftovers));
    std::printf("killed during saves %d times: readable %d times, %zu temporary files left\n", kKills,
                readable, leftovers);
    EXPECT_EQ(readable, kKills);
    // And a save after all those kills still goes through (a dead writer's lock does not block it).
    EXPECT_TRUE(SettingsApiListStore().WriteApis(kListB));
}

// In a mount namespace of its own: a full file system under the settings, then OK in the API list
// dialog. Reports the message and the exit code through the pipe; the file is compared before and after.
[[noreturn]] void OkOnAFullDisk(const std::string& configHome, int report) {
    auto fail = [&](const char* what) {
        (void)!write(report, what, std::strlen(what));
        _exit(100);
    };
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", configHome.c_str(), "tmpfs", 0, "size=64k") != 0)
        fail("cannot mount a small file system");
    if (!SettingsApiListStore().WriteApis(kListA))
        fail("cannot write the first settings");
    const std::string before = [&] {
        std::ifstream in(configHome + "/Tessal/Quind.conf", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    {
        std::ofstream filler(configHome + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            ;
    }
    int argc = 1;
    char name[] = "harden_settings_tests";
    char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    SettingsApiListStore store;
    quind::SetApiListStore(&store);
    quind::SetMessageHandler([&](const std::string& text, quind::MessageButtons, quind::MessageIcon) {
        (void)!write(report, text.data(), text.size());
        return quind::MessageAnswer::Ok;
    });
    quind::SetProcessExit([&](int code) {
        std::ifstream in(configHome + "/Tessal/Quind.conf", std::ios::binary);
        const std::string after(std::istreambuf_iterator<char>(in), {});
        _exit(after == before ? code & 0xFF : 101);
    });
    const auto apis = store.ReadApis();
    quind::ReadApiList(apis ? std::optional<std::string_view>(*apis) : std::nullopt);
    CApiListDlg dialog(nullptr);
    dialog.accept();
    fail("the dialog accepted OK on a full disk");
    _exit(102);
}

TEST_F(SettingsFault, AFullDiskKeepsTheOldFileAndSaysFailedToUpdateSettings) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    int pipe_[2];
    ASSERT_EQ(pipe(pipe_), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipe_[0]);
        OkOnAFullDisk(root_, pipe_[1]);
    }
    close(pipe_[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(pipe_[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    close(pipe_[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 254) << "101: the old file changed; said: " << said;
    EXPECT_EQ(said, "Failed to update settings");
}

struct NameCase {
    const char* name;
    const char* directory;
};

class ApiDirectoryName : public SettingsFault, public testing::WithParamInterface<NameCase> {};

TEST_P(ApiDirectoryName, SurvivesTheSettingsFileUnchanged) {
    const quind::ApiList list{{GetParam().directory, "/plain/"}};
    SettingsApiListStore store;
    ASSERT_TRUE(store.WriteApis(quind::FormatApiList(list)));
    const auto read = store.ReadApis();
    ASSERT_TRUE(read);
    EXPECT_EQ(quind::ParseApiList(*read).directories, list.directories);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ApiDirectoryName,
    testing::Values(NameCase{"Blanks", "/docs/my api  set/"}, NameCase{"Newline", "/docs/two\nlines/"},
                    NameCase{"LeadingDash", "/docs/-rf/"}, NameCase{"Quotes", "/docs/\"it's\"/"},
                    NameCase{"CommandSubstitution", "/docs/$(x)`y`/"},
                    NameCase{"NotUtf8", "/docs/\xff\xfe\xe9/"}, NameCase{"Utf8", "/docs/caf\xc3\xa9/"},
                    NameCase{"IniSpecials", "/docs/a=b,c\\d#e[f]/"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

} // namespace
