#include "data/tdm2.h"

#include "config/database_location.h"
#include "data/dcb_lookup.h"
#include "data/fields.h"
#include "data/tdm.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace data {
namespace {

ConnectionParams SecondParams() {
    ConnectionParams p;
    p.database = "c:\\mirantex\\Dados\\Mirantex.bd";
    return p;
}

// Nothing opens this record set: its one declared field is not delivered by
// its select.
FieldDef CorField() {
    FieldDef f;
    f.name = "COR";
    f.size = 25;
    return f;
}

}  // namespace

TDM2::TDM2()
    : SQLConnection1("SQLConnection1", SecondParams(), /*keepAttached=*/true),
      SQLDS_Fornec{"SQLDS_Fornec", &SQLConnection1,
                   "select CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX, E_MAIL, "
                   "SITE, CNPJ, IE, IM, PRAZO_PAGAMENTO from FORNECED order by NOMEFANTASIA"},
      DSP_Fornec{"DSP_Fornec", UpdateMode::KeyOnly},
      Forneced("Forneced", SQLDS_Fornec, DSP_Fornec, {CorField()}),
      DS_Fornec{"DS_Fornec", &Forneced},
      SQLDS_Fabric{"SQLDS_Fabric", &SQLConnection1,
                   "select CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX, E_MAIL, "
                   "SITE, CNPJ, IE, IM, PRAZO_PAGAMENTO, COMISSAO from FABRIC order by NOMEFANTASIA"},
      DSP_Fabric{"DSP_Fabric", UpdateMode::KeyOnly},
      Fabric("Fabric", SQLDS_Fabric, DSP_Fabric, fields::Fabric()),
      DS_Fabric{"DS_Fabric", &Fabric},
      SQLDS_CotDolar{"SQLDS_CotDolar", &SQLConnection1, "select COTDOLAR from COTDOLAR"},
      DSP_CotDolar{"DSP_CotDolar", UpdateMode::AllColumns},
      CotDolar("CotDolar", SQLDS_CotDolar, DSP_CotDolar, fields::CotDolar()),
      DS_CotDolar{"DS_CotDolar", &CotDolar},
      SQLDS_Listas{"SQLDS_Listas", &SQLConnection1, "select LISTA, REGULAMENTACAO from LISTAS order by LISTA"},
      DSP_Listas{"DSP_Listas", UpdateMode::KeyOnly},
      Listas("Listas", SQLDS_Listas, DSP_Listas, fields::Listas()),
      SQLDS_DCB{"SQLDS_DCB", &SQLConnection1, kStandardDescriptionsSelect},
      DSP_DCB{"DSP_DCB", UpdateMode::KeyOnly},
      DCB("DCB", SQLDS_DCB, DSP_DCB, fields::Dcb()),
      DS_DCB{"DS_DCB", &DCB} {
    Forneced.AfterPost = [this](RecordSet& rs) { FornecedAfterPost(rs); };
    Forneced.AfterDelete = [this](RecordSet& rs) { FornecedAfterDelete(rs); };
}

bool TDM2::DataModuleCreate(const std::string& serverAddress) {
    try {
        SQLConnection1.params().vendorLib = config::ClientLibraryFromLocationFile();
    } catch (const std::exception& e) {
        // The connection keeps its stored library and location; start-up goes on.
        platform::ShowErrorMessage(e.what());
        return true;
    }
    SQLConnection1.close();
    SQLConnection1.params().database = config::MainDatabaseLocation(serverAddress);
    try {
        SQLConnection1.open();
    } catch (const std::exception& e) {
        platform::ShowErrorMessage(ConnectionFailureMessage(serverAddress, e));
        return false;
    }
    return true;
}

void TDM2::FornecedAfterPost(RecordSet& rs) { ApplyAndRefresh(rs, -1); }
void TDM2::FornecedAfterDelete(RecordSet& rs) { ApplyAndRefresh(rs, -1); }

std::string ConnectionFailureMessage(const std::string& serverAddress, const std::exception& error) {
    return platform::Latin1("Não foi possível fazer a conexão com o servidor.") + "\r\n" +
           "Certique que o \"Ip: " + serverAddress +
           platform::Latin1("\" informado  no arquivo de configuração MIRANTEX.INI está correto.") + "\r\r\n" +
           "Classe: " + platform::ErrorTypeName(error) + "\r" + "Erro: " + error.what();
}

}  // namespace data
