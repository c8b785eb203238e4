// The warning's days read from the installation's setting.
#include <gtest/gtest.h>

#include "config/expiry_warning.h"

namespace {

// Each case traces one text through ExpiryWarningDaysFrom. Surrounding blanks are trimmed and "0"
// is kept. Any other text that is not a plain whole number fitting an int, the empty text
// included, gives the fallback of 30.
TEST(ExpiryWarningDays, FromTheSettingText) {
    struct Case {
        const char* name;
        const char* value;
        int days;
    };
    const Case cases[] = {
        {"whole number", "45", 45},  {"blanks around", "  7  ", 7},     {"zero", "0", 0},
        {"empty", "", 30},           {"only blanks", "   ", 30},        {"negative", "-5", 30},
        {"with a unit", "5 dias", 30}, {"decimal", "7,5", 30},          {"letters", "trinta", 30},
        {"too large", "123456789012", 30},
    };
    for (const Case& c : cases) EXPECT_EQ(config::ExpiryWarningDaysFrom(c.value), c.days) << c.name;
}

// Setting numbers start at 1 while kSettingLabels starts at 0, hence index 32 - 1. A fresh
// Settings already gives the fallback of 30.
TEST(ExpiryWarningDays, ReadsLabel32) {
    config::Settings settings;
    EXPECT_EQ(config::ExpiryWarningDays(settings), 30);
    settings.setText(32, "12");
    EXPECT_EQ(config::ExpiryWarningDays(settings), 12);
    EXPECT_EQ(std::string(config::kSettingLabels[32 - 1].label), "ALERTAR QUANDO VALIDADE MENOR QUE N (DIAS).....:");
}

}  // namespace
