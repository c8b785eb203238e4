#pragma once
// DBComboBox: a drop-down box that also accepts typing, bound to one field of
// the current row. Choosing an item from the list writes it as typing would
// (the record set enters edit first) and then emits clicked(), where the
// program reacts to a choice (the help subject of the unit boxes).
#include <QComboBox>
#include <string>
#include <vector>

#include "data/recordset.h"
#include "widgets/fieldlink.h"
#include "widgets/keys.h"

namespace widgets {

class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    DBComboBox(const QString& name, QWidget* parent);

    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const std::string& fieldName);
    const std::string& dataField() const { return link_.fieldName(); }
    std::optional<data::Field> field() const { return link_.field(); }

    // The list (Latin-1 texts). Filling the list never changes what the box
    // shows: it keeps showing the field.
    void setItems(const std::vector<std::string>& items);
    void appendItem(const std::string& item);
    std::vector<std::string> items() const;

    // The shown text as Latin-1.
    std::string text() const;

    bool isModified() const { return link_.isModified(); }
    void updateRecord() { link_.updateRecord(); }
    void reset() { link_.reset(); }

    void setKeyPressHook(KeyPressHook hook) { keyPressHook_ = std::move(hook); }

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

    FieldLink link_;
    bool focused_ = false;
    bool showing_ = false;
    KeyPressHook keyPressHook_;
};

}  // namespace widgets
