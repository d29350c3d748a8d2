#pragma once
// The company password as SENHAEM holds it: blank for "no password", otherwise
// a salted one-way hash that fits the field's ten characters:
//   '*' + 3 characters of salt + 6 characters of PBKDF2-HMAC-SHA256
// in the crypt alphabet ("./0-9A-Za-z", 6 bits a character), with at least
// one small letter among the nine (the salt is drawn again until there is
// one). Values written in the clear before this form existed stay valid, and
// none can take the form: a password is typed through a field that turns
// letters into capitals and a clear value must equal the typed text, so a
// clear value holding a small letter never opened a company; any value that
// did open one has no small letter. Passwords are raw field bytes
// (Windows-1252), as the password field holds them.
#include <string>
#include <string_view>

namespace vz::data {

// Width of SENHAEM, and of the password as the field holds it.
inline constexpr int passwordWidth = 10;

// The protected form of a password (padded with blanks to the field's width
// before hashing); a blank password gives blanks: no password.
std::string protect(std::string_view password);

// True when the typed password opens a company whose SENHAEM holds `stored`:
// a protected value is checked by its hash, any other value must equal the
// typed text over the whole field (so a blank one, no password, matches only a
// blank).
bool matches(std::string_view stored, std::string_view typed);

// True when the stored value has the protected form (never a clear value
// that a typed password could match).
bool isProtected(std::string_view stored);

// PBKDF2-HMAC-SHA256 (RFC 8018), exposed for its test vectors.
std::string pbkdf2Sha256(std::string_view password, std::string_view salt, int iterations,
                         int length);

} // namespace vz::data
