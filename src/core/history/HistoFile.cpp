/*
 * Reads and writes the history file and its two list files. The histofile helpers turn a line into
 * one record: Ident, kind, then the kind's fields, in the order the readers below take them back.
 * FieldReader walks the file's bytes item by item. decode turns a field's bytes into text, and
 * SharedTexts pools the texts that repeat. readLines skips the header, then for each line reads
 * its ident, kind and fields, builds the line and appends it, also keeping session lines of the
 * current layout in RequetesSessionsColl. The marks and deletions lists are each one quoted item,
 * read and written whole.
 */
#include "HistoFile.h"

#include "Histo.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ItemReader.h"
#include "core/base/SharedFileLock.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <string_view>
#include <unordered_map>

namespace keo {
namespace histofile {

// The number of fields after the kind in the current layout, the same counts fieldCount below
// gives when `current` is true.
int fieldsAfterKind(const QString& kind)
{
    if (kind == kKindSite)
        return 7;
    if (kind == kKindMoteur)
        return 10;
    if (kind == kKindSession)
        return 3;
    return 0;
}

// The index of FichierHTMLLocal among the fields after the kind: site fields run Site, Reste,
// Cadre, URL, Jour, Heure, FichierHTMLLocal (6). Search fields put it after Heure (7). Session
// lines have no copy (-1).
int localCopyField(const QString& kind)
{
    if (kind == kKindSite)
        return 6;
    if (kind == kKindMoteur)
        return 7;
    return -1;
}

// The field order here must match siteLine, searchLine and sessionLine, or a written line reads
// back into the wrong members.
QString record(const HistoLine& line)
{
    RecordWriter writer;
    writer.text(std::visit([](const auto& l) { return l.Ident; }, line));
    if (const auto* site = std::get_if<RequeteSite>(&line)) {
        writer.text(kKindSite)
            .text(site->Site)
            .text(site->Reste)
            .text(site->Cadre)
            .text(site->URL)
            .text(site->Jour)
            .text(site->Heure)
            .text(site->FichierHTMLLocal);
    } else if (const auto* moteur = std::get_if<RequeteMoteur>(&line)) {
        writer.text(kKindMoteur)
            .text(moteur->NomMoteur)
            .text(moteur->TypeRech)
            .text(moteur->EqRech)
            .text(moteur->Autre)
            .text(moteur->URL)
            .text(moteur->Jour)
            .text(moteur->Heure)
            .text(moteur->FichierHTMLLocal)
            .text(moteur->Paquet)
            .text(moteur->Theme);
    } else {
        // Any line that is neither a site nor a search line is written as a session line.
        const auto& session = std::get<RequeteSession>(line);
        writer.text(kKindSession).text(session.Session).text(session.Jour).text(session.Heure);
    }
    return writer.line();
}

} // namespace histofile

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// The item rule of ItemReader, over the bytes of the file, so that a long history is decoded
// field by field instead of through a decoded copy of the whole file.
class FieldReader
{
public:
    explicit FieldReader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    bool lastEndedLine() const { return m_endedLine; }

    // Leading blanks are skipped only to look for a quote: an unquoted item is sliced from m_pos,
    // so it keeps them, and runs to the next comma or line end. A quoted item runs to the next
    // quote with no escape, so it may hold commas and line ends.
    QByteArrayView next()
    {
        const qsizetype n = m_bytes.size();
        qsizetype p = m_pos;
        while (p < n && (m_bytes[p] == ' ' || m_bytes[p] == '\t'))
            ++p;
        QByteArrayView item;
        if (p < n && m_bytes[p] == '"') {
            // For `"a,b" x,c` the closing quote is found at 4, so the item is `a,b`. skipItemEnd
            // then drops ` x` and the comma. An unclosed quote takes the rest of the text.
            qsizetype close = m_bytes.sliced(p + 1).indexOf('"');
            close = close < 0 ? n : p + 1 + close;
            item = m_bytes.sliced(p + 1, close - p - 1);
            m_pos = close < n ? close + 1 : n;
        } else {
            qsizetype e = m_pos;
            while (e < n && m_bytes[e] != ',' && !isLineEnd(m_bytes[e]))
                ++e;
            item = m_bytes.sliced(m_pos, e - m_pos);
            m_pos = e;
        }
        skipItemEnd();
        return item;
    }

    // Skips whole text lines; false when the text ends before they were all begun.
    bool skipLines(int count)
    {
        // CR LF, a lone CR or a lone LF each end a line. The last line may end without one and
        // still counts as begun.
        const qsizetype n = m_bytes.size();
        for (int line = 0; line < count; ++line) {
            if (m_pos >= n)
                return false;
            while (m_pos < n && !isLineEnd(m_bytes[m_pos]))
                ++m_pos;
            if (m_pos < n && m_bytes[m_pos] == '\r' && m_pos + 1 < n && m_bytes[m_pos + 1] == '\n')
                ++m_pos;
            if (m_pos < n)
                ++m_pos;
        }
        return true;
    }

private:
    // Whatever follows a closing quote is dropped up to the separator. m_endedLine is false only
    // after a comma, so the end of the text also counts as a line end.
    void skipItemEnd()
    {
        const qsizetype n = m_bytes.size();
        while (m_pos < n && m_bytes[m_pos] != ',' && !isLineEnd(m_bytes[m_pos]))
            ++m_pos;
        m_endedLine = true;
        if (m_pos >= n)
            return;
        if (m_bytes[m_pos] == ',') {
            ++m_pos;
            m_endedLine = false;
            return;
        }
        if (m_bytes[m_pos] == '\r' && m_pos + 1 < n && m_bytes[m_pos + 1] == '\n')
            ++m_pos;
        ++m_pos;
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_endedLine = false;
};

QString decode(QByteArrayView bytes)
{
    // Only 0x80 to 0x9F differ from Latin-1, whose decoding is much faster.
    for (const char c : bytes) {
        // A field with no byte in 0x80..0x9F, such as one holding only 0x41 and 0xE9, decodes
        // identically both ways, so Latin-1 suffices.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F)
            return decodeWindows1252(bytes.toByteArray());
    }
    return QString::fromLatin1(bytes);
}

// Lines repeat their texts: the day, host, frame and engine of the lines around them, and
// over the whole history the rests, times, addresses and queries of the pages and searches
// seen again. Each text is decoded once and shared by every line that holds it, which spares
// most of the memory of a long history and the time of decoding it again. Views into the
// bytes of the file, which outlive the pool.
class SharedTexts
{
public:
    // Empty fields bypass the pool. The key views the file's bytes, so the pool must not outlive
    // the array readLines holds.
    QString take(QByteArrayView bytes)
    {
        if (bytes.isEmpty())
            return decode(bytes);
        const std::string_view key(bytes.data(), static_cast<std::size_t>(bytes.size()));
        auto found = m_texts.find(key);
        if (found == m_texts.end())
            found = m_texts.emplace(key, decode(bytes)).first;
        return found->second;
    }

private:
    std::unordered_map<std::string_view, QString> m_texts;
};

// The header: two text lines, or, in the previous layout, two items. False when the file
// ends before it.
bool skipHeader(FieldReader& reader, bool current)
{
    if (current)
        return reader.skipLines(2);
    for (int i = 0; i < 2; ++i) {
        if (reader.atEnd())
            return false;
        reader.next();
    }
    return true;
}

// How many fields follow a line's kind; 0 for an unknown kind.
int fieldCount(QByteArrayView kind, bool current)
{
    // The previous layout's search line lacks the theme, so it has 9 fields instead of 10.
    if (kind == "S")
        return 7;
    if (kind == "M")
        return current ? 10 : 9;
    if (kind == "O")
        return 3;
    return 0;
}

// Only the previous layout's message gets the unknown kind appended: `+` binds before `?:`. In the
// current layout an unknown kind means the file is of an earlier version.
QString unknownKindMessage(QByteArrayView kind, bool current)
{
    return current ? QStringLiteral("Le fichier HISTORIQUE correspond à\r\nune version "
                                    "précédente.\r\n\r\nCe fichier doit être recréé à "
                                    "partir des TRACES.")
                   : QStringLiteral("L'objet à lire dans le fichier historique n'a pas le "
                                    "bon type !!!") +
                         decode(kind);
}

// False when the file ends before the `count` fields.
bool readFields(FieldReader& reader, QByteArrayView* fields, int count)
{
    // `fields` must hold `count` views; fieldCount never asks for more than 10.
    for (int i = 0; i < count; ++i) {
        if (reader.atEnd())
            return false;
        fields[i] = reader.next();
    }
    return true;
}

std::shared_ptr<HistoLine> siteLine(const QByteArrayView* fields, const QString& ident,
                                    SharedTexts& shared)
{
    RequeteSite s;
    s.Ident = ident;
    s.Site = shared.take(fields[0]);
    s.Reste = shared.take(fields[1]);
    s.Cadre = shared.take(fields[2]);
    s.URL = shared.take(fields[3]);
    s.Jour = shared.take(fields[4]);
    s.Heure = shared.take(fields[5]);
    // The local copy name is decoded outside the pool.
    s.FichierHTMLLocal = decode(fields[6]);
    return std::make_shared<HistoLine>(std::move(s));
}

std::shared_ptr<HistoLine> sessionLine(const QByteArrayView* fields, const QString& ident,
                                       SharedTexts& shared)
{
    RequeteSession o;
    o.Ident = ident;
    o.Session = shared.take(fields[0]);
    o.Jour = shared.take(fields[1]);
    o.Heure = shared.take(fields[2]);
    return std::make_shared<HistoLine>(std::move(o));
}

// The previous layout has no theme.
std::shared_ptr<HistoLine> searchLine(const QByteArrayView* fields, const QString& ident,
                                      bool current, SharedTexts& shared)
{
    RequeteMoteur m;
    m.Ident = ident;
    m.NomMoteur = shared.take(fields[0]);
    m.TypeRech = shared.take(fields[1]);
    m.EqRech = shared.take(fields[2]);
    m.Autre = shared.take(fields[3]);
    m.URL = shared.take(fields[4]);
    m.Jour = shared.take(fields[5]);
    m.Heure = shared.take(fields[6]);
    m.FichierHTMLLocal = decode(fields[7]);
    m.Paquet = shared.take(fields[8]);
    if (current)
        m.Theme = shared.take(fields[9]);
    return std::make_shared<HistoLine>(std::move(m));
}

} // namespace

void Histo::ReadFromFile(const QString& path)
{
    Procedure proc(m_errors, "Histo", "ReadFromFile", {path});
    readLines(path, Layout::Current);
}

void Histo::ReadOldVersionFromFile(const QString& path)
{
    Procedure proc(m_errors, "Histo", "ReadOldVersionFromFile", {path});
    readLines(path, Layout::Previous);
}

// Lines are appended after any already held; only the list of session lines is emptied here.
void Histo::readLines(const QString& path, Layout layout)
{
    const bool current = layout == Layout::Current;
    RequetesSessionsColl.clear();

    // Reading past the end, or not at all, starts a new history; what was read stays.
    const auto cannotRead = [&] {
        m_dialogs.okBox(QStringLiteral("Création de l'historique : ") + path);
        Q_EMIT NewHistoFromFile();
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead();
    // Read whole rather than mapped: a users folder on a network share that fails while
    // mapped would end KEO instead of reporting.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return cannotRead();

    FieldReader reader(bytes);
    if (!skipHeader(reader, current))
        return cannotRead();

    SharedTexts shared;
    QByteArrayView fields[10];
    while (!reader.atEnd()) {
        // An empty item that ended its line is a blank line. An empty ident followed by a comma
        // still starts a line.
        const QByteArrayView ident = reader.next();
        if (ident.isEmpty() && reader.lastEndedLine())
            continue; // a blank line
        // The text ends after an ident with no kind: the last line is cut short.
        if (reader.atEnd())
            return cannotRead();
        const QByteArrayView kind = reader.next();

        const int count = fieldCount(kind, current);
        // An unknown kind stops the reading after the message, without NewHistoFromFile; the lines
        // appended so far stay.
        if (count == 0) {
            m_dialogs.okBox(unknownKindMessage(kind, current));
            return;
        }
        if (!readFields(reader, fields, count))
            return cannotRead();

        // The previous layout's first item is read but dropped, so its lines get no Ident.
        const QString lineIdent = current ? decode(ident) : QString();
        std::shared_ptr<HistoLine> line;
        // The count tells the kind: 7 a site, 3 a session, otherwise (10 or 9) a search.
        if (count == 7) {
            line = siteLine(fields, lineIdent, shared);
        } else if (count == 3) {
            line = sessionLine(fields, lineIdent, shared);
            if (current)
                RequetesSessionsColl.emplace_back(line, &std::get<RequeteSession>(*line));
        } else {
            line = searchLine(fields, lineIdent, current, shared);
        }
        // Lines read from the file are never keyed.
        append(std::move(line), QString());
    }
}

void Histo::WriteLineToFile(const QString& path, int position)
{
    Procedure proc(m_errors, "Histo", "WriteLineToFile", {path, QString::number(position)});
    if (position < 1 || position > Count()) {
        m_dialogs.okBox(
            QStringLiteral("L'objet de l'historique à écrire n'a pas le bon type (Ligne ") +
            QString::number(position) + QStringLiteral(" !!!"));
        return;
    }
    try {
        // Any KeoError from the append is reported as a failure and goes no further.
        textfile::appendLine(path, histofile::record(Item(position)));
    } catch (const KeoError&) {
        m_dialogs.failure(QStringLiteral("Impossible d'écrire dans le fichier historique ") + path);
    }
}

void Histo::ReadStringFromFile(const QString& path, QString& liste, const QString& what)
{
    Procedure proc(m_errors, "Histo", "ReadStringFromFile", {path, what});
    // Emptied first, so a missing file leaves an empty list and a failed read leaves one too.
    liste.clear();
    if (!QFileInfo::exists(path))
        return;
    QFile file(path);
    QByteArray bytes;
    bool ok = file.open(QIODevice::ReadOnly);
    if (ok) {
        bytes = file.readAll();
        ok = file.error() == QFileDevice::NoError;
        file.close();
    }
    FieldReader reader(bytes);
    // An empty file is reported like an unreadable one.
    if (!ok || reader.atEnd()) {
        m_dialogs.okBox(QStringLiteral("Impossible de lire le fichier de ") + what +
                        QStringLiteral(" de l'historique ") + path);
        return;
    }
    // Only the first item is kept. As the list's CR LF separators sit inside the quotes
    // WriteStringToFile puts around it, the quoted item carries them whole, e.g. `"12` CR LF `15`
    // CR LF `"` reads back as the two identifiers.
    liste = decode(reader.next());
}

void Histo::WriteStringToFile(const QString& path, const QString& liste, const QString& what)
{
    Procedure proc(m_errors, "Histo", "WriteStringToFile", {path, what});
    QString field = liste;
    // A quote inside the list would end the item early on reading, so each becomes an apostrophe.
    field.replace(u'"', u'\'');
    try {
        // The lock lasts until the end of the try block and so covers the whole write.
        const SharedFileLock lock(path);
        textfile::writeWhole(path, u'"' + field + u'"' + kCrLf);
    } catch (const KeoError&) {
        m_dialogs.failure(QStringLiteral("Impossible d'écrire le fichier de ") + what +
                          QStringLiteral(" de l'historique ") + path);
    }
}

void Histo::ReadListMarks(const QString& path)
{
    ReadStringFromFile(path, ListeMarques, QStringLiteral("marques"));
}

void Histo::WriteListMarks(const QString& path)
{
    WriteStringToFile(path, ListeMarques, QStringLiteral("marques"));
}

void Histo::ReadListDel(const QString& path)
{
    ReadStringFromFile(path, ListeSuppressions, QStringLiteral("suppressions"));
}

void Histo::WriteListDel(const QString& path)
{
    WriteStringToFile(path, ListeSuppressions, QStringLiteral("suppressions"));
}

} // namespace keo
