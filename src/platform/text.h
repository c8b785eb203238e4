#pragma once
// Text inside the program is single-byte, in the suite's code page
// (Windows-1252, platform/code_page.h), exactly as the database stores it.
// Source files are UTF-8, so literals with accents go through Latin1() once;
// Qt strings are made only at the widget boundary. (The name is older than
// the code page's "€" and curly quotes: Latin1() gives them their bytes too.)
#include <string>
#include <string_view>

namespace platform {

// UTF-8 to the code page. For the program's own literals, which always fit:
// a character the code page cannot hold, or a byte that is not UTF-8,
// becomes '?', so text from outside must pass FitsCodePage() first.
std::string Latin1(std::string_view utf8);
// Whether every character of a UTF-8 text has a byte in the code page.
bool FitsCodePage(std::string_view utf8);
// The code page to UTF-8 (for terminals, logs of the admin command, test output).
std::string Utf8(std::string_view text);

// Only the letters a-z become A-Z; accented letters and everything else stay.
std::string UpperAscii(std::string_view text);
// Only the letters A-Z become a-z.
std::string LowerAscii(std::string_view text);
// Case-insensitive comparison on a-z/A-Z only (field names, labels).
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

}  // namespace platform
