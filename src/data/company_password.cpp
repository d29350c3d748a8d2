/*
 * Stores and checks the ten-character company password. protect draws a three-character salt,
 * hashes the blank-padded password with pbkdf2Sha256, encodes the result in the crypt alphabet and
 * redraws until isProtected accepts it. matches uses isProtected to choose between rehashing with
 * the stored salt and comparing padded fields.
 */
#include "data/company_password.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <algorithm>

namespace vz::data {

namespace {

constexpr char marker = '*';
constexpr int saltChars = 3;
// 10 − 1 − 3 = 6 hash characters, so marker, salt and hash fill the field exactly.
constexpr int hashChars = passwordWidth - 1 - saltChars;
// Slow enough to make guessing from a copied table costly, fast enough for the
// opening dialog.
constexpr int iterations = 60000;
constexpr std::string_view alphabet =
    "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The text as the field holds it: cut or padded with blanks to its width.
std::string asField(std::string_view text)
{
    // "ABC" becomes "ABC" plus seven blanks, so "ABC" and "ABC   " hash and compare alike; longer
    // text keeps its first ten bytes.
    std::string field(text.substr(0, passwordWidth));
    field.resize(passwordWidth, ' ');
    return field;
}

bool isBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// The first `count` characters of the crypt alphabet encoding of the bytes.
std::string encode(std::string_view bytes, int count)
{
    std::string out;
    unsigned bits = 0;
    int held = 0;
    for (unsigned char byte : bytes) {
        bits = (bits << 8) | byte;
        held += 8;
        while (held >= 6 && static_cast<int>(out.size()) < count) {
            held -= 6;
            // Characters come from the top of the bit stream: a first byte 0xFF gives
            // alphabet[63], 'z', with two bits held over. Six derived bytes give 48 bits, but
            // output stops at 6 characters, the first 36 bits. Old bits shift out of `bits`
            // harmlessly, since only the low `held` bits are read.
            out += alphabet[(bits >> held) & 0x3F];
        }
    }
    return out;
}

std::string hashPart(std::string_view salt, std::string_view password)
{
    const std::string derived = pbkdf2Sha256(asField(password), salt, iterations, 6);
    return encode(derived, hashChars);
}

bool equalInConstantTime(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Every byte is XORed in before deciding, so the time does not depend on where the first
    // difference lies.
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

std::string pbkdf2Sha256(std::string_view password, std::string_view salt, int iterations,
                         int length)
{
    const QByteArray key(password.data(), static_cast<qsizetype>(password.size()));
    std::string out;
    for (quint32 block = 1; static_cast<int>(out.size()) < length; ++block) {
        QByteArray first(salt.data(), static_cast<qsizetype>(salt.size()));
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        first.append(index, 4);
        QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key);
        mac.addData(first);
        QByteArray u = mac.result();
        QByteArray t = u;
        // U1 is already in t; each further round chains the HMAC and XORs the result in, so
        // iterations = 1 gives U1 alone.
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = static_cast<char>(t[j] ^ u[j]);
        }
        out.append(t.constData(), static_cast<size_t>(t.size()));
    }
    out.resize(static_cast<size_t>(length));
    return out;
}

bool isProtected(std::string_view stored)
{
    // Needs the marker and the full width, then nine alphabet characters with at least one small
    // letter; ten blanks fail at the marker.
    if (stored.size() < static_cast<size_t>(passwordWidth) || stored[0] != marker)
        return false;
    const std::string_view body = stored.substr(1, passwordWidth - 1);
    return std::all_of(body.begin(), body.end(), [](char c) { return alphabet.find(c) != std::string_view::npos; })
           && std::any_of(body.begin(), body.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string protect(std::string_view password)
{
    if (isBlank(password))
        return std::string(passwordWidth, ' ');
    // About one draw in a hundred gives nine characters without a small letter.
    for (;;) {
        std::string salt;
        for (int i = 0; i < saltChars; ++i)
            salt += alphabet[QRandomGenerator::system()->bounded(static_cast<int>(alphabet.size()))];
        std::string stored = marker + salt + hashPart(salt, password);
        if (isProtected(stored))
            return stored;
    }
}

bool matches(std::string_view stored, std::string_view typed)
{
    if (isProtected(stored)) {
        // Characters 1–3 are the salt and 4–9 the hash; the typed text is hashed with that salt
        // and compared with those six.
        const std::string_view salt = stored.substr(1, saltChars);
        return equalInConstantTime(hashPart(salt, typed), stored.substr(1 + saltChars, hashChars));
    }
    return asField(stored) == asField(typed);
}

} // namespace vz::data
