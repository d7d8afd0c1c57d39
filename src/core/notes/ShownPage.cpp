/*
 * Links the history page browser to the notes tree: it turns a document address into a local path,
 * reads the original Web address from the first line of a local copy, and checks whether dropped
 * HTML came from the shown document. The path conversion feeds both other functions, and the drop
 * check tries the address as given before trying its local path.
 */
#include "ShownPage.h"

#include "HtmlClipboard.h"
#include "core/base/Windows1252.h"

#include <QFile>
#include <QUrl>

namespace keo {
namespace {

// A copy's first line is its address line; a longer one is no copy of KEO's.
constexpr qint64 kMaxFirstLine = 64 * 1024;

} // namespace

QString LocalPathOfAddress(const QString& documentAddress)
{
    if (documentAddress.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return QUrl(documentAddress).toLocalFile();
    return documentAddress;
}

QString OriginalURLOfShownPage(const QString& documentAddress)
{
    const QString path = LocalPathOfAddress(documentAddress);
    if (path.isEmpty())
        return QString();
    QFile copy(path);
    if (!copy.open(QIODevice::ReadOnly))
        return QString();
    // readLine stops at the limit, so an oversized first line is read only in part; the loop
    // strips both CR and LF, which handles CRLF endings.
    QByteArray line = copy.readLine(kMaxFirstLine);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const QString text = decodeWindows1252(line);
    const qsizetype equal = text.indexOf(u'=');
    if (equal < 0)
        return QString();
    const qsizetype close = text.indexOf(u'>', equal + 1);
    return text.mid(equal + 1, close < 0 ? -1 : close - equal - 1).remove(QChar(0));
}

bool IsDropFromShownDocument(const QString& droppedText, const QString& documentAddress)
{
    const QString path = LocalPathOfAddress(documentAddress);
    // The local path is tried only when it differs from the address, so a plain path is never
    // checked twice.
    return IsDropFromShownPage(droppedText, documentAddress) ||
           (path != documentAddress && IsDropFromShownPage(droppedText, path));
}

} // namespace keo
