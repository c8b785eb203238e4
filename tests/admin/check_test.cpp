// cadhomeo-admin check: Firebird's own validation of both databases, with a
// verdict even when a damaged page makes the engine itself crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "admin_fixture.h"
#include "damaged_pages.h"
#include "running_admin.h"

namespace {

namespace fs = std::filesystem;
using admintest::Has;

using admintest::FindPage;
using admintest::kDataPage;
using admintest::kIndexRootPage;
using admintest::OverwritePage;

class Check : public admintest::RunningAdmin {};

TEST_F(Check, SoundAndDamagedDatabases) {
    ASSERT_EQ(runAdmin("create-databases --demo"), 0) << stderrText();
    int componentRelation = 0;
    {
        fb::Attachment main = attachMain();
        componentRelation = static_cast<int>(admintest::CountRows(
            main, "select RDB$RELATION_ID from RDB$RELATIONS where RDB$RELATION_NAME = 'COMPONEN'"));
    }
    const std::string pristine = dir_.file("pristine.bd");
    fs::copy_file(mainDatabasePath(), pristine);

    struct Case {
        const char* name;
        std::function<size_t()> page;  // the page overwritten; none for a sound file
        const char* expectedText;      // in the report, besides the verdict
    };
    const Case cases[] = {
        {"sound", nullptr, "íntegro"},
        // The validation finds it and says what it found.
        {"a data page of COMPONEN", [&] { return FindPage(pristine, kDataPage, componentRelation); },
         "validation errors"},
        // The engine crashes on it: the child's end is the verdict.
        {"an index root page", [&] { return FindPage(pristine, kIndexRootPage); }, "terminou de forma anormal"},
    };
    for (const Case& c : cases) {
        fs::copy_file(pristine, mainDatabasePath(), fs::copy_options::overwrite_existing);
        if (c.page) {
            const size_t page = c.page();
            ASSERT_GT(page, 0u) << c.name;
            OverwritePage(mainDatabasePath(), page);
        }
        const int status = runAdmin("check");
        const std::string report = stdoutText();
        EXPECT_TRUE(Has(report, c.expectedText)) << c.name << ":\n" << report << stderrText();
        // The tutorial is always checked, and sound.
        EXPECT_TRUE(Has(report, "o banco do tutorial está íntegro")) << c.name << ":\n" << report;
        if (!c.page) {
            EXPECT_EQ(status, 0) << c.name << ":\n" << report;
            EXPECT_TRUE(Has(report, "o banco principal está íntegro")) << report;
        } else {
            EXPECT_EQ(status, 1) << c.name << ":\n" << report;
            EXPECT_TRUE(Has(report, "o banco principal está DANIFICADO")) << c.name << ":\n" << report;
        }
    }
}

TEST_F(Check, AMissingDatabaseIsNotCheckedAndSaysWhy) {
    ASSERT_EQ(runAdmin("create-databases"), 0) << stderrText();
    fs::remove(mainDatabasePath());
    EXPECT_EQ(runAdmin("check"), 1);
    EXPECT_TRUE(Has(stdoutText(), "não existe")) << stdoutText();
    EXPECT_TRUE(Has(stdoutText(), "NÃO PÔDE SER VERIFICADO")) << stdoutText();
}

}  // namespace
