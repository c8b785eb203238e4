#pragma once
// The selects the record sets of both data modules start with, each written
// once. Rules that replace a select build the replacement from these where
// they read the same columns.
#include <string>

namespace data {

// Every "HOM" row of COMPONEN with its 63 columns, by description; never replaced.
extern const char* const kComponentesSelect;
// The name search's stored select stands with ORDER BY before WHERE; the
// server refuses it, and the search always replaces it before opening.
extern const char* const kCompNomeSelect;
extern const char* const kTutorialSelect;
// Both synonym record sets; the rules add their own WHERE clause.
extern const char* const kSinonimoSelect;
extern const char* const kCorCapSelect;
extern const char* const kUnidadesSelect;
extern const char* const kUsuariosSelect;
extern const char* const kEstacoesSelect;
// The suppliers, in both data modules.
extern const char* const kFornecedSelect;
extern const char* const kFabricSelect;
extern const char* const kCotDolarSelect;
extern const char* const kListasSelect;
extern const char* const kDcbSelect;

// "select <the potency-lot columns> from TABLE".
std::string PotencyLotSelectFrom(const std::string& table);

}  // namespace data
