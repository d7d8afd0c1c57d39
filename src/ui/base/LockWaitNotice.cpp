/*
 * Gives SharedFileLock a wait notice: while it waits, tell is called with who is changing the
 * file, and with an empty text when the wait is over.
 */
#include "LockWaitNotice.h"

#include "CentreOnScreen.h"
#include "core/base/SharedFileLock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>

namespace keo::lockwaitnotice {
namespace {

QPointer<QProgressDialog>& box()
{
    static QPointer<QProgressDialog> shown;
    return shown;
}

// One box at most, held in a QPointer so a deleted box reads as null. The result says whether to
// keep waiting: false once Annuler is pressed; an empty text closes the box and returns true.
bool tell(const QString& waitedFor)
{
    if (waitedFor.isEmpty()) {
        if (box())
            box()->deleteLater();
        box() = nullptr;
        return true;
    }
    if (!box()) {
        box() = new QProgressDialog;
        box()->setWindowTitle(QStringLiteral("KEO"));
        box()->setCancelButtonText(QStringLiteral("Annuler"));
        // A wait without a known end: the bar moves to and fro.
        box()->setRange(0, 0);
        box()->setMinimumDuration(0);
        box()->setWindowModality(Qt::ApplicationModal);
        box()->setLabelText(waitedFor + QStringLiteral("\nKEO attend qu'il soit libre."));
        box()->adjustSize();
        centreOnScreen(*box());
        box()->show();
    }
    box()->setLabelText(waitedFor + QStringLiteral("\nKEO attend qu'il soit libre."));
    // The waiter holds the thread, so events are run here; without this the box would neither draw
    // nor see the click.
    QCoreApplication::processEvents();
    return !box()->wasCanceled();
}

} // namespace

void install()
{
    SharedFileLock::waitNotice = tell;
}

} // namespace keo::lockwaitnotice
