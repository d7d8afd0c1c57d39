/*
 * Sets up, once per test process, the QApplication and the local web server that the end-to-end
 * tests share, and builds the Chromium switches that send every host name to that server. A gtest
 * global environment reserves a port, merges QTWEBENGINE_CHROMIUM_FLAGS and the mapping switches
 * into an argv it owns, creates the application with it, then binds the server to the reserved
 * port and publishes it through webServer(). TearDown clears that pointer, then destroys the
 * server before the application.
 */
#include "E2eEnvironment.h"

#include "LocalWebServer.h"
#include "ReservedPort.h"
#include "platform/help/HelpScheme.h"

#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace keo::test {
namespace {

LocalWebServer* g_server = nullptr;

// QtWebEngine takes Chromium's switches from QTWEBENGINE_CHROMIUM_FLAGS when it is set and
// otherwise from the application's arguments that follow "--webEngineArgs"; the variable is
// cut at every space, which the host-mapping rule contains. So its switches move to the
// arguments, with ours.
QStringList browserArguments(quint16 port, quint16 closedPort)
{
    QStringList arguments{QStringLiteral("keo-tests-e2e"), QStringLiteral("--webEngineArgs")};
    const QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    arguments += flags.split(u' ', Qt::SkipEmptyParts);
    // With the variable unset, QtWebEngine reads the switches only from the arguments, which now
    // hold the ones split from it.
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const QString& argument : chromiumArguments(port, closedPort)) {
        // A switch the variable already gave is not added a second time.
        if (!arguments.contains(argument))
            arguments.append(argument);
    }
    return arguments;
}

class WebEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ReservedPort port;
        ASSERT_TRUE(port.isValid()) << "no free port on 127.0.0.1";
        ASSERT_TRUE(m_closedPort.isValid()) << "no port to keep closed on 127.0.0.1";

        for (const QString& argument : browserArguments(port.port(), m_closedPort.port()))
            m_arguments.push_back(argument.toLocal8Bit());
        // QApplication keeps using argc and argv for its whole life, so both the strings and the
        // pointer array are members rather than locals.
        for (QByteArray& argument : m_arguments)
            m_argv.push_back(argument.data());
        m_argv.push_back(nullptr);
        // The count excludes the terminating null pointer pushed just above.
        m_argc = int(m_arguments.size());

        // QtWebEngine needs this attribute set before the application object exists.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        keo::registerHelpScheme();
        m_app = std::make_unique<QApplication>(m_argc, m_argv.data());
        // Closing the last window of one test must not end the event loop the later tests still
        // need.
        QApplication::setQuitOnLastWindowClosed(false);

        m_server = std::make_unique<LocalWebServer>();
        ASSERT_TRUE(m_server->listen(port)) << "the web server cannot take its port";
        g_server = m_server.get();
    }

    void TearDown() override
    {
        // The pointer is cleared first so webServer() cannot hand out a destroyed server; the
        // server goes before the application its sockets run under.
        g_server = nullptr;
        m_server.reset();
        m_app.reset();
    }

private:
    // Lives as long as the environment, so the port behind kClosedHost stays taken for the whole
    // run.
    ReservedPort m_closedPort{ReservedPort::Closed};
    std::vector<QByteArray> m_arguments;
    std::vector<char*> m_argv;
    int m_argc = 0;
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<LocalWebServer> m_server;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new WebEnvironment);

} // namespace

LocalWebServer& webServer()
{
    // Valid only between SetUp and TearDown; outside that window the assertion fires in debug
    // builds.
    Q_ASSERT(g_server);
    return *g_server;
}

QStringList chromiumArguments(quint16 port, quint16 closedPort)
{
    // The first rule that matches a host is the one taken.
    const QString rules = QStringLiteral("--host-resolver-rules=MAP %1 ~NOTFOUND, "
                                         "MAP %2 127.0.0.1:%3, MAP * 127.0.0.1:%4")
                              .arg(QLatin1String(kUnknownHost), QLatin1String(kClosedHost))
                              .arg(closedPort)
                              .arg(port);
    // Without a proxy, requests go straight to the addresses the mapping rules give.
    return {QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
            QStringLiteral("--no-proxy-server"), rules};
}

} // namespace keo::test
