#pragma once
// Typing text into a control key by key, accented letters included (Qt
// Test's keyClicks knows only ASCII): each character is a key press and
// release carrying that character, as a keyboard layout delivers it.
#include <QString>
#include <QWidget>
#include <QtTest>

namespace testsupport {

inline void Type(QWidget* control, const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            QTest::keyClick(control, Qt::Key_Return);
        } else if (c.unicode() < 128) {
            QTest::keyClicks(control, QString(c));
        } else {
            QTest::sendKeyEvent(QTest::Press, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

}  // namespace testsupport
