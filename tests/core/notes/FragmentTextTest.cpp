#include "core/notes/FragmentText.h"

#include "core/base/Windows1252.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

using namespace keo;

namespace {

struct FragmentTextCase
{
    const char* name;
    QString outerHtml;
    QByteArray expected;
};

const QByteArray kMeta =
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">";

} // namespace

TEST(FragmentText, EditedHtmlIsWrittenInTheFragmentFileEncoding)
{
    const QString latinMeta =
        QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                       "charset=ISO-8859-1\"></head><body>");
    const QByteArray latinMetaBytes =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=ISO-8859-1\"></head><body>";
    const FragmentTextCase cases[] = {
        {"accents and the euro stay single bytes",
         latinMeta + QStringLiteral(u"Élève à l'école, 5 €</body></html>"),
         latinMetaBytes + "\xC9l\xE8ve \xE0 l'\xE9"
                          "cole, 5 \x80</body></html>"},
        {"a character outside the code page becomes a reference",
         latinMeta + QStringLiteral(u"\u03C0 \u2260 3</body></html>"),
         latinMetaBytes + "&#960; &#8800; 3</body></html>"},
        {"a character beyond the basic plane is one reference",
         latinMeta + QStringLiteral(u"\U0001F600</body></html>"),
         latinMetaBytes + "&#128512;</body></html>"},
        {"no declaration: the capture's line heads the file",
         QStringLiteral("<html><head></head><body>x</body></html>"),
         kMeta + "\r\n<html><head></head><body>x</body></html>"},
        {"a UTF-8 declaration in content now says ISO-8859-1",
         QStringLiteral("<html><head><meta http-equiv=\"content-type\" content=\"text/html; "
                        "charset=utf-8\"></head><body>\u00e9</body></html>"),
         "<html><head><meta http-equiv=\"content-type\" content=\"text/html; "
         "charset=ISO-8859-1\"></head><body>\xE9</body></html>"},
        {"a charset attribute now says ISO-8859-1",
         QStringLiteral("<html><head><meta charset=\"UTF-16\"></head><body></body></html>"),
         "<html><head><meta charset=\"ISO-8859-1\"></head><body></body></html>"},
        {"windows-1252 is kept as it is",
         QStringLiteral("<html><head><meta charset=\"windows-1252\"></head></html>"),
         "<html><head><meta charset=\"windows-1252\"></head></html>"},
        {"no line end is added", QStringLiteral("<html><head><meta charset=latin1></head></html>"),
         "<html><head><meta charset=latin1></head></html>"},
    };
    for (const FragmentTextCase& c : cases)
        EXPECT_EQ(FragmentFileBytes(c.outerHtml), c.expected) << c.name;
}

TEST(FragmentText, WhatIsWrittenReadsBackAsTheSameText)
{
    const QString body = QStringLiteral(u"ça coûte 3 € ; œuvre « déjà vue » — \u4E2D\u6587");
    const QByteArray bytes =
        FragmentFileBytes(QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>"));
    EXPECT_FALSE(bytes.contains('?'));
    const QString read = decodeWindows1252(bytes);
    EXPECT_TRUE(read.contains(QStringLiteral(u"ça coûte 3 € ; œuvre « déjà vue » — ")));
    EXPECT_TRUE(read.contains(QStringLiteral("&#20013;&#25991;")));
}
