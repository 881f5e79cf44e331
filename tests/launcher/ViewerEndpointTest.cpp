/*
 * Checks where the viewer's socket and lock file are placed and which directories are accepted to
 * hold them. Each test gets a fresh directory under /tmp; the first three then set or clear
 * XDG_RUNTIME_DIR and read the paths from LocateViewerEndpoint, while the last calls
 * EnsurePrivateDirectory directly. The variable outlives a test, so a test that depends on it sets
 * or clears it first.
 */
#include "ViewerEndpoint.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace quind {
namespace {

class ViewerEndpointTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quind-endpoint-XXXXXX";
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array. The
        // directory gets mode 0700, which lets the first test use it as a runtime directory.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string root_;
};

TEST_F(ViewerEndpointTest, LivesInTheUsersRuntimeDirectory) {
    setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
    const auto endpoint = LocateViewerEndpoint();
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(endpoint->socketPath, root_ + "/Quindaloo");
    EXPECT_EQ(endpoint->lockPath, root_ + "/Quindaloo.lock");
}

TEST_F(ViewerEndpointTest, WithoutARuntimeDirectoryUsesAPrivateFolderInTmp) {
    unsetenv("XDG_RUNTIME_DIR");
    const auto endpoint = LocateViewerEndpoint();
    ASSERT_TRUE(endpoint);
    const std::string folder = "/tmp/Quindaloo-" + std::to_string(geteuid());
    EXPECT_EQ(endpoint->socketPath, folder + "/Quindaloo");
    // lstat does not follow a link, so the mode checked is that of the folder itself.
    struct stat info {};
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(ViewerEndpointTest, ARuntimeDirectoryOthersCanEnterIsNotUsed) {
    // Another user's socket there would get the word.
    ASSERT_EQ(chmod(root_.c_str(), 0777), 0);
    setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
    const auto endpoint = LocateViewerEndpoint();
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(endpoint->socketPath, "/tmp/Quindaloo-" + std::to_string(geteuid()) + "/Quindaloo");
}

TEST_F(ViewerEndpointTest, APrivateDirectoryIsCreatedOrAcceptedOnlyWhenItIsSafe) {
    const std::string fresh = root_ + "/fresh";
    EXPECT_TRUE(EnsurePrivateDirectory(fresh));
    EXPECT_TRUE(EnsurePrivateDirectory(fresh)) << "an existing one of ours is fine";

    const std::string link = root_ + "/link";
    std::filesystem::create_directory_symlink(fresh, link);
    EXPECT_FALSE(EnsurePrivateDirectory(link)) << "a link may lead anywhere";

    const std::string open = root_ + "/open";
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    // The umask can remove bits from the mode given to mkdir; chmod sets exactly 0755.
    ASSERT_EQ(chmod(open.c_str(), 0755), 0);
    EXPECT_FALSE(EnsurePrivateDirectory(open)) << "others could enter it";

    const std::string file = root_ + "/file";
    ASSERT_EQ(close(creat(file.c_str(), 0600)), 0);
    EXPECT_FALSE(EnsurePrivateDirectory(file));

    // Giving a directory to another user takes root's rights, so other users skip this case.
    if (geteuid() == 0) {
        const std::string foreign = root_ + "/foreign";
        ASSERT_EQ(mkdir(foreign.c_str(), 0700), 0);
        ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(EnsurePrivateDirectory(foreign)) << "made by another user";
    }
}

} // namespace
} // namespace quind
