// Which selects a refresh may ask only the changed rows of: a plain select
// of one table, its condition and its order told apart; anything more is
// read in full.
#include <gtest/gtest.h>

#include "data/recordset/select_shape.h"

namespace {

// The one select has every part a plain shape keeps: a column list, one table, a condition with a
// parameter and a two-key order. The test expects each part back as its own text, without the
// keywords and the spaces around them.
TEST(SelectShape, PlainSelectsAreToldApart) {
    const data::SelectShape shape =
        data::ShapeOf("select CODIGO, COMPONENTE from COMPONEN where GRUPO = 'HOM' and CODIGO > ? "
                      "order by COMPONENTE desc, \"Codigo\"");
    ASSERT_TRUE(shape.plain);
    EXPECT_EQ(shape.columns, "CODIGO, COMPONENTE");
    EXPECT_EQ(shape.table, "COMPONEN");
    EXPECT_EQ(shape.where, "GRUPO = 'HOM' and CODIGO > ?");
    // Only the bare "?" in the condition is counted, so the quoted 'HOM' adds no parameter and the
    // count is 1.
    EXPECT_EQ(shape.whereParameters, 1u);
    ASSERT_EQ(shape.orderBy.size(), 2u);
    EXPECT_EQ(shape.orderBy[0].name, "COMPONENTE");
    EXPECT_TRUE(shape.orderBy[0].descending);
    // The second key keeps its double quotes in name, and ColumnNameOf gives the unquoted name
    // with its letter case as written. A key without desc is ascending.
    EXPECT_EQ(data::ColumnNameOf(shape.orderBy[1].name), "Codigo");
    EXPECT_FALSE(shape.orderBy[1].descending);
}

// Each false case adds one feature to an otherwise plain select, so a failure names that feature.
// The three true cases show that a select with no condition or order, a starting with test, or a
// keyword inside a quoted string is still plain.
TEST(SelectShape, WhatIsNoPlainSelect) {
    struct Case {
        const char* name;
        const char* select;
        bool plain;
    };
    const Case cases[] = {
        {"no condition, no order", "select A from T", true},
        {"starting with", "select A from T where A starting with ? order by A", true},
        {"a quoted word is no keyword", "select A from T where B = 'select join now' order by A", true},
        {"a join", "select A from T join U on T.A = U.A", false},
        {"two tables", "select A from T, U", false},
        {"an alias", "select A from T x", false},
        {"a subquery", "select A from T where A in (select A from U)", false},
        {"a grouping", "select A from T group by A", false},
        {"an aggregate", "select max(A) from T", false},
        {"every column", "select * from T", false},
        {"a parameter among the columns", "select A, ? from T", false},
        {"the date of today", "select A from T where D < current_date", false},
        {"the word NOW", "select A from T where D < 'now'", false},
        {"a row limit", "select first 10 A from T", false},
        {"a lock", "select A from T with lock", false},
        {"an order by position", "select A from T order by 1", false},
        {"an order with nulls last", "select A from T order by A nulls last", false},
        {"a comment", "select A from T -- all", false},
        {"an unclosed quote", "select A from T where B = 'x", false},
        {"no select", "update T set A = 1", false},
        {"a union", "select A from T union select A from U", false},
    };
    // The streamed case name tells which row failed, since the loop shares one EXPECT.
    for (const Case& c : cases) EXPECT_EQ(data::ShapeOf(c.select).plain, c.plain) << c.name;
}

TEST(SelectShape, ParametersBecomeNamedOnesOutsideQuotes) {
    // Bare parameters become the prefix plus a counter that starts at zero and counts only them,
    // so the quoted '?' stays as it is and takes no number: B gets :P1_0 and D gets :P1_1.
    EXPECT_EQ(data::WithNamedParameters("select A from T where B = ? and C = '?' and D = ?", "P1_"),
              "select A from T where B = :P1_0 and C = '?' and D = :P1_1");
    // With a comment in the select the result is empty, and nothing is numbered at all.
    EXPECT_EQ(data::WithNamedParameters("select A from T /* ? */ where B = ?", "P"), "");
}

}  // namespace
