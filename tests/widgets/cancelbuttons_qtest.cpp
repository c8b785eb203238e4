// The Escape key presses the window's cancel button while that button can
// take the focus, from whatever control has the focus; a memo keeps Escape.
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widget_fixture.h"
#include "widgets/cancelbuttons.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dbmemo.h"

namespace {

// A window as the program builds them: a panel holding "Cancela", a second
// panel holding "Fechar", bound controls and a plain box.
struct Window {
    // Builds the two panels, bound controls and plain box, then attaches CancelButtons to the
    // window, which owns it as its parent; each click appends the button's name to pressed.
    explicit Window(data::DataSource* source) {
        auto* layout = new QVBoxLayout(&window);
        loginPanel = new QFrame(&window);
        auto* loginLayout = new QVBoxLayout(loginPanel);
        cancela = new QPushButton(QStringLiteral("Cancela"), loginPanel);
        cancela->setObjectName(QStringLiteral("BotCancSenha"));
        loginLayout->addWidget(cancela);
        layout->addWidget(loginPanel);
        recordPanel = new QFrame(&window);
        auto* recordLayout = new QVBoxLayout(recordPanel);
        fechar = new QPushButton(QStringLiteral("&Fechar"), recordPanel);
        fechar->setObjectName(QStringLiteral("BotFecharComp"));
        fechar->setFocusPolicy(Qt::NoFocus);  // not a tab stop, still a cancel button
        recordLayout->addWidget(fechar);
        edit = new widgets::DBEdit(QStringLiteral("DBEdit1"), recordPanel);
        edit->setDataSource(source);
        edit->setDataField("NAME");
        recordLayout->addWidget(edit);
        memo = new widgets::DBMemo(QStringLiteral("DBMemo1"), recordPanel);
        memo->setDataSource(source);
        memo->setDataField("NOTES");
        recordLayout->addWidget(memo);
        grid = new widgets::DBGrid(QStringLiteral("DBGrid1"), recordPanel);
        grid->setColumns({{"NAME", "Name", Qt::AlignLeft, {}}});
        grid->setDataSource(source);
        recordLayout->addWidget(grid);
        layout->addWidget(recordPanel);
        plain = new QLineEdit(&window);
        layout->addWidget(plain);
        new widgets::CancelButtons(&window);
        QObject::connect(cancela, &QPushButton::clicked, [this] { pressed.push_back("Cancela"); });
        QObject::connect(fechar, &QPushButton::clicked, [this] { pressed.push_back("Fechar"); });
    }
    // Maps the focus column of the test data to a control; an unknown name gives nullptr, which
    // the test would then dereference, so rows must use one of these four.
    QWidget* control(const QString& name) {
        if (name == "plain") return plain;
        if (name == "edit") return edit;
        if (name == "memo") return memo;
        if (name == "grid") return grid;
        return nullptr;
    }

    QWidget window;
    QFrame* loginPanel;
    QFrame* recordPanel;
    QPushButton* cancela;
    QPushButton* fechar;
    widgets::DBEdit* edit;
    widgets::DBMemo* memo;
    widgets::DBGrid* grid;
    QLineEdit* plain;
    std::vector<std::string> pressed;
};

}  // namespace

class CancelButtonsTest : public QObject {
    Q_OBJECT

private:
    // One row whose NAME is "first", shared by every test; the bound edit shows that value.
    wtest::SharedLots db_{{1, "first"}};

private slots:
    // Each row sets which buttons carry the cancel property, what is switched off, the control
    // with focus, the modifiers on Escape, and the name expected in pressed.
    void escapePressesTheCancelButtonThatCanTakeTheFocus_data() {
        QTest::addColumn<bool>("cancelaIsCancel");
        QTest::addColumn<bool>("fecharIsCancel");
        QTest::addColumn<QString>("change");  // what is switched off before Escape
        QTest::addColumn<QString>("focus");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("pressed");  // "" for none
        const auto none = Qt::KeyboardModifiers();
        QTest::newRow("enabled and visible") << true << false << "" << "plain" << none << "Cancela";
        QTest::newRow("the property off") << false << false << "" << "plain" << none << "";
        QTest::newRow("disabled button") << true << false << "disable Cancela" << "plain" << none << "";
        QTest::newRow("hidden button") << true << false << "hide Cancela" << "plain" << none << "";
        QTest::newRow("hidden panel") << true << false << "hide login panel" << "plain" << none << "";
        QTest::newRow("disabled panel") << true << false << "disable login panel" << "plain" << none << "";
        QTest::newRow("the first that can, in window order") << true << true << "" << "plain" << none << "Cancela";
        // Both buttons are cancel buttons, but the hidden panel keeps Cancela from taking focus,
        // so Escape falls to Fechar.
        QTest::newRow("the next one when the first cannot")
            << true << true << "hide login panel" << "plain" << none << "Fechar";
        QTest::newRow("with Shift it is no cancel key") << true << false << "" << "plain" << Qt::KeyboardModifiers(Qt::ShiftModifier) << "";
        // Only Fechar is flagged here, so these rows test that Escape reaches it from each kind of
        // bound control.
        QTest::newRow("from a bound edit box") << false << true << "" << "edit" << none << "Fechar";
        QTest::newRow("from a grid") << false << true << "" << "grid" << none << "Fechar";
        QTest::newRow("a memo keeps Escape") << false << true << "" << "memo" << none << "";
    }
    void escapePressesTheCancelButtonThatCanTakeTheFocus() {
        QFETCH(bool, cancelaIsCancel);
        QFETCH(bool, fecharIsCancel);
        QFETCH(QString, change);
        QFETCH(QString, focus);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, pressed);
        wtest::LotSet lots(*db_);
        // The record set is opened so the bound controls hold a row while Escape is sent.
        lots.rs.open();
        Window w(&lots.source);
        widgets::SetCancel(w.cancela, cancelaIsCancel);
        widgets::SetCancel(w.fechar, fecharIsCancel);
        if (change == "disable Cancela") w.cancela->setEnabled(false);
        if (change == "hide Cancela") w.cancela->hide();
        if (change == "hide login panel") w.loginPanel->hide();
        if (change == "disable login panel") w.loginPanel->setEnabled(false);
        // The window must be shown and active, or keyboard focus and the key click do not reach
        // the target.
        QVERIFY(wtest::ShowActive(w.window));
        QWidget* target = w.control(focus);
        target->setFocus();
        // Focus changes arrive through the event loop, so the check retries until it holds.
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Escape, modifiers);
        const std::vector<std::string> expected =
            pressed.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{pressed.toStdString()};
        QCOMPARE(w.pressed, expected);
    }

    // The property is moved between two presses, checking that the cancel button is found again at
    // each Escape rather than fixed when the window is built.
    void theCancelButtonMovesWithThePhaseOfTheWindow() {
        // Identification: "Cancela"; after it, "&Fechar".
        wtest::LotSet lots(*db_);
        Window w(&lots.source);
        widgets::SetCancel(w.cancela, true);
        widgets::SetCancel(w.fechar, false);
        QVERIFY(wtest::ShowActive(w.window));
        w.plain->setFocus();
        QTRY_VERIFY(w.plain->hasFocus());
        QTest::keyClick(w.plain, Qt::Key_Escape);
        widgets::SetCancel(w.fechar, true);
        widgets::SetCancel(w.cancela, false);
        QVERIFY(widgets::IsCancel(w.fechar) && !widgets::IsCancel(w.cancela));
        QTest::keyClick(w.plain, Qt::Key_Escape);
        QCOMPARE(w.pressed, (std::vector<std::string>{"Cancela", "Fechar"}));
    }

    // No button is flagged, so Escape goes to the edit box itself; "firstxyz" shows the typed keys
    // were added after the field's value, and Escape brings back "first" without any click.
    void withoutACancelButtonEscapeDropsWhatWasTypedInABoundBox() {
        wtest::LotSet lots(*db_);
        lots.rs.open();
        Window w(&lots.source);
        QVERIFY(wtest::ShowActive(w.window));
        w.edit->setFocus();
        QTRY_VERIFY(w.edit->hasFocus());
        QTest::keyClicks(w.edit, "xyz");
        QCOMPARE(w.edit->text(), QStringLiteral("firstxyz"));
        QTest::keyClick(w.edit, Qt::Key_Escape);
        QCOMPARE(w.edit->text(), QStringLiteral("first"));
        QVERIFY(w.pressed.empty());
    }
};

// QTEST_MAIN supplies main, creating the application and running every private slot as a test.
QTEST_MAIN(CancelButtonsTest)
#include "cancelbuttons_qtest.moc"
