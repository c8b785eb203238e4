// What the grid's cells show and how they are drawn: texts, alignment, the
// row colours of the program's hooks and the current row's marker.
#include "widgets/dbgrid.h"

#include <QApplication>
#include <QPainter>

#include "widgets/dbgrid_parts.h"
#include "widgets/windows1252.h"

namespace widgets {

// Display text is read from record index.row() + 1, since records count from 1 (view row 0 is
// record 1), and converted from Windows-1252. Alignment comes from the column and colours from the
// program's hooks, where no hook or an empty answer keeps the view's default.
QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return {};
    const GridColumn* column = grid_->columnAt(index.column());
    switch (role) {
        case Qt::DisplayRole: {
            data::RecordSet* rs = grid_->dataSet();
            std::optional<size_t> field = grid_->fieldIndexOf(index.column());
            // The record set can hold fewer rows than the model was last told, and a column may
            // name no field of it: such a cell shows nothing.
            if (!rs || !rs->active() || !field || index.row() >= rs->displayRowCount()) return {};
            try {
                return FromWindows1252(rs->displayTextAt(index.row() + 1, *field));
            } catch (const std::exception&) {
                // A row whose text cannot be read shows an empty cell rather than letting the
                // exception reach the view's painting.
                return {};
            }
        }
        case Qt::TextAlignmentRole:
            return column ? QVariant(static_cast<int>(column->alignment)) : QVariant();
        case Qt::BackgroundRole:
            if (grid_->rowColourHook_) {
                // The hook runs for every cell of the row each time the row is drawn, with the
                // 1-based record number.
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

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Titles answer only the display role; the row header also answers the tooltip role, and any
    // other request gets nothing.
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
    // Rows other than the current one show just the "!" of an unstored row, or nothing.
    if (section != grid_->currentRow()) return mark;
    // On the current row, "*" while inserting and "I" while editing replace the mark; when
    // browsing, the arrow is followed by it, as "▶!".
    switch (grid_->dataSet()->state()) {
        case data::DataSetState::Insert: return QStringLiteral("*");
        case data::DataSetState::Edit: return QStringLiteral("I");
        default: return QString::fromUtf8("\u25B6") + mark;
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grid_->canEditColumn(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

// Without a cell hook or a text colour the style draws the cell as usual; otherwise the colours
// are worked out as the style would choose them, offered to the hook, then painted by hand.
void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (!grid_->drawColumnCellHook_ && !foreground.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    // The palette group follows the widget's state, so a selected cell in an inactive window gets
    // the inactive highlight the style itself would use.
    const QPalette::ColorGroup group = !opt.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
                                       : opt.state.testFlag(QStyle::State_Active)  ? QPalette::Active
                                                                            : QPalette::Inactive;
    CellColours colours;
    if (selected)
        colours.background = opt.palette.color(group, QPalette::Highlight);
    else if (opt.backgroundBrush.style() != Qt::NoBrush)
        colours.background = opt.backgroundBrush.color();
    colours.text = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    // A row's text colour from the hook beats the highlighted text, even on the selected cell.
    if (foreground.isValid()) colours.text = foreground.value<QColor>();
    if (grid_->drawColumnCellHook_) grid_->drawColumnCellHook_(index.row() + 1, selected, colours);
    // The cell is drawn as an unselected one in the chosen colours; an
    // invalid background leaves the view's own.
    if (colours.background.isValid()) painter->fillRect(opt.rect, colours.background);
    // Dropping the selected flag and the model's brush stops the style from painting its own
    // highlight or row colour over the fill just made, and the chosen text colour goes into the
    // Text role an unselected item is drawn with.
    opt.state &= ~QStyle::State_Selected;
    opt.backgroundBrush = Qt::NoBrush;
    opt.palette.setColor(QPalette::Text, colours.text);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

void DBGrid::setRowColourHook(RowColourHook hook) {
    rowColourHook_ = std::move(hook);
    // Repainting at once lets the rows in view take the new colours without reloading the grid.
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

}  // namespace widgets
