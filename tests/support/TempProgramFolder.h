#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace keo::test {

// A throw-away program folder, optionally filled with the delivered files of data/.
class TempProgramFolder
{
public:
    enum Content { Empty, WithDeliveredFiles };

    explicit TempProgramFolder(Content content = Empty);

    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return m_dir.filePath(relative); }

    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;
    bool exists(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

// Copies a folder tree.
void copyTree(const QString& from, const QString& to);

// Text with LF line ends as CR LF, for writing the expected contents of files.
QByteArray crlf(const QByteArray& lfText);

// UTF-8 source text as KEO writes it: Windows-1252 with CR LF.
QByteArray ansi(const QString& text);

} // namespace keo::test
