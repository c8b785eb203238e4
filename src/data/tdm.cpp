#include "data/tdm.h"

#include <ctime>
#include <exception>

#include "config/database_location.h"
#include "data/fields.h"
#include "platform/messages.h"

namespace data {

const char* const kComponentesSelect =
    "select CODIGO, COMPONENTE, GRUPO, FAMILIA, UNID, CONTROLADA, CUSTOUNITUS, CUSTOUNITR, MULTIPLICADOR, "
    "DIVISORUNID, PRECOUS, PRECOR, QDEESTOQUE, ESTOQUECRITICO, ESTOQUEMAXIMO, TRIBUTACAO, ICMS, FABRICANTE, "
    "FORNECEDOR, LOTE, FATORCORRECAO, DENSIDADE, USAEXCIPIENTE, DOSAGEMMIN, DOSAGEMMAX, DOSEMINPERC, "
    "DOSEMAXPERC, FICHATECNICA, EXCIPIENTE, VALIDADE, DCB, LISTA, USOCONTINUO, VALIDADEPRODMANIP, "
    "FATORDILUICAO, CORCAPSULA, COMISSAO, MEQ, GRUPOF, TEMPOMANIP, BC, UNID_VENDA, CUSTOFIXO, USAR_FORMPRECO, "
    "GRUPOS, TIPORECEITA, REGMSMEDICAM, EXCIPIENTE2, EXCIPIENTE3, EXCIPIENTE4, EXCIPIENTE5, CLASSE, DESCONTO, "
    "CONDARMAZENA, ALIQIPI, ALIQISS, BASEICMS, SUBSTRIB, LUCROST, ICMSECF, CST, NOMECIENTIFICO, GRUPOPRECO "
    "from COMPONEN where GRUPO = 'HOM' order by COMPONENTE";

namespace {

// The stored select of the name search stands with ORDER BY before WHERE; the
// server refuses it, and the search always replaces it before opening.
constexpr const char* kCompNomeSelect =
    "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN order by COMPONENTE where GRUPO = 'HOM'";

constexpr const char* kSinonimoSelect = "select APELIDO, CODIGO, GRUPO from SINONIMO";


constexpr const char* kFornecedSelect =
    "select CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX, E_MAIL, SITE, "
    "CNPJ, IE, IM, PRAZO_PAGAMENTO from FORNECED order by NOMEFANTASIA";

constexpr const char* kEstacoesSelect =
    "select ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM, CAMINHOECF, "
    "CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5, ROTULO6, USUARIO from ESTACOES "
    "order by ESTACAO";

ConnectionParams MainParams() {
    ConnectionParams p;
    p.database = "127.0.0.1:C:\\MIRANTEX\\DADOS\\MIRANTEX.BD";
    return p;
}

ConnectionParams TutorialParams() {
    ConnectionParams p;
    p.database = config::kTutorialDatabaseLocation;
    return p;
}

}  // namespace

TDM::TDM()
    : sqlcon1("sqlcon1", MainParams(), /*keepAttached=*/false),
      SQLConnection1("SQLConnection1", TutorialParams(), /*keepAttached=*/true),
      SQLDS_Componen{"SQLDS_Componen", &sqlcon1, kComponentesSelect},
      DSP_Componen{"DSP_Componen", UpdateMode::KeyOnly},
      Componentes("Componentes", SQLDS_Componen, DSP_Componen, fields::Componen()),
      DS_Componentes{"DS_Componentes", &Componentes},
      SQLDS_CompNome{"SQLDS_CompNome", &sqlcon1, kCompNomeSelect},
      DSP_CompNome{"DSP_CompNome", UpdateMode::KeyOnly},
      CompNome("CompNome", SQLDS_CompNome, DSP_CompNome, fields::CompNome()),
      DS_CompNome{"DS_CompNome", &CompNome},
      SQLDS_Tutorial{"SQLDS_Tutorial", &SQLConnection1, "select ASSUNTO, PAGINA, TEXTO from TUTORIAL"},
      DSP_Tutorial{"DSP_Tutorial", UpdateMode::KeyOnly},
      Tutorial("Tutorial", SQLDS_Tutorial, DSP_Tutorial, fields::Tutorial()),
      DS_Tutorial{"DS_Tutorial", &Tutorial},
      SQLDS_Sinonimos{"SQLDS_Sinonimos", &sqlcon1, kSinonimoSelect},
      DSP_Sinonimos{"DSP_Sinonimos", UpdateMode::KeyOnly},
      Sinonimos("Sinonimos", SQLDS_Sinonimos, DSP_Sinonimos, fields::Sinonimo()),
      DS_Sinonimos{"DS_Sinonimos", &Sinonimos},
      SQLDS_SinoNome{"SQLDS_SinoNome", &sqlcon1, kSinonimoSelect},
      DSP_SinoNome{"DSP_SinoNome", UpdateMode::KeyOnly},
      SinoNome("SinoNome", SQLDS_SinoNome, DSP_SinoNome, fields::Sinonimo()),
      DS_SinoNome{"DS_SinoNome", &SinoNome},
      SQLDS_CorCap{"SQLDS_CorCap", &sqlcon1, "select COR from CORCAP order by COR"},
      DSP_CorCap{"DSP_CorCap", UpdateMode::AllColumns},
      CorCap("CorCap", SQLDS_CorCap, DSP_CorCap, fields::CorCap()),
      DS_CorCap{"DS_CorCap", &CorCap},
      SQLDS_Unid{"SQLDS_Unid", &sqlcon1, "select UNIDADE from UNIDADES order by UNIDADE"},
      DSP_Unid{"DSP_Unid", UpdateMode::AllColumns},
      Unidades("Unidades", SQLDS_Unid, DSP_Unid, fields::Unidades()),
      DS_Unidades{"DS_Unidades", &Unidades},
      SQLDS_Usuarios{"SQLDS_Usuarios", &sqlcon1,
                     "select USUARIO, CODIGO, SENHA, ACESSO, ARQUIVO, LOGADO, ESTACAO, CONSIST_INICIAL, DEFVIDEOZUB "
                     "from USUARIOS order by USUARIO"},
      DSP_Usuarios{"DSP_Usuarios", UpdateMode::KeyOnly},
      Usuarios("Usuarios", SQLDS_Usuarios, DSP_Usuarios, fields::Usuarios()),
      DS_Usuarios{"DS_Usuarios", &Usuarios},
      SQLDS_Estacoes{"SQLDS_Estacoes", &sqlcon1, kEstacoesSelect},
      DSP_Estacoes{"DSP_Estacoes", UpdateMode::KeyOnly},
      Estacoes("Estacoes", SQLDS_Estacoes, DSP_Estacoes, fields::Estacoes()),
      SQLDS_HCH{"SQLDS_HCH", &sqlcon1, PotencyLotSelectFrom("HCH") + " order by DINAMIZACAO"},
      DSP_HCH{"DSP_HCH", UpdateMode::KeyOnly},
      CDS_HCH("CDS_HCH", SQLDS_HCH, DSP_HCH, fields::PotencyLot()),
      DS_HCH{"DS_HCH", &CDS_HCH},
      SQLDS_HDH{"SQLDS_HDH", &sqlcon1, PotencyLotSelectFrom("HDH")},
      DSP_HDH{"DSP_HDH", UpdateMode::KeyOnly},
      CDS_HDH("CDS_HDH", SQLDS_HDH, DSP_HDH, fields::PotencyLot()),
      DS_HDH{"DS_HDH", &CDS_HDH},
      SQLDS_HLM{"SQLDS_HLM", &sqlcon1, PotencyLotSelectFrom("HLM")},
      DSP_HLM{"DSP_HLM", UpdateMode::KeyOnly},
      CDS_HLM("CDS_HLM", SQLDS_HLM, DSP_HLM, fields::PotencyLot()),
      DS_HLM{"DS_HLM", &CDS_HLM},
      SQLDS_HFC{"SQLDS_HFC", &sqlcon1, PotencyLotSelectFrom("HFC")},
      DSP_HFC{"DSP_HFC", UpdateMode::KeyOnly},
      CDS_HFC("CDS_HFC", SQLDS_HFC, DSP_HFC, fields::PotencyLot()),
      DS_HFC{"DS_HFC", &CDS_HFC},
      SQLDS_Fornec{"SQLDS_Fornec", &sqlcon1, kFornecedSelect},
      DSP_Fornec{"DSP_Fornec", UpdateMode::KeyOnly},
      Forneced("Forneced", SQLDS_Fornec, DSP_Fornec, fields::Forneced()),
      DS_Forneced{"DS_Forneced", &Forneced},
      SQLQuery1Sql{"SQLQuery1", &sqlcon1, ""},
      SQLQuery1Provider{"SQLQuery1", UpdateMode::KeyOnly},
      SQLQuery1("SQLQuery1", SQLQuery1Sql, SQLQuery1Provider, {}),
      SQLQueryTutorialSql{"SQLQueryTutorial", &SQLConnection1, ""},
      SQLQueryTutorialProvider{"SQLQueryTutorial", UpdateMode::KeyOnly},
      SQLQueryTutorial("SQLQueryTutorial", SQLQueryTutorialSql, SQLQueryTutorialProvider, {}) {
    Tutorial.AfterPost = [this](RecordSet& rs) { TutorialAfterPost(rs); };
    Tutorial.AfterDelete = [this](RecordSet& rs) { TutorialAfterDelete(rs); };

    Componentes.BeforeInsert = [this](RecordSet& rs) { ComponentesBeforeInsert(rs); };
    Componentes.AfterInsert = [this](RecordSet& rs) { ComponentesAfterInsert(rs); };
    Componentes.BeforeEdit = [this](RecordSet& rs) { ComponentesBeforeEdit(rs); };
    Componentes.BeforePost = [this](RecordSet& rs) { ComponentesBeforePost(rs); };
    Componentes.OnPostError = [this](RecordSet& rs, const std::exception& e) { ComponentesPostError(rs, e); };
    Componentes.AfterPost = [this](RecordSet& rs) { ComponentesAfterPost(rs); };
    Componentes.AfterCancel = [this](RecordSet& rs) { ComponentesAfterCancel(rs); };
    Componentes.BeforeDelete = [this](RecordSet& rs) { ComponentesBeforeDelete(rs); };
    Componentes.AfterDelete = [this](RecordSet& rs) { ComponentesAfterDelete(rs); };
    Componentes.BeforeScroll = [this](RecordSet& rs) { ComponentesBeforeScroll(rs); };
    Componentes.AfterScroll = [this](RecordSet& rs) { ComponentesAfterScroll(rs); };
    Componentes.BeforeClose = [this](RecordSet& rs) { ComponentesBeforeClose(rs); };

    for (RecordSet* lot : PotencyLots()) {
        lot->AfterInsert = [this](RecordSet& rs) { PotencyLotAfterInsert(rs); };
        lot->AfterPost = [this](RecordSet& rs) { PotencyLotAfterPost(rs); };
        lot->AfterDelete = [this](RecordSet& rs) { PotencyLotAfterDelete(rs); };
        lot->AfterScroll = [this](RecordSet& rs) { PotencyLotAfterScroll(rs); };
    }
}

void TDM::DataModuleCreate(const std::string& serverAddress) {
    try {
        const std::string library = config::ClientLibraryFromLocationFile();
        sqlcon1.params().vendorLib = library;
    } catch (const std::exception& e) {
        // The connection keeps its stored library and location.
        platform::ShowErrorMessage(e.what());
        return;
    }
    sqlcon1.close();
    sqlcon1.params().database = config::MainDatabaseLocation(serverAddress);
}

void TDM::TutorialAfterPost(RecordSet& rs) { ApplyAndRefresh(rs, 1); }
void TDM::TutorialAfterDelete(RecordSet& rs) { ApplyAndRefresh(rs, 1); }

void Reopen(RecordSet& rs, const std::string& select, std::vector<fb::Value> params) {
    rs.close();
    rs.setCommandText(select);
    rs.sqlPart().params = std::move(params);
    rs.open();
}

std::string PotencyLotSelectFrom(const std::string& table) {
    return "select CODIGO, DINAMIZACAO, COMPONENTE, TEORALCOOLICO, LOTE, VALIDADE, FORNECEDOR from " + table;
}

fb::Date Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fb::DateFromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void PostQuietly(RecordSet& rs) {
    try {
        rs.post();
    } catch (const std::exception&) {
    }
}

void ApplyAndRefresh(RecordSet& rs, int maxErrors) {
    rs.applyUpdates(maxErrors);
    rs.refresh();
}

}  // namespace data
