/*
 * Decides whether a select text is a plain filter over a single table, and if so cuts it into its
 * column list, table, where clause and order-by columns. Tokenize splits the text into capitalised
 * words, quoted names, strings, numbers, ? parameters and single-character symbols. Each token
 * keeps its span, so every piece is cut from the original text unchanged. ShapeOf rejects
 * forbidden tokens, a WITH that is not part of STARTING WITH, and anything outside the form SELECT
 * list FROM table [WHERE ...] [ORDER BY names], and it sets plain only at the very end.
 * WithNamedParameters renames ? markers by position.
 */
#include "data/recordset/select_shape.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/text.h"

namespace data {

namespace {

enum class Kind { Word, Quoted, String, Number, Parameter, Symbol };

struct Token {
    Kind kind;
    // A half-open span: end is the position just past the token.
    size_t begin, end;   // in the select's text
    std::string upper;   // a word in capitals; a string's text; a symbol itself
};

// The $ character counts as part of a word, so prefixes such as RDB$ stay within one word.
bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// False when the text holds what the tokens below cannot tell apart safely
// (comments, an unclosed quote).
bool Tokenize(const std::string& sql, std::vector<Token>& tokens) {
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // Any comment rejects the whole text, rather than the tokenizer attempting to skip it.
        if ((c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') || (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*'))
            return false;
        const size_t begin = i;
        // A doubled quote inside the quotes stands for one quote character, so 'it''s' yields the
        // text it's.
        if (c == '\'' || c == '"') {
            std::string text;
            ++i;
            for (;;) {
                if (i >= sql.size()) return false;
                if (sql[i] == c) {
                    if (i + 1 < sql.size() && sql[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += sql[i++];
            }
            tokens.push_back({c == '"' ? Kind::Quoted : Kind::String, begin, i, text});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < sql.size() && (WordChar(sql[i]) || sql[i] == '.')) ++i;
            tokens.push_back({Kind::Number, begin, i, sql.substr(begin, i - begin)});
        } else if (WordChar(c)) {
            while (i < sql.size() && WordChar(sql[i])) ++i;
            tokens.push_back({Kind::Word, begin, i, platform::UpperAscii(sql.substr(begin, i - begin))});
        } else if (c == '?') {
            ++i;
            tokens.push_back({Kind::Parameter, begin, i, "?"});
        } else {
            ++i;
            tokens.push_back({Kind::Symbol, begin, i, std::string(1, c)});
        }
    }
    return true;
}

// Words that make a select more than a filter of one table's rows: other
// tables, groups and aggregates, limits, locks, and values of the moment
// (a row that did not change could then change its place or its values).
bool Forbidden(const Token& token) {
    // SELECT is checked only from the second token onward, so it rejects subselects.
    static constexpr std::array<std::string_view, 30> kWords = {
        "JOIN",   "UNION",    "GROUP",   "HAVING",    "DISTINCT", "FIRST",   "SKIP",     "ROWS",
        "PLAN",   "FOR",      "EXISTS",  "SINGULAR",  "GEN_ID",   "NEXT",    "RAND",     "USER",
        "LOCALTIME", "LOCALTIMESTAMP", "EXECUTE", "RETURNING", "OVER", "LIST", "COUNT", "SUM",
        "MIN",    "MAX",      "AVG",     "ROW_NUMBER", "SELECT",  "WINDOW"};
    // String values are trimmed of spaces and capitalised, so ' now ' matches NOW. An all-space
    // string trims to an empty string and is not forbidden.
    if (token.kind == Kind::String) {
        std::string text = platform::UpperAscii(token.upper);
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        return text == "NOW" || text == "TODAY" || text == "TOMORROW" || text == "YESTERDAY";
    }
    // A semicolon anywhere rejects the text.
    if (token.kind == Kind::Symbol) return token.upper == ";";
    if (token.kind != Kind::Word) return false;
    const std::string& w = token.upper;
    if (w.rfind("CURRENT_", 0) == 0 || w.rfind("RDB$", 0) == 0 || w.rfind("MON$", 0) == 0 || w.rfind("SEC$", 0) == 0)
        return true;
    return std::find(kWords.begin(), kWords.end(), w) != kWords.end();
}

bool IsWord(const Token& token, std::string_view word) { return token.kind == Kind::Word && token.upper == word; }

}  // namespace

// A quoted name loses its outer quotes and each doubled quote inside collapses to one, so "a""b"
// becomes a"b. Unquoted names are capitalised.
std::string ColumnNameOf(const std::string& written) {
    if (written.size() >= 2 && written.front() == '"' && written.back() == '"') {
        std::string name;
        for (size_t i = 1; i + 1 < written.size(); ++i) {
            name += written[i];
            if (written[i] == '"') ++i;
        }
        return name;
    }
    return platform::UpperAscii(written);
}

// Numbers the parameters from 0 in order of appearance. With prefix p, a = ? and b = ? becomes a =
// :p0 and b = :p1. A ? inside a string or quoted name is not a Parameter token and stays as it is.
// Returns an empty string when Tokenize fails.
std::string WithNamedParameters(const std::string& select, const std::string& prefix) {
    std::vector<Token> tokens;
    if (!Tokenize(select, tokens)) return {};
    std::string out;
    size_t from = 0, n = 0;
    for (const Token& t : tokens) {
        if (t.kind != Kind::Parameter) continue;
        out += select.substr(from, t.begin - from) + ":" + prefix + std::to_string(n++);
        from = t.end;
    }
    return out + select.substr(from);
}

// An early return hands back whatever fields were already filled, and plain is set only when every
// check below has passed.
SelectShape ShapeOf(const std::string& select) {
    SelectShape shape;
    std::vector<Token> tokens;
    if (!Tokenize(select, tokens) || tokens.empty() || !IsWord(tokens[0], "SELECT")) return shape;
    for (size_t i = 1; i < tokens.size(); ++i) {
        if (!Forbidden(tokens[i])) continue;
        return shape;
    }
    // WITH only as in STARTING WITH.
    for (size_t i = 0; i < tokens.size(); ++i)
        if (IsWord(tokens[i], "WITH") && (i == 0 || !IsWord(tokens[i - 1], "STARTING"))) return shape;

    // The select list, up to FROM outside parentheses.
    size_t at = 1;
    int depth = 0;
    for (; at < tokens.size(); ++at) {
        const Token& t = tokens[at];
        if (t.kind == Kind::Symbol && t.upper == "(") ++depth;
        if (t.kind == Kind::Symbol && t.upper == ")") --depth;
        if (depth == 0 && IsWord(t, "FROM")) break;
        // A parameter or a * in the select list rejects the shape.
        if (t.kind == Kind::Parameter || (t.kind == Kind::Symbol && t.upper == "*")) return shape;
    }
    // at == 1 means the select list is empty, and a nonzero depth means the parentheses are
    // unbalanced.
    if (at == tokens.size() || at == 1 || depth != 0) return shape;
    shape.columns = select.substr(tokens[1].begin, tokens[at - 1].end - tokens[1].begin);
    ++at;
    // One table, no alias.
    if (at == tokens.size() || (tokens[at].kind != Kind::Word && tokens[at].kind != Kind::Quoted)) return shape;
    // WHERE or ORDER directly after FROM means no table name was given.
    if (tokens[at].kind == Kind::Word && (tokens[at].upper == "WHERE" || tokens[at].upper == "ORDER")) return shape;
    shape.table = select.substr(tokens[at].begin, tokens[at].end - tokens[at].begin);
    ++at;
    if (at < tokens.size() && IsWord(tokens[at], "WHERE")) {
        const size_t first = ++at;
        depth = 0;
        for (; at < tokens.size(); ++at) {
            const Token& t = tokens[at];
            if (t.kind == Kind::Symbol && t.upper == "(") ++depth;
            if (t.kind == Kind::Symbol && t.upper == ")") --depth;
            if (depth == 0 && IsWord(t, "ORDER")) break;
            // Only the parameters in the where clause are counted, since the select list rejects
            // them and order-by items are bare names.
            if (t.kind == Kind::Parameter) ++shape.whereParameters;
        }
        // An empty where clause or unbalanced parentheses rejects the shape.
        if (at == first || depth != 0) return shape;
        shape.where = select.substr(tokens[first].begin, tokens[at - 1].end - tokens[first].begin);
    }
    if (at < tokens.size()) {
        // Anything after the table or the where clause other than ORDER BY is rejected, and this
        // check is what rules out a table alias.
        if (!IsWord(tokens[at], "ORDER") || at + 1 == tokens.size() || !IsWord(tokens[at + 1], "BY")) return shape;
        at += 2;
        for (;;) {
            // Each order item must be a bare or quoted name. Expressions, numbers and a trailing
            // comma all reach this check and are rejected.
            if (at == tokens.size() || (tokens[at].kind != Kind::Word && tokens[at].kind != Kind::Quoted)) return shape;
            OrderColumn column;
            column.name = select.substr(tokens[at].begin, tokens[at].end - tokens[at].begin);
            ++at;
            if (at < tokens.size() && tokens[at].kind == Kind::Word) {
                const std::string& w = tokens[at].upper;
                if (w == "DESC" || w == "DESCENDING") {
                    column.descending = true;
                    ++at;
                } else if (w == "ASC" || w == "ASCENDING") {
                    ++at;
                }
            }
            shape.orderBy.push_back(column);
            if (at == tokens.size()) break;
            if (tokens[at].kind != Kind::Symbol || tokens[at].upper != ",") return shape;
            ++at;
        }
    }
    shape.plain = true;
    return shape;
}

}  // namespace data
