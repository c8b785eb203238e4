#pragma once
// DBMemo: a multi-line box bound to a text blob field of the current row,
// with the edit rules of DBEdit. Lines are stored with carriage return and
// line feed, as the suite's other programs write them. Escape belongs to the
// memo (it drops what was typed) rather than to the window's cancel button,
// as Enter does, unless the memo hands it on to the cancel button (a memo
// on a panel whose cancel button stores what was typed).
#include <QPlainTextEdit>
#include <string>

#include "widgets/fieldcontrol.h"

namespace widgets {

class DBMemo : public QPlainTextEdit, public FieldControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    DBMemo(const QString& name, QWidget* parent);

    // The shown text as Latin-1, lines separated by CR LF.
    std::string text() const;

    // Escape presses the window's cancel button, where one can take it,
    // rather than dropping what was typed.
    void setEscapeToCancelButton(bool on) { escapeToCancel_ = on; }

signals:
    void entered();
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void init();
    void showField();
    void userEdited();

    bool escapeToCancel_ = false;
};

}  // namespace widgets
