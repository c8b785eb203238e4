// The grid: its construction, its link to the record set and its columns,
// and the current cell kept on the record set's current row. What a cell
// shows is in dbgrid_drawing.cpp, the cell editor in dbgrid_editor.cpp, keys
// and moves in dbgrid_keys.cpp.
#include "widgets/dbgrid.h"

#include <QApplication>
#include <QHeaderView>
#include <algorithm>

#include "platform/text.h"
#include "widgets/dbgrid_parts.h"

namespace widgets {

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) { init(); }

DBGrid::DBGrid(const QString& name, QWidget* parent) : QTableView(parent) {
    setObjectName(name);
    init();
}

DBGrid::~DBGrid() {
    // Taking the view apart moves the focus out of its editor, and the
    // record set may speak meanwhile: neither may reach this grid any more.
    disconnect(focusWatch_);
    delegate_->releaseGrid();
    if (editor_) editor_->removeEventFilter(delegate_);
    link_.onActiveChanged = link_.onDataSetChanged = link_.onRecordChanged = link_.onStateChanged =
        link_.onUpdateData = nullptr;
}

void DBGrid::init() {
    model_ = new GridModel(this);
    delegate_ = new GridDelegate(this);
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    // One line a row: a long value is cut with an ellipsis, not wrapped into
    // a second line the row has no room for.
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row marker's column keeps one width, with rows or without: an empty
    // grid shows its columns where a filled one does.
    verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QString::fromUtf8("\u25B6")) + 14);

    link_.onActiveChanged = [this] { reload(); };
    link_.onDataSetChanged = [this] {
        const int rows = hasRows() ? dataSet()->displayRowCount() : 0;
        if (rows != model_->rows() || shown_.empty() != columns_.empty())
            reload();
        else {
            model_->allChanged();
            syncCurrent();
        }
    };
    link_.onRecordChanged = [this] {
        model_->rowChanged(currentRow());
        model_->indicatorChanged();
    };
    link_.onStateChanged = [this] {
        // Leaving edit (post or cancel): the cell's text was written or is void.
        if (!link_.editing() && editor_) closeCellEditor(false);
        const int rows = hasRows() ? dataSet()->displayRowCount() : 0;
        if (rows != model_->rows())
            reload();
        else {
            model_->indicatorChanged();
            syncCurrent();
        }
    };
    link_.onUpdateData = [this] { updateData(); };

    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget* from, QWidget* to) { focusMoved(from, to); });
}

void DBGrid::setDataSource(data::DataSource* source) { link_.setDataSource(source); }

bool DBGrid::hasRows() const { return link_.active() && dataSet()->displayRowCount() > 0; }

int DBGrid::currentRow() const { return hasRows() ? dataSet()->recNo() - 1 : -1; }

bool DBGrid::canEdit() const { return link_.active() && !readOnly_ && !rowSelect_; }

bool DBGrid::canEditColumn(int column) const {
    const GridColumn* c = columnAt(column);
    return canEdit() && c && !c->readOnly && fieldIndexOf(column);
}

const GridColumn* DBGrid::columnAt(int column) const {
    if (column < 0 || column >= static_cast<int>(shown_.size())) return nullptr;
    return &shown_[static_cast<size_t>(column)];
}

int DBGrid::columnCount() const { return static_cast<int>(shown_.size()); }

int DBGrid::columnOf(std::string_view fieldName) const {
    for (size_t i = 0; i < shown_.size(); ++i)
        if (platform::EqualsIgnoreAsciiCase(shown_[i].fieldName, fieldName)) return static_cast<int>(i);
    return -1;
}

std::optional<size_t> DBGrid::fieldIndexOf(int column) const {
    const GridColumn* c = columnAt(column);
    if (!c || !link_.active()) return std::nullopt;
    const auto& defs = dataSet()->fieldDefs();
    for (size_t i = 0; i < defs.size(); ++i)
        if (platform::EqualsIgnoreAsciiCase(defs[i].name, c->fieldName)) return i;
    return std::nullopt;
}

const data::FieldDef* DBGrid::fieldDefOf(int column) const {
    std::optional<size_t> i = fieldIndexOf(column);
    return i ? &dataSet()->fieldDefs()[*i] : nullptr;
}

void DBGrid::rebuildColumns() {
    shown_ = columns_;
    if (shown_.empty() && link_.active()) {
        for (const data::FieldDef& def : dataSet()->fieldDefs()) {
            GridColumn c;
            c.fieldName = def.name;
            c.title = def.name;
            shown_.push_back(std::move(c));
        }
    }
}

void DBGrid::setColumns(std::vector<GridColumn> columns) {
    columns_ = std::move(columns);
    reload();
}

void DBGrid::setPickList(int column, std::vector<std::string> lines) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    columns_[static_cast<size_t>(column)].pickList = lines;
    if (column < static_cast<int>(shown_.size())) shown_[static_cast<size_t>(column)].pickList = std::move(lines);
}

void DBGrid::setReadOnly(bool on) {
    readOnly_ = on;
    if (on && editor_) closeCellEditor(true);
}

void DBGrid::setRowSelect(bool on) {
    rowSelect_ = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    if (on && editor_) closeCellEditor(true);
    syncCurrent();
}

void DBGrid::reload() {
    if (editor_) closeCellEditor(false);
    rebuildColumns();
    ++syncing_;
    model_->reset(hasRows() ? dataSet()->displayRowCount() : 0);
    --syncing_;
    for (int i = 0; i < columnCount(); ++i)
        if (shown_[static_cast<size_t>(i)].width > 0) setColumnWidth(i, shown_[static_cast<size_t>(i)].width);
    syncCurrent();
}

void DBGrid::syncCurrent() {
    const int row = currentRow();
    if (row < 0 || row >= model_->rows() || columnCount() == 0) return;
    selectedIndex_ = std::clamp(selectedIndex_, 0, columnCount() - 1);
    const QModelIndex target = model_->index(row, selectedIndex_);
    if (currentIndex() != target) {
        ++syncing_;
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (rowSelect_) flags |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(target, flags);
        --syncing_;
    }
    scrollTo(target);
    model_->indicatorChanged();
}

void DBGrid::setSelectedIndex(int column) {
    if (columnCount() > 0) column = std::clamp(column, 0, columnCount() - 1);
    selectedIndex_ = std::max(column, 0);
    syncCurrent();
}

std::string DBGrid::selectedFieldName() const {
    const GridColumn* c = columnAt(selectedIndex_);
    return c ? c->fieldName : std::string();
}

}  // namespace widgets
