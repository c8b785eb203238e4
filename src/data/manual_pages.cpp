// The statements of the Manual's window on the tutorial database.
#include "data/tdm.h"

namespace data {

void TDM::OpenManualPages(const std::string& subject) {
    // The subject travels as a bound value: an apostrophe in it is just a character.
    Tutorial.reopen("Select Assunto, Pagina, Texto from TUTORIAL where Assunto = ? order by ASSUNTO, PAGINA",
           {subject});
}

int64_t TDM::NextManualPage(const std::string& subject) {
    SQLQueryTutorial.reopen("Select Max(Pagina) as QdePaginas from Tutorial where ASSUNTO = ?", {subject});
    // No stored page gives a null maximum, read as 0: the new page is 1.
    const int64_t next = SQLQueryTutorial.fieldByName("QdePaginas").asInteger() + 1;
    SQLQueryTutorial.close();
    return next;
}

}  // namespace data
