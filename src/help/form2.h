#pragma once
// The Manual window: shows the manual pages of the current help subject from
// the tutorial database, lets the user edit a page in place, add a page at
// the end and delete the page shown, each change stored at once, and keeps
// its place and size in the geometry file between uses. One hidden instance
// exists from start-up and is never shown; every "Ajuda" creates a new one.
#include <QMargins>
#include <QWidget>
#include <cstdint>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace data {
class RecordSet;
class TDM;
}  // namespace data

namespace widgets {
class DBEdit;
class DBMemo;
}  // namespace widgets

namespace help {

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(data::TDM* dm, QWidget* parent = nullptr);

    // Handlers.
    void FormActivate();
    void FormClose();
    void FormResize();
    void DBRichEdit1Change();
    void BitBtn2Click();
    void BitBtn1Click();
    void Incluirnovapgina1Click();
    void Excluirpginacorrente1Click();

    // The subject this window shows (Latin-1, at most 60 characters), read
    // from the help subject at activation.
    const std::string& subject() const { return subject_; }

    widgets::DBEdit* DBEdit1;       // the subject, centred, read-only
    widgets::DBMemo* DBRichEdit1;   // the page text
    QPushButton* BitBtn2;           // previous page
    QPushButton* BitBtn1;           // next page
    QLabel* Aviso;                  // the 1000-character warning
    QMenu* PopupMenu1;
    QAction* Incluirnovapgina1;
    QAction* Excluirpginacorrente1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void bindControls();
    // The number a page added now takes: the highest stored page of the
    // subject plus one (1 when it has none).
    int64_t nextPageNumber();
    // Typing into a window with no page left starts a row of its own: it
    // becomes a page of the subject, so that what is typed is kept.
    void startBlankPage(data::RecordSet& pages);
    void enablePageButtons();
    void showPopupMenu(const QPoint& position);

    data::TDM* dm_;
    std::string subject_;
    // The frame the geometry file's outer edges were taken with at
    // activation; the same is added back when the geometry is stored.
    QMargins frame_;
    bool activated_ = false;
    bool closed_ = false;
};

// Half of a width, rounded to the nearest whole number with halves going to
// the even neighbour (513 gives 256, 515 gives 258).
int HalfToEven(int width);

}  // namespace help
