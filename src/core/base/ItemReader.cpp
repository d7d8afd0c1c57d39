/*
 * Splits KEO's comma-separated text into items and writes records back in the same form.
 * ItemReader keeps a position in its text: next reads one item, and skipItemEnd moves past the
 * rest of it and its separator, noting whether a line ended. RecordWriter builds one line field by
 * field.
 */
#include "ItemReader.h"

#include "TextFile.h"

#include <utility>

namespace keo {
namespace {

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

ItemReader::ItemReader(QString text) : m_text(std::move(text)) {}

QString ItemReader::next()
{
    const qsizetype n = m_text.size();
    qsizetype p = m_pos;
    while (p < n && (m_text.at(p) == u' ' || m_text.at(p) == u'\t'))
        ++p;

    QString item;
    if (p < n && m_text.at(p) == u'"') {
        const qsizetype close = m_text.indexOf(u'"', p + 1);
        const qsizetype end = close < 0 ? n : close;
        item = m_text.mid(p + 1, end - p - 1);
        // An unclosed quote takes the rest of the text as the item.
        m_pos = close < 0 ? n : close + 1;
    } else {
        // An unquoted item starts at the saved position, so spaces before it are kept.
        qsizetype e = m_pos;
        while (e < n && m_text.at(e) != u',' && !isLineEnd(m_text.at(e)))
            ++e;
        item = m_text.mid(m_pos, e - m_pos);
        m_pos = e;
    }
    skipItemEnd();
    return item;
}

void ItemReader::skipItemEnd()
{
    const qsizetype n = m_text.size();
    while (m_pos < n && m_text.at(m_pos) != u',' && !isLineEnd(m_text.at(m_pos)))
        ++m_pos;
    if (m_pos >= n) {
        m_endedLine = true;
        return;
    }
    if (m_text.at(m_pos) == u',') {
        ++m_pos;
        m_endedLine = false;
        return;
    }
    // CRLF counts as one line end, and a lone CR or LF also ends the line.
    if (m_text.at(m_pos) == u'\r' && m_pos + 1 < n && m_text.at(m_pos + 1) == u'\n')
        ++m_pos;
    ++m_pos;
    m_endedLine = true;
}

QStringList ItemReader::itemsOfLine(const QString& line)
{
    QStringList items;
    ItemReader reader(line);
    while (!reader.atEnd())
        items.append(reader.next());
    // The reader is at its end once the last comma is consumed, so the empty item after a trailing
    // comma is added here: "a," gives "a" and "".
    if (line.endsWith(u','))
        items.append(QString());
    return items;
}

void RecordWriter::separate()
{
    if (!m_empty)
        m_line += u',';
    m_empty = false;
}

RecordWriter& RecordWriter::text(const QString& field)
{
    separate();
    // A field read back from an older file may still hold a line end: it never cuts a record.
    QString clean = textfile::oneLine(field);
    // text("a\"b") followed by number(3) gives the line "a'b",3 with the text field quoted.
    clean.replace(u'"', u'\'');
    m_line += u'"' + clean + u'"';
    return *this;
}

RecordWriter& RecordWriter::number(qint64 field)
{
    separate();
    m_line += QString::number(field);
    return *this;
}

} // namespace keo
