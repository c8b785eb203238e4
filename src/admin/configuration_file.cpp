/*
 * Builds the bytes of a new installation's configuration file and checks the server address that
 * goes into it. NewConfigurationFile validates the address first, so a bad address produces no
 * file. It then writes the server address line followed by the fixed starting values in table
 * order. Line builds every line from the shared label table.
 */
#include "admin/configuration_file.h"

#include <utility>

#include "admin/admin_error.h"
#include "config/settings.h"
#include "platform/text.h"

namespace admin {

namespace {

// Tested byte by byte, so every byte of a non-ASCII character fails, as do blanks and ":".
bool AllowedInAddress(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_' || c == '/';
}

// The settings a new installation writes, by label number, with the values
// a pharmacy starts from. The colour is a light blue-grey as a Windows
// colour (lowest byte red): 214 + 228*256 + 240*65536.
const std::pair<int, const char*> kStartingValues[] = {
    {2, "127.0.0.1"},  {6, "15787222"}, {7, "N"},  {37, "S"},      {38, "20"},
    {39, "S"},         {41, "Do Componente em dias"}, {43, "g"},   {57, "Incolor"},
    {60, "Dinamica Homeopatia Ltda"},
};

// number is 1-based: setting 2 reads kSettingLabels[1]. The value follows a single blank and the
// line ends in CR LF.
std::string Line(int number, std::string_view value) {
    return std::string(config::kSettingLabels[number - 1].label) + " " + std::string(value) + "\r\n";
}

}  // namespace

void CheckServerAddress(std::string_view address) {
    const std::string shown = "\"" + platform::Utf8(address) + "\"";
    // The length is measured in bytes and checked first, so an over-long address is reported by
    // its length even if it also holds refused characters.
    if (address.size() > config::kValueLength)
        throw AdminError("o endereço do servidor " + shown + " tem " + std::to_string(address.size()) +
                         " caracteres; no MIRANTEX.INI cabem no máximo " + std::to_string(config::kValueLength));
    if (address.size() == 1)
        throw AdminError("o endereço do servidor " + shown +
                         " tem um só caractere, que seria lido como a letra de um drive; informe o nome ou o "
                         "endereço completo do servidor");
    for (char c : address)
        if (!AllowedInAddress(c))
            throw AdminError("o endereço do servidor " + shown +
                             " só pode ter letras, algarismos e \". - _ /\" (uma porta se escreve servidor/3051)");
}

std::string NewConfigurationFile(std::string_view serverAddress) {
    CheckServerAddress(serverAddress);
    // The address line always comes first, ahead of every entry of kStartingValues.
    std::string file = Line(config::kServerAddressSetting, serverAddress);
    for (const auto& [number, value] : kStartingValues) file += Line(number, value);
    return file;
}

}  // namespace admin
