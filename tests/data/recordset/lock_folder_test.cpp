// The embedded engine's lock folder is taken only when it is the user's
// own: created private, or refused with a message that names it and says why.
#include "data/recordset/lock_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/text.h"
#include "support/tempdir.h"

namespace {

constexpr uid_t kAnotherUser = 4242;

struct LockFolderCase {
    const char* name;
    // Puts something at `folder` (or nothing); false when the case cannot
    // be set up here (another owner needs root).
    std::function<bool(const std::string& folder)> arrange;
    const char* refusal;  // part of the message (UTF-8); nullptr: the folder is taken
    const char* relative = "firebird-test";  // where, in the test's folder
    mode_t takenMode = 0700;                 // a taken folder keeps its mode
};

std::ostream& operator<<(std::ostream& out, const LockFolderCase& c) { return out << c.name; }

bool MakeFolder(const std::string& folder, mode_t mode) {
    // chmod after mkdir: the creation mask must not decide the case.
    return ::mkdir(folder.c_str(), 0700) == 0 && ::chmod(folder.c_str(), mode) == 0;
}

class LockFolderTest : public testing::TestWithParam<LockFolderCase> {
protected:
    testsupport::TempDir dir_;
};

TEST_P(LockFolderTest, OnlyTheUsersOwnFolderIsTaken) {
    const LockFolderCase& c = GetParam();
    const std::string folder = dir_.file(c.relative);
    if (!c.arrange(folder)) GTEST_SKIP() << "another owner needs root";
    const uid_t me = geteuid();
    if (!c.refusal) {
        EXPECT_NO_THROW(data::UseOwnLockFolder(folder, me));
        struct stat status {};
        ASSERT_EQ(::lstat(folder.c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_mode & 07777, c.takenMode);
        EXPECT_EQ(status.st_uid, me);
        return;
    }
    try {
        data::UseOwnLockFolder(folder, me);
        ADD_FAILURE() << "the folder was taken";
    } catch (const data::LockFolderRefused& e) {
        const std::string text = platform::Utf8(e.what());
        EXPECT_NE(text.find("\"" + folder + "\""), std::string::npos) << text;
        EXPECT_NE(text.find(c.refusal), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    , LockFolderTest,
    testing::Values(
        LockFolderCase{"MissingIsCreatedPrivate", [](const std::string&) { return true; }, nullptr},
        LockFolderCase{"OursAndPrivateIsTaken", [](const std::string& f) { return MakeFolder(f, 0700); }, nullptr},
        LockFolderCase{"OursReadableByOthersIsTaken", [](const std::string& f) { return MakeFolder(f, 0755); },
                       nullptr, "firebird-test", 0755},
        LockFolderCase{"AnotherOwnerIsRefused",
                       [](const std::string& f) {
                           return MakeFolder(f, 0700) && ::chown(f.c_str(), kAnotherUser, static_cast<gid_t>(-1)) == 0;
                       },
                       "pertence a outro usuário (número 4242)"},
        LockFolderCase{"GroupWritableIsRefused", [](const std::string& f) { return MakeFolder(f, 0770); },
                       "outros usuários podem gravar nela (permissões 0770)"},
        LockFolderCase{"WorldWritableIsRefused", [](const std::string& f) { return MakeFolder(f, 01777); },
                       "outros usuários podem gravar nela (permissões 1777)"},
        LockFolderCase{"LinkToAPrivateFolderIsRefused",
                       [](const std::string& f) {
                           return MakeFolder(f + "-target", 0700) && ::symlink((f + "-target").c_str(), f.c_str()) == 0;
                       },
                       "link"},
        LockFolderCase{"FileOfThatNameIsRefused",
                       [](const std::string& f) {
                           testsupport::WriteFile(f, "");
                           return true;
                       },
                       "existe um arquivo com esse nome"},
        LockFolderCase{"FolderThatCannotBeCreated", [](const std::string&) { return true; },
                       "Não foi possível criar a pasta de bloqueio", "no-such-folder/firebird-test"}),
    [](const testing::TestParamInfo<LockFolderCase>& info) { return std::string(info.param.name); });

}  // namespace
