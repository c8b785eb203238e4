#pragma once
// How many days before its expiry a lot is shown as close to it: the
// suite's "ALERTAR QUANDO VALIDADE MENOR QUE N (DIAS)" setting.
#include "config/settings.h"

namespace config {

inline constexpr int kExpiryWarningSetting = 32;
inline constexpr int kManualBackupFolderSetting = 5;
// The days when the setting is absent, empty or not a whole number of days.
inline constexpr int kDefaultExpiryWarningDays = 30;
// Beyond this a value is no sensible number of days (about 270 years).
inline constexpr int kLongestExpiryWarningDays = 99999;

// The setting as days: its trimmed value when it is a whole number from 0
// to kLongestExpiryWarningDays (0 turns the warning off), 30 otherwise.
int ExpiryWarningDays(const Settings& settings);

// The same rule on a text.
int ExpiryWarningDaysFrom(std::string_view value);

}  // namespace config
