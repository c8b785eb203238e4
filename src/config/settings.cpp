/*
 * Holds the suite's numbered configuration settings and reads them from its configuration file.
 * Each setting is known by a fixed-width label in kSettingLabels; its number is the label's
 * position plus one, and the label's kind decides whether its value goes into the per-number texts
 * or into the single screen colour. ReadConfigurationFile checks that the file is in the program
 * folder and passes it to ReadSettingsFile, which splits it into lines; ReadLine matches each
 * line's label through FindSettingLabel and stores its trimmed value. Reading stops with false,
 * after a message, at a file error or at the first value that cannot be converted; settings the
 * file never names keep what they held.
 */
#include "config/settings.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/file_errors.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace config {

// Indexed by setting number minus one, so the entry order is the numbering, and moving or removing
// an entry renumbers every later setting. A line matches only when its label equals one of these
// strings character for character, dots and colon included. The third field is the most characters
// kept from a text value. Only setting 6 is of the integer kind, and it is read into the screen
// colour.
const std::array<SettingLabel, kSettingCount> kSettingLabels = {{
    {"IP DO SERVIDOR CENTRAL.........................:", SettingKind::Text, 60},  // 1
    {"IP DA ESTACAO DO USUARIO.......................:", SettingKind::Text, 40},  // 2
    {"IP DO BACKUP DO BD LOCAL (BKPPED)..............:", SettingKind::Text, 40},  // 3
    {"IP DO BACKUP DO BD CENTRAL.....................:", SettingKind::Text, 40},  // 4
    {"CAMINHO DO BACKUP MANUAL DO BD DO SISTEMA......:", SettingKind::Text, kNoWidthLimit},  // 5
    {"COR DE FUNDO DAS TELAS.........................:", SettingKind::Integer, 0},  // 6
    {"LOG DE ATIVIDADES..............................:", SettingKind::Text, 3},  // 7
    {"TIT.COL 4 F.FARMACEUTICA..(Preco Min./% Lucro).:", SettingKind::Text, 30},  // 8
    {"PADRAO PRECO MINIMO............................:", SettingKind::Text, 30},  // 9
    {"BOTAO MANIPULACAO EM ABERTO/EFETUADA...........:", SettingKind::Text, 30},  // 10
    {"MODELO DA REQUISICAO...........................:", SettingKind::Text, 30},  // 11
    {"USAR F.C. NO PRECO DE VENDA....................:", SettingKind::Text, 30},  // 12
    {"ATENDENTE OBRIGATORIO..........................:", SettingKind::Text, 30},  // 13
    {"MOSTRAR PRESCRICAO COMPLETA NA REQUISICAO......:", SettingKind::Text, 30},  // 14
    {"MOSTRAR DESCONTO NA REQUISICAO.................:", SettingKind::Text, 30},  // 15
    {"USAR PRECO PADRAO DAS FORMULAS PREDEFINIDAS....:", SettingKind::Text, 30},  // 16
    {"LAGURA DA REQUISICAO (QDE TRACOS)..............:", SettingKind::Text, 30},  // 17
    {"MOSTRAR CONVENIO NA REQUISICAO.................:", SettingKind::Text, 30},  // 18
    {"SALTO FINAL APOS IMPRESSAO DA REQUISICAO.......:", SettingKind::Text, 30},  // 19
    {"LOG ATIVADO....................................:", SettingKind::Text, 30},  // 20
    {"USAR PRECO MINIMO POR FRASCO...................:", SettingKind::Text, 30},  // 21
    {"ARREDONDAMENTO DO PRECO (1, 5, 10, 50, 100)....:", SettingKind::Text, 30},  // 22
    {"MARGEM ESQUERDA DA REQUISICAO..................:", SettingKind::Text, 30},  // 23
    {"MOSTRAR POSOLOGIA NA REQUISICAO................:", SettingKind::Text, 30},  // 24
    {"LARGURA DA OM (QDE TRACOS).....................:", SettingKind::Text, 30},  // 25
    {"MARGEM ESQUERDA DA OM..........................:", SettingKind::Text, 30},  // 26
    {"EMBALAGEM OBRIGATORIA..........................:", SettingKind::Text, 30},  // 27
    {"MOSTRAR VALIDADE NA REQUISICAO.................:", SettingKind::Text, 30},  // 28
    {"FORMATA NOME DO CLIENTE........................:", SettingKind::Text, 30},  // 29
    {"MOSTRAR ENDERECO NA REQUISICAO.................:", SettingKind::Text, 30},  // 30
    {"REQUISICAO EM 1 OU 2 VIAS......................:", SettingKind::Text, 30},  // 31
    {"ALERTAR QUANDO VALIDADE MENOR QUE N (DIAS).....:", SettingKind::Text, 30},  // 32
    {"FORMA DE PAGAMENTO OBRIGATORIA.................:", SettingKind::Text, 30},  // 33
    {"INCLUIR OBSERVACAO NA REQUISICAO...............:", SettingKind::Text, 30},  // 34
    {"QDE DIAS PARA ENTREGA APOS SEXTA FEIRA.........:", SettingKind::Text, 30},  // 35
    {"QDE DIAS PARA ENTREGA APOS SEG A QUI...........:", SettingKind::Text, 30},  // 36
    {"USAR HOMEOPATIA E FLORAIS......................:", SettingKind::Text, 30},  // 37
    {"QDE GOTAS POR ML DO CONTA-GOTAS................:", SettingKind::Text, 30},  // 38
    {"CALCULAR PRECOS HOMEOPATIA PELA QDE DE GOTAS...:", SettingKind::Text, 30},  // 39
    {"HABILITAR BOTAO \"REPETIR PEDIDO\"...............:", SettingKind::Text, 30},  // 40
    {"PARA O PRODUTO MANIPULADO, USAR A VALIDADE.....:", SettingKind::Text, 30},  // 41
    {"USAR NOME FORMULA PRE-DEFIN NA REQ E NO ROTULO.:", SettingKind::Text, 30},  // 42
    {"UNID USADA P/ COMPRIM E GLOBULOS NA HOMEOPATIA.:", SettingKind::Text, 30},  // 43
    {"MOSTRAR MATRICULA NA REQUISICAO................:", SettingKind::Text, 30},  // 44
    {"FORMATO DA VALIDADE DA FORMULA.................:", SettingKind::Text, 30},  // 45
    {"VALOR DA HORA DE MANIPULACAO...................:", SettingKind::Text, 30},  // 46
    {"ROTULO DADO AO CAMPO DE CUSTO DA FORMULA.......:", SettingKind::Text, 30},  // 47
    {"BLOQUEIO DA ALTERACAO DO PEDIDO APOS IMPRESSAO.:", SettingKind::Text, 30},  // 48
    {"IMPRESSAO OBRIGATORIA DA REQUISICAO............:", SettingKind::Text, 30},  // 49
    {"MODELO ALTERNATIVO DE REQUISICAO...............:", SettingKind::Text, 30},  // 50
    {"IMPRIMIR NA REQ. CABECALHO PORTARIA 3492 ART.68:", SettingKind::Text, 30},  // 51
    {"ATUALIZAR DATAS SE FOR ALTER. O TIPO DO PEDIDO.:", SettingKind::Text, 30},  // 52
    {"TEXTO PADRAO DA POSOLOGIA......................:", SettingKind::Text, 30},  // 53
    {"MOSTRAR CAMPO DE CODIGO DE ENTREGA.............:", SettingKind::Text, 30},  // 54
    {"PERMITIR PRODUTO DE REVENDA NA FORMULA.........:", SettingKind::Text, 30},  // 55
    {"MOSTRAR CAMPOS DO CAIXA NA TELA DE PEDIDOS.....:", SettingKind::Text, 30},  // 56
    {"COR PADRAO DAS CAPSULAS........................:", SettingKind::Text, 30},  // 57
    {"TEXTO DO CAMPO DE CONVENIO.....................:", SettingKind::Text, 30},  // 58
    {"VISUALIZAR SITUACOES ESPECIAIS DOS COMPONENTES.:", SettingKind::Text, 30},  // 59
    {"LABORATORIO PADRAO.............................:", SettingKind::Text, 30},  // 60
    {"POSOLOGIA OBRIGATORIA..........................:", SettingKind::Text, 30},  // 61
    {"NOME DO CONVENIO PADRAO........................:", SettingKind::Text, 30},  // 62
    {"USAR FAT. DILUICAO NO CALC. DO PRECO DE VENDA..:", SettingKind::Text, 30},  // 63
    {"OBRIGA ESPECIFICAR ROTA NAS ENTREGAS EM DOMIC..:", SettingKind::Text, 30},  // 64
    {"INCLUIR DADOS CLIENTE NA REQ. (ENTR. DOMICILIO):", SettingKind::Text, 30},  // 65
    {"PERMITE FORMULA HOM SEM ESTOQUE DINAM INFERIOR.:", SettingKind::Text, 30},  // 66
    {"ATIVAR MODO DE IMPLANTACAO DO SISTEMA..........:", SettingKind::Text, 30},  // 67
    {"IMPEDE DIGITACAO DO NOME DO ATENDENTE..........:", SettingKind::Text, 30},  // 68
    {"TEMPO PARA LOGOFF AUTOMATICO...................:", SettingKind::Text, 30},  // 69
    {"USAR REDUCAO FRASCOS PARA DOSE UNICA.(QDEDU)...:", SettingKind::Text, 30},  // 70
    {"EXIBIR BOTAO PLACEBO NA TELA DE HOMEOPATIA.....:", SettingKind::Text, 30},  // 71
    {"LIMITE DE REG MANTIDOS PARA QUIT AUTOMATICA....:", SettingKind::Text, 30},  // 72
    {"UTILIZAR TABELA DE ACRESCIMOS DA HOMEOPATIA....:", SettingKind::Text, 30},  // 73
    {"CALCULAR PRECOS FLORAIS COM BASE NA............:", SettingKind::Text, 30},  // 74
    {"PRECOS HOM COM ASSOCIACOES COM BASE............:", SettingKind::Text, 30},  // 75
    {"COR DAS MENSAGENS DOS COMPONENTES..............:", SettingKind::Text, 30},  // 76
    {"COR USADA NAS MENSAGEM DE SITUACOES ESPECIAIS..:", SettingKind::Text, 30},  // 77
    {"INCLUIR EXCIPIENTES E VEICULOS NOS ROTULOS.....:", SettingKind::Text, 30},  // 78
    {"MOSTRAR PRECO NA OM E NA REQUISICAO............:", SettingKind::Text, 30},  // 79
    {"INCLUIR TEXTO \"PEDIDO\" OU \"ORCAM\" NA REQUISICAO:", SettingKind::Text, 30},  // 80
    {"MASCARA P/ FORMATACAO DO N.PEDIDO NA REQUISICAO:", SettingKind::Text, 30},  // 81
    {"OCULTAR BOTAO \"INSERIR\" NA PESQUISA DE MEDICO..:", SettingKind::Text, 30},  // 82
    {"REPETIR MESMA OBS DA FORMULA AO REPETIR PEDIDO.:", SettingKind::Text, 30},  // 83
    {"IMPEDIR A REIMPRESSAO DA REQUISICAO............:", SettingKind::Text, 30},  // 84
    {"FORMA DE INCLUSAO DA EMBALAGEM DA FORMULA......:", SettingKind::Text, 30},  // 85
    {"PREENCHIMENTO OBRIGATORIO DOS DADOS DO SNGPC...:", SettingKind::Text, 30},  // 86
    {"ECF UTILIZADO..................................:", SettingKind::Text, 30},  // 87
    {"MOSTRAR OS EXCIPIENTES IDENTIFICADOS NA FORMULA:", SettingKind::Text, 30},  // 88
    {"DEFINIR O EXCIPIENTE PELA DOSAGEM..............:", SettingKind::Text, 30},  // 89
    {"VALOR DESC. P/ FLORAIS COM APENAS UMA ESSENCIA.:", SettingKind::Text, 30},  // 90
    {"VAL DESC P/ FLORAIS C/ NO MAXIMO 20% DE BRANDY.:", SettingKind::Text, 30},  // 91
    {"MOSTRAR CAMPO DE SINAL NA TELA DE PEDIDOS......:", SettingKind::Text, 30},  // 92
    {"MOSTRAR NUM. DOCUMENTO DO CLIENTE NA REQUISICAO:", SettingKind::Text, 30},  // 93
    {"OBRIGATORIO NOME/TELEFONE DO CLIENTE NO PEDIDO.:", SettingKind::Text, 30},  // 94
    {"CONSERVANTE ADICION. NAS EMBALAGENS DE CAPSULAS:", SettingKind::Text, 30},  // 95
    {"CAMINHO ARQ TEXTO PARA ECF CHART...............:", SettingKind::Text, 30},  // 96
    {"CAMINHO ARQ TEXTO PARA ECF ATS.................:", SettingKind::Text, 30},  // 97
    {"IP COMPUTADOR QUE GERA COD.SEQ. PARA ECF ATS...:", SettingKind::Text, 30},  // 98
    {"IP COMPUT. QUE GERA COD.SEQ. P/ ECF SOFTPHARMA.:", SettingKind::Text, 30},  // 99
    {"SUBST PR.TOT P/ PR.C/.DESC QDO DESC FOR NEGAT..:", SettingKind::Text, 30},  // 100
    {"VERSAO DO ECF CHART............................:", SettingKind::Text, 30},  // 101
    {"DAV/ECF ATIVO..................................:", SettingKind::Text, 30},  // 102
    {"LIMITE DA QUANTIDADE DIARIA DE FORMULAS........:", SettingKind::Text, 30},  // 103
    {"ORDENAR LIVRO RECEIT. PELO COD. LIVRO..........:", SettingKind::Text, 30},  // 104
    {"QDE PADRAO DE DIAS PARA PESQUISA DE PEDIDOS....:", SettingKind::Text, 30},  // 105
    {"TIPO DE IMPRESSORA DA REQUISICAO...............:", SettingKind::Text, 30},  // 106
    {"DEFINIR EXCIPIENTE PELA PRIORIDADE.............:", SettingKind::Text, 30},  // 107
    {"UTILIZA CREDIARIO..............................:", SettingKind::Text, 30},  // 108
    {"INCLUIR TAXA ENTREGA NO DAV DA ATS.............:", SettingKind::Text, 30},  // 109
    {"OBRIGATORIO INFORMAR PRAZO DURACAO DA FORMULA..:", SettingKind::Text, 30},  // 110
    {"MOSTRAR OBS SOBRE DOSAGEM FORA DA FAIXA NO OM..:", SettingKind::Text, 30},  // 111
    {"ALTURA DA PAGINA DA OM.........................:", SettingKind::Text, 30},  // 112
    {"MARGEM SUPERIOR DA OM..........................:", SettingKind::Text, 30},  // 113
    {"SALTO FINAL APOS IMPRESSAO DA OM...............:", SettingKind::Text, 30},  // 114
    {"MODELO DA OM...................................:", SettingKind::Text, 30},  // 115
    {"FECHAR CAIXA DE DIALOGO APOS IMPRESSAO DA OM...:", SettingKind::Text, 30},  // 116
    {"EM CASO DE DESDOBR, QDE CAPS A INFORMA NA OM...:", SettingKind::Text, 30},  // 117
    {"MOSTRAR NOME DA FORMULA PREDEFINIDA NA OM......:", SettingKind::Text, 30},  // 118
    {"MOSTRAR FICHA TECNICA DO MEDICAMENTO NA OM.....:", SettingKind::Text, 30},  // 119
    {"MOSTRAR O CONVENIO NA OM.......................:", SettingKind::Text, 30},  // 120
    {"MOSTRAR INFORM. MEDICAS DO PACIENTE NA OM......:", SettingKind::Text, 30},  // 121
    {"CONVERTER A UNIDADE ML PARA G NA OM............:", SettingKind::Text, 30},  // 122
    {"MOSTRAR DENSIDADE DO COMPONENTE NA OM..........:", SettingKind::Text, 30},  // 123
    {"DESTACA OBS NA OM..............................:", SettingKind::Text, 30},  // 124
    {"GERA/MOSTRA NA OM LOTES P/ FORM FEITAS EM CONJ.:", SettingKind::Text, 30},  // 125
    {"IMPRIME UM TRACO HORIZONTAL NO FINAL DA OM.....:", SettingKind::Text, 30},  // 126
    {"DEIXA ESPACO P/ PREENCH MAN. DE EXCIP E VEICULO:", SettingKind::Text, 30},  // 127
    {"UTILIZA PARAM DE CONTROLE DE QUALIDADE NA OM...:", SettingKind::Text, 30},  // 128
    {"DETALHAR EXCIPIENTE DA FORMULA NA OM...........:", SettingKind::Text, 30},  // 129
    {"TEXTO REFERENTE A QUANTIDADE REAL A SER PESADA.:", SettingKind::Text, 30},  // 130
    {"VOLUME TOTAL DA FORMULA A SER MOSTRADO NA OM...:", SettingKind::Text, 30},  // 131
}};

namespace {

// Each accessor that takes a setting number calls this first, so a number outside 1 to
// kSettingCount becomes std::out_of_range before it can index the 0-based tables.
void CheckNumber(int number) {
    if (number < 1 || number > kSettingCount)
        throw std::out_of_range("setting number " + std::to_string(number) + " is not 1 to 131");
}

// Splits what std::getline gave on carriage returns, so lines ending in CR LF,
// LF alone or CR alone all come out without their ending.
template <typename Handle>
bool ForEachPiece(const std::string& line, Handle&& handle) {
    // Each pass hands on the text from start up to the next carriage return, or to the end when
    // none is left. For the bytes A, CR, CR, B the pieces are A, an empty piece, then B. For A, CR
    // only A comes out, since a carriage return that ends the line starts no further piece. An
    // empty line still yields one empty piece.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find('\r', start);
        // A false from the handler stops the splitting at once and is passed back, so no later
        // piece of this line is offered.
        if (!handle(std::string_view(line).substr(start, end == std::string::npos ? std::string::npos : end - start)))
            return false;
        if (end == std::string::npos) return true;
        start = end + 1;
        if (start == line.size()) return true;
    }
}

// The UTF-8 byte-order mark some editors put before the first line: it is
// no part of the first label.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Stores one line; false when the line stops the reading. `path` names the
// file in the message about a value that cannot be taken.
bool ReadLine(std::string_view line, Settings& settings, const std::string& path) {
    // Lines too short to hold a whole label, and lines whose label matches no table entry, are
    // skipped without complaint, so other text and unknown settings may stand in the file.
    if (line.size() < kLabelLength) return true;
    const int number = FindSettingLabel(line.substr(0, kLabelLength));
    if (number == 0) return true;
    // The value begins at kValueOffset and runs for at most kValueLength characters, with its
    // outer spaces dropped; a line that ends right after its label gives an empty value. A setting
    // named on two lines keeps the value of the later one.
    const std::string value = TrimBlanks(line.size() > kValueOffset ? line.substr(kValueOffset, kValueLength) : "");
    if (kSettingLabels[number - 1].kind == SettingKind::Text) {
        settings.setText(number, value);
        return true;
    }
    // The integer kind goes to the one screen colour field, whatever its number. A value StrToInt
    // rejects shows the conversion message, two carriage returns and the setting and file it came
    // from, then stops the whole reading: settings from earlier lines stay stored and later lines
    // are never read.
    try {
        settings.setScreenColour(platform::StrToInt(value));
        return true;
    } catch (const platform::EConvertError& e) {
        platform::ShowErrorMessage(std::string(e.what()) + "\r\r" + BadSettingText(number, path));
        return false;
    }
}

}  // namespace

// Builds the message about a setting whose value could not be taken, naming the configuration file
// and the path it was read from; throws std::out_of_range for a number outside the table.
std::string BadSettingText(int number, const std::string& path) {
    CheckNumber(number);
    // The label without its dots and colon, as the set-up program shows it.
    std::string name = kSettingLabels[number - 1].label;
    // Only the final run of dots and colons is cut: "LOG ATIVADO....:" becomes "LOG ATIVADO", and
    // "TIT.COL 4 F.FARMACEUTICA..(Preco Min./% Lucro).:" becomes "TIT.COL 4 F.FARMACEUTICA..(Preco
    // Min./% Lucro)".
    name.erase(name.find_last_not_of(".:") + 1);
    return platform::Latin1("Valor inválido na configuração \"") + name + "\" do arquivo " + kConfigurationFileName +
           " (" + platform::Latin1(path) + ").";
}

// A linear scan over every label with an exact, case-sensitive comparison. Returns the 1-based
// number of the first match, or 0, which is no setting number, when nothing matches.
int FindSettingLabel(std::string_view label) {
    for (int i = 0; i < kSettingCount; ++i)
        if (label == kSettingLabels[i].label) return i + 1;
    return 0;
}

// Only for text settings; the integer kind throws std::out_of_range. The result is a reference
// into this object's texts, so it changes with a later setText on the same number and lives only
// as long as the Settings object.
const std::string& Settings::text(int number) const {
    CheckNumber(number);
    if (kSettingLabels[number - 1].kind != SettingKind::Text)
        throw std::out_of_range("setting " + std::to_string(number) + " is a number");
    return texts_[number - 1];
}

// Unlike text, this accepts either kind: the integer setting comes back as the decimal text of the
// screen colour, so a caller can show any setting by its number.
std::string Settings::value(int number) const {
    CheckNumber(number);
    if (kSettingLabels[number - 1].kind == SettingKind::Integer) return std::to_string(screenColour_);
    return texts_[number - 1];
}

// Rejects the integer kind with std::out_of_range, then stores at most the setting's width in
// characters: setting 7, of width 3, given "ATIVO" keeps "ATI".
void Settings::setText(int number, std::string_view value) {
    CheckNumber(number);
    const SettingLabel& label = kSettingLabels[number - 1];
    if (label.kind != SettingKind::Text)
        throw std::out_of_range("setting " + std::to_string(number) + " is a number");
    texts_[number - 1] = std::string(value.substr(0, label.width));
}

// Only space characters are dropped, from both ends; tabs stay. "  ab c  " gives "ab c", and an
// empty or all-space text gives an empty string.
std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// Returns true only when every line was read. Every false follows a message, either from ReadLine
// about a bad value or from the catch below about the file.
bool ReadSettingsFile(const std::string& path, Settings& settings) {
    try {
        std::error_code error;
        // Checked before opening, so that a directory is reported as such rather than by whatever
        // opening or reading it would do.
        if (std::filesystem::is_directory(path, error)) throw platform::FileError(EISDIR, path);
        // errno is cleared so that a failed open reports its own cause; when the stream leaves
        // none, EIO is used.
        errno = 0;
        std::ifstream in(path, std::ios::binary);
        if (!in) throw platform::FileError(errno ? errno : EIO, path);
        std::string line;
        bool first = true;
        // std::getline splits on line feeds only. The carriage returns that remain are split by
        // ForEachPiece, so a file that ends its lines with CR alone is still read line by line.
        while (std::getline(in, line)) {
            // The mark is stripped from the first line only; before any other line it would keep
            // the label from matching, and that line would be skipped.
            if (first && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
            first = false;
            if (!ForEachPiece(line, [&](std::string_view piece) { return ReadLine(piece, settings, path); }))
                return false;
        }
        // A stream gone bad, as opposed to one that merely reached the end, counts as a read
        // failure and is reported as a file error.
        if (in.bad()) throw platform::FileError(errno ? errno : EIO, path);
        return true;
    } catch (const platform::EInOutError& e) {
        platform::ShowErrorMessage(e.what());
        return false;
    }
}

bool ReadConfigurationFile(Settings& settings) {
    const std::string path = platform::ProgramFolder() + kConfigurationFileName;
    std::error_code error;
    // The file is looked for in the program's own folder. A missing file, a directory in its place
    // or an error while checking all lead to the same message and false, and no reading is tried.
    if (!std::filesystem::exists(path, error) || std::filesystem::is_directory(path, error)) {
        platform::ShowMessage(
            platform::Latin1("Arquivo MIRANTEX.INI não encontrado. Execute o programa Sarvelin.exe para criá-lo."));
        return false;
    }
    // A file read only in part would leave later settings (the server
    // address among them) empty: the program would go on with the wrong
    // database. The message has been shown; the program ends.
    return ReadSettingsFile(path, settings);
}

}  // namespace config
