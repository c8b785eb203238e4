#include "widgets/dbgrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include "platform/messages.h"
#include "platform/text.h"
#include "widgets/editmask.h"
#include "widgets/guard.h"
#include "widgets/hooks.h"
#include "widgets/text_entry.h"
#include "widgets/windows1252.h"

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

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows_) return {};
        const GridColumn* column = grid_->columnAt(index.column());
        switch (role) {
            case Qt::DisplayRole: {
                data::RecordSet* rs = grid_->dataSet();
                std::optional<size_t> field = grid_->fieldIndexOf(index.column());
                if (!rs || !rs->active() || !field || index.row() >= rs->displayRowCount()) return {};
                try {
                    return FromWindows1252(rs->displayTextAt(index.row() + 1, *field));
                } catch (const std::exception&) {
                    return {};
                }
            }
            case Qt::TextAlignmentRole:
                return column ? QVariant(static_cast<int>(column->alignment)) : QVariant();
            case Qt::BackgroundRole:
                if (grid_->rowColourHook_) {
                    if (std::optional<QColor> colour = grid_->rowColourHook_(index.row() + 1)) return *colour;
                }
                return {};
            case Qt::ForegroundRole:
                if (grid_->rowTextColourHook_) {
                    if (std::optional<QColor> colour = grid_->rowTextColourHook_(index.row() + 1)) return *colour;
                }
                return {};
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole && (role != Qt::ToolTipRole || orientation == Qt::Horizontal)) return {};
        if (orientation == Qt::Horizontal) {
            const GridColumn* column = grid_->columnAt(section);
            return column ? FromWindows1252(column->title) : QVariant();
        }
        // The indicator column: the current row, marked by its state; a
        // row the server has not stored yet carries a "!" (its tooltip
        // says so), so a change kept during a network cut stays in sight.
        const bool pending = grid_->dataSet()->pendingAt(section + 1);
        if (role == Qt::ToolTipRole)
            return pending ? QString::fromUtf8("Ainda não gravado no servidor") : QVariant();
        const QString mark = pending ? QStringLiteral("!") : QString();
        if (section != grid_->currentRow()) return mark;
        switch (grid_->dataSet()->state()) {
            case data::DataSetState::Insert: return QStringLiteral("*");
            case data::DataSetState::Edit: return QStringLiteral("I");
            default: return QString::fromUtf8("\u25B6") + mark;
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (grid_->canEditColumn(index.column())) f |= Qt::ItemIsEditable;
        return f;
    }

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

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QVariant foreground = index.data(Qt::ForegroundRole);
        if (!grid_->drawColumnCellHook_ && !foreground.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const bool selected = opt.state.testFlag(QStyle::State_Selected);
        const QPalette::ColorGroup group = !opt.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
                                           : opt.state.testFlag(QStyle::State_Active)  ? QPalette::Active
                                                                                : QPalette::Inactive;
        CellColours colours;
        if (selected)
            colours.background = opt.palette.color(group, QPalette::Highlight);
        else if (opt.backgroundBrush.style() != Qt::NoBrush)
            colours.background = opt.backgroundBrush.color();
        colours.text = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        if (foreground.isValid()) colours.text = foreground.value<QColor>();
        if (grid_->drawColumnCellHook_) grid_->drawColumnCellHook_(index.row() + 1, selected, colours);
        // The cell is drawn as an unselected one in the chosen colours; an
        // invalid background leaves the view's own.
        if (colours.background.isValid()) painter->fillRect(opt.rect, colours.background);
        opt.state &= ~QStyle::State_Selected;
        opt.backgroundBrush = Qt::NoBrush;
        opt.palette.setColor(QPalette::Text, colours.text);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!grid_) return false;
        switch (grid_->editorEvent(object, event)) {
            case DBGrid::EditorKey::Consume: return true;
            case DBGrid::EditorKey::Pass: return false;
            case DBGrid::EditorKey::Base: break;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DBGrid* grid_;
};

namespace {

Qt::KeyboardModifiers Mods(const QKeyEvent* key) { return key->modifiers() & ~Qt::KeypadModifier; }

}  // namespace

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

// ---- model side ----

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

void DBGrid::setRowColourHook(RowColourHook hook) {
    rowColourHook_ = std::move(hook);
    viewport()->update();
}

void DBGrid::setRowTextColourHook(RowTextColourHook hook) {
    rowTextColourHook_ = std::move(hook);
    viewport()->update();
}

void DBGrid::setDrawColumnCellHook(DrawColumnCellHook hook) {
    drawColumnCellHook_ = std::move(hook);
    viewport()->update();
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

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid()) selectedIndex_ = current.column();
    if (syncing_ || !current.isValid() || !hasRows()) return;
    if (current.row() != currentRow()) {
        // A move the view made by itself (a click on the row header): the
        // record set follows once Qt is done with this change.
        const int row = current.row();
        QTimer::singleShot(0, this, [this, row] { moveRecordTo(row); });
    }
}

void DBGrid::moveRecordTo(int row) {
    if (!hasRows() || row == currentRow()) return;
    data::RecordSet* rs = dataSet();
    Guard([&] { rs->moveTo(row + 1); });
    syncCurrent();
}

// ---- editor side ----

QWidget* DBGrid::createCellEditor(QWidget* parent, const QModelIndex& index) {
    const GridColumn* column = columnAt(index.column());
    const data::FieldDef* def = fieldDefOf(index.column());
    QWidget* editor = nullptr;
    if (column && !column->pickList.empty()) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (const std::string& line : column->pickList) combo->addItem(FromWindows1252(line));
        if (def && def->type == data::FieldType::String && def->size > 0) combo->lineEdit()->setMaxLength(def->size);
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] { editorDirty_ = true; });
        connect(combo, &QComboBox::activated, this, [this, combo](int chosen) {
            const QString text = combo->itemText(chosen);
            bool editing = false;
            if (!Guard([&] { editing = link_.ensureEditing(); }) || !editing) return;
            if (combo->currentText() != text) combo->setEditText(text);
            editorDirty_ = true;
            delegate_->commit(combo);  // a line picked from the list is written at once
        });
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (def && !def->editMask.empty())
            line->setInputMask(QtInputMask(def->editMask));
        else if (def && def->type == data::FieldType::String && def->size > 0)
            line->setMaxLength(def->size);  // typing stops there; a paste is cut with a word
        connect(line, &QLineEdit::textEdited, this, [this] { editorDirty_ = true; });
        editor = line;
    }
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    editor_ = editor;
    editorColumn_ = index.column();
    editorDirty_ = false;
    return editor;
}

void DBGrid::loadCellEditor(QWidget* editor, const QModelIndex& index) {
    if (editorDirty_ || index.row() != currentRow()) return;  // the user's text stays
    std::optional<size_t> fi = fieldIndexOf(index.column());
    if (!fi) return;
    QString text;
    try {
        text = FromWindows1252(dataSet()->field(*fi).editText());
    } catch (const std::exception&) {
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(combo->findText(text));
        if (combo->currentText() != text) combo->setEditText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    }
}

void DBGrid::writeEditor(QWidget* editor) {
    std::optional<size_t> fi = fieldIndexOf(editorColumn_);
    if (!fi) return;
    // A masked date goes as typed ("15/03/24"; an untouched mask is empty).
    std::string text;
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        text = ToWindows1252(combo->currentText());
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        text = ToWindows1252(line->text());
    dataSet()->field(*fi).setAsString(text);
    editorDirty_ = false;
}

void DBGrid::updateData() {
    if (editor_ && editorDirty_ && link_.editing()) writeEditor(editor_);
}

void DBGrid::saveCellEditor(QWidget* editor, const QModelIndex& index) {
    if (!editorDirty_ || editor != editor_) return;
    if (index.row() != currentRow() || !link_.editing()) {
        editorDirty_ = false;
        return;
    }
    Guard([&] { writeEditor(editor); });
}

bool DBGrid::commitEditor() {
    if (!editor_ || !editorDirty_ || !link_.editing()) return true;
    return Guard([&] { writeEditor(editor_); });
}

void DBGrid::closeCellEditor(bool commit) {
    if (!editor_) return;
    if (commit && !commitEditor()) return;
    editorDirty_ = false;
    QWidget* editor = editor_;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DBGrid::editorDestroyed(QWidget* editor) {
    if (editor == editor_) {
        editor_ = nullptr;
        editorDirty_ = false;
        editorColumn_ = -1;
    }
}

bool DBGrid::beginTyping(QKeyEvent* key) {
    if (TypesOutsideWindows1252(*key)) return false;  // as a key that types nothing
    if (!canEditColumn(editor_ ? editorColumn_ : selectedIndex_)) return false;
    const data::FieldDef* def = fieldDefOf(editor_ ? editorColumn_ : selectedIndex_);
    if (IsPrintableKey(*key) && def && !FieldAcceptsChar(*def, key->text().at(0))) {
        platform::Beep();
        return false;
    }
    bool editing = false;
    return Guard([&] { editing = link_.ensureEditing(); }) && editing;
}

DBGrid::EditorKey DBGrid::editorEvent(QObject* object, QEvent* event) {
    if (object != editor_) return EditorKey::Base;
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box, another program or the pick list's popup: the
        // editor stays as it is.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return EditorKey::Pass;
        // The focus inside the editor, or in its own list (a popup window
        // whose parent is the editor), stays in the editor.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == editor_) return EditorKey::Pass;
        closeCellEditor(true);
        if (editor_) closeCellEditor(false);  // a text that cannot be written is dropped
        return EditorKey::Pass;
    }
    if (event->type() != QEvent::KeyPress) return EditorKey::Base;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key == forwarded_) return EditorKey::Pass;  // the key that opened the editor

    if (IsPlainEscape(*key)) {
        escapeKey();
        return EditorKey::Consume;
    }
    if (WindowTakesKey(this, *key, keyPressHook_)) return EditorKey::Consume;

    const Qt::KeyboardModifiers mods = Mods(key);
    switch (key->key()) {
        case Qt::Key_Escape:
            escapeKey();
            return EditorKey::Consume;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            closeCellEditor(true);
            if (!editor_) setFocus();
            return EditorKey::Consume;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            tabKey(key->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
            return EditorKey::Consume;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (mods & Qt::AltModifier) break;
            gridKey(key);
            return EditorKey::Consume;
        case Qt::Key_Insert:
            if (mods != Qt::NoModifier) break;
            gridKey(key);
            return EditorKey::Consume;
        case Qt::Key_Delete:
            if (mods != Qt::ControlModifier) break;
            gridKey(key);
            return EditorKey::Consume;
        default:
            break;
    }
    if (IsOtherDecimalSeparator(fieldDefOf(editorColumn_), *key)) {
        QKeyEvent regional = RegionalSeparatorKey(*key);
        QCoreApplication::sendEvent(editor_, &regional);
        return EditorKey::Consume;
    }
    if (IsTextChangingKey(*key) && !beginTyping(key)) return EditorKey::Consume;
    if (key->matches(QKeySequence::Paste)) {
        auto* combo = qobject_cast<QComboBox*>(editor_);
        QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor_);
        if (line) {
            const QString pasted = TakePasted(QGuiApplication::clipboard()->text(), RoomIn(*line));
            if (!pasted.isEmpty()) line->insert(pasted);
            return EditorKey::Consume;
        }
    }
    return EditorKey::Pass;
}

// ---- keys and moves ----

bool DBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opens = trigger == AllEditTriggers || (trigger & editTriggers()) != 0;
    if (opens && state() != EditingState && (!canEditColumn(index.column()) || index.row() != currentRow()))
        return false;
    return QTableView::edit(index, trigger, event);
}

void DBGrid::openEditor() {
    if (!canEditColumn(selectedIndex_) || editor_) return;
    const QModelIndex target = model_->index(currentRow(), selectedIndex_);
    if (target.isValid()) QTableView::edit(target, AllEditTriggers, nullptr);
}

void DBGrid::typeIntoCell(QKeyEvent* key) {
    if (IsOtherDecimalSeparator(fieldDefOf(selectedIndex_), *key)) {
        QKeyEvent regional = RegionalSeparatorKey(*key);
        typeIntoCell(&regional);
        key->setAccepted(regional.isAccepted());
        return;
    }
    if (!beginTyping(key)) return;
    // The row may have just been inserted (typing into an empty grid).
    syncCurrent();
    const QModelIndex target = model_->index(currentRow(), selectedIndex_);
    if (!target.isValid()) return;
    forwarded_ = key;
    QTableView::edit(target, AnyKeyPressed, key);
    forwarded_ = nullptr;
}

void DBGrid::downKey() {
    if (!link_.active()) return;
    data::RecordSet* rs = dataSet();
    const bool untouchedNewRow =
        rs->state() == data::DataSetState::Insert && !rs->modified() && !editorDirty_;
    if (untouchedNewRow) {
        if (rs->recNo() >= rs->displayRowCount()) return;
        Guard([&] { rs->cancel(); });
        return;
    }
    Guard([&] {
        rs->next();
        if (rs->eof() && canEdit()) rs->append();
    });
    syncCurrent();
}

void DBGrid::upKey() {
    if (!link_.active()) return;
    data::RecordSet* rs = dataSet();
    const bool untouchedNewRow =
        rs->state() == data::DataSetState::Insert && !rs->modified() && !editorDirty_;
    if (untouchedNewRow && rs->recNo() >= rs->displayRowCount()) {
        Guard([&] { rs->cancel(); });
        return;
    }
    Guard([&] { rs->prior(); });
    syncCurrent();
}

void DBGrid::pageKey(int direction) {
    if (!hasRows()) return;
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    const int page = std::max(1, viewport()->height() / rowHeight - 1);
    const int target = std::clamp(currentRow() + direction * page, 0, model_->rows() - 1);
    moveRecordTo(target);
}

void DBGrid::insertKey() {
    if (!canEdit()) return;
    data::RecordSet* rs = dataSet();
    Guard([&] { rs->insert(); });
}

void DBGrid::deleteKey() {
    // A whole-row grid is not typed into, but its rows can be deleted.
    if (!link_.active() || readOnly_ || !hasRows()) return;
    if (confirmDelete_ && !Confirm(kDeleteRecordQuestion)) return;
    if (editor_) closeCellEditor(false);
    data::RecordSet* rs = dataSet();
    Guard([&] { rs->remove(); });
}

void DBGrid::escapeKey() {
    // Text typed in the cell of a stored row is dropped first; a second
    // Escape (or one with nothing typed) cancels the pending change of the
    // row. A new row goes at once, typed cell and all: nothing of it is
    // stored yet, and the user is leaving it.
    const bool newRow = link_.active() && dataSet()->state() == data::DataSetState::Insert;
    if (editor_ && editorDirty_ && !newRow) {
        closeCellEditor(false);
        setFocus();
        return;
    }
    if (editor_) {
        closeCellEditor(false);
        setFocus();
    }
    if (link_.editing()) {
        data::RecordSet* rs = dataSet();
        Guard([&] { rs->cancel(); });
    }
}

void DBGrid::tabKey(bool backward) {
    if (editor_) {
        if (!commitEditor()) return;
        closeCellEditor(false);
        setFocus();
    }
    const int next = selectedIndex_ + (backward ? -1 : 1);
    if (next >= 0 && next < columnCount()) {
        setSelectedIndex(next);
        return;
    }
    // Past the last column (before the first one going back) the keyboard
    // goes on to the next control of the window, as Tab does everywhere
    // else: a window is walked through with Tab, grids included. The rows
    // are walked with the arrows.
    QWidget::focusNextPrevChild(!backward);
}

bool DBGrid::gridKey(QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = Mods(key);
    switch (key->key()) {
        case Qt::Key_Up: upKey(); return true;
        case Qt::Key_Down: downKey(); return true;
        case Qt::Key_PageUp: pageKey(-1); return true;
        case Qt::Key_PageDown: pageKey(1); return true;
        case Qt::Key_Insert:
            if (mods != Qt::NoModifier) return false;
            insertKey();
            return true;
        case Qt::Key_Delete:
            if (mods != Qt::ControlModifier) return false;
            deleteKey();
            return true;
        case Qt::Key_Home:
        case Qt::Key_End: {
            const bool home = key->key() == Qt::Key_Home;
            if (mods & Qt::ControlModifier) {
                if (!link_.active()) return true;
                data::RecordSet* rs = dataSet();
                Guard([&] { home ? rs->first() : rs->last(); });
                syncCurrent();
            } else {
                setSelectedIndex(home ? 0 : columnCount() - 1);
            }
            return true;
        }
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (selectedIndex_ + (key->key() == Qt::Key_Left ? -1 : 1) >= 0)
                setSelectedIndex(selectedIndex_ + (key->key() == Qt::Key_Left ? -1 : 1));
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (mods & (Qt::ControlModifier | Qt::AltModifier)) return false;
            tabKey(key->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            openEditor();
            return true;
        case Qt::Key_Escape:
            escapeKey();
            return true;
        default:
            break;
    }
    if (IsPrintableKey(*key)) {
        typeIntoCell(key);
        return true;
    }
    return false;
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    // A row being typed is the grid's own business: Escape cancels it, as
    // in any data grid, rather than pressing the window's cancel button.
    if (IsPlainEscape(*event) && link_.editing()) {
        escapeKey();
        event->accept();
        return;
    }
    if (WindowTakesKey(this, *event, keyPressHook_) || gridKey(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex target = indexAt(event->position().toPoint());
    if (target.isValid() && hasRows() && target.row() != currentRow()) {
        data::RecordSet* rs = dataSet();
        const int row = target.row();
        Guard([&] { rs->moveTo(row + 1); });
        syncCurrent();
        if (currentRow() != row) {
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void DBGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    syncCurrent();
}

void DBGrid::focusMoved(QWidget* from, QWidget* to) {
    auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    if (inside(from) == inside(to)) return;
    if (!to || !from || to->window() != window() || from->window() != window()) return;
    if (inside(to)) {
        emit entered();
        return;
    }
    // Leaving the grid: the typed text is written; an appended row nobody
    // touched is dropped.
    if (link_.active()) {
        data::RecordSet* rs = dataSet();
        try {
            if (rs->state() == data::DataSetState::Insert && !rs->modified() && !editorDirty_)
                rs->cancel();
            else
                updateData();
        } catch (const std::exception& e) {
            ReportError(e);
            setFocus();
            return;
        }
    }
    emit exited();
}

}  // namespace widgets
