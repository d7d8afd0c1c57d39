/*
 * Sets up the users window tests on a test program whose clock stands at a fixed moment. SetUp
 * points the users folder at its own temporary directory and writes a registry of four names as
 * Windows-1252 CR LF text. It then gives each name a folder and its files through
 * CreateFilesTraceAndHisto. Tests call openForm to build and show the window, then read a user's
 * trace back with trace.
 */
#pragma once

#include "TestProgram.h"
#include "UiTestSupport.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"
#include "ui/shell/FormUsers.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace keo::test {

// A main window over a temporary program folder and a users folder with four names.
class FormUsersFixture : public ::testing::Test, public TestProgram
{
protected:
    FormUsersFixture() : TestProgram(QDateTime(QDate(2026, 3, 2), QTime(9, 30))) {}

    void SetUp() override
    {
        app.settings.UsersFolder = usersFolder.path();
        QFile registry(usersFolder.filePath(QStringLiteral("Users.txt")));
        ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
        registry.write(ansi(QStringLiteral("bernard\r\nAlice\r\nÉmile\r\ndavid\r\n")));
        for (const QString& name : {QStringLiteral("bernard"), QStringLiteral("Alice"),
                                    QStringLiteral("Émile"), QStringLiteral("david")}) {
            QDir(usersFolder.path()).mkdir(name);
            User(app.users).CreateFilesTraceAndHisto(name);
        }
    }

    // The user's trace file, as bytes.
    QByteArray trace(const QString& name) const
    {
        QFile file(usersFolder.filePath(name + u'/' + name + QStringLiteral(".csv")));
        // A missing trace reads as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void TearDown() override
    {
        // form is a QPointer, so if the window has already been deleted, data() is null and the
        // delete does nothing; flushDeletes then runs any deletions still pending.
        delete form.data();
        flushDeletes();
    }

    FormUsers* openForm()
    {
        form = new FormUsers(app.errors, app.dialogs, app.settings, app.program, app.users,
                             app.session);
        form->show();
        return form;
    }

    QTemporaryDir usersFolder;
    QPointer<FormUsers> form;
};

} // namespace keo::test
