#pragma once
// A program installation in a temporary folder: the program folder with its
// MIRANTEX.INI, drive C: mapped inside the folder, and a real main database
// where an empty server address puts it (embedded).
#include <string>
#include <utility>
#include <vector>

#include "data/firebird/client.h"
#include "support/tempdir.h"

namespace testsupport {

// One line of MIRANTEX.INI: the 48-character label, a blank, the value, CR LF.
std::string IniLine(const std::string& label, const std::string& value);

// The first column of the first row of a select on a database file, as text
// ("" for null / no row); a text blob is read whole.
std::string Scalar(const std::string& database, const std::string& sql, const std::vector<fb::Value>& params = {});

class Installation {
public:
    // settings: MIRANTEX.INI's content (Latin-1); scripts: db/ files run on
    // the new main database after the schema.
    explicit Installation(const std::string& settings, const std::vector<std::string>& scripts = {});
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    const std::string& programFolder() const { return programFolder_; }
    const std::string& mainDatabase() const { return mainDatabase_; }
    // Runs statements on the main database in their own transactions.
    void execute(const std::string& sql, const std::vector<fb::Value>& params = {});
    // The first column of the first row of a select, as text ("" for null / no
    // row); a text blob is read whole.
    std::string scalar(const std::string& sql, const std::vector<fb::Value>& params = {});
    // The number of rows a select returns.
    int count(const std::string& sql, const std::vector<fb::Value>& params = {});

private:
    TempDir dir_;
    ScopedEnv driveC_;
    std::string programFolder_;
    std::string mainDatabase_;
};

}  // namespace testsupport
