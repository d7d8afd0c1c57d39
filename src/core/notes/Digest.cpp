/*
 * Builds the digest HTML page from a list of note fragments and writes it to the user's digest
 * file. Pattern files for notes and extracts are first copied from the chosen template folder into
 * the user folder, and their BODY contents are read into m_note and m_extrait. GenerateHTML fills
 * a copy of one of these patterns per fragment, replacing its placeholders, and WriteDigest saves
 * the result, reporting a write failure in a dialog. relire_frag_extrait_templates must run before
 * GenerateHTML, which uses whatever patterns were read last.
 */
#include "Digest.h"

#include "NotesFiles.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/FrenchDate.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"
#include "core/base/UserFolder.h"
#include "core/base/Windows1252.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace keo {
namespace {

const QString kHeadStart = QStringLiteral("<HTML><HEAD><TITLE>");
// The page declares ISO-8859-1 and installs a script error handler that returns true, which keeps
// the browser from reporting script errors.
const QString kHeadEnd =
    QStringLiteral("</TITLE>"
                   "<META http-equiv=Content-Type content=\"text/html; charset=ISO-8859-1\">"
                   "\r\n<SCRIPT language=JavaScript>"
                   "\r\nfunction VromErrorHandler(message, url, line)"
                   "\r\n{"
                   "\r\n   return true;"
                   "\r\n}"
                   "\r\nwindow.onerror = VromErrorHandler;"
                   "\r\n</SCRIPT>"
                   "\r\n</HEAD><BODY>");
const QString kTail = QStringLiteral("</BODY></HTML>");

QString heading(const QString& title, const QString& depth)
{
    // depth is the heading level text, so "2" gives an h2 element.
    return QStringLiteral("<h") + depth +
           QStringLiteral(" align=\"left\"><u><font face=\"Tahoma\">") + title +
           QStringLiteral("</font></u></h") + depth + u'>';
}

// The BODY content of a pattern file, the tag found whatever its case.
QString readPattern(Procedure& proc, const QString& path, int step)
{
    QString pattern;
    proc.step(step, [&] {
        const QString html = textfile::read(path);
        const qsizetype open = html.indexOf(QStringLiteral("<BODY"), 0, Qt::CaseInsensitive);
        // The pattern is the text between the end of the opening BODY tag and the closing tag; a
        // missing tag makes the file an invalid argument.
        const qsizetype close = open < 0 ? -1 : html.indexOf(u'>', open);
        const qsizetype end =
            close < 0 ? -1 : html.indexOf(QStringLiteral("</BODY"), close, Qt::CaseInsensitive);
        if (end < 0)
            throw KeoError(ErrorNumber::InvalidArgument,
                           errorDescription(ErrorNumber::InvalidArgument) + QStringLiteral(" : ") +
                               path);
        pattern = html.mid(close + 1, end - close - 1);
    });
    return pattern;
}

void fill(QString& piece, const char* placeholder, const QString& value)
{
    // Every occurrence of the placeholder is replaced, whatever its case.
    piece.replace(QLatin1String(placeholder), value, Qt::CaseInsensitive);
}

} // namespace

Digest::Digest(ErrorHandler& errors, Dialogs& dialogs, TemplateChoice templates,
               const UserFolder& user)
    : m_errors(errors), m_dialogs(dialogs), m_templates(std::move(templates)), m_user(user)
{
}

void Digest::Extrait_Fragment_Digest_File()
{
    Procedure proc(m_errors, "Digest", "Extrait_Fragment_Digest_File");
    const QString folder = m_templates.folder() + u'/';
    const AppSettings& s = m_templates.settings();
    // The user's digest is copied from the template only when it is absent, while both patterns
    // are overwritten at each call.
    if (!QFileInfo::exists(m_user.digest))
        proc.step(1, [&] {
            notesfiles::copyFileReplacing(folder + QStringLiteral("digest.htm"), m_user.digest);
        });
    proc.step(2, [&] {
        notesfiles::copyFileReplacing(folder + s.TemplateExtraitFile, m_user.extractPattern);
    });
    proc.step(3, [&] {
        notesfiles::copyFileReplacing(folder + s.TemplateFragmentFile, m_user.notePattern);
    });
}

void Digest::relire_frag_extrait_templates()
{
    Procedure proc(m_errors, "Digest", "relire_frag_extrait_templates");
    // The patterns are copied first so that reading them finds the files of the current template
    // choice.
    Extrait_Fragment_Digest_File();
    m_note = readPattern(proc, m_user.notePattern, 1);
    m_extrait = readPattern(proc, m_user.extractPattern, 2);
}

QString Digest::FragmentContent(const QByteArray& bytes)
{
    QString text;
    // A file starting with the UTF-16 little-endian mark is decoded without that mark; any other
    // file is read as Windows-1252.
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder utf16(QStringDecoder::Utf16LE, QStringDecoder::Flag::ConvertInitialBom);
        text = utf16(QByteArrayView(bytes).sliced(2));
    } else {
        text = decodeWindows1252(bytes);
    }
    const qsizetype open = text.indexOf(QStringLiteral("<BODY"));
    const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open);
    const qsizetype end = close < 0 ? -1 : text.indexOf(QStringLiteral("</BODY"), close);
    // A file without an upper-case BODY element is taken whole.
    if (end < 0 || end == close + 1)
        return text;
    // An empty body, with the closing tag right after the opening one, already returned the whole
    // text above; here only the body is kept.
    return text.mid(close + 1, end - close - 1);
}

QString Digest::GenerateHTML(const QString& title, const QList<Fragment>& Frags)
{
    Procedure proc(m_errors, "Digest", "GenerateHTML", {title});
    QString out = kHeadStart + title + kHeadEnd;
    for (const Fragment& entry : Frags) {
        // An entry without a fragment file is a heading: its label is the title and its
        // OriginalDocURL the level.
        if (entry.FragmentFileName.isEmpty()) {
            out += heading(entry.FragmentLabel, entry.OriginalDocURL);
            continue;
        }
        QByteArray bytes;
        proc.step(2, [&] { bytes = notesfiles::readNoteFile(entry.FragmentFileName); });
        const QString content = FragmentContent(bytes);
        // A missing comment file is an empty comment.
        const QString commentPath = entry.FragmentFileName + QStringLiteral(".cmt");
        QString comment;
        const QFileInfo commentFile(commentPath);
        if (commentFile.exists() || commentFile.isSymLink())
            proc.step(2,
                      [&] { comment = decodeWindows1252(notesfiles::readNoteFile(commentPath)); });

        QString piece;
        // An entry whose local document is kAboutBlank uses the note pattern, which has no origin,
        // local page or date as an extract does.
        if (entry.LocalDocFileName == kAboutBlank) {
            piece = m_note;
            fill(piece, "#titre#", entry.FragmentLabel);
            fill(piece, "#commentaire#", comment);
            fill(piece, "#fragment#", content);
        } else {
            QString proto, folder, name, ext;
            // The copy's folder, name and extension also give the local page name shown as
            // #page_locale#.
            Fragment::CrackFileUrl(entry.LocalDocFileName, proto, folder, name, ext);
            const QFileInfo page(folder + name + ext);
            // A copy deleted by the administrator has no date.
            const QString captured =
                page.isFile() ? frenchdate::dateTime(page.lastModified()) : QString();
            piece = m_extrait;
            fill(piece, "#titre#", entry.FragmentLabel);
            fill(piece, "#commentaire#", comment);
            fill(piece, "#page_origine#", entry.OriginalDocURL);
            fill(piece, "#page_locale#", name + ext);
            fill(piece, "#fragment#", content);
            fill(piece, "#date_capture#", captured);
        }
        out += piece;
    }
    out += kTail;
    return out;
}

bool Digest::WriteDigest(const QString& title, const QList<Fragment>& Frags)
{
    const QString html = GenerateHTML(title, Frags);
    // Only the write is guarded: errors while generating are not caught here.
    try {
        textfile::writeWhole(m_user.digest, html);
    } catch (const KeoError& error) {
        // The message gives the error number, and the result false tells the caller the write
        // failed.
        m_dialogs.failure(QStringLiteral("Digest ") + kCrLf + QStringLiteral("Erreur : ") +
                          QString::number(error.number()) + kCrLf +
                          QStringLiteral("Problème rencontré sur le fichier digest.htm."));
        return false;
    }
    return true;
}

} // namespace keo
