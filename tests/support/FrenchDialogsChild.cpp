// How Qt's file dialogs write a folder's entries once KEO's interface is French, whatever the
// desktop's language; then the desktop's locale variables as the programs KEO starts get them.
//   keo-french-dialogs-child FOLDER
// prints a line "name | size | type | date" per entry, sorted by name, then "LC_ALL=…" and
// "LC_TIME=…".

#include "platform/shell/FrenchInterface.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileSystemModel>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    keo::FrenchInterface::beforeApplication();
    QApplication application(argc, argv);
    const keo::FrenchInterface french;
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);

    QFileSystemModel model;
    model.setRootPath(folder);
    const QModelIndex root = model.index(folder);
    // The model reads the folder in a thread of its own.
    const QDeadlineTimer limit(60 * 1000);
    while (model.rowCount(root) < 2 && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    model.sort(0);

    QTextStream out(stdout);
    for (int row = 0; row < model.rowCount(root); ++row) {
        QStringList columns;
        for (int column = 0; column < 4; ++column)
            columns << model.index(row, column, root).data().toString();
        out << columns.join(QStringLiteral(" | ")) << '\n';
    }
    out << "LC_ALL=" << qgetenv("LC_ALL") << '\n';
    out << "LC_TIME=" << qgetenv("LC_TIME") << '\n';
    return 0;
}
