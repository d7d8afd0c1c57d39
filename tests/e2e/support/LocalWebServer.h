#pragma once

#include <QByteArray>
#include <QHttpServer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QHttpServerRequest;
class QHttpServerResponder;
class QTcpSocket;

namespace keo::test {

class ReservedPort;
class EndlessDownloads;

// One request as the server received it.
struct ServedRequest
{
    QString host;        // the Host header without its port, in lower case
    QString path;        // decoded
    QByteArray query;    // as sent, without "?"
    int status = 0;      // of the answer; 200 for the never-ending page
    QString url() const; // "http://" host path ["?" query]
};

// The web seen by the end-to-end tests. Serves tests/data/sites/<host>/<path>, where <host>
// is the request's Host header: with the browser mapping every host name to this server,
// each name reaches its own folder. "/" and folder paths serve index.html; a missing file is
// a 404. Some pages are built on the fly (paths below); every request is logged.
class LocalWebServer : public QObject
{
    Q_OBJECT

public:
    // Paths served under every host.
    static constexpr const char* kPageSansFin = "/_keo/sans-fin.html"; // never finishes
    static constexpr const char* kGrandePage = "/_keo/20mo.html";      // 20 MiB of HTML
    static constexpr const char* kImages500 = "/_keo/images-500.html"; // 500 distinct images
    static constexpr const char* kImages100 = "/_keo/images-100.html"; // 100 distinct images
    static constexpr const char* kTelechargement = "/_keo/telechargement.bin"; // attachment
    // An attachment that never ends.
    static constexpr const char* kTelechargementSansFin = "/_keo/sans-fin.bin";
    // An attachment named as its query gives in "nom" (UTF-8, percent-encoded).
    static constexpr const char* kPieceJointe = "/_keo/piece-jointe";
    // A 302 to the address its query gives in "vers", whatever its scheme.
    static constexpr const char* kRedirection = "/_keo/redirection";
    // "/_keo/bombe-<n>.css": a style sheet sent gzipped that inflates to n MiB.
    static constexpr qint64 kTailleGrandePage = 20 * 1024 * 1024;

    explicit LocalWebServer(const QString& sitesFolder = defaultSitesFolder(),
                            QObject* parent = nullptr);
    ~LocalWebServer() override;

    static QString defaultSitesFolder();

    // Listens on 127.0.0.1, on `port` or on any free one when 0.
    bool listen(quint16 port = 0);
    // Takes over the reserved port's socket.
    bool listen(ReservedPort& reserved);
    quint16 port() const { return m_port; }

    // An address of a fixture site, for a browser that maps every host to this server.
    static QUrl siteUrl(const QString& host, const QString& pathAndQuery = QStringLiteral("/"));
    // The same path on 127.0.0.1 and this server's port, reachable without host mapping.
    QUrl localUrl(const QString& pathAndQuery = QStringLiteral("/")) const;

    // Every request received, oldest first (the browser's /favicon.ico requests included).
    QList<ServedRequest> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    // Never-ending pages and downloads being sent, and the end of all of them.
    int pagesSansFinOuvertes() const;
    int telechargementsSansFinOuverts() const;
    void terminerPagesSansFin();

Q_SIGNALS:
    void requestServed(const keo::test::ServedRequest& request);

private:
    void answer(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    bool answerGenerated(const ServedRequest& served, QHttpServerResponder& responder, int& status);
    int answerFile(const ServedRequest& served, QHttpServerResponder& responder);
    QString filePath(const QString& host, const QString& path) const;

    QString m_root;
    QHttpServer m_http;
    quint16 m_port = 0;
    QList<ServedRequest> m_requests;
    QList<QPointer<QTcpSocket>> m_pagesSansFin;
    EndlessDownloads* m_telechargementsSansFin;
    QByteArray m_grandePage;
};

// The Content-Type the server gives a file, by its extension; application/octet-stream for an
// extension it does not know.
QByteArray contentTypeOf(const QString& fileName);

} // namespace keo::test
