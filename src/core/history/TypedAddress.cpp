#include "TypedAddress.h"

#include <QRegularExpression>
#include <QUrl>

namespace keo {
namespace {

bool isHttp(const QString& address)
{
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Schemes a pupil may type whole; any other "word:" is taken as words ("note: chat").
bool hasKnownScheme(const QString& typed)
{
    static const QRegularExpression schema(QStringLiteral("^(https?|file|ftp|about):"),
                                           QRegularExpression::CaseInsensitiveOption);
    return schema.match(typed).hasMatch();
}

// A host as people type it: names separated by dots, the last one of letters (a top-level
// domain), or localhost, or an IPv4 address; an optional port.
bool isHost(const QString& host)
{
    static const QRegularExpression nom(QStringLiteral("^([\\w-]+\\.)+[^\\W\\d_]{2,}(:\\d{1,5})?$"),
                                        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression local(QStringLiteral("^localhost(:\\d{1,5})?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ipv4(
        QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}(:\\d{1,5})?$"));
    return nom.match(host).hasMatch() || local.match(host).hasMatch() ||
           ipv4.match(host).hasMatch();
}

// An address of a scheme followed by a host ("http://host/..."): with a space in it, it stays an
// address only when its host is whole, as a browser decides; "http://nexiste pas/" is searched.
bool hasWholeHost(const QString& text)
{
    static const QRegularExpression withHost(QStringLiteral("^(https?|ftp)://([^/?#]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = withHost.match(text);
    return !match.hasMatch() || isHost(match.captured(2));
}

bool hasSpace(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    return text.contains(space);
}

} // namespace

DefaultEngine DefaultSearchEngine(const EngineDefinitions& definitions)
{
    for (const DefaultEngine& moteur : definitions.RechercheParDefaut)
        if (!moteur.Nom.isEmpty() && isHttp(moteur.Adresse))
            return moteur;
    return {QStringLiteral("Google"), QStringLiteral("https://www.google.fr/search?q=")};
}

bool IsAddress(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return false;
    if (hasKnownScheme(text))
        return !hasSpace(text) || hasWholeHost(text);
    if (hasSpace(text))
        return false;
    if (text.startsWith(u'/'))
        return true;
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    return isHost(end < 0 ? text : text.left(end));
}

QString TypedAddress(const QString& typed, const EngineDefinitions& definitions)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QString();
    if (IsAddress(text)) {
        if (hasKnownScheme(text))
            return hasSpace(text) ? QUrl(text).toString(QUrl::FullyEncoded) : text;
        if (text.startsWith(u'/'))
            return QUrl::fromLocalFile(text).toString(QUrl::FullyEncoded);
        return QStringLiteral("http://") + text;
    }
    // As a form sends them: UTF-8 percent codes, "+" between the words.
    const QStringList words = text.simplified().split(u' ');
    QStringList encoded;
    for (const QString& word : words)
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(word)));
    return DefaultSearchEngine(definitions).Adresse + encoded.join(u'+');
}

} // namespace keo
