#pragma once
// The tokens of an expression text, read one at a time.
#include "platform/text/ascii_case.h"

#include <cstddef>
#include <string_view>

namespace vz::table::expr {

enum class TokenKind {
    Name, Number, String, True, False,
    And, Or, Not,
    LeftParen, RightParen, Comma,
    Equal, ExactEqual, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    Plus, Minus, Star, Slash,
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::size_t position = 0; // of the first character in the text
    std::string_view text;    // as written; a string's contents without the quotes
};

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}
    // The next token; throws ExpressionError on a character that starts none.
    Token next();

private:
    Token dotted(std::size_t start);
    Token symbol(std::size_t start);
    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace vz::table::expr
