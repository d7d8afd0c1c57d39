/*
 * Builds the text of a page's local copy and writes it once. NormalizedURL gives the key copies
 * are looked up by, and CopyFilePath and CopyBase place the file and its image folder.
 * CopyFileText starts from an address line plus the serialised HTML and relocates it. It then
 * either renames frame sources and strips scripts (a frameset) or inserts the error-silencing
 * script, and last puts the doctype right after the address line. No state is kept between calls.
 */
#include "LocalCopy.h"

#include "core/base/ErrorHandler.h"
#include "core/base/TextFile.h"
#include "core/base/UrlParts.h"

#include <QFileInfo>

namespace keo {

namespace {

bool isDriveLetter(const QString& host)
{
    // "C:" or "d:" passes; "localhost" or "C" does not.
    return host.size() == 2 && host.at(1) == u':' && host.at(0).isLetter();
}

} // namespace

QString NormalizedURL(const QString& address)
{
    const PartiesURL parts = parseURL(address);
    // No fragment part is joined, so "p.html#top" and "p.html" give the same key.
    const QString path = parts.Serveur + parts.Chemin + parts.Fichier + parts.Extension;
    // The scheme is compared case-insensitively, so "FILE:" also drops its scheme. A separator
    // longer than two characters keeps its first character as the root, unless the server part is
    // a drive letter.
    if (parts.Protocole.compare(QLatin1String("file:"), Qt::CaseInsensitive) != 0)
        return parts.Protocole + parts.Separateur + path;
    // "file:///home/..." names the absolute path "/home/...".
    if (parts.Separateur.size() > 2 && !isDriveLetter(parts.Serveur))
        return parts.Separateur.left(1) + path;
    return path;
}

QString CopyFilePath(const QString& htmlFolder, const QString& name)
{
    // Only the name's backslashes change: folder "/h" and name "sub\p.htm" give "/h/sub/p.htm".
    return htmlFolder + u'/' + QString(name).replace(u'\\', u'/');
}

QString CopyBase(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot counts only after the last slash: "/h/p.htm" gives "/h/p", while "/h.d/p" stays whole;
    // with no slash any dot counts.
    return dot > path.lastIndexOf(u'/') ? path.left(dot) : path;
}

QString makeRelocatable(const QString& text, const QString& htmlFolder)
{
    QString folder = htmlFolder;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    // Without a folder the prefix would be every local address.
    if (folder.isEmpty())
        return text;
    const QString prefix = QStringLiteral("file://") + folder + u'/';
    QString result = text;
    qsizetype at = 0;
    // The search restarts at the same index, so the text that moves into the removed prefix's
    // place is checked too.
    while ((at = result.indexOf(prefix, at, Qt::CaseSensitive)) >= 0)
        result.remove(at, prefix.size());
    return result;
}

QString InsertErrorScript(const QString& text)
{
    static const QString script =
        kCrLf + QStringLiteral("<SCRIPT language=\"JavaScript\">") + kCrLf +
        QStringLiteral("function VromErrorHandler(message, url, line)") + kCrLf +
        QStringLiteral("{return true;}") + kCrLf +
        QStringLiteral("window.onerror = VromErrorHandler;") + kCrLf + QStringLiteral("</SCRIPT>");
    const QString head = QStringLiteral("<HEAD>");
    // Case-sensitive, matching the upper-case tag names; a "<HEAD" with attributes does not match,
    // so such a page gets a HEAD block of its own.
    const qsizetype at = text.indexOf(head, 0, Qt::CaseSensitive);
    if (at >= 0) {
        const qsizetype after = at + head.size();
        return text.left(after) + script + kCrLf + text.mid(after);
    }
    // The first line is the address line; its line end separates it from the new block.
    qsizetype lineEnd = text.indexOf(kCrLf);
    qsizetype restStart = lineEnd + 2;
    // Falls back to a bare line feed, then to the whole text as one line. With a kCrLf after eight
    // characters, lineEnd is 8 and the rest starts at 10.
    if (lineEnd < 0) {
        lineEnd = text.indexOf(u'\n');
        restStart = lineEnd + 1;
    }
    if (lineEnd < 0) {
        lineEnd = text.size();
        restStart = text.size();
    }
    return text.left(lineEnd) + kCrLf + head + script + kCrLf + QStringLiteral("</HEAD>") + kCrLf +
           text.mid(restStart);
}

QString StripScripts(const QString& text)
{
    const QString open = QStringLiteral("<SCRIPT");
    const QString close = QStringLiteral("</SCRIPT>");
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = text.indexOf(open, from, Qt::CaseSensitive);
        if (start < 0)
            break;
        // An unclosed "<SCRIPT" stops the loop and is kept, with what follows it, by the last
        // append; "a<SCRIPT>x</SCRIPT>b" gives "ab".
        const qsizetype end = text.indexOf(close, start, Qt::CaseSensitive);
        if (end < 0)
            break;
        result += QStringView(text).mid(from, start - from);
        from = end + close.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

QString RenameLinkFrames(ErrorHandler& errors, const CopyNameLookup& copyName, const QString& text,
                         const std::vector<CopiedFrame>& frames)
{
    Procedure proc(errors, "Download5", "RenameLinkFrames");
    QString result = text;
    for (const CopiedFrame& frame : frames) {
        const QString copie = copyName(frame.Adresse);
        // An empty src would put the name between every two characters.
        if (copie.isEmpty() || frame.Src.isEmpty())
            continue;
        result.replace(frame.Src, copie, Qt::CaseInsensitive);
    }
    return result;
}

QString CopyFileText(ErrorHandler& errors, const CopyNameLookup& copyName,
                     const CopiedDocument& document, const QString& htmlFolder)
{
    Procedure proc(errors, "Download5", "WriteDocToFile", {document.Adresse});
    // InsertErrorScript and the doctype insertion below both take the first line for this address
    // line.
    QString text = QStringLiteral("<!URL=") + document.Adresse + u'>' + kCrLf + document.OuterHtml;
    text = makeRelocatable(text, htmlFolder);
    if (document.Frameset)
        text = StripScripts(RenameLinkFrames(errors, copyName, text, document.Cadres));
    else
        text = InsertErrorScript(text);
    if (document.Doctype.isEmpty())
        return text;
    // Right after the address line, before anything the copy adds.
    const qsizetype lineEnd = text.indexOf(kCrLf);
    const qsizetype rest = lineEnd < 0 ? text.size() : lineEnd + 2;
    return text.left(lineEnd < 0 ? text.size() : lineEnd) + kCrLf + document.Doctype + kCrLf +
           text.mid(rest);
}

bool WriteCopy(ErrorHandler& errors, const QString& path, const QString& text)
{
    Procedure proc(errors, "Download5", "WriteDocToFile", {path});
    // Any existing file at the path means false and no write.
    if (QFileInfo::exists(path))
        return false;
    // Written whole or not at all: a copy cut short would never be written again.
    return proc.step(14, [&] { textfile::writeWhole(path, text + kCrLf); });
}

} // namespace keo
