/*
 * Opens the second data module's own connection to the main database and keeps supplier edits
 * synchronised with the server. The constructor gives the connection a fixed starting database and
 * hooks the supplier record set's after-post and after-delete events. DataModuleCreate must then
 * run: it takes the client library from the location file, points the connection at the configured
 * database, and reopens it. Each failure is shown in a message box and returns false.
 */
#include "data/tdm2.h"

#include "config/database_location.h"
#include "data/recordset/lock_folder.h"
#include "data/tdm.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace data {
namespace {

// This is only the starting value: DataModuleCreate overwrites the database before the connection
// is opened.
ConnectionParams SecondParams() {
    ConnectionParams p;
    p.database = "c:\\mirantex\\Dados\\Mirantex.bd";
    return p;
}

}  // namespace

TDM2::TDM2()
    : SQLConnection1("SQLConnection1", SecondParams(), /*keepAttached=*/true) {
    // The handlers capture this. Copying is deleted, so the pointer stays with the module that
    // owns Forneced.
    Forneced.AfterPost = [this](RecordSet& rs) { FornecedAfterPost(rs); };
    Forneced.AfterDelete = [this](RecordSet& rs) { FornecedAfterDelete(rs); };
}

bool TDM2::DataModuleCreate(const std::string& serverAddress) {
    try {
        SQLConnection1.params().vendorLib = config::ClientLibraryFromLocationFile();
    } catch (const std::exception& e) {
        // Going on would open the stored location, not the configured one.
        platform::ShowErrorMessage(e.what());
        return false;
    }
    // The connection is closed before its database changes, so the open below uses the configured
    // location rather than the starting one.
    SQLConnection1.close();
    SQLConnection1.params().database = config::MainDatabaseLocation(serverAddress);
    try {
        SQLConnection1.open();
    } catch (const LockFolderRefused& e) {
        // Nothing to do with the server address: the message stands alone.
        platform::ShowErrorMessage(e.what());
        return false;
    } catch (const std::exception& e) {
        // Any other failure is reported together with the server address that was given.
        platform::ShowErrorMessage(ConnectionFailureMessage(serverAddress, e));
        return false;
    }
    return true;
}

void TDM2::FornecedAfterPost(RecordSet& rs) { rs.applyAndRefresh(-1); }
void TDM2::FornecedAfterDelete(RecordSet& rs) { rs.applyAndRefresh(-1); }

// The message joins the failure text, the address, the exception's type name and what() into one
// string.
std::string ConnectionFailureMessage(const std::string& serverAddress, const std::exception& error) {
    return platform::Latin1("Não foi possível fazer a conexão com o servidor.") + "\r\n" +
           "Certique que o \"Ip: " + serverAddress +
           platform::Latin1("\" informado  no arquivo de configuração MIRANTEX.INI está correto.") + "\r\r\n" +
           "Classe: " + platform::ErrorTypeName(error) + "\r" + "Erro: " + error.what();
}

}  // namespace data
