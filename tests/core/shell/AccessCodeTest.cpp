/*
 * Tests the accesscode helpers through their public functions only. They check PBKDF2-SHA256
 * output against fixed vectors and the salted text that hash produces. They also cover how matches
 * compares a typed code with either a hash or a plain stored code, and how normalizeStored treats
 * each kind of stored value.
 */
#include "core/shell/AccessCode.h"

#include <gtest/gtest.h>

using namespace keo;

TEST(AccessCode, Pbkdf2MatchesTheStandardTestVectors)
{
    // RFC 7914, section 11.
    EXPECT_EQ(accesscode::pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
    EXPECT_EQ(accesscode::pbkdf2Sha256("password", "salt", 4096, 32).toHex(),
              QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"));
}

TEST(AccessCode, AHashIsSaltedAndAcceptsTheCodeTrimmedInAnyCase)
{
    // Two hashes of the same code differ, as checked below, so only matches can tell whether a
    // code fits a stored value.
    const QString stored = accesscode::hash(QStringLiteral("zut"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2$100000$")));
    // The stored text must not reveal the code in any case. It must hold no comma either, because
    // the configuration reader ends an item at a comma.
    EXPECT_FALSE(stored.contains(QStringLiteral("ZUT"), Qt::CaseInsensitive));
    EXPECT_FALSE(stored.contains(u','));
    EXPECT_NE(stored, accesscode::hash(QStringLiteral("zut")));

    // The typed code is trimmed and its case ignored, so spaces and capitals typed at the prompt
    // still pass, while an empty entry does not.
    EXPECT_TRUE(accesscode::matches(stored, QStringLiteral("  ZUT ")));
    EXPECT_TRUE(accesscode::matches(stored, QStringLiteral("zut")));
    EXPECT_FALSE(accesscode::matches(stored, QStringLiteral("zus")));
    EXPECT_FALSE(accesscode::matches(stored, QString()));
}

TEST(AccessCode, ACodeWrittenByHandInTheClearStillCounts)
{
    // A value without the pbkdf2 prefix is compared as a plain code, trimmed and case-blind. Two
    // empty values never match.
    EXPECT_TRUE(accesscode::matches(QStringLiteral("SECRET"), QStringLiteral(" secret ")));
    EXPECT_FALSE(accesscode::matches(QStringLiteral("SECRET"), QStringLiteral("secre")));
    EXPECT_FALSE(accesscode::matches(QString(), QString()));
    // normalizeStored trims and upper-cases plain codes but keeps a hash exactly as written.
    EXPECT_EQ(accesscode::normalizeStored(QStringLiteral(" abc ")), QStringLiteral("ABC"));
    const QString stored = accesscode::hash(QStringLiteral("x"));
    EXPECT_EQ(accesscode::normalizeStored(stored), stored);
}

TEST(AccessCode, AMalformedHashMatchesNothing)
{
    // Each text breaks the format in a different field, including a non-numeric, zero or oversized
    // count. Each must simply fail to match.
    for (const char* bad : {"pbkdf2$", "pbkdf2$abc$00$00", "pbkdf2$0$00$00", "pbkdf2$10$zz$",
                            "pbkdf2$99999999999$00$00"})
        EXPECT_FALSE(accesscode::matches(QString::fromLatin1(bad), QStringLiteral("x"))) << bad;
}
