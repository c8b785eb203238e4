#pragma once
// The program as main() runs it, over an installation of the test's: created
// in start-up order, shown, and its activation run from the event loop.
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/program.h"
#include "platform/messages.h"
#include "support/installation.h"

namespace apptest {

// Runs the events queued so far, the handlers the window deferred to the
// event loop among them: a zero-time timer set now runs after every one set
// before it.
inline void RunQueuedEvents() {
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    QTRY_VERIFY(ran);
}

struct RunningProgram {
    // The installation must outlive the program (its folder and database).
    explicit RunningProgram(testsupport::Installation&) {
        QVERIFY2(program.Create(), "program creation failed");
        program.Show();
        // The activation runs from the event loop (and may close the window).
        RunQueuedEvents();
    }

    // Types a name and a password into the identification panel and presses OK.
    void logIn(const QString& name, const QString& password) {
        program.form.EditNome->setText(name);
        program.form.EditSenhaU->setText(password);
        QTest::mouseClick(program.form.BotOkSenha, Qt::LeftButton);
    }

    platform::MessageRecorder messages;
    app::Program program;
};

// The program started and identified as MARIA (password "1", workstation
// "01"), the record panel shown and the window active.
struct IdentifiedProgram : RunningProgram {
    explicit IdentifiedProgram(testsupport::Installation& inst) : RunningProgram(inst) {
        logIn("MARIA", "1");
        QVERIFY(program.form.PainelComponentes->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&program.form));
    }
};

}  // namespace apptest
