#pragma once
// Declares a record set of a data module in one line: its SQL part, its
// provider, the cached record set and, in the second form, the data source
// controls bind to. Each part is a member of the data module named as the
// part itself is named, so a part's name and its member cannot drift apart.
//
//   DATA_RECORD_SET(SQLDS_Estacoes, DSP_Estacoes, Estacoes, &sqlcon1,
//                   kEstacoesSelect, UpdateMode::KeyOnly, fields::Estacoes());
//
// The connection member must be declared before the record sets that use it.
#include "data/recordset/recordset.h"

#define DATA_RECORD_SET(sql, provider, records, connection, select, mode, fieldList) \
    ::data::SqlPart sql{#sql, connection, select};                                     \
    ::data::Provider provider{#provider, mode};                                         \
    ::data::RecordSet records{#records, sql, provider, fieldList}

#define DATA_RECORD_SET_WITH_SOURCE(sql, provider, records, source, connection, select, mode, fieldList) \
    DATA_RECORD_SET(sql, provider, records, connection, select, mode, fieldList);                          \
    ::data::DataSource source{#source, &records}
