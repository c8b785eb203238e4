/*
 * Sets up a throwaway installation. The program folder gets a settings file and a dados folder and
 * is made the program folder through SetProgramFolderForTesting. A drive C folder, named by
 * MIRANTEX_DRIVE_C, holds the main database, built from schema.sql and then any extra scripts.
 * Each helper attaches afresh and detaches at the end, so no connection is held between calls.
 */
#include "support/installation.h"

#include <filesystem>

#include "platform/paths.h"
#include "support/database.h"

namespace testsupport {

// Each line ends in CR LF.
std::string IniLine(const std::string& label, const std::string& value) { return label + " " + value + "\r\n"; }

Installation::Installation(const std::string& settings, const std::vector<std::string>& scripts)
    : driveC_("MIRANTEX_DRIVE_C", dir_.file("drive_c")) {
    programFolder_ = dir_.file("prog") + "/";
    WriteFile(programFolder_ + "MIRANTEX.INI", settings);
    std::filesystem::create_directories(programFolder_ + "dados");
    platform::SetProgramFolderForTesting(programFolder_);
    mainDatabase_ = dir_.file("drive_c/mirantex/dados/mirantex.bd");
    // The folders are made first because creating the database makes only the file.
    std::filesystem::create_directories(std::filesystem::path(mainDatabase_).parent_path());
    fb::Attachment att = fb::Attachment::create(SystemLibrary(), mainDatabase_);
    RunScriptFile(att, "schema.sql");
    for (const std::string& script : scripts) RunScriptFile(att, script);
    att.detach();
}

// Drops the main database, ignoring any error; the temporary folder is removed regardless.
Installation::~Installation() {
    try {
        fb::Attachment att = fb::Attachment::attach(SystemLibrary(), mainDatabase_);
        att.dropDatabase();
    } catch (...) {
        // The folder goes anyway.
    }
}

void Installation::execute(const std::string& sql, const std::vector<fb::Value>& params) {
    fb::Attachment att = fb::Attachment::attach(SystemLibrary(), mainDatabase_);
    att.execute(sql, params);
    att.detach();
}

std::string Scalar(const std::string& database, const std::string& sql, const std::vector<fb::Value>& params) {
    fb::Attachment att = fb::Attachment::attach(SystemLibrary(), database);
    std::string result;
    {
        fb::Transaction tx(att);
        fb::Statement st(tx, sql);
        st.bindAll(params);
        st.open();
        // A NULL or an empty result gives an empty string. Strings, integers and text blobs become
        // text, and any other value kind also gives an empty string. The blob is read while the
        // transaction is still open.
        if (st.fetch() && !st.isNull(0)) {
            const fb::Value v = st.value(0);
            if (const auto* s = std::get_if<std::string>(&v))
                result = *s;
            else if (const auto* i = std::get_if<int64_t>(&v))
                result = std::to_string(*i);
            else if (const auto* blob = std::get_if<fb::BlobId>(&v))
                result = fb::ReadTextBlob(tx, *blob);
        }
        st.closeCursor();
        tx.commit();
    }
    att.detach();
    return result;
}

std::string Installation::scalar(const std::string& sql, const std::vector<fb::Value>& params) {
    return Scalar(mainDatabase_, sql, params);
}

int Installation::count(const std::string& sql, const std::vector<fb::Value>& params) {
    fb::Attachment att = fb::Attachment::attach(SystemLibrary(), mainDatabase_);
    int rows = 0;
    {
        fb::Transaction tx(att);
        fb::Statement st(tx, sql);
        st.bindAll(params);
        st.open();
        while (st.fetch()) ++rows;
        tx.commit();
    }
    att.detach();
    return rows;
}

}  // namespace testsupport
