#include "platform/table/expression_parser.h"

#include "platform/table/expression_functions.h"
#include "platform/table/expression_lexer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace vz::table::expr {
namespace {

using Node = Expression::Node;
using NodePtr = std::unique_ptr<Node>;

// Evaluation walks the tree recursively: deeper texts are refused rather than
// left to exhaust the stack.
constexpr std::size_t kMaxNesting = 64; // parentheses, arguments, prefix operators
constexpr std::size_t kMaxHeight = 256; // operators above the deepest operand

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
    // Counts one level of the parser's own recursion while it lives.
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : parser_(parser)
        {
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
        const Nesting level(*this);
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
            const Nesting level(*this);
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
            const Nesting level(*this);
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
            std::transform(name.text.begin(), name.text.end(), node->name.begin(), asciiUpper);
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
                adopt(*node, orExpression());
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
    std::size_t nesting_ = 0;
};

} // namespace

ParseResult parse(std::string_view text) { return Parser(text).run(); }

} // namespace vz::table::expr
