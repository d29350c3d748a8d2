#include "platform/table/expression_parser.h"

#include "platform/table/expression_functions.h"
#include "platform/table/expression_lexer.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace vz::table::expr {
namespace {

using Node = Expression::Node;
using NodePtr = std::unique_ptr<Node>;

std::optional<Operator> comparisonOf(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Equal: return Operator::Equal;
    case TokenKind::ExactEqual: return Operator::ExactEqual;
    case TokenKind::NotEqual: return Operator::NotEqual;
    case TokenKind::Less: return Operator::Less;
    case TokenKind::LessEqual: return Operator::LessEqual;
    case TokenKind::Greater: return Operator::Greater;
    case TokenKind::GreaterEqual: return Operator::GreaterEqual;
    default: return std::nullopt;
    }
}

// Recursive descent, lowest precedence first.
class Parser {
public:
    explicit Parser(std::string_view text) : lexer_(text) { advance(); }

    ParseResult run()
    {
        NodePtr root = orExpression();
        if (token_.kind != TokenKind::End)
            throw ExpressionError(token_.position, "unexpected text after the expression");
        return {std::move(root), names_.size()};
    }

private:
    void advance() { token_ = lexer_.next(); }

    bool accept(TokenKind kind)
    {
        if (token_.kind != kind)
            return false;
        advance();
        return true;
    }

    static NodePtr binary(Operator op, std::size_t position, NodePtr left, NodePtr right)
    {
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Binary;
        node->op = op;
        node->position = position;
        node->start = left->start;
        node->operands.push_back(std::move(left));
        node->operands.push_back(std::move(right));
        return node;
    }

    static NodePtr unary(Operator op, std::size_t position, NodePtr operand)
    {
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Unary;
        node->op = op;
        node->position = position;
        node->start = position;
        node->operands.push_back(std::move(operand));
        return node;
    }

    NodePtr orExpression()
    {
        NodePtr left = andExpression();
        while (token_.kind == TokenKind::Or) {
            const std::size_t at = token_.position;
            advance();
            left = binary(Operator::Or, at, std::move(left), andExpression());
        }
        return left;
    }

    NodePtr andExpression()
    {
        NodePtr left = notExpression();
        while (token_.kind == TokenKind::And) {
            const std::size_t at = token_.position;
            advance();
            left = binary(Operator::And, at, std::move(left), notExpression());
        }
        return left;
    }

    NodePtr notExpression()
    {
        if (token_.kind == TokenKind::Not) {
            const std::size_t at = token_.position;
            advance();
            return unary(Operator::Not, at, notExpression());
        }
        return comparison();
    }

    NodePtr comparison()
    {
        NodePtr left = additive();
        while (const auto op = comparisonOf(token_.kind)) {
            const std::size_t at = token_.position;
            advance();
            left = binary(*op, at, std::move(left), additive());
        }
        return left;
    }

    NodePtr additive()
    {
        NodePtr left = multiplicative();
        while (token_.kind == TokenKind::Plus || token_.kind == TokenKind::Minus) {
            const Operator op = token_.kind == TokenKind::Plus ? Operator::Add : Operator::Subtract;
            const std::size_t at = token_.position;
            advance();
            left = binary(op, at, std::move(left), multiplicative());
        }
        return left;
    }

    NodePtr multiplicative()
    {
        NodePtr left = negation();
        while (token_.kind == TokenKind::Star || token_.kind == TokenKind::Slash) {
            const Operator op = token_.kind == TokenKind::Star ? Operator::Multiply : Operator::Divide;
            const std::size_t at = token_.position;
            advance();
            left = binary(op, at, std::move(left), negation());
        }
        return left;
    }

    NodePtr negation()
    {
        if (token_.kind == TokenKind::Minus) {
            const std::size_t at = token_.position;
            advance();
            return unary(Operator::Negate, at, negation());
        }
        return primary();
    }

    NodePtr literal(Value value)
    {
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Literal;
        node->position = node->start = token_.position;
        node->literal = std::move(value);
        advance();
        return node;
    }

    NodePtr primary()
    {
        switch (token_.kind) {
        case TokenKind::Number: {
            const auto number = readNumber(token_.text);
            if (!number)
                throw ExpressionError(token_.position, "number too large");
            return literal(*number);
        }
        case TokenKind::String: return literal(std::string(token_.text));
        case TokenKind::True: return literal(true);
        case TokenKind::False: return literal(false);
        case TokenKind::Name: return nameOrCall();
        case TokenKind::LeftParen: {
            advance();
            NodePtr inner = orExpression();
            expectClosingParen();
            return inner;
        }
        case TokenKind::End: throw ExpressionError(token_.position, "expression incomplete");
        default: throw ExpressionError(token_.position, "a value was expected here");
        }
    }

    NodePtr nameOrCall()
    {
        auto node = std::make_unique<Node>();
        node->position = node->start = token_.position;
        const Token name = token_;
        advance();
        if (token_.kind != TokenKind::LeftParen) {
            node->kind = Node::Kind::Name;
            node->name.resize(name.text.size());
            std::transform(name.text.begin(), name.text.end(), node->name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            node->slot = slotOf(node->name);
            return node;
        }
        const auto info = findFunction(name.text);
        if (!info)
            throw ExpressionError(name.position, "unknown function " + std::string(name.text));
        node->kind = Node::Kind::Call;
        node->function = info->function;
        advance();
        if (token_.kind != TokenKind::RightParen) {
            do {
                node->operands.push_back(orExpression());
            } while (accept(TokenKind::Comma));
        }
        const std::size_t count = node->operands.size();
        if (count < info->minArguments || count > info->maxArguments) {
            throw ExpressionError(name.position, "wrong number of arguments for "
                                                     + std::string(name.text) + "()");
        }
        expectClosingParen();
        return node;
    }

    // One slot per distinct name, however often the text uses it.
    std::size_t slotOf(const std::string& name)
    {
        const auto it = std::find(names_.begin(), names_.end(), name);
        if (it != names_.end())
            return static_cast<std::size_t>(it - names_.begin());
        names_.push_back(name);
        return names_.size() - 1;
    }

    void expectClosingParen()
    {
        if (!accept(TokenKind::RightParen))
            throw ExpressionError(token_.position, "')' expected");
    }

    Lexer lexer_;
    Token token_;
    std::vector<std::string> names_;
};

} // namespace

ParseResult parse(std::string_view text) { return Parser(text).run(); }

} // namespace vz::table::expr
