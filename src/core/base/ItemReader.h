#pragma once

#include <QString>
#include <QStringList>

namespace keo {

// The one rule by which KEO reads its files item by item: an item ends at a comma or at the
// end of a line; an item that begins with a double quote runs to the next double quote (the
// quotes are dropped, and what follows up to the next comma or line end is skipped).
class ItemReader
{
public:
    explicit ItemReader(QString text);

    bool atEnd() const { return m_pos >= m_text.size(); }

    // The next item, untrimmed apart from the spaces before an opening quote.
    QString next();

    // Whether the item last returned was the last one of its line.
    bool lastEndedLine() const { return m_endedLine; }

    // The items of one line of text.
    static QStringList itemsOfLine(const QString& line);

private:
    void skipItemEnd();

    QString m_text;
    qsizetype m_pos = 0;
    bool m_endedLine = false;
};

// Writes records the way KEO's files hold them: every text field quoted, fields separated by
// commas. A double quote can never be inside a field; it becomes an apostrophe. A record is
// one line: control characters become spaces (textfile::oneLine).
class RecordWriter
{
public:
    RecordWriter& text(const QString& field);
    RecordWriter& number(qint64 field);
    QString line() const { return m_line; }

private:
    void separate();

    QString m_line;
    bool m_empty = true;
};

} // namespace keo
