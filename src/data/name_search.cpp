#include "data/name_search.h"

#include "data/recordset/read_together.h"
#include "data/tdm.h"

namespace data {

namespace {

// The LIKE pattern travels cast to a text wider than any name: bound
// against the column alone it would be described as wide as the column, and
// a text as long as the column with its "%" would be too wide to match
// anything (a 70-character name, a 40-character synonym).
const std::string kPattern = "CAST(? AS VARCHAR(255))";

}  // namespace

std::string LikePrefix(std::string_view pattern) {
    return std::string(pattern.substr(0, pattern.find_first_of("%_")));
}

namespace {

void SelectComponentNames(RecordSet& compNome, const std::string& text) {
    compNome.setSelect(
        "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where COMPONENTE starting with ? and COMPONENTE LIKE " +
            kPattern + " and GRUPO = 'HOM' order by COMPONENTE",
        {LikePrefix(text), text + "%"});
}

void SelectSynonyms(RecordSet& sinoNome, const std::string& text) {
    sinoNome.setSelect("select CODIGO, APELIDO, GRUPO from SINONIMO where APELIDO starting with ? and APELIDO LIKE " +
                       kPattern + " and GRUPO = 'HOM' order by APELIDO",
                   {LikePrefix(text), text + "%"});
}

}  // namespace

void OpenComponentNameSearch(RecordSet& compNome, const std::string& text) {
    SelectComponentNames(compNome, text);
    compNome.open();
}

void OpenSynonymSearch(RecordSet& sinoNome, const std::string& text) {
    SelectSynonyms(sinoNome, text);
    sinoNome.open();
}

void OpenNameSearch(RecordSet& compNome, RecordSet& sinoNome, const std::string& text) {
    SelectComponentNames(compNome, text);
    SelectSynonyms(sinoNome, text);
    OpenTogether({&compNome, &sinoNome});
}

}  // namespace data
