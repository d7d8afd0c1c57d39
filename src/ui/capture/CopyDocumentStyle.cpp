#include "CopyDocumentStyle.h"

#include "core/base/AtomicFile.h"
#include "core/base/KeoError.h"
#include "core/capture/StyleCopy.h"
#include "platform/web/PageSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace keo {

namespace {

Q_LOGGING_CATEGORY(copies, "keo.copies", QtWarningMsg)

QByteArray contenu(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString CopyDocumentStyle(const PageSnapshot& snapshot, const QString& adresse, const QString& html,
                          const QString& imgPath, const QStringList& used, CopyBudget& budget,
                          const LeftOutReport& leftOut)
{
    if (!snapshot.style)
        return html;
    StyleCopy style(*snapshot.style, QFileInfo(imgPath).fileName(), used);
    style.setAdmission([&](const QString& address, qint64 size) {
        const LeftOut why = budget.take(size);
        if (why != LeftOut::No)
            leftOut(why, address);
        return why == LeftOut::No;
    });
    const QDir resources(snapshot.resourcesFolder);
    for (const QString& name : used) {
        const QString path = resources.filePath(name);
        if (style.sheetSizeAllowed(QFileInfo(path).size()))
            style.fileSaved(name, contenu(path));
    }
    const QString result = style.html(html, adresse);
    if (!style.files().isEmpty())
        QDir().mkpath(imgPath);
    for (const auto& [name, bytes] : style.files()) {
        // The engine's copy of a sheet gives way to the sheet that leads to the copy's files;
        // one that cannot be written leaves the engine's as it was, as a missing file would.
        try {
            atomicfile::replace(imgPath + u'/' + name, bytes);
        } catch (const KeoError& error) {
            qCInfo(copies) << "copy of" << adresse << ":" << error.description();
        }
    }
    // What the fetching itself gave up, past a limit, as far as this copy names it.
    for (const QString& address : style.missing()) {
        const auto found = snapshot.style->constFind(address);
        if (found != snapshot.style->cend() && found->leftOut != LeftOut::No)
            leftOut(found->leftOut, address);
    }
    if (style.manquantes() > 0)
        qCInfo(copies) << "copy of" << adresse << ":" << style.manquantes()
                       << "style file(s) could not be had";
    return result;
}

} // namespace keo
