/*
 * Splits an isql-style script into statements and runs them on one attachment. SplitSqlScript
 * walks the text once as a state machine, so a ';' inside quotes or comments never ends a
 * statement. RunSqlScript sorts each statement with KindOf and then does one of three things:
 * skips it, runs it in a transaction shared by consecutive data changes, or commits that
 * transaction and executes the statement at once. Any fb::Error gets the statement appended by
 * WithStatement.
 */
#include "data/recordset/sql_script.h"

#include <cctype>
#include <optional>

#include "platform/text.h"

namespace data {

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string Trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The first words of a statement in capitals, for telling kinds apart.
std::vector<std::string> LeadingWords(const std::string& statement, size_t count) {
    std::vector<std::string> words;
    size_t at = 0;
    // Words end at a blank or '(', so "INSERT INTO T(A)" gives INSERT and INTO; a '(' where a word
    // would begin ends the scan.
    while (words.size() < count && at < statement.size()) {
        while (at < statement.size() && IsBlank(statement[at])) ++at;
        const size_t begin = at;
        while (at < statement.size() && !IsBlank(statement[at]) && statement[at] != '(') ++at;
        if (at == begin) break;
        words.push_back(platform::UpperAscii(statement.substr(begin, at - begin)));
    }
    return words;
}

enum class Kind { IsqlCommand, DataChange, SchemaChange };

// Only two words are read. "SET SQL DIALECT 3" is skipped, while "SET GENERATOR G TO 5" falls
// through to SchemaChange, as does a SELECT or any other unlisted statement.
Kind KindOf(const std::string& statement) {
    const std::vector<std::string> words = LeadingWords(statement, 2);
    const std::string first = words.empty() ? std::string() : words[0];
    const std::string second = words.size() > 1 ? words[1] : std::string();
    if (first == "COMMIT") return Kind::IsqlCommand;
    if (first == "SET" && (second == "SQL" || second == "NAMES" || second == "AUTODDL")) return Kind::IsqlCommand;
    if (first == "INSERT" || first == "UPDATE" || first == "DELETE" || first == "MERGE") return Kind::DataChange;
    return Kind::SchemaChange;
}

fb::Error WithStatement(const fb::Error& error, const std::string& statement) {
    // A 400-character statement shows as its first 300 characters followed by "..."; the server's
    // error codes are kept.
    constexpr size_t kShown = 300;
    const std::string shown = statement.size() > kShown ? statement.substr(0, kShown) + "..." : statement;
    return fb::Error(std::string(error.what()) + "\n" + shown, error.codes());
}

}  // namespace

std::vector<std::string> SplitSqlScript(std::string_view script) {
    enum class State { Normal, SingleQuote, DoubleQuote, LineComment, BlockComment };
    std::vector<std::string> statements;
    std::string current;
    bool hasContent = false;  // anything but blanks and comments
    State state = State::Normal;
    size_t line = 1, commentLine = 0;
    // Statements holding only blanks and comments are dropped here, never pushed.
    auto finish = [&] {
        if (hasContent) statements.push_back(Trimmed(current));
        current.clear();
        hasContent = false;
    };
    for (size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        const char next = i + 1 < script.size() ? script[i + 1] : '\0';
        // Counted before the state is checked, so lines inside quotes and comments count too.
        if (c == '\n') ++line;
        switch (state) {
            case State::Normal:
                if (c == '-' && next == '-') {
                    state = State::LineComment;
                    // Comment text is never copied, so "a;--x;\nb" yields "a" and "b": the ';'
                    // inside the comment ends nothing.
                    ++i;
                } else if (c == '/' && next == '*') {
                    state = State::BlockComment;
                    commentLine = line;
                    ++i;
                } else if (c == ';') {
                    finish();
                } else {
                    // The quote itself is copied; until its match, ';' and comment marks are
                    // ordinary text.
                    if (c == '\'') state = State::SingleQuote;
                    if (c == '"') state = State::DoubleQuote;
                    current += c;
                    if (!IsBlank(c)) hasContent = true;
                }
                break;
            case State::SingleQuote:
                current += c;
                if (c == '\'') state = State::Normal;  // a doubled '' enters again at once
                break;
            case State::DoubleQuote:
                current += c;
                if (c == '"') state = State::Normal;
                break;
            case State::LineComment:
                if (c == '\n') {
                    state = State::Normal;
                    // The line end stays, keeping the words on either side of the comment apart.
                    current += '\n';
                }
                break;
            case State::BlockComment:
                if (c == '*' && next == '/') {
                    state = State::Normal;
                    current += ' ';  // keeps the words on either side apart
                    ++i;
                }
                break;
        }
    }
    // Everything after an open comment would be skipped without a word.
    if (state == State::BlockComment)
        throw fb::Error(platform::Latin1("o comentário aberto com /* na linha " + std::to_string(commentLine) +
                                         " nunca é fechado: nada depois dele seria executado"));
    // The last statement needs no ';'.
    finish();
    return statements;
}

void RunSqlScript(fb::Attachment& attachment, std::string_view script) {
    // Opened by the first data change and closed by the next schema change, so each run of data
    // changes shares one transaction.
    std::optional<fb::Transaction> changes;  // the open run of data changes
    for (const std::string& statement : SplitSqlScript(script)) {
        try {
            switch (KindOf(statement)) {
                case Kind::IsqlCommand: break;
                case Kind::DataChange: {
                    if (!changes) changes.emplace(attachment);
                    fb::Statement(*changes, statement).execute();
                    break;
                }
                case Kind::SchemaChange:
                    if (changes) {
                        // Committed first, so the data changes take effect in script order.
                        changes->commit();
                        changes.reset();
                    }
                    attachment.executeImmediate(statement);
                    break;
            }
        } catch (const fb::Error& error) {
            throw WithStatement(error, statement);
        }
    }
    // A trailing run of data changes is committed only after every statement has run.
    if (changes) changes->commit();
}

}  // namespace data
