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

// A host name the browser resolves nowhere, and one whose port refuses every connection:
// pages that never load.
inline constexpr char kUnknownHost[] = "nulle-part.test";
inline constexpr char kClosedHost[] = "port-ferme.test";

// The Chromium switches the browser is started with for a server on `port` and a port where
// nothing listens, `closedPort`, beyond those of QTWEBENGINE_CHROMIUM_FLAGS.
QStringList chromiumArguments(quint16 port, quint16 closedPort);

} // namespace keo::test
