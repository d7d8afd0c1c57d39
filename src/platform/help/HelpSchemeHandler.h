/*
 * Declares the scheme handler that answers help-page requests and names a page's MIME type by
 * suffix.
 */
#pragma once

#include <QWebEngineUrlSchemeHandler>

namespace keo {

class HelpSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;

    static QByteArray mimeTypeOf(const QString& page);
};

} // namespace keo
