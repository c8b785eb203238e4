#pragma once
// How component names and synonyms are written before they are stored or
// searched: the first letter capital, the rest small, no accents.
#include <string>
#include <string_view>

namespace data {

// Lower-cases A-Z, upper-cases a first a-z, upper-cases the tenth character
// of a name starting with "vitamina" (the letter after "Vitamina "), then
// strips accents.
std::string NormalizeComponentName(std::string_view name);

// Replaces the accented letters the suite knows by plain small letters.
std::string StripAccents(std::string_view text);

}  // namespace data
