#pragma once
// DBNavigator: the record navigator, ten buttons acting on the record set of
// a data source, in this order: first, prior, next, last, insert, delete
// (after the question "Delete record?"), edit, post, cancel, refresh. The
// buttons are enabled as the record set allows: first and prior not at the
// beginning, next and last not on the last record, delete on a non-empty record set,
// edit outside editing, post and cancel only while editing; all disabled
// while the record set is closed. The navigator is not a tab stop and its
// buttons never take the focus, so the control being typed into keeps it
// (its text is written by the post itself).
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "widgets/controllink.h"

class QToolButton;

namespace widgets {

class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int kButtonCount = 10;

    explicit DBNavigator(QWidget* parent = nullptr);
    DBNavigator(const QString& name, QWidget* parent);

    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return link_.dataSource(); }

    QToolButton* button(Button which) const { return buttons_[static_cast<size_t>(which)]; }
    // Hover hints in button order (Latin-1); the classic English hints by
    // default ("First record" ... "Refresh data").
    void setHints(const std::vector<std::string>& hints);
    void setConfirmDelete(bool on) { confirmDelete_ = on; }
    bool confirmDelete() const { return confirmDelete_; }

    // What a press of the button does: the record-set operation, with an
    // error going to ReportError. Does nothing while the button is disabled.
    void press(Button which);
    // A button's operation is running: the record-set rules it sets off were
    // asked for with the navigator, not by typing into a control.
    bool running() const { return running_; }

signals:
    // After a button's operation ran (also when it failed).
    void clicked(widgets::DBNavigator::Button which);
    // The user came to the navigator: a button is pressed down (before its
    // operation runs), or the navigator received the focus. It takes the
    // focus only when told to, so that the control being edited keeps it.
    void entered();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void init();
    void updateButtons();
    void run(Button which);

    ControlLink link_;
    std::array<QToolButton*, kButtonCount> buttons_{};
    bool confirmDelete_ = true;
    bool running_ = false;
};

}  // namespace widgets
