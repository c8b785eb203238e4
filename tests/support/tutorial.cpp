/*
 * Creates the tutorial database at the path drive C is mapped to, runs the schema and any extra
 * scripts, and drops it when the object goes. addPage and pages each attach, do their work and
 * detach, so no attachment is held between calls. The drive C mapping must be in place before
 * construction, or the constructor throws.
 */
#include "support/tutorial.h"

#include <filesystem>
#include <stdexcept>

#include "platform/paths.h"
#include "support/database.h"

namespace testsupport {

namespace {

std::string TutorialPath() {
    // MapWindowsPath gives nothing when drive C has no folder; that case becomes an exception.
    const auto path = platform::MapWindowsPath("C:\\MIRANTEX\\TUTORIAL.BD");
    if (!path) throw std::runtime_error("no folder for drive C");
    return *path;
}

}  // namespace

TutorialDatabase::TutorialDatabase(const std::vector<std::string>& scripts) : path_(TutorialPath()) {
    // The MIRANTEX folder under drive C may not exist yet, and creating the database needs it.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    fb::Attachment attachment = fb::Attachment::create(SystemLibrary(), path_);
    // The schema runs first because the extra scripts work on its tables.
    RunScriptFile(attachment, "tutorial.sql");
    for (const std::string& script : scripts) RunScriptFile(attachment, script);
    attachment.detach();
}

TutorialDatabase::~TutorialDatabase() {
    try {
        // Any failure is swallowed, since an exception leaving a destructor would end the test
        // run.
        fb::Attachment attachment = fb::Attachment::attach(SystemLibrary(), path_);
        attachment.dropDatabase();
    } catch (...) {
        // Still attached by the program under test: the folder goes anyway.
    }
}

void TutorialDatabase::addPage(const std::string& subject, int page, const std::string& text) {
    fb::Attachment attachment = fb::Attachment::attach(SystemLibrary(), path_);
    attachment.execute("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values (?, ?, ?)",
                       {subject, int64_t{page}, text});
    attachment.detach();
}

std::vector<std::pair<int, std::string>> TutorialDatabase::pages(const std::string& subject) const {
    fb::Attachment attachment = fb::Attachment::attach(SystemLibrary(), path_);
    std::vector<std::pair<int, std::string>> result;
    {
        fb::Transaction tx(attachment);
        fb::Statement st(tx, "select PAGINA, TEXTO from TUTORIAL where ASSUNTO = ? order by PAGINA");
        st.bindAll({subject});
        st.open();
        while (st.fetch())
            result.emplace_back(static_cast<int>(st.integer(0)), st.isNull(1) ? std::string() : std::string(st.text(1)));
        // Commit inside the inner scope so statement and transaction are finished before the
        // detach.
        tx.commit();
    }
    attachment.detach();
    return result;
}

}  // namespace testsupport
