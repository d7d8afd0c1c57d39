/*
 * Serves HTTP for the end-to-end tests on loopback. Each request reaches answer, which first tries
 * the generated pages and special addresses, then a file under the sites folder chosen by the Host
 * header. Every request is recorded as a ServedRequest with the status sent, appended to
 * m_requests and emitted through requestServed. Never-ending pages and downloads keep their
 * sockets, tracked here and in EndlessDownloads, until terminerPagesSansFin ends them.
 */
#include "LocalWebServer.h"

#include "EndlessDownloads.h"
#include "GeneratedPages.h"
#include "ReservedPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <unistd.h>

namespace keo::test {
namespace {

using Status = QHttpServerResponder::StatusCode;

QString hostOf(const QHttpServerRequest& request)
{
    QByteArray host;
    for (const auto& header : request.headers()) {
        if (header.first.compare("host", Qt::CaseInsensitive) == 0) {
            host = header.second.trimmed();
            break;
        }
    }
    // An IPv6 literal keeps its brackets; only a final ":port" goes.
    const qsizetype colon = host.lastIndexOf(':');
    // In "[::1]" the last colon has a ']' after it, so nothing is cut.
    if (colon >= 0 && host.indexOf(']', colon) < 0)
        host.truncate(colon);
    return QString::fromLatin1(host).toLower();
}

void notFound(QHttpServerResponder& responder)
{
    responder.write("<HTML><HEAD><TITLE>404 - Introuvable</TITLE></HEAD>"
                    "<BODY><P>Page introuvable.</P></BODY></HTML>\n",
                    {{"Content-Type", "text/html"}}, Status::NotFound);
}

void redirect(QHttpServerResponder& responder, const QString& target)
{
    // The target arrives decoded from valeurFormulaire; toEncoded percent-encodes it again for the
    // header.
    responder.write(QByteArray(), {{"Location", QUrl(target).toEncoded()}}, Status::Found);
}

void html(QHttpServerResponder& responder, const QByteArray& page)
{
    // Generated pages are built with toLatin1, hence the ISO-8859-1 charset.
    responder.write(page, {{"Content-Type", "text/html; charset=iso-8859-1"}});
}

} // namespace

QString ServedRequest::url() const
{
    QString text = QStringLiteral("http://") + host + path;
    if (!query.isEmpty())
        text += u'?' + QString::fromLatin1(query);
    return text;
}

QByteArray contentTypeOf(const QString& fileName)
{
    // Only the lowercased extension decides, so "Logo.PNG" is image/png; an unlisted or missing
    // extension gives application/octet-stream.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return "text/html";
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("gif"))
        return "image/gif";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    if (suffix == QLatin1String("css"))
        return "text/css";
    if (suffix == QLatin1String("js"))
        return "text/javascript";
    if (suffix == QLatin1String("txt"))
        return "text/plain";
    if (suffix == QLatin1String("zip"))
        return "application/zip";
    if (suffix == QLatin1String("woff2"))
        return "font/woff2";
    return "application/octet-stream";
}

LocalWebServer::LocalWebServer(const QString& sitesFolder, QObject* parent)
    : QObject(parent), m_root(QDir::cleanPath(QDir(sitesFolder).absolutePath())),
      m_telechargementsSansFin(new EndlessDownloads(this))
{
    // No route is added here, so requests come to answer through the missing handler.
    m_http.setMissingHandler(
        [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            answer(request, std::move(responder));
        });
}

LocalWebServer::~LocalWebServer() = default;

QString LocalWebServer::defaultSitesFolder()
{
    return QStringLiteral(KEO_TEST_DATA_DIR "/sites");
}

bool LocalWebServer::listen(quint16 port)
{
    // QHttpServer::listen returns the port it bound, or 0 on failure, which is what isValid-style
    // checks on m_port rely on.
    m_port = m_http.listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

bool LocalWebServer::listen(ReservedPort& reserved)
{
    const quint16 port = reserved.port();
    // Once taken, the descriptor is this function's to close if QTcpServer cannot adopt it.
    const int socket = reserved.take();
    if (socket < 0)
        return false;
    auto* server = new QTcpServer(&m_http);
    if (!server->setSocketDescriptor(socket)) {
        ::close(socket);
        delete server;
        return false;
    }
    // m_http serves the connections of this already-bound server; the server is its child, so it
    // is deleted with m_http.
    m_http.bind(server);
    m_port = port;
    return true;
}

QUrl LocalWebServer::siteUrl(const QString& host, const QString& pathAndQuery)
{
    return QUrl(QStringLiteral("http://") + host + pathAndQuery);
}

QUrl LocalWebServer::localUrl(const QString& pathAndQuery) const
{
    // Uses the port recorded by listen; before a successful listen it is 0.
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port) + pathAndQuery);
}

int LocalWebServer::pagesSansFinOuvertes() const
{
    int count = 0;
    // Sockets that were deleted or are no longer connected are not counted.
    for (const QPointer<QTcpSocket>& socket : m_pagesSansFin) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            ++count;
    }
    return count;
}

int LocalWebServer::telechargementsSansFinOuverts() const
{
    return m_telechargementsSansFin->open();
}

void LocalWebServer::terminerPagesSansFin()
{
    // Downloads are aborted, as they have no ending to send, while the never-ending pages first
    // receive their closing part.
    m_telechargementsSansFin->endAll();
    // The page was sent without a length: closing the connection ends it.
    for (const QPointer<QTcpSocket>& socket : m_pagesSansFin) {
        if (!socket)
            continue;
        socket->write(pages::pageSansFinFin());
        // disconnectFromHost closes only after pending data is written, so the closing part
        // reaches the browser before the end of the connection ends the page.
        socket->disconnectFromHost();
    }
    // Clearing the list keeps a later call from writing to these sockets again.
    m_pagesSansFin.clear();
}

void LocalWebServer::answer(const QHttpServerRequest& request, QHttpServerResponder&& responder)
{
    ServedRequest served;
    served.host = hostOf(request);
    // The path is decoded so it can be compared and joined to file names; the query stays encoded
    // so valeurFormulaire can split it on "&" before decoding.
    served.path = request.url().path(QUrl::FullyDecoded);
    served.query = request.url().query(QUrl::FullyEncoded).toLatin1();
    if (served.path.isEmpty())
        served.path = QStringLiteral("/");

    int status = 0;
    // Generated addresses take precedence, so a fixture file on the same path is never served.
    if (!answerGenerated(served, responder, status))
        status = answerFile(served, responder);
    served.status = status;
    m_requests.append(served);
    // The request is appended before the signal, so a slot already finds it in m_requests.
    Q_EMIT requestServed(served);
}

bool LocalWebServer::answerGenerated(const ServedRequest& served, QHttpServerResponder& responder,
                                     int& status)
{
    // Only the redirects change the 200; when false is returned, answer replaces the status with
    // answerFile's.
    status = 200;
    const QString& path = served.path;
    const QString& host = served.host;

    // The generated paths before the host checks answer on any host; the search addresses below
    // answer only on their own hosts.
    if (path == QLatin1String(kPageSansFin)) {
        // Headers and a first part, then nothing: no length, and the connection stays open.
        responder.writeStatusLine(Status::Ok);
        responder.writeHeader("Content-Type", "text/html; charset=iso-8859-1");
        responder.writeHeader("Cache-Control", "no-store");
        responder.writeBody(pages::pageSansFinDebut());
        // The socket is kept so terminerPagesSansFin can send the rest and close it.
        m_pagesSansFin.append(responder.socket());
        return true;
    }
    if (path == QLatin1String(kGrandePage)) {
        // Built on the first request only, then the same bytes are reused.
        if (m_grandePage.isEmpty())
            m_grandePage = pages::grandePage(kTailleGrandePage);
        html(responder, m_grandePage);
        return true;
    }
    // Digit limits bound the numbers taken from the path: "/_keo/images-12.html" serves 12 images,
    // and five digits match nothing here.
    static const QRegularExpression imagesPage(QStringLiteral("^/_keo/images-(\\d{1,4})\\.html$"));
    if (const auto match = imagesPage.match(path); match.hasMatch()) {
        html(responder, pages::pageImages(match.captured(1).toInt()));
        return true;
    }
    static const QRegularExpression stylesPage(
        QStringLiteral("^/_keo/styles-(\\d{1,3})-(\\d{1,4})\\.html$"));
    if (const auto match = stylesPage.match(path); match.hasMatch()) {
        html(responder, pages::pageStyles(match.captured(1).toInt(), match.captured(2).toInt()));
        return true;
    }
    static const QRegularExpression stylesSheet(
        QStringLiteral("^/_keo/css/(\\d{1,3})-(\\d{1,4})/(\\d{1,3})\\.css$"));
    // For example, "/_keo/css/3-7/2.css" gives feuilleStyles(3, 7, 2).
    if (const auto match = stylesSheet.match(path); match.hasMatch()) {
        responder.write(pages::feuilleStyles(match.captured(1).toInt(), match.captured(2).toInt(),
                                             match.captured(3).toInt()),
                        {{"Content-Type", "text/css"}});
        return true;
    }
    // Up to six digits cover both pageImages' numbers from 1 and the style images from 1001, which
    // all get the same PNG.
    static const QRegularExpression image(QStringLiteral("^/_keo/img/\\d{1,6}\\.png$"));
    if (image.match(path).hasMatch()) {
        responder.write(pages::petitPng(), {{"Content-Type", "image/png"}});
        return true;
    }
    if (path == QLatin1String(kRedirection)) {
        status = 302;
        redirect(responder, pages::valeurFormulaire(served.query, "vers"));
        return true;
    }
    static const QRegularExpression bombe(QStringLiteral("^/_keo/bombe-(\\d{1,4})\\.css$"));
    if (const auto match = bombe.match(path); match.hasMatch()) {
        // The body is already gzipped and labelled so; the browser inflates it, so
        // "/_keo/bombe-100.css" becomes about 100 MiB of spaces.
        responder.write(pages::feuilleBombe(match.captured(1).toInt()),
                        {{"Content-Type", "text/css"}, {"Content-Encoding", "gzip"}});
        return true;
    }
    if (path == QLatin1String(kTelechargementSansFin)) {
        // No length: the file goes on until the connection ends.
        responder.writeStatusLine(Status::Ok);
        responder.writeHeader("Content-Type", "application/octet-stream");
        responder.writeHeader("Content-Disposition", "attachment; filename=\"sans-fin.bin\"");
        responder.writeHeader("Cache-Control", "no-store");
        // A first kilobyte goes out at once, and EndlessDownloads keeps writing after it.
        responder.writeBody(QByteArray(1024, '\x5a'));
        m_telechargementsSansFin->feed(responder.socket());
        return true;
    }
    if (path == QLatin1String(kPieceJointe)) {
        // The name is kept percent-encoded, the form filename*=UTF-8'' takes, and is decoded only
        // for the body: "nom=r%C3%A9sum%C3%A9.txt" gives a file named résumé.txt.
        const QByteArray nom = QUrlQuery(QString::fromLatin1(served.query))
                                   .queryItemValue(QStringLiteral("nom"), QUrl::FullyEncoded)
                                   .toLatin1();
        responder.write("contenu de " + QByteArray::fromPercentEncoding(nom) + "\n",
                        {{"Content-Type", "application/octet-stream"},
                         {"Content-Disposition", "attachment; filename*=UTF-8''" + nom}});
        return true;
    }
    if (path == QLatin1String(kTelechargement)) {
        responder.write(QByteArray(4096, '\x5a'),
                        {{"Content-Type", "application/octet-stream"},
                         {"Content-Disposition", "attachment; filename=\"telechargement.bin\""}});
        return true;
    }

    if (host == QLatin1String("www.cherche.test")) {
        if (path == QLatin1String("/recherche")) {
            // A missing or non-numeric page gives 0 from toInt, raised to 1.
            const int page = pages::valeurFormulaire(served.query, "page").toInt();
            html(responder, pages::resultatsCherche(pages::valeurFormulaire(served.query, "q"),
                                                    qMax(page, 1)));
            return true;
        }
        if (path == QLatin1String("/clic")) {
            status = 302;
            redirect(responder, pages::valeurFormulaire(served.query, "u"));
            return true;
        }
    }
    if (host == QLatin1String("www.google.fr") || host == QLatin1String("www.google.com")) {
        if (path == QLatin1String("/search")) {
            const int start = pages::valeurFormulaire(served.query, "start").toInt();
            // A missing or negative start becomes 0.
            html(responder, pages::resultatsGoogle(pages::valeurFormulaire(served.query, "q"),
                                                   qMax(start, 0)));
            return true;
        }
        if (path == QLatin1String("/url")) {
            status = 302;
            redirect(responder, pages::valeurFormulaire(served.query, "q"));
            return true;
        }
    }
    // Nothing generated matched: answer falls back to a file of the sites folder.
    return false;
}

int LocalWebServer::answerFile(const ServedRequest& served, QHttpServerResponder& responder)
{
    const QString path = filePath(served.host, served.path);
    QFile file(path);
    // An empty path means the host was refused or no regular file exists; both give the same 404
    // as a file that cannot be opened.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        notFound(responder);
        return 404;
    }
    // The whole file is read into memory and sent with a type chosen from its extension.
    responder.write(file.readAll(), {{"Content-Type", contentTypeOf(path)}});
    return 200;
}

QString LocalWebServer::filePath(const QString& host, const QString& path) const
{
    // A host containing a slash or a backslash, or starting with a dot such as "..", would not
    // name one folder directly under the root, so it is refused before any joining.
    if (host.isEmpty() || host.contains(u'/') || host.contains(u'\\') || host.startsWith(u'.'))
        return QString();
    const QString site = m_root + u'/' + host;
    QString file = QDir::cleanPath(site + u'/' + path);
    // Nothing outside the site's folder, whatever the path says.
    if (file != site && !file.startsWith(site + u'/'))
        return QString();
    // A folder is served through its index.html, so "/" gives the site's index.html.
    if (QFileInfo(file).isDir())
        file += QStringLiteral("/index.html");
    // Anything but an existing regular file, such as a folder without index.html, gives an empty
    // path.
    return QFileInfo(file).isFile() ? file : QString();
}

} // namespace keo::test
