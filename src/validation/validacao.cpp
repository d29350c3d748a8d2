/*
 * Validates typed values and alerts the operator on a refusal. The tax numbers go through a shared
 * modulo-11 routine that takes its two weight series as functions. Negative quantities are
 * refused, and so are movement dates other than today. Each validator returns true when the value
 * passes and false after its message.
 */
#include "validation/validacao.h"

#include "entries/book.h"
#include "platform/gui/msgbox.h"
#include "platform/table/expression_functions.h"
#include "session/funcoes.h"
#include "session/texts.h"

#include <functional>

namespace vz::validation {
namespace {

using Weight = std::function<int(int k)>;

// The modulo-11 check: every character but the last two is a digit (a
// separator skipped, anything else counted as 0) weighted by its place k
// from 1; the last two characters must be the two check digits.
bool checkDigitsMatch(const QString& number, const Weight& first, const Weight& second)
{
    int sum1 = 0;
    int sum2 = 0;
    int k = 0;
    for (qsizetype i = 0; i + 2 < number.size(); ++i) {
        const QChar c = number[i];
        if (c == u'/' || c == u'-' || c == u'.')
            continue;
        ++k;
        const int value = c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
        sum1 += value * first(k);
        sum2 += value * second(k);
    }
    const auto checkDigit = [](int sum) {
        const int rest = sum % 11;
        return rest < 2 ? 0 : 11 - rest;
    };
    const int c1 = checkDigit(sum1);
    // The first check digit joins the second sum with weight 2. For example, CPF 11144477735 gives
    // sum1 = 162, 162 % 11 = 8, so c1 = 3; then sum2 = 198, 198 + 6 = 204, 204 % 11 = 6, so c2 =
    // 5. The last two characters, 35, equal 10*3+5, so the number passes.
    const int c2 = checkDigit(sum2 + 2 * c1);
    const text::Decimal typed =
        table::expr::readNumber(number.right(2).toLatin1().toStdString()).value_or(text::Decimal(-1));
    return typed == text::Decimal(10 * c1 + c2);
}

bool refuse(const QString& message)
{
    gui::MSGALERT(message, QStringLiteral("Validação"));
    return false;
}

} // namespace

bool CNPJ(const QString& C_GC)
{
    const Weight w1 = [](int k) { return k < 5 ? 6 - k : 14 - k; };
    const Weight w2 = [](int k) { return k < 6 ? 7 - k : 15 - k; };
    // Because refuse always returns false, a wrong number gives false only after the alert.
    return checkDigitsMatch(C_GC, w1, w2) || refuse(QStringLiteral("Cnpj Inválido"));
}

bool CPF(const QString& C_IC)
{
    const Weight w1 = [](int k) { return 11 - k; };
    const Weight w2 = [](int k) { return 12 - k; };
    return checkDigitsMatch(C_IC, w1, w2) || refuse(QStringLiteral("Cpf Inválido"));
}

bool NEGATIV(const text::Decimal& XNEG)
{
    if (!XNEG.isNegative())
        return true;
    gui::MSGALERT(QStringLiteral("Este campo não aceita quantidade negativa"), QStringLiteral("Erro"));
    return false;
}

bool VALDATAMOV(const text::Date& VDATAMOV)
{
    if (VDATAMOV == entries::today())
        return true;
    session::BEEP();
    gui::MSGINFO(QStringLiteral("Data diferente da atual movimento não permitido , requer nivel menor que 3"),
                 session::kInformation);
    return false;
}

} // namespace vz::validation
