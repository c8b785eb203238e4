#pragma once
// Text inside the program is single-byte Latin-1, exactly as the database
// stores it. Source files are UTF-8, so literals with accents go through
// Latin1() once; Qt strings are made only at the widget boundary.
#include <string>
#include <string_view>

namespace platform {

// UTF-8 to Latin-1; characters outside Latin-1 become '?'.
std::string Latin1(std::string_view utf8);
// Latin-1 to UTF-8 (for terminals, logs of the admin command, test output).
std::string Utf8(std::string_view latin1);

// Only the letters a-z become A-Z; accented letters and everything else stay.
std::string UpperAscii(std::string_view text);
// Only the letters A-Z become a-z.
std::string LowerAscii(std::string_view text);
// Case-insensitive comparison on a-z/A-Z only (field names, labels).
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

}  // namespace platform
