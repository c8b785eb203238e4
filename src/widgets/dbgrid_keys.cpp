// The grid's keys, clicks and focus: moves of the record set, rows inserted,
// appended, deleted and cancelled, and the walk along the columns.
#include "widgets/dbgrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QTimer>
#include <algorithm>

#include "widgets/dbgrid_parts.h"
#include "widgets/guard.h"
#include "widgets/hooks.h"

namespace widgets {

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

bool DBGrid::untouchedNewRow() const {
    const data::RecordSet* rs = dataSet();
    return rs->state() == data::DataSetState::Insert && !rs->modified() && !editorDirty_;
}

void DBGrid::downKey() {
    if (!link_.active()) return;
    data::RecordSet* rs = dataSet();
    if (untouchedNewRow()) {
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
    if (untouchedNewRow() && rs->recNo() >= rs->displayRowCount()) {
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
            if (untouchedNewRow())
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
