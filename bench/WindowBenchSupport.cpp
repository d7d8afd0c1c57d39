/*
 * Sets up the process environment a window benchmark needs, then runs the measure inside a widgets
 * application through runGuarded. Every environment variable and attribute is set before the
 * QApplication exists.
 */
#include "WindowBenchSupport.h"

#include "HistoryBenchSupport.h"
#include "platform/help/HelpScheme.h"

#include <QApplication>
#include <QLoggingCategory>

namespace keo::bench {

int runWindowBenchmark(int argc, char** argv, const std::function<int()>& measure,
                       WindowBenchOptions options)
{
    // Only set when empty, so a real display can be chosen through the variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (options.webEngine) {
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        // The engine's start-up parameters are no result.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
        // Qt WebEngine needs shared OpenGL contexts set before the application object is built.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
    if (options.helpScheme)
        registerHelpScheme();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return runGuarded(measure);
}

} // namespace keo::bench
