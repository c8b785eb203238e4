/*
 * Shows the program's messages in a modal box captioned with the application title and parented to
 * the active window: critical for errors, informational otherwise.
 */
#include "app/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "app/form_cadcaps.h"
#include "widgets/windows1252.h"

namespace app {

void MessageBoxes::show(platform::MessageKind kind, const std::string& text) {
    const QString caption = QString::fromUtf8(kApplicationTitleUtf8);
    // The program's texts break lines with a carriage return alone.
    QString body = widgets::FromWindows1252(text);
    // CRLF is replaced first, then any lone CR, so a CRLF becomes one line break rather than two.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QWidget* parent = QApplication::activeWindow();
    if (kind == platform::MessageKind::Error)
        QMessageBox::critical(parent, caption, body, QMessageBox::Ok);
    else
        QMessageBox::information(parent, caption, body, QMessageBox::Ok);
}

void MessageBoxes::beep() { QApplication::beep(); }

}  // namespace app
