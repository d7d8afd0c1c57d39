#pragma once

#include <QStringList>

namespace keo::test {

class LocalWebServer;

// The process of the end-to-end tests has one QApplication and one web server, created
// before the first test and kept to the last. The browser maps every host name to that
// server, so http://www.site-un.test/ and http://www.google.fr/search?q=chat are answered
// from tests/data/sites. Listing the tests (--gtest_list_tests) starts neither.

// The server of the running tests.
LocalWebServer& webServer();

// The Chromium switches the browser is started with for a server on `port`, beyond those of
// QTWEBENGINE_CHROMIUM_FLAGS.
QStringList chromiumArguments(quint16 port);

} // namespace keo::test
