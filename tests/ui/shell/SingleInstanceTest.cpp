/*
 * Checks the single-instance lock. A second SingleInstance with the same key fails to acquire, and
 * the first one emits secondStartRefused. Destroying the holder frees the key for the next one.
 * Each test builds its key from a fresh UUID, so separate runs do not meet each other's lock.
 */
#include "platform/shell/SingleInstance.h"

#include "HangGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>
#include <gtest/gtest.h>

using keo::SingleInstance;

TEST(SingleInstance, ASecondStartIsRefusedAndTheRunningOneIsTold)
{
    const QString key = QStringLiteral("keo-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(key);
    ASSERT_TRUE(first.acquire());
    int told = 0;
    QObject::connect(&first, &SingleInstance::secondStartRefused, [&] { ++told; });

    SingleInstance second(key);
    EXPECT_FALSE(second.acquire());
    QElapsedTimer timer;
    timer.start();
    // The notice reaches the first instance through the event loop, so events are processed until
    // it is counted or the hang guard's time runs out; the check for exactly 1 also catches a
    // repeated signal.
    while (told == 0 && timer.elapsed() < keo::test::kHangGuardMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(told, 1);
}

TEST(SingleInstance, TheLockIsFreedWhenTheRunningOneEnds)
{
    const QString key = QStringLiteral("keo-test-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        SingleInstance first(key);
        ASSERT_TRUE(first.acquire());
    }
    SingleInstance next(key);
    EXPECT_TRUE(next.acquire());
}
