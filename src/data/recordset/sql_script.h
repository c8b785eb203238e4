#pragma once
// SQL scripts as isql reads them: statements ended by ";", with quotes and
// comments that may hold a ";" of their own.
#include <string>
#include <string_view>
#include <vector>

#include "data/firebird/client.h"

namespace data {

// The statements of a script, without their ";" and surrounding blanks.
// Statements made only of blanks and comments are dropped. SET TERM is not
// understood: a script must not hold procedure bodies. A comment opened
// with "/*" and never closed fails with fb::Error naming its line.
std::vector<std::string> SplitSqlScript(std::string_view script);

// Runs every statement of a script. Each statement that changes the schema
// is committed on its own, so the next ones see it; runs of INSERT, UPDATE
// and DELETE share one transaction. isql's own commands (COMMIT, SET SQL
// DIALECT, SET NAMES, SET AUTODDL) are skipped. Stops at the first failure
// with the statement's text added to the error.
void RunSqlScript(fb::Attachment& attachment, std::string_view script);

}  // namespace data
