#include "data/name_search.h"

#include "data/tdm.h"

namespace data {

std::string LikePrefix(std::string_view pattern) {
    return std::string(pattern.substr(0, pattern.find_first_of("%_")));
}

void OpenComponentNameSearch(RecordSet& compNome, const std::string& text) {
    Reopen(compNome,
           "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where COMPONENTE starting with ? and COMPONENTE "
           "LIKE ? and GRUPO = 'HOM' order by COMPONENTE",
           {LikePrefix(text), text + "%"});
}

void OpenSynonymSearch(RecordSet& sinoNome, const std::string& text) {
    Reopen(sinoNome,
           "select CODIGO, APELIDO, GRUPO from SINONIMO where APELIDO starting with ? and APELIDO LIKE ? and "
           "GRUPO = 'HOM' order by APELIDO",
           {LikePrefix(text), text + "%"});
}

}  // namespace data
