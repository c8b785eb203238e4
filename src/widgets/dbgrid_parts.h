#pragma once
// The grid's two helpers for Qt's view, shared by the grid's own files (not
// for its users): the model that shows the record set (drawn in
// dbgrid_drawing.cpp) and the delegate through which cells are drawn and
// edited (dbgrid_drawing.cpp, dbgrid_editor.cpp).
#include <QAbstractTableModel>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include "widgets/dbgrid.h"

namespace widgets {

// The record set as Qt's view sees it. The row count is cached: Qt may ask
// between a change of the record set and the moment the grid hears of it.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(DBGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(grid_->shown_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void reset(int rows) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
    void allChanged() {
        if (rows_ > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
        indicatorChanged();
    }
    void rowChanged(int row) {
        if (row >= 0 && row < rows_ && columnCount() > 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    void indicatorChanged() {
        if (rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    }
    int rows() const { return rows_; }

private:
    DBGrid* grid_;
    int rows_ = 0;
};

// Editors come from the grid, and their keys go to the grid first.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return grid_->createCellEditor(parent, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        grid_->loadCellEditor(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        grid_->saveCellEditor(editor, index);
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (grid_) grid_->editorDestroyed(editor);
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    void commit(QWidget* editor) { emit commitData(editor); }
    // The grid is being destroyed: the editor still open (and its pick
    // list) is taken apart after it, and its events must reach neither the
    // grid nor, through the base class, the view.
    void releaseGrid() { grid_ = nullptr; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    DBGrid* grid_;
};

// A key's modifiers, the keypad's left out.
inline Qt::KeyboardModifiers Mods(const QKeyEvent* key) { return key->modifiers() & ~Qt::KeypadModifier; }

}  // namespace widgets
