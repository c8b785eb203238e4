#pragma once
// The program as main() runs it, over an installation of the test's: created
// in start-up order, shown, and its activation run from the event loop.
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <string>

#include "app/program.h"
#include "login/credential.h"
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

// Types text the way a keyboard does: each key goes to whichever control
// has the focus when it is pressed, not to a control the test picks.
inline void TypeAtFocus(const QString& text) {
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus, "no control has the focus");
        QTest::keyClicks(focus, QString(c));
    }
}

// A key pressed on the keyboard: it goes to the control with the focus.
inline void KeyAtFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus, "no control has the focus");
    QTest::keyClick(focus, key, modifiers);
}

// Stores the user IdentifiedProgram logs in with: MARIA, password "1", at
// workstation "01". `db` is anything with execute(sql, params): the
// installation, or an attachment to a server database.
template <class Database>
void StoreMaria(Database& db) {
    db.execute("insert into USUARIOS (USUARIO, SENHA, ACESSO) values (?, ?, 'SPSS')",
               {login::EncodeCredential("MARIA"), login::EncodeCredential("1")});
    db.execute("insert into ESTACOES (ESTACAO, USUARIO, DATBASNAM, EMUSO) values ('01', 'MARIA', 'LOJA', 'N')", {});
}

// Runs once the program is created and before its window is shown.
using AfterCreate = std::function<void(app::Program&)>;

struct RunningProgram {
    // The installation must outlive the program (its folder and database).
    explicit RunningProgram(testsupport::Installation&, const AfterCreate& afterCreate = {}) {
        QVERIFY2(program.Create(), "program creation failed");
        if (afterCreate) afterCreate(program);
        program.Show();
        // The activation runs from the event loop (and may close the window).
        RunQueuedEvents();
    }

    // Types a name and a password into the identification panel and presses OK.
    void logIn(const QString& name, const QString& password) {
        program.form.identification.EditNome->setText(name);
        program.form.identification.EditSenhaU->setText(password);
        QTest::mouseClick(program.form.identification.BotOkSenha, Qt::LeftButton);
    }

    platform::MessageRecorder messages;
    app::Program program;
};

// The program started and identified as MARIA (password "1", workstation
// "01"), the record panel shown and the window active.
struct IdentifiedProgram : RunningProgram {
    explicit IdentifiedProgram(testsupport::Installation& inst, const AfterCreate& afterCreate = {})
        : RunningProgram(inst, afterCreate) {
        logIn("MARIA", "1");
        QVERIFY(program.form.PainelComponentes->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&program.form));
    }
};

}  // namespace apptest
