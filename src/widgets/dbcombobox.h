#pragma once
// DBComboBox: a drop-down box that also accepts typing, bound to one field of
// the current row. Choosing an item from the list writes it as typing would
// (the record set enters edit first) and then emits clicked(), where the
// program reacts to a choice (the help subject of the unit boxes).
#include <QComboBox>
#include <string>
#include <vector>

#include "widgets/fieldcontrol.h"

namespace widgets {

class DBComboBox : public QComboBox, public FieldControl {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    DBComboBox(const QString& name, QWidget* parent);

    // The list (code-page texts). Filling the list never changes what the box
    // shows: it keeps showing the field.
    void setItems(const std::vector<std::string>& items);
    void appendItem(const std::string& item);
    std::vector<std::string> items() const;

    // The shown text in the code page.
    std::string text() const;

    // Characters the user can type: the width of a text field (0: no limit).
    int maxLength() const;

signals:
    // An item was chosen from the list (after the record set entered edit).
    void clicked();
    void entered();
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void init();
    void showField();
    void userEdited();
    void itemChosen(int index);
};

}  // namespace widgets
