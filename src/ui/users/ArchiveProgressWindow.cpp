/*
 * Shows a modal window around an archive run. started puts up the caption and a waiting text with
 * a wait cursor, each file the run reports replaces the file label, and finished restores the
 * cursor and hides the window. The callbacks reach the run through the ArchiveProgress that
 * progress returns. runOffGuiThread runs the work on a thread while a local event loop keeps the
 * window painting.
 */
#include "ArchiveProgressWindow.h"

#include "core/help/HelpTopics.h"
#include "core/users/UserArchive.h"
#include "platform/help/WindowHelp.h"
#include "ui/base/CentreOnScreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMetaObject>
#include <QThread>
#include <QVBoxLayout>
#include <exception>
#include <memory>
#include <utility>

namespace keo {

ArchiveProgressWindow::ArchiveProgressWindow(const QString& title, const QString& fileLabelName,
                                             std::function<QString(const QString&)> fileText,
                                             QString waiting, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_label1(new QLabel(this)), m_fileLabel(new QLabel(this)), m_fileText(std::move(fileText)),
      m_waiting(std::move(waiting))
{
    setWindowTitle(title);
    WindowHelp::declare(this, helptopic::kArchives);
    setWindowModality(Qt::ApplicationModal);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_fileLabel->setObjectName(fileLabelName);
    // A long path must not widen the window at every file.
    m_fileLabel->setMinimumWidth(420);
    // An ignored width makes the label take the layout's width instead of its text's.
    m_fileLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label1);
    layout->addWidget(m_fileLabel);
}

ArchiveProgress ArchiveProgressWindow::progress()
{
    ArchiveProgress p;
    p.started = [this](const QString& name) { started(name); };
    // Raised on the run's thread: the label is changed on the window's.
    p.file = [this](const QString& name, bool&) {
        // Queued, so showFile runs later on the window's thread; name is captured by value because
        // the run's string may be gone by then.
        QMetaObject::invokeMethod(
            this, [this, name] { showFile(name); }, Qt::QueuedConnection);
    };
    p.finished = [this] { finished(); };
    p.runner = &ArchiveProgressWindow::runOffGuiThread;
    return p;
}

void ArchiveProgressWindow::runOffGuiThread(const std::function<void()>& work)
{
    std::exception_ptr failure;
    // The lambda captures work and failure by reference; both outlive the thread because wait
    // below returns only after it ends.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Queued: the end of a short run may come before the loop starts.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    thread->start();
    loop.exec();
    // The loop may also end with the program: the work holds references until it is over.
    thread->wait();
    // An exception thrown by the work is carried over and thrown again on the caller's thread.
    if (failure)
        std::rethrow_exception(failure);
}

void ArchiveProgressWindow::started(const QString& name)
{
    // The wait cursor is pushed only when no run is going, so a second started does not stack
    // cursors that finished would restore only once.
    if (!m_running)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_running = true;
    m_filesShown = 0;
    m_label1->setText(archivetexts::inProgress(name));
    m_fileLabel->setText(m_waiting);
    m_fileLabel->show();
    adjustSize();
    centreOnScreen(*this);
    show();
    raise();
}

void ArchiveProgressWindow::showFile(const QString& name)
{
    // A file that reaches the window after finished is dropped and not counted.
    if (!m_running)
        return;
    const QString text = m_fileText(name);
    m_fileLabel->setText(text);
    ++m_filesShown;
    Q_EMIT fileShown(text);
}

void ArchiveProgressWindow::finished()
{
    // Restores only a cursor that started pushed.
    if (m_running)
        QApplication::restoreOverrideCursor();
    m_running = false;
    m_fileLabel->clear();
    m_fileLabel->hide();
    hide();
}

void ArchiveProgressWindow::closeEvent(QCloseEvent* event)
{
    // The run is never cancelled: the window goes at its end.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Escape does nothing during a run.
void ArchiveProgressWindow::reject()
{
    if (!m_running)
        QDialog::reject();
}

} // namespace keo
