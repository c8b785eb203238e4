/*
 * Builds a row of tool buttons that drive a record set through a ControlLink, and keeps their
 * enabled state in step with it. init() creates one button per kLooks entry in Button order, wires
 * pressed to entered() and clicked to run(), and points every link notification at
 * updateButtons(). run() performs the record-set operation inside Guard with running_ set, then
 * recomputes the buttons and emits clicked(). press() triggers a button from code as a click
 * would, only while both it and the navigator are enabled.
 */
#include "widgets/dbnavigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

#include "widgets/guard.h"
#include "widgets/hooks.h"
#include "widgets/windows1252.h"

namespace widgets {

namespace {

// Object name, shown text and tooltip of one button; its position in kLooks is its Button value.
struct ButtonLook {
    const char* objectName;
    const char* glyph;  // UTF-8
    const char* hint;
};

// The order must match the Button enum: init uses the same index i for kLooks and buttons_, and
// run casts i to Button.
const std::array<ButtonLook, DBNavigator::kButtonCount> kLooks = {{
    {"nbFirst", "|\u25C0", "First record"},
    {"nbPrior", "\u25C0", "Prior record"},
    {"nbNext", "\u25B6", "Next record"},
    {"nbLast", "\u25B6|", "Last record"},
    {"nbInsert", "+", "Insert record"},
    {"nbDelete", "\u2212", "Delete record"},
    {"nbEdit", "\u25B2", "Edit record"},
    {"nbPost", "\u2714", "Post edit"},
    {"nbCancel", "\u2716", "Cancel edit"},
    {"nbRefresh", "\u21BB", "Refresh data"},
}};

}  // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent) { init(); }

DBNavigator::DBNavigator(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    init();
}

void DBNavigator::init() {
    // Neither the navigator nor, below, any button takes the focus, so the control being typed
    // into keeps it while a button is clicked.
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kLooks[static_cast<size_t>(i)].objectName));
        b->setText(QString::fromUtf8(kLooks[static_cast<size_t>(i)].glyph));
        b->setToolTip(QString::fromLatin1(kLooks[static_cast<size_t>(i)].hint));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // pressed comes before clicked, so entered() is emitted before run() performs the
        // operation.
        connect(b, &QToolButton::pressed, this, &DBNavigator::entered);
        connect(b, &QToolButton::clicked, this, [this, i] { run(static_cast<Button>(i)); });
        layout->addWidget(b);
        buttons_[static_cast<size_t>(i)] = b;
    }
    // Each of these notifications can change bof, eof, the record count or the editing state, so
    // all of them lead to the same refresh.
    auto update = [this] { updateButtons(); };
    link_.onActiveChanged = update;
    link_.onDataSetChanged = update;
    link_.onRecordChanged = update;
    link_.onStateChanged = update;
    updateButtons();
}

void DBNavigator::setDataSource(data::DataSource* source) { link_.setDataSource(source); }

void DBNavigator::setHints(const std::vector<std::string>& hints) {
    // Hints beyond the tenth are ignored; with fewer hints, the remaining buttons keep their
    // tooltips.
    for (size_t i = 0; i < buttons_.size() && i < hints.size(); ++i) buttons_[i]->setToolTip(FromWindows1252(hints[i]));
}

void DBNavigator::updateButtons() {
    // Everything starts false, so a closed or missing record set leaves every button disabled.
    std::array<bool, kButtonCount> on{};
    if (link_.active()) {
        data::RecordSet& rs = *link_.dataSet();
        const bool editing = link_.editing();
        // On the last record there is nowhere further to go, even when the
        // move that got there (a next onto it) left the record set's
        // end-of-data mark unset.
        const int rows = rs.recordCount();
        const bool up = !rs.bof();
        // Example: not editing, 5 records, recNo 5 after a next onto the last row with eof still
        // false: down is false, so Next and Last are disabled. While editing, only eof decides.
        const bool down = !rs.eof() && !(!editing && rows > 0 && rs.recNo() >= rows);
        on[First] = on[Prior] = up;
        on[Next] = on[Last] = down;
        on[Insert] = true;
        on[Delete] = rs.recordCount() > 0;
        on[Edit] = !editing;
        on[Post] = on[Cancel] = editing;
        on[Refresh] = true;
    }
    // on is indexed by Button value, the same order as buttons_.
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setEnabled(on[i]);
}

void DBNavigator::press(Button which) {
    QToolButton* b = button(which);
    // click() emits pressed and clicked, so entered() and run() follow just as they do for a mouse
    // click.
    if (b->isEnabled() && isEnabled()) b->click();
}

void DBNavigator::run(Button which) {
    data::RecordSet* rs = link_.dataSet();
    if (rs && rs->active()) {
        // If an operation leads back into run, the outer call restores the flag it found instead
        // of clearing it early.
        const bool wasRunning = running_;
        running_ = true;
        Guard([&] {
            switch (which) {
                case First: rs->first(); break;
                case Prior: rs->prior(); break;
                case Next: rs->next(); break;
                case Last: rs->last(); break;
                case Insert: rs->insert(); break;
                case Delete:
                    // If the user declines the question, the record stays, but clicked is still
                    // emitted below.
                    if (!confirmDelete_ || Confirm(kDeleteRecordQuestion)) rs->remove();
                    break;
                case Edit: rs->edit(); break;
                case Post: rs->post(); break;
                case Cancel: rs->cancel(); break;
                case Refresh: rs->refresh(); break;
            }
        });
        running_ = wasRunning;
    }
    // This runs even without an active record set, and after an operation that Guard caught
    // failing, so the buttons always reflect the state that resulted.
    updateButtons();
    emit clicked(which);
}

void DBNavigator::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    emit entered();
}

void DBNavigator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt changes the children's enabled state along with the navigator's, so the buttons are
    // recomputed to match what the record set allows.
    if (event->type() == QEvent::EnabledChange) updateButtons();
}

}  // namespace widgets
