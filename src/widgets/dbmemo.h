#pragma once
// DBMemo: a multi-line box bound to a text blob field of the current row,
// with the edit rules of DBEdit. Lines are stored with carriage return and
// line feed, as the suite's other programs write them. Escape belongs to the
// memo (it drops what was typed) rather than to the window's cancel button,
// as Enter does.
#include <QPlainTextEdit>
#include <string>

#include "data/recordset.h"
#include "widgets/fieldlink.h"
#include "widgets/keys.h"

namespace widgets {

class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    DBMemo(const QString& name, QWidget* parent);

    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const std::string& fieldName);
    const std::string& dataField() const { return link_.fieldName(); }

    // The shown text as Latin-1, lines separated by CR LF.
    std::string text() const;

    bool isModified() const { return link_.isModified(); }
    void updateRecord() { link_.updateRecord(); }
    void reset() { link_.reset(); }

    void setKeyPressHook(KeyPressHook hook) { keyPressHook_ = std::move(hook); }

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
    bool beginChange();

    FieldLink link_;
    bool focused_ = false;
    bool showing_ = false;
    KeyPressHook keyPressHook_;
};

}  // namespace widgets
