#pragma once

#include "HangGuard.h"

#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>

namespace keo::test {

// Runs a script in a page and waits for its answer; KEO's own world unless told.
inline QVariant runScript(QWebEnginePage* page, const QString& code,
                          quint32 world = QWebEngineScript::ApplicationWorld)
{
    QVariant answer;
    bool done = false;
    page->runJavaScript(code, world, [&](const QVariant& value) {
        answer = value;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kHangGuardMs)) << code.toStdString();
    return answer;
}

// Starts a load with `start` and waits for its end; true when the page loaded.
template <typename Start> bool loadAndWait(QWebEnginePage* page, Start start)
{
    QSignalSpy finished(page, &QWebEnginePage::loadFinished);
    start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, kHangGuardMs));
    return !finished.isEmpty() && finished.last().value(0).toBool();
}

} // namespace keo::test
