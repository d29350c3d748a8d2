/*
 * Parses an expression text into a Node tree by recursive descent, with one token of lookahead
 * held in token_. Precedence runs from .or. through .and., .not., comparisons, sums and products
 * down to unary minus and primaries, and binaryLevel() joins each binary level from the left. Two
 * limits keep the evaluator's recursion bounded. Nesting counts the parser's recursion through
 * parentheses, arguments and prefix operators, and adopt() tracks each node's height. Each
 * distinct name gets a slot index, and the count of names goes back with the root so the
 * Expression can size its cache.
 */
#include "platform/table/expression_parser.h"

#include "platform/table/expression_error.h"
#include "platform/table/expression_functions.h"
#include "platform/table/expression_lexer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vz::table::expr {
namespace {

using NodePtr = std::unique_ptr<Node>;

// Evaluation walks the tree recursively: deeper texts are refused rather than
// left to exhaust the stack.
constexpr std::size_t kMaxNesting = 64; // parentheses, arguments, prefix operators
constexpr std::size_t kMaxHeight = 256; // operators above the deepest operand

// Levels of the binary operators, loosest first; .not. stands between .and.
// and the comparisons, unary minus below the products.
enum class Level { Or, And, Comparison, Sum, Product };

struct BinaryOperator {
    TokenKind token;
    Level level;
    Operator op;
};

// All comparison tokens share one level, so "a = b = c" parses as (a = b) = c.
constexpr std::array<BinaryOperator, 13> kBinaryOperators{{
    {TokenKind::Or, Level::Or, Operator::Or},
    {TokenKind::And, Level::And, Operator::And},
    {TokenKind::Equal, Level::Comparison, Operator::Equal},
    {TokenKind::ExactEqual, Level::Comparison, Operator::ExactEqual},
    {TokenKind::NotEqual, Level::Comparison, Operator::NotEqual},
    {TokenKind::Less, Level::Comparison, Operator::Less},
    {TokenKind::LessEqual, Level::Comparison, Operator::LessEqual},
    {TokenKind::Greater, Level::Comparison, Operator::Greater},
    {TokenKind::GreaterEqual, Level::Comparison, Operator::GreaterEqual},
    {TokenKind::Plus, Level::Sum, Operator::Add},
    {TokenKind::Minus, Level::Sum, Operator::Subtract},
    {TokenKind::Star, Level::Product, Operator::Multiply},
    {TokenKind::Slash, Level::Product, Operator::Divide},
}};

// Returns nullopt both for tokens that are no operator and for operators of another level. That
// tells each binaryLevel loop to stop and leave the token to a looser level.
std::optional<Operator> binaryOperator(TokenKind token, Level level)
{
    for (const BinaryOperator& candidate : kBinaryOperators) {
        if (candidate.token == token && candidate.level == level)
            return candidate.op;
    }
    return std::nullopt;
}

// Recursive descent, lowest precedence first.
class Parser {
public:
    // Reads the first token up front, so every method starts with the current token already in
    // token_.
    explicit Parser(std::string_view text) : lexer_(text) { advance(); }

    ParseResult run()
    {
        NodePtr root = orExpression();
        // The whole text must be used: "a b" parses a, then fails here at b.
        if (token_.kind != TokenKind::End)
            throw ExpressionError(token_.position, "unexpected text after the expression");
        return {std::move(root), names_.size()};
    }

private:
    // Counts one level of the parser's own recursion while it lives.
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : parser_(parser)
        {
            // The check comes before the increment, so a throw leaves the counter unchanged. The
            // destructor undoes the increment when the scope ends, including when an exception
            // unwinds it.
            if (parser_.nesting_ == kMaxNesting)
                throw ExpressionError(parser_.token_.position, "expression nested too deeply");
            ++parser_.nesting_;
        }
        ~Nesting() { --parser_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    void advance() { token_ = lexer_.next(); }

    bool accept(TokenKind kind)
    {
        if (token_.kind != kind)
            return false;
        advance();
        return true;
    }

    // Adds an operand below a node, which stands one level above its highest operand.
    static void adopt(Node& node, NodePtr operand)
    {
        // A leaf has height 0, and a binary node over two leaves has height 1. The operand is
        // pushed before the check, so the node owns it when the throw unwinds.
        node.height = std::max(node.height, operand->height + 1);
        node.operands.push_back(std::move(operand));
        if (node.height > kMaxHeight)
            throw ExpressionError(node.position, "expression nested too deeply");
    }

    static NodePtr operation(Node::Kind kind, Operator op, std::size_t position, std::size_t start)
    {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->op = op;
        node->position = position;
        node->start = start;
        return node;
    }

    static NodePtr binary(Operator op, std::size_t position, NodePtr left, NodePtr right)
    {
        // A binary node's text starts where its left operand's starts, and position marks the
        // operator: in "a+b", start is 0 and position is 1.
        NodePtr node = operation(Node::Kind::Binary, op, position, left->start);
        adopt(*node, std::move(left));
        adopt(*node, std::move(right));
        return node;
    }

    static NodePtr unary(Operator op, std::size_t position, NodePtr operand)
    {
        NodePtr node = operation(Node::Kind::Unary, op, position, position);
        adopt(*node, std::move(operand));
        return node;
    }

    NodePtr orExpression()
    {
        // orExpression is the entry point for the whole text, each parenthesised group and each
        // function argument, so each of these counts one nesting level.
        const Nesting level(*this);
        return binaryLevel(Level::Or);
    }

    // Operands of one level joined by its operators, from the left.
    NodePtr binaryLevel(Level level)
    {
        NodePtr left = operandOf(level);
        // The loop folds each new operand into left, so "a-b-c" builds (a-b)-c.
        while (const auto op = binaryOperator(token_.kind, level)) {
            const std::size_t at = token_.position;
            advance();
            left = binary(*op, at, std::move(left), operandOf(level));
        }
        return left;
    }

    NodePtr operandOf(Level level)
    {
        switch (level) {
        case Level::Or: return binaryLevel(Level::And);
        // Operands of .and. go through notExpression, which places .not. between .and. and the
        // comparisons: ".not. a = b" is .not. (a = b).
        case Level::And: return notExpression();
        case Level::Comparison: return binaryLevel(Level::Sum);
        case Level::Sum: return binaryLevel(Level::Product);
        case Level::Product: break;
        }
        return negation();
    }

    NodePtr notExpression()
    {
        if (token_.kind == TokenKind::Not) {
            const Nesting level(*this);
            const std::size_t at = token_.position;
            advance();
            // Repeated .not. recurses, and each repetition counts its own Nesting level.
            return unary(Operator::Not, at, notExpression());
        }
        return binaryLevel(Level::Comparison);
    }

    NodePtr negation()
    {
        if (token_.kind == TokenKind::Minus) {
            const Nesting level(*this);
            const std::size_t at = token_.position;
            advance();
            // Minus binds tighter than * and /: "-a*b" is (-a)*b. A leading "+" is not read as a
            // sign and reaches primary() as "a value was expected".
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
            // A number token holds only digits and an optional fraction, so readNumber can fail
            // here only on overflow.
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
            // Parentheses make no node of their own. The inner node keeps its own start, just
            // after the "(".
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
        // A name followed by "(" is a call. Otherwise it is a field or variable name, stored
        // upper-case so that any spelling finds the same field and shares one slot.
        if (token_.kind != TokenKind::LeftParen) {
            node->kind = Node::Kind::Name;
            node->name.resize(name.text.size());
            std::transform(name.text.begin(), name.text.end(), node->name.begin(), text::asciiUpper);
            node->slot = slotOf(node->name);
            return node;
        }
        const auto info = findFunction(name.text);
        if (!info)
            throw ExpressionError(name.position, "unknown function " + std::string(name.text));
        node->kind = Node::Kind::Call;
        node->function = info->function;
        advance();
        // Empty parentheses give zero arguments, which every function refuses because each needs
        // at least one.
        if (token_.kind != TokenKind::RightParen) {
            do {
                // Each argument is a full expression, and adopting it counts its height toward the
                // limit.
                adopt(*node, orExpression());
            } while (accept(TokenKind::Comma));
        }
        const std::size_t count = node->operands.size();
        // The count is checked before ")" is required, so "str(1,2,3,4)" fails on the argument
        // count, reported at the function name.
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
        // Names arrive here already upper-cased, so "codicon" and "CODICON" share one slot.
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
    std::size_t nesting_ = 0;
};

} // namespace

// A fresh Parser for each call, so no state carries from one parse to the next.
ParseResult parse(std::string_view text) { return Parser(text).run(); }

} // namespace vz::table::expr
