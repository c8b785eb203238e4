// The claim of a user's workstation row at log-in, on a real ESTACOES table
// on both engines: which row is claimed, what it then holds on the server,
// and a mark the server refuses.
#include "data/workstation_claim.h"

#include <gtest/gtest.h>

#include <regex>

#include "data/tdm.h"
#include "platform/errors.h"
#include "platform/regional.h"
#include "support/engine.h"

namespace {

// Runs once for each engine given by the instantiation at the end: a database with the schema,
// four ESTACOES rows all marked 'N', a second attachment other_ that reads and changes the table
// as another workstation would, and dm_ pointed at the same database.
class ClaimWorkstation : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // If no database can be made, the rest of the setup is left out.
        if (!makeDatabase({"schema.sql"})) return;
        other_ = db_->attach();
        // Each row feeds one claim case: an exact name, a user stored in small letters with a
        // three-character code, an apostrophe with an empty database name, and a name stored with
        // a trailing blank.
        for (const auto& [station, user, database] : {std::tuple{"01", "MARIA", "MIRANTEX"},
                                                      {"123", "joao", "FILIAL"},
                                                      {"03", "D'ARC", ""},
                                                      {"04", "PEDRO ", "OUTRA"}})
            other_.execute("insert into ESTACOES (ESTACAO, USUARIO, DATBASNAM, EMUSO) values (?, ?, ?, 'N')",
                           {std::string(station), std::string(user), std::string(database)});
        // Only the location is set; the claim opens dm_.Estacoes itself, and the tests expect it
        // closed again afterwards.
        dm_.sqlcon1.params().database = db_->location();
    }

    // EMUSO and ATCAIXA of a station, as another workstation reads them.
    std::pair<std::string, std::string> mark(const std::string& station) {
        // Read through other_ rather than dm_, so only what the claim left on the server is seen.
        const std::vector<fb::Value> row = testsupport::FirstRow(
            other_, "select EMUSO, coalesce(ATCAIXA, '') from ESTACOES where ESTACAO = ?", {station});
        // A missing row gives two empty strings, which match no expected mark.
        if (row.size() != 2) return {};
        return {std::get<std::string>(row[0]), std::get<std::string>(row[1])};
    }

    fb::Attachment other_;
    data::TDM dm_;
};

TEST_P(ClaimWorkstation, MarksTheUsersRowInUseAndTellsItsCodeAndDatabase) {
    // Three pairs of digits joined by the regional date separator, a blank, then three joined by
    // the time separator, e.g. "Ultima atividade: 05/03/26 07:08:09" where the separators are '/'
    // and ':'.
    const std::string stamp = std::string("^Ultima atividade: \\d\\d") + platform::DateSeparator() + "\\d\\d" +
                              platform::DateSeparator() + "\\d\\d \\d\\d" + platform::TimeSeparator() + "\\d\\d" +
                              platform::TimeSeparator() + "\\d\\d$";
    const struct {
        const char* label;
        std::string user;  // in capitals, as the window passes it
        std::string station;
        // nullopt means no row may be claimed for this user.
        std::optional<data::ClaimedWorkstation> claimed;
    } cases[] = {
        {"the user's row", "MARIA", "01", data::ClaimedWorkstation{"01", "MIRANTEX"}},
        {"a row whose user is in small letters; code of two characters", "JOAO", "123",
         data::ClaimedWorkstation{"12", "FILIAL"}},
        {"a name with an apostrophe; no database name", "D'ARC", "03", data::ClaimedWorkstation{"03", ""}},
        {"a stored name with a trailing blank is another name", "PEDRO", "04", std::nullopt},
        {"a user without a row", "CARLOS", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<data::ClaimedWorkstation> claimed = data::ClaimWorkstation(dm_.Estacoes, c.user);
        EXPECT_FALSE(dm_.Estacoes.active());
        ASSERT_EQ(claimed.has_value(), c.claimed.has_value());
        // The user without a row has no station, so nothing on the server is checked.
        if (!c.station.empty()) {
            const auto [inUse, activity] = mark(c.station);
            EXPECT_EQ(inUse, claimed ? "S" : "N");
            if (claimed) {
                EXPECT_EQ(claimed->code, c.claimed->code);
                EXPECT_EQ(claimed->databaseName, c.claimed->databaseName);
                EXPECT_TRUE(std::regex_match(activity, std::regex(stamp))) << activity;
            } else {
                // ATCAIXA is read through coalesce, so a row never stamped gives "".
                EXPECT_EQ(activity, "");
            }
        }
    }
}

TEST_P(ClaimWorkstation, AMarkTheServerRefusesIsRaisedWithItsReasonAndDropped) {
    // Made through other_, so every update of ESTACOES from dm_ now fails with this exception's
    // text.
    other_.executeImmediate("create exception STATION_LOCKED 'station locked by the test'");
    other_.executeImmediate(
        "create trigger ESTACOES_REFUSE for ESTACOES before update as begin exception STATION_LOCKED; end");
    try {
        data::ClaimWorkstation(dm_.Estacoes, "MARIA");
        // Reached only if ClaimWorkstation returns instead of throwing.
        ADD_FAILURE() << "the refused mark was taken for a claim";
    } catch (const platform::EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("station locked by the test"), std::string::npos) << e.what();
    }
    // After the refusal the record set is closed and row 01 still reads 'N' on the server.
    EXPECT_FALSE(dm_.Estacoes.active());
    EXPECT_EQ(mark("01").first, "N");
    // The refused change went with the record set: the next claim starts clean.
    other_.executeImmediate("drop trigger ESTACOES_REFUSE");
    const auto claimed = data::ClaimWorkstation(dm_.Estacoes, "MARIA");
    ASSERT_TRUE(claimed.has_value());
    EXPECT_EQ(mark("01").first, "S");
}

// A moment of the calendar: year, month (1-12), day, hour, minute, second.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
    // Value-initialized, so tm_wday, tm_yday and tm_isdst are zero.
    std::tm when{};
    // std::tm counts years from 1900 and months from 0: At(2026, 3, 5, ...) gives tm_year 126 and
    // tm_mon 2.
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}

TEST(ActivityStamp, TwoDigitsEachWithTheRegionalSeparators) {
    // One-character strings, so they can be joined into the expected stamps.
    const std::string d(1, platform::DateSeparator()), t(1, platform::TimeSeparator());
    const struct {
        const char* label;
        std::tm when;
        std::string stamp;
    } cases[] = {
        {"small numbers get a leading zero", At(2026, 3, 5, 7, 8, 9),
         "Ultima atividade: 05" + d + "03" + d + "26 07" + t + "08" + t + "09"},
        {"last moment of 1999", At(1999, 12, 31, 23, 59, 59),
         "Ultima atividade: 31" + d + "12" + d + "99 23" + t + "59" + t + "59"},
        {"the year 2000 is 00", At(2000, 1, 1, 0, 0, 0),
         "Ultima atividade: 01" + d + "01" + d + "00 00" + t + "00" + t + "00"},
    };
    for (const auto& c : cases) EXPECT_EQ(data::ActivityStamp(c.when), c.stamp) << c.label;
}

// An empty prefix; each test is named after its engine by EngineParamName.
INSTANTIATE_TEST_SUITE_P(, ClaimWorkstation, testsupport::BothEngines(), testsupport::EngineParamName);

}  // namespace
