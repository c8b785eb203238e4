/*
 * Times the registry's lookups against a floor of primary-key selects. MeasureLookups opens the
 * data module's component record set and takes three series of samples: point selects over codes
 * spread through the table, moves to the next row, and name searches. Each series is reduced to
 * its median. FillSynonymsAndLots must run first so that moves and searches have synonyms and lots
 * to load. PointSelect, SearchTermsAt and NameSearch are shared with the traffic measurement so
 * that both time the same work.
 */
#include "lookup_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "data/name_search.h"
#include "data/potency_scales.h"
#include "data/tdm.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// An empty series gives 0. Otherwise the samples are sorted and the middle one taken; {4, 1, 3, 2}
// gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

double PointSelectMs(fb::Attachment& attachment, const std::string& code) {
    const auto start = Clock::now();
    PointSelect(attachment, code);
    return MillisecondsSince(start);
}

}  // namespace

// Same "%06d" format as FillComponents, so number 1 gives "000001".
std::string Code(int number) {
    char code[16];
    std::snprintf(code, sizeof code, "%06d", number);
    return code;
}

void PointSelect(fb::Attachment& attachment, const std::string& code) {
    fb::Transaction tx(attachment);
    fb::Statement st(tx, "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where CODIGO = ?");
    st.bindAll({code});
    st.open();
    // Every row is fetched and discarded, at most one since CODIGO is the key, so the timing
    // includes the fetch.
    while (st.fetch()) {
    }
    st.closeCursor();
    tx.commit();
}

SearchTerms SearchTermsAt(data::RecordSet& componentes, int recNo) {
    componentes.moveTo(recNo);
    SearchTerms terms;
    terms.name = componentes.fieldByName("COMPONENTE").asString();
    // Dropping the last character makes the name a prefix shared by several components; a name of
    // one character or fewer is kept whole.
    if (terms.name.size() > 1) terms.name.pop_back();
    // "Sinonimo 000001" is the common beginning of that component's two synonyms, which end in "
    // a" and " b".
    terms.synonym = "Sinonimo " + componentes.fieldByName("CODIGO").asString();
    return terms;
}

void NameSearch(data::TDM& dm, const SearchTerms& terms) {
    // As the window searches: the names and the synonyms that begin with
    // the text typed, read together.
    data::OpenNameSearch(dm.CompNome, dm.SinoNome, terms.name);
}

void FillSynonymsAndLots(fb::Attachment& attachment, int components) {
    fb::Transaction tx(attachment);
    fb::Statement synonym(tx, "INSERT INTO SINONIMO (APELIDO, CODIGO, GRUPO) VALUES (?, ?, 'HOM')");
    std::vector<fb::Statement> lots;
    // One INSERT per scale, in kLotMoveOrder, each into its scale's table.
    for (data::Scale scale : data::kLotMoveOrder)
        lots.emplace_back(tx, std::string("INSERT INTO ") + data::ScaleOf(scale).table +
                                  " (CODIGO, DINAMIZACAO, LOTE, VALIDADE, FORNECEDOR) VALUES (?, ?, ?, ?, ?)");
    const fb::Date expiry = fb::DateFromYmd(2027, 6, 30);
    for (int row = 1; row <= components; ++row) {
        const std::string code = Code(row);
        for (const char* suffix : {" a", " b"}) {
            synonym.bindAll({"Sinonimo " + code + suffix, code});
            synonym.execute();
        }
        for (size_t t = 0; t < lots.size(); ++t) {
            // Lot t gets potency 6 × (t + 1), so 6, 12, 18 and 24 across the four tables.
            lots[t].bindAll({code, static_cast<int64_t>(6 * (t + 1)), "L" + code, expiry,
                             std::string("Homeopatia Brasil Insumos")});
            lots[t].execute();
        }
    }
    tx.commit();
}

LookupFigures MeasureLookups(const std::string& location, int moves) {
    data::TDM dm;
    dm.sqlcon1.params().database = location;
    data::RecordSet& componentes = dm.Componentes;
    componentes.open();
    const int rows = componentes.recordCount();
    LookupFigures figures;
    // With fewer than two rows there is no next move to time, and all figures stay zero.
    if (rows < 2) return figures;

    // The floor, over codes spread through the table.
    std::vector<double> samples;
    fb::Attachment& attachment = dm.sqlcon1.attachment();
    // An untimed first select that the median does not count.
    PointSelectMs(attachment, Code(1));
    for (int i = 0; i < moves; ++i) samples.push_back(PointSelectMs(attachment, Code(PointSelectRow(i, rows))));
    figures.pointSelectMs = Median(samples);

    // Moves to the next row, each running the scroll rules; back to the
    // first row (not timed) at the end of the record set.
    samples.clear();
    componentes.first();
    for (int i = 0; i < moves; ++i) {
        // recNo counts from 1, so at the last row the set goes back to the first untimed and every
        // timed next() lands on a real row.
        if (componentes.recNo() == rows) componentes.first();
        const auto start = Clock::now();
        componentes.next();
        samples.push_back(MillisecondsSince(start));
    }
    figures.moveMs = Median(samples);
    figures.moves = moves;

    // The name search's statements (names, then synonyms) for a prefix of a
    // few names: a component's name less its last character.
    samples.clear();
    // At least 20 searches; 250 moves give 62.
    const int searches = std::max(20, moves / 4);
    for (int i = 0; i < searches; ++i) {
        const SearchTerms terms = SearchTermsAt(componentes, SearchRow(i, rows));
        const auto start = Clock::now();
        NameSearch(dm, terms);
        samples.push_back(MillisecondsSince(start));
    }
    figures.searchMs = Median(samples);
    figures.searches = searches;
    dm.CompNome.close();
    dm.SinoNome.close();
    componentes.close();
    return figures;
}

}  // namespace bench
