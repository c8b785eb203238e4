/*
 * Builds the temporary installation the administration tests run in, plus helpers that read its
 * databases and scripts. The constructor writes a MIRANTEX.INI with an empty server address and
 * makes the temporary directory the program folder; run then calls the command in-process.
 * CountRows and TextOf share ReadOne, which reads the first column of the first row in a
 * transaction of its own, and InsertsByTable counts a script's INSERT statements per table.
 */
#include "admin_fixture.h"

#include "data/recordset/sql_script.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/database.h"

namespace admintest {

std::string IniWithServerAddress(const std::string& address) {
    return "IP DO SERVIDOR CENTRAL.........................: " + address + "\r\n" +
           "COR DE FUNDO DAS TELAS.........................: 15787222\r\n";
}

// The members are built before this body: dir_ is declared before driveC_, so the drive C:
// variable can name a folder inside the temporary directory.
AdminInstallation::AdminInstallation() {
    testsupport::WriteFile(dir_.file("MIRANTEX.INI"), IniWithServerAddress(""));
    platform::SetProgramFolderForTesting(dir_.path());
}

int AdminInstallation::run(const std::vector<std::string>& args) {
    // Emptied first so out_ and err_ hold only what this call wrote, not the text of earlier runs.
    out_.str("");
    err_.str("");
    admin::CommandContext context;
    context.fallbackScriptsFolder = CADHOMEO_DB_SCRIPTS;
    return admin::RunAdminCommand(args, context, out_, err_);
}

fb::Attachment AdminInstallation::attachMain() const {
    return fb::Attachment::attach(testsupport::SystemLibrary(), mainDatabasePath());
}

fb::Attachment AdminInstallation::attachTutorial() const {
    return fb::Attachment::attach(testsupport::SystemLibrary(), tutorialDatabasePath());
}

namespace {

template <typename Read>
auto ReadOne(fb::Attachment& attachment, const std::string& sql, const std::vector<fb::Value>& params, Read read) {
    fb::Transaction transaction(attachment);
    fb::Statement statement(transaction, sql);
    statement.bindAll(params);
    statement.open();
    // Only the first row is read; no row throws with the SQL in the message, and any throw skips
    // the commit.
    if (!statement.fetch()) throw std::runtime_error("no row: " + sql);
    auto value = read(statement);
    statement.closeCursor();
    transaction.commit();
    return value;
}

}  // namespace

int64_t CountRows(fb::Attachment& attachment, const std::string& sql, const std::vector<fb::Value>& params) {
    return ReadOne(attachment, sql, params, [](fb::Statement& s) { return s.integer(0); });
}

std::string TextOf(fb::Attachment& attachment, const std::string& sql, const std::vector<fb::Value>& params) {
    return ReadOne(attachment, sql, params, [](fb::Statement& s) { return std::string(s.text(0)); });
}

std::map<std::string, int64_t> InsertsByTable(const std::string& scriptName) {
    std::map<std::string, int64_t> counts;
    const std::string prefix = "INSERT INTO ";
    for (const std::string& statement :
         data::SplitSqlScript(testsupport::ReadFile(testsupport::ScriptPath(scriptName)))) {
        // Only the first 60 characters are examined, upper-cased: "insert into hch (A) values (1)"
        // matches the prefix, the first space or parenthesis from position 12 is at 15, and HCH
        // gains one.
        const std::string head = platform::UpperAscii(statement.substr(0, 60));
        if (head.rfind(prefix, 0) != 0) continue;
        const size_t end = head.find_first_of(" (", prefix.size());
        ++counts[head.substr(prefix.size(), end - prefix.size())];
    }
    return counts;
}

}  // namespace admintest
