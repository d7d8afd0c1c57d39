#pragma once

#include <QString>

namespace keo::accesscode {

// The start-up and administrator codes are secrets: what KEO writes is a salted, slow hash,
// "pbkdf2$<iterations>$<salt hex>$<hash hex>" (PBKDF2-HMAC-SHA256). A code typed by hand
// in the clear in KEO.ini is still accepted.

// The hash to store for a code, after the code is trimmed and upper-cased.
QString hash(const QString& code);

// Whether a stored value is one of KEO's hashes.
bool isHashed(const QString& stored);

// How a stored value is kept once read: a hash as it is, a clear code trimmed and in upper case.
QString normalizeStored(const QString& stored);

// Whether a typed answer, trimmed and in upper case, is the stored code; compared in constant
// time. An empty stored code matches nothing here: callers treat it as no code at all.
bool matches(const QString& stored, const QString& typed);

// PBKDF2-HMAC-SHA256, exposed for its known-answer tests.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        int length);

} // namespace keo::accesscode
