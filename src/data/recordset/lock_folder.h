#pragma once
// The folder where the embedded engine keeps its lock files. Whoever can
// write there can disturb or read the locks of the databases this user
// opens, so it must be this user's alone.
#include <sys/types.h>

#include <string>

#include "platform/errors.h"

namespace data {

// The lock folder cannot be used; the text says which folder, why, and what
// to do (Latin-1).
class LockFolderRefused : public platform::EInOutError {
public:
    explicit LockFolderRefused(const std::string& message) : platform::EInOutError(message) {}
};

// Makes `folder` the lock folder of the user `owner`: creates it with mode
// 0700 when it does not exist; an existing one is taken only when it is a
// folder (not a link to one) owned by `owner` that neither its group nor
// others may write. Otherwise throws LockFolderRefused.
void UseOwnLockFolder(const std::string& folder, uid_t owner);

}  // namespace data
