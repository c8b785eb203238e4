/*
 * Implements the focus and typing rules shared by field-bound controls, around one FieldLink.
 * bind() installs the control's show and write steps on the link. focusIn and focusOut decide when
 * the field is shown and written, and focusOut takes the focus back after a refused write.
 * takeKey, beginTyping and beginChange put the record set into edit before the text changes.
 * showing() marks changes the control makes itself, so userChanged ignores them.
 */
#include "widgets/fieldcontrol.h"

#include "platform/messages.h"
#include "widgets/focus_settle.h"
#include "widgets/guard.h"
#include "widgets/hooks.h"

namespace widgets {

namespace {

// The focus going to another window or to a popup, and coming back from it.
bool IsWindowOrPopupReason(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

}  // namespace

void FieldControl::bind(std::function<void()> show, std::function<void()> write) {
    show_ = std::move(show);
    // The same show step also runs on every data change the link reports.
    link_.onDataChange = show_;
    link_.onUpdateData = std::move(write);
}

bool FieldControl::focusIn(Qt::FocusReason reason, const std::function<void()>& base) {
    // A return from a popup or another window while focused_ is still set is no entry: show_ does
    // not run again, so the text being typed stays.
    const bool entering = !focused_ || !IsWindowOrPopupReason(reason);
    focused_ = true;
    if (entering) show_();
    base();
    return entering;
}

bool FieldControl::focusOut(Qt::FocusReason reason, const std::function<void()>& base) {
    // Nothing is written and focused_ stays set, so coming back from the popup or window is not
    // counted as an entry.
    if (IsWindowOrPopupReason(reason)) {
        base();
        return false;
    }
    try {
        link_.updateRecord();
    } catch (const std::exception& e) {
        base();
        ReportError(e);
        // The focus is retaken only once it has settled; refocused_ then runs any extra step the
        // control registered.
        WhenFocusSettles(control_, [this] {
            control_->setFocus();
            if (refocused_) refocused_();
        });
        return false;
    }
    base();
    // focused_ is cleared before show_, so the show step displays the field's unfocused form
    // (DBMemo passes focused_ to link_.text).
    focused_ = false;
    show_();
    return true;
}

bool FieldControl::takeKey(QKeyEvent* event, bool canType, const std::function<void()>& selectAll) {
    if (WindowTakesKey(control_, *event, keyPressHook_)) {
        event->accept();
        return true;
    }
    if (IsPlainEscape(*event)) {
        link_.reset();
        selectAll();
        event->accept();
        return true;
    }
    if (canType && IsTextChangingKey(*event) && !beginTyping(*event)) {
        event->accept();
        return true;
    }
    return false;
}

bool FieldControl::hookDiscards(QKeyEvent& event) const { return HookDiscards(keyPressHook_, event); }

bool FieldControl::beginTyping(const QKeyEvent& event) {
    const data::FieldDef* def = link_.fieldDef();
    // Only printable keys are checked against the characters the field accepts; other
    // text-changing keys go straight to beginChange.
    if (IsPrintableKey(event) && def && !FieldAcceptsChar(*def, event.text().at(0))) {
        platform::Beep();
        return false;
    }
    return beginChange();
}

bool FieldControl::beginChange() {
    bool editing = false;
    // Guard returns false when the edit threw; editing stays false when the link refused to enter
    // edit.
    return Guard([&] { editing = link_.edit(); }) && editing;
}

void FieldControl::userChanged(const std::function<QString()>& current,
                               const std::function<void(const QString&)>& restore) {
    // Changes made inside showing() are the control's own, not the user's.
    if (showing_) return;
    if (!link_.editing()) {
        // The text is read before beginChange, because entering edit may show the field again and
        // overwrite what the user pasted.
        const QString changed = current();
        if (!beginChange()) {
            // Refused: the field is shown again, which discards the user's change.
            link_.reset();
            return;
        }
        if (current() != changed) showing([&] { restore(changed); });
    }
    // Both paths end with the link marked as modified, since the shown text now differs from the
    // field.
    link_.modified();
}

void FieldControl::showing(const std::function<void()>& change) {
    const bool wasShowing = showing_;
    showing_ = true;
    change();
    // The previous value is restored, so a nested showing() call does not clear the flag while an
    // outer one is still running.
    showing_ = wasShowing;
}

}  // namespace widgets
