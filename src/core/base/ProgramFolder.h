#pragma once

#include <QString>
#include <utility>

namespace keo {

// The folder of the program file: KEO.ini, KEO_ERR.LOG, the delivered files, and the help file
// the start-up chose.
class ProgramFolder
{
public:
    explicit ProgramFolder(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    QString file(const QString& relative) const { return m_path + u'/' + relative; }

    QString HelpFile;

private:
    QString m_path;
};

} // namespace keo
