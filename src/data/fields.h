#pragma once
// The declared field lists of the tables the program reads, in select order.
// Declarations belong to the record sets (types, sizes, required and key
// columns, display formats, edit masks), independent of their selects.
#include <vector>

#include "data/recordset/recordset.h"

namespace data::fields {

std::vector<FieldDef> Componen();   // the 63 columns of COMPONEN
std::vector<FieldDef> CompNome();   // CODIGO, COMPONENTE, GRUPO, UNID
std::vector<FieldDef> Sinonimo();
std::vector<FieldDef> PotencyLot();  // HCH, HDH, HLM, HFC share one shape
std::vector<FieldDef> Forneced();
std::vector<FieldDef> Fabric();
std::vector<FieldDef> CotDolar();
std::vector<FieldDef> Listas();
std::vector<FieldDef> Dcb();
std::vector<FieldDef> CorCap();
std::vector<FieldDef> Unidades();
std::vector<FieldDef> Usuarios();
std::vector<FieldDef> Estacoes();
std::vector<FieldDef> Tutorial();

}  // namespace data::fields
