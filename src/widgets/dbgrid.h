#pragma once
// DBGrid: a grid bound to a record set, one column per listed field, one
// line per row; the current row is the highlighted line and moves with the
// record set both ways. Keys, as the program's users know them:
// - typing into a cell puts the record set into edit (an insert on an empty
//   record set) and opens the cell's editor with the typed character;
// - Up and Down move the record set (a pending change is posted on the way);
//   Down on the last row appends a row; Up on an untouched appended row
//   drops it;
// - Insert inserts a row; Ctrl+Delete deletes the current row after the
//   question "Delete record?";
// - Enter and F2 open or close the cell editor; Tab moves along the columns
//   and on to the next row; Escape drops the text typed in the cell, or when
//   nothing was typed cancels the pending change.
// A column with a pick list edits through a drop-down of its lines; a date
// field with an edit mask is typed through that mask. The text typed in a
// cell reaches its field when the editor closes, when another row is chosen
// and whenever the record set posts.
#include <QColor>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/controllink.h"
#include "widgets/keys.h"

namespace widgets {

struct GridColumn {
    std::string fieldName;
    std::string title;  // Latin-1
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::vector<std::string> pickList;  // Latin-1; empty: the cell is typed freely
    int width = 0;                      // pixels; 0 keeps the default
    bool readOnly = false;              // shown only: never typed into
};

// The colours one cell is drawn with.
struct CellColours {
    QColor background;
    QColor text;
};

class GridModel;
class GridDelegate;

class DBGrid : public QTableView {
    Q_OBJECT
public:
    // A background colour for a row (1-based row number of the record set),
    // or none for the default.
    using RowColourHook = std::function<std::optional<QColor>(int recNo)>;
    // A text colour for a row, or none for the default; it holds for the
    // selected cell too.
    using RowTextColourHook = std::function<std::optional<QColor>(int recNo)>;
    // Called for each cell as it is drawn, with the 1-based record number of
    // its row and whether it is drawn selected (the current row of a
    // whole-row grid, the current cell of another). The colours come filled
    // with the standard ones and may be changed. Only rows in view are drawn.
    using DrawColumnCellHook = std::function<void(int recNo, bool selected, CellColours& colours)>;

    explicit DBGrid(QWidget* parent = nullptr);
    DBGrid(const QString& name, QWidget* parent);
    ~DBGrid() override;

    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return link_.dataSource(); }
    data::RecordSet* dataSet() const { return link_.dataSet(); }

    // The columns in order; with none, every field of the record set shows.
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    int columnCount() const;
    // The column that shows the named field (letter case ignored); -1 when none.
    int columnOf(std::string_view fieldName) const;
    void setPickList(int column, std::vector<std::string> lines);

    // The selected column (0-based), kept across row moves.
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int column);
    // The field name of the selected column ("" when none).
    std::string selectedFieldName() const;

    void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly_; }
    // Whole-row selection; such a grid is never edited, but Ctrl+Delete
    // still deletes the current row.
    void setRowSelect(bool on);
    bool rowSelect() const { return rowSelect_; }
    void setConfirmDelete(bool on) { confirmDelete_ = on; }

    // The program's key handler: sees every typed character, in the grid
    // and in its cell editor, before the grid does; true discards the key.
    void setKeyPressHook(KeyPressHook hook) { keyPressHook_ = std::move(hook); }
    void setRowColourHook(RowColourHook hook);
    void setRowTextColourHook(RowTextColourHook hook);
    void setDrawColumnCellHook(DrawColumnCellHook hook);

    // The open cell editor (a QLineEdit or a QComboBox), if any.
    QWidget* cellEditor() const { return editor_; }
    // Writes the text typed in the open cell editor into its field now;
    // errors travel on.
    void updateData();

signals:
    // The focus moved from the grid (or its cell editor) to another control
    // of the window, after the typed text was written (or an untouched
    // appended row dropped).
    void exited();
    void entered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    friend class GridModel;
    friend class GridDelegate;

    enum class EditorKey { Pass, Consume, Base };

    void init();
    // Model side (dbgrid.cpp; what the cells show: dbgrid_drawing.cpp).
    bool canEdit() const;
    bool canEditColumn(int column) const;
    bool hasRows() const;
    int currentRow() const;  // 0-based, -1 without rows
    std::optional<size_t> fieldIndexOf(int column) const;
    const data::FieldDef* fieldDefOf(int column) const;
    const GridColumn* columnAt(int column) const;
    void rebuildColumns();
    void reload();
    void syncCurrent();
    // Editor side (dbgrid_editor.cpp).
    QWidget* createCellEditor(QWidget* parent, const QModelIndex& index);
    void loadCellEditor(QWidget* editor, const QModelIndex& index);
    void saveCellEditor(QWidget* editor, const QModelIndex& index);
    void editorDestroyed(QWidget* editor);
    EditorKey editorEvent(QObject* editor, QEvent* event);
    void writeEditor(QWidget* editor);
    bool commitEditor();
    void closeCellEditor(bool commit);
    bool beginTyping(QKeyEvent* key);
    // Keys and moves (dbgrid_keys.cpp).
    bool gridKey(QKeyEvent* key);
    void typeIntoCell(QKeyEvent* key);
    void openEditor();
    void downKey();
    void upKey();
    void pageKey(int direction);
    void insertKey();
    void deleteKey();
    void escapeKey();
    void tabKey(bool backward);
    void moveRecordTo(int row);
    // The current row is new and nothing was typed into it yet.
    bool untouchedNewRow() const;
    void focusMoved(QWidget* from, QWidget* to);

    ControlLink link_;
    GridModel* model_ = nullptr;
    GridDelegate* delegate_ = nullptr;
    std::vector<GridColumn> columns_;
    std::vector<GridColumn> shown_;  // columns_, or one per field
    int selectedIndex_ = 0;
    bool readOnly_ = false;
    bool rowSelect_ = false;
    bool confirmDelete_ = true;
    int syncing_ = 0;
    KeyPressHook keyPressHook_;
    RowColourHook rowColourHook_;
    RowTextColourHook rowTextColourHook_;
    DrawColumnCellHook drawColumnCellHook_;
    QPointer<QWidget> editor_;
    int editorColumn_ = -1;
    bool editorDirty_ = false;
    const QEvent* forwarded_ = nullptr;  // the key that opened the editor
    QMetaObject::Connection focusWatch_;
};

}  // namespace widgets
