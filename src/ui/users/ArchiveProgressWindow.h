#pragma once

#include "core/users/AdminOperations.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;

namespace keo {

// The small window shown while a user is archived or restored. The run's long work goes to a
// thread of its own; each file it reaches is told back to the window, which thus keeps
// painting and can be moved, while the rest of KEO, behind the modal window, waits for the
// end of the run.
class ArchiveProgressWindow : public QDialog
{
    Q_OBJECT

public:
    // What the archiving and restoring operations take to show this window around a run.
    ArchiveProgress progress();

    // The run's long work on a thread of its own; returns once it is over, throwing again what
    // it threw. Window messages go on meanwhile.
    static void runOffGuiThread(const std::function<void()>& work);

    bool isRunning() const { return m_running; }
    // How many files the window showed during the last run.
    int filesShown() const { return m_filesShown; }

Q_SIGNALS:
    // The label now shows this file.
    void fileShown(const QString& text);

protected:
    // `fileText` makes the label's text of a file's name in the archive; `waiting` is what the
    // label shows before the first file.
    ArchiveProgressWindow(const QString& title, const QString& fileLabelName,
                          std::function<QString(const QString&)> fileText, QString waiting,
                          QWidget* parent);

    void started(const QString& name);
    void finished();

    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void showFile(const QString& name);

    QLabel* m_label1;
    QLabel* m_fileLabel;
    std::function<QString(const QString&)> m_fileText;
    QString m_waiting;
    bool m_running = false;
    int m_filesShown = 0;
};

} // namespace keo
