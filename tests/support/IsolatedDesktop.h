#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace keo::test {

// A desktop of its own for as long as this lives: its applications, associations and folders
// are the test's (the XDG variables point into a temporary folder); the kinds of files stay
// the system's. The variables come back as they were at the end.
class IsolatedDesktop
{
public:
    IsolatedDesktop();
    ~IsolatedDesktop();
    IsolatedDesktop(const IsolatedDesktop&) = delete;
    IsolatedDesktop& operator=(const IsolatedDesktop&) = delete;

    // A path in it, e.g. "XDG_DATA_HOME/applications/editeur.desktop".
    QString file(const QString& relative) const { return m_folder.filePath(relative); }
    // Writes a file of it, making its folders.
    bool write(const QString& relative, const QByteArray& text) const;

private:
    QTemporaryDir m_folder;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

} // namespace keo::test
