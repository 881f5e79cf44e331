// Which creation failure a file system gives.
#include "FolderPath.h"

#include <gtest/gtest.h>

using quind::CreationFailure;
using quind::CreationFailureFor;

// The medium is judged before the read-only flag: iso9660 and udf are optical either way, while
// ext4 and vfat count as write-protected when read-only. A "fuse." prefix alone decides nothing,
// as sshfs is a network and ntfs-3g is not. An empty type falls back to Other.
TEST(CreationFailure, FollowsTheKindOfFileSystem) {
    struct Case {
        const char* type;
        bool readOnly;
        CreationFailure expected;
    };
    const Case cases[] = {
        {"ext4", false, CreationFailure::Other},         {"ext4", true, CreationFailure::WriteProtected},
        {"vfat", true, CreationFailure::WriteProtected}, {"nfs4", false, CreationFailure::Network},
        {"cifs", false, CreationFailure::Network},       {"fuse.sshfs", false, CreationFailure::Network},
        {"fuse.ntfs-3g", false, CreationFailure::Other}, {"iso9660", true, CreationFailure::OpticalMedium},
        {"udf", false, CreationFailure::OpticalMedium},  {"", false, CreationFailure::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreationFailureFor(c.type, c.readOnly), c.expected)
            << c.type << (c.readOnly ? " ro" : " rw");
}
