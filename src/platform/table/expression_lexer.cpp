/*
 * Splits an expression text into tokens on demand. The parser calls next() one token at a time.
 * Each call skips blanks and tabs, records where the token starts, and returns a view into the
 * original text, so that text must outlive the tokens. Names, numbers and quoted strings are read
 * in next(). A leading '.' goes to dotted() for .T. .F. .AND. .OR. .NOT., and any other character
 * goes to symbol().
 */
#include "platform/table/expression_lexer.h"

#include "platform/table/expression_error.h"

#include <array>
#include <string>

namespace vz::table::expr {
namespace {

// Letters are ASCII only, compared after upper-casing, so bytes outside a-z and A-Z never start or
// continue a name.
bool isLetter(char c) { return text::asciiUpper(c) >= 'A' && text::asciiUpper(c) <= 'Z'; }
bool isNameStart(char c) { return isLetter(c) || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }

} // namespace

Token Lexer::next()
{
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
        ++at_;
    const std::size_t start = at_;
    if (at_ == text_.size())
        return {TokenKind::End, start, {}};

    const char c = text_[at_];
    if (isNameStart(c)) {
        while (at_ < text_.size() && isNameChar(text_[at_]))
            ++at_;
        return {TokenKind::Name, start, text_.substr(start, at_ - start)};
    }
    // No sign is read here. A leading minus is its own token, which the parser turns into
    // negation.
    if (isDigit(c)) {
        while (at_ < text_.size() && isDigit(text_[at_]))
            ++at_;
        // A point belongs to the number only when a digit follows ("1.and." is 1 .and.).
        if (at_ + 1 < text_.size() && text_[at_] == '.' && isDigit(text_[at_ + 1])) {
            ++at_;
            while (at_ < text_.size() && isDigit(text_[at_]))
                ++at_;
        }
        return {TokenKind::Number, start, text_.substr(start, at_ - start)};
    }
    if (c == '\'' || c == '"') {
        // A string ends at the next quote of the same kind, and there is no escape. A text holding
        // one kind of quote is written inside the other: "it's".
        const std::size_t close = text_.find(c, start + 1);
        if (close == std::string_view::npos)
            throw ExpressionError(start, "string without its closing quote");
        at_ = close + 1;
        return {TokenKind::String, start, text_.substr(start + 1, close - start - 1)};
    }
    if (c == '.')
        return dotted(start);
    return symbol(start);
}

// .T. .F. .AND. .OR. .NOT.
Token Lexer::dotted(std::size_t start)
{
    std::size_t end = start + 1;
    // Only letters are gathered between the dots. ".5" or a word such as ".X." that is not in the
    // table fails below.
    while (end < text_.size() && isLetter(text_[end]))
        ++end;
    if (end < text_.size() && text_[end] == '.') {
        const std::string_view word = text_.substr(start + 1, end - start - 1);
        static constexpr std::array<std::pair<std::string_view, TokenKind>, 5> words{{
            {"T", TokenKind::True}, {"F", TokenKind::False},
            {"AND", TokenKind::And}, {"OR", TokenKind::Or}, {"NOT", TokenKind::Not},
        }};
        for (const auto& [name, kind] : words) {
            if (text::equalsIgnoringCase(word, name)) {
                at_ = end + 1;
                return {kind, start, text_.substr(start, at_ - start)};
            }
        }
    }
    throw ExpressionError(start, "unknown operator after '.'");
}

Token Lexer::symbol(std::size_t start)
{
    // Two-character operators first.
    static constexpr std::array<std::pair<std::string_view, TokenKind>, 17> symbols{{
        {"==", TokenKind::ExactEqual}, {"!=", TokenKind::NotEqual}, {"<>", TokenKind::NotEqual},
        {"<=", TokenKind::LessEqual}, {">=", TokenKind::GreaterEqual},
        {"=", TokenKind::Equal}, {"#", TokenKind::NotEqual}, {"<", TokenKind::Less},
        {">", TokenKind::Greater}, {"!", TokenKind::Not}, {"+", TokenKind::Plus},
        {"-", TokenKind::Minus}, {"*", TokenKind::Star}, {"/", TokenKind::Slash},
        {"(", TokenKind::LeftParen}, {")", TokenKind::RightParen}, {",", TokenKind::Comma},
    }};
    // Order in the table matters. Two-character spellings are tried before their one-character
    // prefixes, so "<=" is never read as "<" then "=", and "!=" is never read as "!".
    const std::string_view rest = text_.substr(start);
    for (const auto& [spelling, kind] : symbols) {
        if (rest.starts_with(spelling)) {
            at_ = start + spelling.size();
            return {kind, start, spelling};
        }
    }
    throw ExpressionError(start, std::string("unexpected character '") + text_[start] + "'");
}

} // namespace vz::table::expr
