/*
 * Builds the column declarations of each table as vectors of FieldDef from small helpers that fix
 * type, width, scale, display format and the key or required flags. Each public function returns a
 * fresh vector on every call, so a caller may change its copy freely. Supplier and manufacturer
 * reuse one company layout and differ only in code type, telephone width and a trailing commission
 * column.
 */
#include "data/fields.h"

namespace data::fields {
namespace {

// Size and scale default to zero, which the integer, float, memo and date helpers rely on; other
// flags keep FieldDef's own defaults.
FieldDef Make(const char* name, FieldType type, int size = 0, int scale = 0) {
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.scale = scale;
    return f;
}
FieldDef Text(const char* name, int size) { return Make(name, FieldType::String, size); }
FieldDef Integer(const char* name) { return Make(name, FieldType::Integer); }
FieldDef Float(const char* name) { return Make(name, FieldType::Float); }
// Every decimal declares a width of 15 digits and only the scale varies, so Decimal("ICMS", 8) is
// 15 digits with 8 after the point.
FieldDef Decimal(const char* name, int scale) { return Make(name, FieldType::Decimal, 15, scale); }
// Money keeps the 8-digit scale of other decimals but shows only two decimal places through its
// display format.
FieldDef Money(const char* name) {
    FieldDef f = Decimal(name, 8);
    f.displayFormat = "0.00";
    return f;
}
FieldDef Memo(const char* name) { return Make(name, FieldType::Memo); }
FieldDef DateTime(const char* name) { return Make(name, FieldType::DateTime); }
FieldDef Date(const char* name) { return Make(name, FieldType::Date); }
// A key column is always required as well; Required alone sets no key.
FieldDef Key(FieldDef f) {
    f.required = true;
    f.key = true;
    return f;
}
FieldDef Required(FieldDef f) {
    f.required = true;
    return f;
}

// Supplier and manufacturer share their columns but for the code, the
// telephone width and the manufacturer's commission.
std::vector<FieldDef> Company(FieldDef code, int telSize) {
    // The code goes first, then the company columns in this fixed order ending with
    // PRAZO_PAGAMENTO; Fabric appends after that.
    return {code,
            Text("NOME", 40),
            Text("NOMEFANTASIA", 40),
            Text("ENDERECO", 40),
            Text("COMPLEMENTO", 40),
            Text("CEP", 10),
            Text("CIDADE", 30),
            Text("ESTADO", 2),
            Text("TEL", telSize),
            Text("FAX", 20),
            Text("E_MAIL", 40),
            Text("SITE", 40),
            Text("CNPJ", 20),
            Text("IE", 20),
            Text("IM", 20),
            Integer("PRAZO_PAGAMENTO")};
}

}  // namespace

std::vector<FieldDef> Componen() {
    // CODIGO is the only key and the only required column of COMPONEN.
    return {Key(Text("CODIGO", 20)),
            Text("COMPONENTE", 70),
            Text("GRUPO", 5),
            Text("FAMILIA", 30),
            Text("UNID", 4),
            Text("CONTROLADA", 3),
            Money("CUSTOUNITUS"),
            Money("CUSTOUNITR"),
            Decimal("MULTIPLICADOR", 8),
            Decimal("DIVISORUNID", 8),
            Decimal("PRECOUS", 8),
            Decimal("PRECOR", 8),
            Float("QDEESTOQUE"),
            Float("ESTOQUECRITICO"),
            Float("ESTOQUEMAXIMO"),
            Text("TRIBUTACAO", 3),
            Decimal("ICMS", 8),
            Text("FABRICANTE", 40),
            Text("FORNECEDOR", 40),
            Text("LOTE", 30),
            Decimal("FATORCORRECAO", 8),
            Decimal("DENSIDADE", 8),
            Text("USAEXCIPIENTE", 1),
            Decimal("DOSAGEMMIN", 8),
            Decimal("DOSAGEMMAX", 8),
            Decimal("DOSEMINPERC", 8),
            Decimal("DOSEMAXPERC", 8),
            Memo("FICHATECNICA"),
            Text("EXCIPIENTE", 40),
            DateTime("VALIDADE"),
            Text("DCB", 15),
            Text("LISTA", 2),
            Text("USOCONTINUO", 1),
            Decimal("VALIDADEPRODMANIP", 8),
            Decimal("FATORDILUICAO", 8),
            Text("CORCAPSULA", 25),
            Decimal("COMISSAO", 8),
            Decimal("MEQ", 8),
            Text("GRUPOF", 1),
            Integer("TEMPOMANIP"),
            Decimal("BC", 8),
            Text("UNID_VENDA", 4),
            Decimal("CUSTOFIXO", 8),
            Text("USAR_FORMPRECO", 1),
            Text("GRUPOS", 12),
            Text("TIPORECEITA", 5),
            Text("REGMSMEDICAM", 15),
            Text("EXCIPIENTE2", 40),
            Text("EXCIPIENTE3", 40),
            Text("EXCIPIENTE4", 40),
            Text("EXCIPIENTE5", 40),
            Text("CLASSE", 20),
            Decimal("DESCONTO", 8),
            Text("CONDARMAZENA", 240),
            Decimal("ALIQIPI", 8),
            Decimal("ALIQISS", 8),
            Decimal("BASEICMS", 8),
            Text("SUBSTRIB", 1),
            Decimal("LUCROST", 8),
            Decimal("ICMSECF", 8),
            Decimal("CST", 8),
            Text("NOMECIENTIFICO", 40),
            Text("GRUPOPRECO", 60)};
}

std::vector<FieldDef> CompNome() {
    return {Key(Text("CODIGO", 20)), Text("COMPONENTE", 70), Text("GRUPO", 5), Text("UNID", 5)};
}

std::vector<FieldDef> Sinonimo() { return {Key(Text("APELIDO", 40)), Text("CODIGO", 13), Text("GRUPO", 5)}; }

std::vector<FieldDef> PotencyLot() {
    // VALIDADE is a date without time, shown as day, month and two-digit year, with an edit mask
    // in the same layout.
    FieldDef validade = Date("VALIDADE");
    validade.displayFormat = "dd/mm/yy";
    validade.editMask = "!99/99/00;1;_";
    // The key spans two columns: a lot is identified by its code together with its potency.
    return {Key(Text("CODIGO", 20)),
            Key(Integer("DINAMIZACAO")),
            Text("COMPONENTE", 70),
            Integer("TEORALCOOLICO"),
            Text("LOTE", 30),
            validade,
            Text("FORNECEDOR", 40)};
}

// Suppliers have a four-character text code and a 30-character telephone.
std::vector<FieldDef> Forneced() { return Company(Key(Text("CODIGO", 4)), 30); }

std::vector<FieldDef> Fabric() {
    // Manufacturers have an integer code and a 20-character telephone; COMISSAO, with scale 2, is
    // appended as the last column.
    std::vector<FieldDef> f = Company(Key(Integer("CODIGO")), 20);
    f.push_back(Decimal("COMISSAO", 2));
    return f;
}

// A single column with no key.
std::vector<FieldDef> CotDolar() { return {Decimal("COTDOLAR", 2)}; }

std::vector<FieldDef> Listas() { return {Key(Text("LISTA", 5)), Text("REGULAMENTACAO", 250)}; }

std::vector<FieldDef> Dcb() {
    return {Key(Text("DCB", 10)),
            Text("DESCRICAO", 60),
            Text("CONTROLADA", 1),
            Text("LISTA", 5),
            Text("GRUPO", 50),
            Text("UNIDADE", 4),
            Decimal("DOSEMIN", 6),
            Decimal("DOSEMAX", 6),
            Decimal("DENSIDADE", 2),
            Decimal("FC", 2),
            Integer("CODIGO")};
}

std::vector<FieldDef> CorCap() { return {Text("COR", 25)}; }

// UNIDADE must be filled but is not declared as a key.
std::vector<FieldDef> Unidades() { return {Required(Text("UNIDADE", 4))}; }

std::vector<FieldDef> Usuarios() {
    return {Key(Text("USUARIO", 30)),
            Text("CODIGO", 10),
            Text("SENHA", 12),
            Text("ACESSO", 100),
            Text("ARQUIVO", 8),
            Text("LOGADO", 1),
            Text("ESTACAO", 15),
            Text("CONSIST_INICIAL", 1),
            Integer("DEFVIDEOZUB")};
}

std::vector<FieldDef> Estacoes() {
    std::vector<FieldDef> f = {Key(Text("ESTACAO", 3)),   Text("DATBASNAM", 60), Text("TIPO", 16),
                               Text("ATCAIXA", 60),       Text("ESVAZIAR", 3),   Text("EMUSO", 3),
                               Text("CAMINHOREQUISICAO", 80), Text("CAMINHOOM", 80), Text("CAMINHOECF", 80),
                               Text("CAMINHOSEQUENCIAL1", 80), Text("CAMINHO2", 80)};
    // The six label columns follow CAMINHO2 in numeric order, and USUARIO is appended after them
    // as the last column.
    for (const char* rotulo : {"ROTULO1", "ROTULO2", "ROTULO3", "ROTULO4", "ROTULO5", "ROTULO6"})
        f.push_back(Text(rotulo, 80));
    f.push_back(Text("USUARIO", 60));
    return f;
}

std::vector<FieldDef> Tutorial() {
    // ASSUNTO is marked as part of the key without being marked required, unlike columns passed
    // through Key; together with PAGINA it forms a two-column key.
    FieldDef assunto = Text("ASSUNTO", 60);
    assunto.key = true;
    return {assunto, Key(Integer("PAGINA")), Text("TEXTO", 1000)};
}

}  // namespace data::fields
