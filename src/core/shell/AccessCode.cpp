/*
 * Stores and checks access codes as salted PBKDF2-HMAC-SHA256 strings, and still accepts codes
 * kept in the clear. hash draws a random salt, derives a digest from the canonical code (trimmed,
 * upper-cased, UTF-8) and writes the iteration count, salt and digest into one "$"-separated
 * string. matches splits that string back up and derives again with the stored count and the
 * stored digest's length. A clear stored value is upper-cased and compared directly with the
 * canonical typed code. Both kinds of stored value end in constantTimeEqual.
 */
#include "AccessCode.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace keo::accesscode {
namespace {

const QString kPrefix = QStringLiteral("pbkdf2$");
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

bool constantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    // A size mismatch starts the difference at nonzero, so values of unequal length never match,
    // even when the shorter one is a prefix of the longer.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray canonical(const QString& code)
{
    // Typed and stored clear codes pass through the same form, so " abc " and "ABC" count as one
    // code.
    return code.trimmed().toUpper().toUtf8();
}

} // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        int length)
{
    QByteArray key;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    // Each block gives 32 bytes of SHA-256 output, keyed by a big-endian block index starting at
    // 1. A length of 32 runs one block; a length of 40 runs two blocks and cuts the result back to
    // 40.
    for (quint32 block = 1; key.size() < length; ++block) {
        QByteArray index(4, 0);
        index[0] = static_cast<char>(block >> 24);
        index[1] = static_cast<char>(block >> 16);
        index[2] = static_cast<char>(block >> 8);
        index[3] = static_cast<char>(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(index);
        QByteArray u = mac.result();
        QByteArray t = u;
        // U1 is the HMAC of the salt followed by the index. Each later U is the HMAC of the
        // previous one, and the block is the XOR of all of them, so an iteration count of 1 gives
        // U1 alone.
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = static_cast<char>(t[j] ^ u[j]);
        }
        key += t;
    }
    return key.left(length);
}

QString hash(const QString& code)
{
    QByteArray salt(kSaltBytes, 0);
    // The 16 salt bytes are filled as four 32-bit words from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray digest = pbkdf2Sha256(canonical(code), salt, kIterations, kHashBytes);
    return kPrefix + QString::number(kIterations) + u'$' + QString::fromLatin1(salt.toHex()) +
           u'$' + QString::fromLatin1(digest.toHex());
}

bool isHashed(const QString& stored)
{
    return stored.trimmed().startsWith(kPrefix, Qt::CaseInsensitive);
}

QString normalizeStored(const QString& stored)
{
    return isHashed(stored) ? stored.trimmed() : stored.trimmed().toUpper();
}

bool matches(const QString& stored, const QString& typed)
{
    const QString value = stored.trimmed();
    if (value.isEmpty())
        return false;
    if (!isHashed(value))
        return constantTimeEqual(value.toUpper().toUtf8(), canonical(typed));

    const QStringList parts = value.split(u'$');
    bool ok = false;
    // A hash must split into exactly four parts (prefix, count, salt, digest). Any other shape
    // leaves ok false, and the value is refused.
    const int iterations = parts.size() == 4 ? parts[1].toInt(&ok) : 0;
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    if (expected.isEmpty())
        return false;
    // The derived length follows the stored digest, so each stored hash is checked against a key
    // of its own size.
    const QByteArray actual =
        pbkdf2Sha256(canonical(typed), salt, iterations, static_cast<int>(expected.size()));
    return constantTimeEqual(actual, expected);
}

} // namespace keo::accesscode
