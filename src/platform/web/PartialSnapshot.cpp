/*
 * Writes a partial copy of a page by running a bundled script in KEO's script world and storing
 * the HTML it returns. write makes a PartialSnapshot owned by the page. start runs the script with
 * the resources folder's name, its file list and the note, and arms a ten-second timer. onPage
 * writes the saved-from mark, doctype and HTML to the target. end reports once, whichever comes
 * first of the answer and the timer, then deletes the object later.
 */
#include "PartialSnapshot.h"

#include "BrowserPage.h"
#include "core/base/AtomicFile.h"
#include "core/base/KeoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantMap>
#include <QWebEnginePage>
#include <utility>

namespace keo {

namespace {

constexpr int kAnswerMs = 10000;

QString script()
{
    QFile file(QStringLiteral(":/keo/web/partial-copy.js"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) + u'\n' : QString();
}

// QJsonDocument takes only an array or object, so the value is wrapped and the brackets cut: the
// string page_files comes out as "page_files", quoted and escaped as JSON, fit to paste into the
// script call.
QString jsonText(const QJsonValue& value)
{
    const QJsonArray wrapped{value};
    const QByteArray json = QJsonDocument(wrapped).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// The mark the engine puts at the head of a saved page, so that the copy knows its address.
QString savedFromMark(const QString& address)
{
    // The length is written as four zero-padded digits: an address of 23 characters gives
    // "(0023)".
    return QStringLiteral("<!-- saved from url=(%1)%2 -->")
        .arg(address.size(), 4, 10, QLatin1Char('0'))
        .arg(address);
}

} // namespace

void PartialSnapshot::write(QWebEnginePage* page, const QString& target,
                            const QString& resourcesFolder, Done done)
{
    if (!page) {
        done(false);
        return;
    }
    (new PartialSnapshot(page, target, std::move(done)))->start(resourcesFolder);
}

QString PartialSnapshot::note()
{
    return QStringLiteral("Copie partielle : la page n'a pas pu être copiée entièrement, "
                          "des images peuvent manquer.");
}

PartialSnapshot::PartialSnapshot(QWebEnginePage* page, QString target, Done done)
    : QObject(page), m_page(page), m_target(std::move(target)), m_done(std::move(done))
{
    m_limit.setSingleShot(true);
    m_limit.setInterval(kAnswerMs);
    connect(&m_limit, &QTimer::timeout, this, [this] { end(false); });
}

void PartialSnapshot::start(const QString& resourcesFolder)
{
    const QString code = script();
    if (code.isEmpty()) {
        end(false);
        return;
    }
    const QDir folder(resourcesFolder);
    // Only the plain files of the folder are listed, not its subfolders.
    const QJsonArray files = QJsonArray::fromStringList(folder.entryList(QDir::Files));
    const QString call = QStringLiteral("keoPartialCopy(%1, %2, %3);")
                             .arg(jsonText(QFileInfo(resourcesFolder).fileName()), jsonText(files),
                                  jsonText(note()));
    m_limit.start();
    // The answer may come after the timer has ended and deleted this object; the guard drops it
    // then.
    QPointer<PartialSnapshot> self(this);
    m_page->runJavaScript(code + call, BrowserPage::kScriptWorld, [self](const QVariant& result) {
        if (self)
            self->onPage(result);
    });
}

void PartialSnapshot::onPage(const QVariant& result)
{
    const QVariantMap page = result.toMap();
    const QString address = page.value(QStringLiteral("url")).toString();
    const QString html = page.value(QStringLiteral("html")).toString();
    if (address.isEmpty() || html.isEmpty()) {
        end(false);
        return;
    }
    const QString doctype = page.value(QStringLiteral("doctype")).toString();
    const QString text = savedFromMark(address) + u'\n' + doctype + u'\n' + html + u'\n';
    // Replaced only by a complete, synced copy: the page's text is UTF-8, as the engine saves it.
    try {
        atomicfile::replace(m_target, text.toUtf8());
    } catch (const KeoError&) {
        end(false);
        return;
    }
    end(true);
}

void PartialSnapshot::end(bool written)
{
    // m_done is emptied on the first call, so a late answer after the timeout, or the timeout
    // after an answer, does nothing.
    if (!m_done)
        return;
    m_limit.stop();
    const Done done = std::exchange(m_done, nullptr);
    // deleteLater rather than delete: end runs from this object's own timer slot or script
    // callback.
    deleteLater();
    done(written);
}

} // namespace keo
