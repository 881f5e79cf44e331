// Creating a folder where the user may not write: the folder picker says so and creates nothing. Run as
// an ordinary user (ctest drops root first: root may write anywhere).
#include "CFolderDialog.h"
#include "CFolderEdit.h"
#include "ScriptedMessages.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(UnwritableParent, CreationSaysPermissionAndCreatesNothing) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString parent = root.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(parent));
    ASSERT_EQ(chmod(QFile::encodeName(parent).constData(), 0555), 0);

    ScriptedMessages messages({quind::MessageAnswer::Yes});
    CFolderDialog dialog(root.path(), {}, nullptr);
    dialog.show();
    const QString typed = parent + QStringLiteral("/new/sub");
    dialog.folderEdit()->setText(typed);
    dialog.selectButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>{typed.toStdString() +
                                            "\nThis folder does not exist.\n\nDo you want to create it?",
                                        "You do not have permission\nto create this folder."}));
    EXPECT_FALSE(QDir(parent + QStringLiteral("/new")).exists());
    chmod(QFile::encodeName(parent).constData(), 0755);
}
