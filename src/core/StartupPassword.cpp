/*
 * Stores the start-up password as "$", then a base64url salt, then a cut-down PBKDF2-SHA256
 * digest. A check recomputes the digest with the stored salt and compares the strings. A stored
 * value that is not in that shape is compared as clear text, and a non-empty administrator
 * password is accepted before either test.
 */
#include "core/StartupPassword.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace tamarack::core {

namespace {

constexpr int SaltChars = 6;  // 36 bits
constexpr int HashChars = 13; // 78 bits
constexpr int Iterations = 20000;

const auto Base64Options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// PBKDF2-HMAC-SHA256, first block: enough for a short code kept in a narrow column.
QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    // The block index 1 as four big-endian bytes, as PBKDF2 adds to the salt for its first block.
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray out = u;
    // Each further round runs HMAC over the previous result and XORs it in, giving Iterations
    // HMACs in all.
    for (int i = 1; i < Iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < out.size(); ++j)
            out[j] = char(out[j] ^ u[j]);
    }
    return out;
}

QString hashWithSalt(const QString &password, const QByteArray &saltText)
{
    // The 32-byte digest gives 43 base64url characters; only the first 13 are kept. With the salt
    // and "$" the result is 20 characters.
    const QByteArray digest = pbkdf2(password.toUtf8(), saltText).toBase64(Base64Options).left(HashChars);
    return QStringLiteral("$") + QString::fromLatin1(saltText) + QString::fromLatin1(digest);
}

} // namespace

QString hashStartupPassword(const QString &password)
{
    // Six random bytes give eight base64url characters, of which the first six are used as the
    // salt.
    QByteArray raw(6, '\0');
    for (char &c : raw)
        c = char(QRandomGenerator::system()->bounded(256));
    return hashWithSalt(password, raw.toBase64(Base64Options).left(SaltChars));
}

bool isHashedPassword(const QString &stored)
{
    return stored.size() == 1 + SaltChars + HashChars && stored.startsWith(u'$');
}

bool checkStartupPassword(const QString &stored, const QString &typed, const QString &adminPassword)
{
    // An empty administrator password never matches.
    if (!adminPassword.isEmpty() && typed == adminPassword)
        return true;
    if (isHashedPassword(stored))
        return hashWithSalt(typed, stored.mid(1, SaltChars).toLatin1()) == stored;
    return typed == stored;
}

} // namespace tamarack::core
