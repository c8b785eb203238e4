/*
 * Loads the installation from the configuration file beside the program and from the database
 * location file. From that installation it derives the data folder and the main database's
 * connection parameters. LoadInstallation runs first, and the other functions only read the
 * Installation it returns.
 */
#include "admin/installation.h"

#include <filesystem>

#include "admin/admin_error.h"
#include "config/database_location.h"
#include "config/settings.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace admin {

Installation LoadInstallation() {
    Installation installation;
    installation.programFolder = platform::ProgramFolder();
    config::Settings settings;
    // A missing file has already been reported in the program's own words.
    if (!config::ReadConfigurationFile(settings))
        throw AdminError("não há " + std::string(config::kConfigurationFileName) + " na pasta " +
                         platform::Utf8(installation.programFolder) +
                         " (o comando de administração trabalha na instalação em que está, ou na que "
                         "\"cadhomeo-admin setup\" cria)");
    installation.settings = settings;
    installation.serverAddress = settings.serverAddress();
    // The main location depends on the server address, so it is set only after the settings are
    // read. The tutorial location is fixed.
    installation.mainLocation = config::MainDatabaseLocation(installation.serverAddress);
    installation.tutorialLocation = config::kTutorialDatabaseLocation;
    try {
        installation.clientLibrary = config::ClientLibraryFromLocationFile();
    } catch (const platform::Error& e) {
        // The reader's message names the file here and says why.
        throw AdminError("o arquivo de localização do banco " + std::string(config::kLocationFilePath) +
                         " não pôde ser usado: " + platform::Utf8(e.what()));
    }
    return installation;
}

// programFolder ends with "/", so plain concatenation gives "<programFolder>dados".
std::string DataFolder(const Installation& installation) { return installation.programFolder + "dados"; }

bool CreateDataFolder(const Installation& installation) {
    const std::string folder = DataFolder(installation);
    std::error_code error;
    // create_directories returns false without an error when the folder already exists, so an
    // existing folder yields false rather than a failure. Any error code becomes a FileFailure
    // carrying the code's value.
    const bool created = std::filesystem::create_directories(folder, error);
    if (error) throw FileFailure("criar a pasta", folder, error.value());
    return created;
}

// Only the database and the client library are set here. Every other parameter keeps its default.
data::ConnectionParams MainDatabaseParams(const Installation& installation) {
    data::ConnectionParams params;
    params.database = installation.mainLocation;
    params.vendorLib = installation.clientLibrary;
    return params;
}

}  // namespace admin
