#pragma once

#include <QString>
#include <QtGlobal>

namespace keo {

class Dialogs;
class ErrorHandler;
class HelpDisplay;

// The program's one help object: each window sets its topic and asks for it with F1.
class HTMLHelp
{
public:
    static const QString kBoxTitle;

    // `appFolder` is where a bare file name is looked up.
    HTMLHelp(Dialogs& dialogs, ErrorHandler& errors, QString appFolder, HelpDisplay& display);

    const QString& CHMFile() const { return m_chmFile; }
    void setCHMFile(const QString& file) { m_chmFile = file; }
    int HHTopicID() const { return m_topic; }
    void setHHTopicID(int topic) { m_topic = topic; }
    // Never set by KEO: a window type name, and whether the viewer is owned by the caller.
    QString HHWindow;
    bool HHShowOnTop = false;
    qint32 HHWndHandle() const { return m_handle; }

    // Shows topic HHTopicID of CHMFile; `callerWindow` is the window where F1 was pressed.
    void HHDisplayTopicID(qintptr callerWindow);
    // Closes every help window; never fails.
    void HHClose();

    static QString notValidText(const QString& file);
    static QString doesNotExistText(const QString& file);
    static QString unreadableText(const QString& file);

private:
    QString existingFile() const;

    Dialogs& m_dialogs;
    ErrorHandler& m_errors;
    QString m_appFolder;
    HelpDisplay& m_display;
    QString m_chmFile;
    int m_topic = 0;
    qint32 m_handle = 0;
};

} // namespace keo
