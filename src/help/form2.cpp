#include "help/form2.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "config/tutorial_geometry.h"
#include "data/tdm.h"
#include "help/help_subject.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "widgets/dbedit.h"
#include "widgets/dbmemo.h"
#include "widgets/guard.h"

namespace help {

namespace {

constexpr std::size_t kSubjectLength = 60;
constexpr std::size_t kPageLength = 1000;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// A red arrow on the page buttons, pointing left or right.
QIcon RedArrow(bool left) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::darkRed);
    painter.setBrush(Qt::red);
    QPolygon arrow({QPoint(2, 12), QPoint(12, 2), QPoint(12, 8), QPoint(22, 8), QPoint(22, 16), QPoint(12, 16),
                    QPoint(12, 22)});
    if (!left) arrow = QTransform(-1, 0, 0, 1, 24, 0).map(arrow);
    painter.drawPolygon(arrow);
    return QIcon(pixmap);
}

QPushButton* PageButton(QWidget* parent, const char* name, bool left) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(RedArrow(left));
    button->setIconSize(QSize(24, 24));
    button->setGeometry(2, 212, 245, 28);
    return button;
}

// The window manager's frame around the window, as far as it is known.
QMargins FrameMargins(const QWidget& window) {
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

}  // namespace

int HalfToEven(int width) {
    const int half = width / 2;  // toward zero
    if (width % 2 == 0) return half;
    // Exactly between half and its neighbour away from zero: take the even one.
    const int other = width > 0 ? half + 1 : half - 1;
    return half % 2 == 0 ? half : other;
}

TForm2::TForm2(data::TDM* dm, QWidget* parent) : QWidget(parent), dm_(dm) {
    setObjectName(QStringLiteral("Form2"));
    // A dialog window with only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Manual do MIRANTEX"));
    resize(513, 272);

    DBEdit1 = new widgets::DBEdit(QStringLiteral("DBEdit1"), this);
    DBEdit1->setGeometry(8, 8, 489, 24);
    DBEdit1->setReadOnly(true);
    DBEdit1->setAlignment(Qt::AlignCenter);
    QFont bold = DBEdit1->font();
    bold.setBold(true);
    DBEdit1->setFont(bold);

    DBRichEdit1 = new widgets::DBMemo(QStringLiteral("DBRichEdit1"), this);
    DBRichEdit1->setGeometry(8, 40, 489, 142);
    DBRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBRichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);

    BitBtn2 = PageButton(this, "BitBtn2", true);
    BitBtn1 = PageButton(this, "BitBtn1", false);
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(false);

    Aviso = new QLabel(this);
    Aviso->setObjectName(QStringLiteral("Aviso"));
    Aviso->setText(Text("PROBLEMA:\nFoi ultrapassado o limite de\n1000 caracteres por página.\nO texto excedente não será\n"
                        "gravado no tutorial.\nSOLUÇAO:\nCrie uma nova página e \ncole nela o texto excedente."));
    Aviso->setAlignment(Qt::AlignCenter);
    Aviso->setAutoFillBackground(true);
    Aviso->setStyleSheet(QStringLiteral("QLabel { background: yellow; color: black; font-weight: bold; }"));
    Aviso->setFrameShape(QFrame::Box);
    Aviso->setGeometry(8, 4, 250, 150);
    Aviso->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Incluirnovapgina1 = PopupMenu1->addAction(Text("Incluir nova página"));
    Incluirnovapgina1->setObjectName(QStringLiteral("Incluirnovapgina1"));
    Excluirpginacorrente1 = PopupMenu1->addAction(Text("Excluir página corrente"));
    Excluirpginacorrente1->setObjectName(QStringLiteral("Excluirpginacorrente1"));

    const auto guarded = [this](void (TForm2::*handler)()) {
        return [this, handler] { widgets::Guard([this, handler] { (this->*handler)(); }); };
    };
    connect(BitBtn2, &QPushButton::clicked, this, guarded(&TForm2::BitBtn2Click));
    connect(BitBtn1, &QPushButton::clicked, this, guarded(&TForm2::BitBtn1Click));
    connect(Incluirnovapgina1, &QAction::triggered, this, guarded(&TForm2::Incluirnovapgina1Click));
    connect(Excluirpginacorrente1, &QAction::triggered, this, guarded(&TForm2::Excluirpginacorrente1Click));
    connect(DBRichEdit1, &QPlainTextEdit::textChanged, this, guarded(&TForm2::DBRichEdit1Change));
    connect(DBRichEdit1, &QWidget::customContextMenuRequested, this, &TForm2::showPopupMenu);
}

void TForm2::showPopupMenu(const QPoint& position) {
    PopupMenu1->exec(DBRichEdit1->viewport()->mapToGlobal(position));
}

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (activated_) return;
    activated_ = true;
    // Activation runs from the event loop once the window is up.
    QTimer::singleShot(0, this, [this] { widgets::Guard([this] { FormActivate(); }); });
}

void TForm2::closeEvent(QCloseEvent* event) {
    if (activated_ && !closed_) {
        closed_ = true;
        widgets::Guard([this] { FormClose(); });
    }
    event->accept();
}

void TForm2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm2::bindControls() {
    DBEdit1->setDataSource(&dm_->DS_Tutorial);
    DBEdit1->setDataField("ASSUNTO");
    DBRichEdit1->setDataSource(&dm_->DS_Tutorial);
    DBRichEdit1->setDataField("TEXTO");
}

void TForm2::enablePageButtons() {
    const bool severalPages = dm_->Tutorial.recordCount() >= 2;
    BitBtn1->setEnabled(severalPages);
    BitBtn2->setEnabled(severalPages);
}

void TForm2::FormActivate() {
    // The file holds the outer edges and sizes. The window manager may not
    // have framed the window yet, so the frame is taken as it is known now
    // and the same frame is added back at close: a window opened and closed
    // where it was stays there, however late its frame arrives.
    frame_ = FrameMargins(*this);
    // A geometry value that is not a number, or a file that cannot be read
    // or created, stops here: the window stays as shown, with no page.
    // The file may hold anything (another screen's values, hand edits): the
    // window is brought onto this screen.
    config::TutorialGeometry geometry = config::ReadOrCreateTutorialGeometry();
    if (const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = shownOn->availableGeometry();
        geometry = config::FitTutorialGeometry(geometry, {area.left(), area.top(), area.width(), area.height()});
    }
    setGeometry(QRect(geometry.left + frame_.left(), geometry.top + frame_.top(),
                      geometry.width - frame_.left() - frame_.right(), geometry.height - frame_.top() - frame_.bottom()));

    subject_ = HelpSubject().substr(0, kSubjectLength);
    bindControls();
    data::RecordSet& pages = dm_->Tutorial;
    dm_->OpenManualPages(subject_);
    pages.AfterInsert = [this](data::RecordSet& rs) { startBlankPage(rs); };
    pages.first();
    if (pages.recordCount() == 0) {
        // The first page of a new subject; stored once it is posted.
        pages.append();
        pages.fieldByName("ASSUNTO").setValue(subject_);
        pages.fieldByName("PAGINA").setValue(int64_t{1});
        DBRichEdit1->setFocus();
    }
    enablePageButtons();
    pages.edit();  // a page just started stays new
}

void TForm2::DBRichEdit1Change() {
    // What the page will hold: a line break is stored as CR LF, two characters.
    const std::size_t count = DBRichEdit1->text().size();
    DBRichEdit1->setToolTip(QString::number(count));
    if (count > kPageLength) {
        platform::Beep();
        Aviso->show();
        Aviso->raise();
    } else {
        Aviso->hide();
    }
}

void TForm2::BitBtn2Click() {
    data::RecordSet& pages = dm_->Tutorial;
    pages.checkBrowseMode();  // a changed page is stored before the move
    pages.prior();
}

void TForm2::BitBtn1Click() {
    data::RecordSet& pages = dm_->Tutorial;
    pages.checkBrowseMode();
    pages.next();
}

int64_t TForm2::nextPageNumber() { return dm_->NextManualPage(subject_); }

void TForm2::startBlankPage(data::RecordSet& pages) {
    if (pages.recordCount() != 0 || !pages.fieldByName("ASSUNTO").isNull()) return;
    pages.fieldByName("ASSUNTO").setValue(subject_);
    pages.fieldByName("PAGINA").setValue(nextPageNumber());
}

void TForm2::Incluirnovapgina1Click() {
    data::RecordSet& pages = dm_->Tutorial;
    pages.checkBrowseMode();
    const int64_t next = nextPageNumber();
    pages.append();
    pages.fieldByName("ASSUNTO").setValue(subject_);
    pages.fieldByName("PAGINA").setValue(next);
    pages.post();
    DBRichEdit1->setFocus();
    enablePageButtons();
}

void TForm2::Excluirpginacorrente1Click() {
    // No confirmation; a page not yet stored is simply dropped.
    dm_->Tutorial.remove();
    enablePageButtons();
}

void TForm2::FormResize() {
    const QRect outer = frameGeometry();
    const int h = outer.height(), w = outer.width();
    const int half = HalfToEven(w);
    DBRichEdit1->resize(w - 24, h - 130);
    DBEdit1->resize(w - 24, DBEdit1->height());
    BitBtn2->setGeometry(2, h - 60, half - 11, BitBtn2->height());
    BitBtn1->setGeometry(half - 8, h - 60, half - 11, BitBtn1->height());
}

void TForm2::FormClose() {
    try {
        dm_->Tutorial.post();
    } catch (const std::exception&) {
        // Nothing may be in editing; a page the server did not take is
        // sent once more, or told, before the pages are closed.
    }
    const QRect outer = geometry().marginsAdded(frame_);
    if (const int error = config::WriteTutorialGeometry({outer.top(), outer.left(), outer.height(), outer.width()}))
        platform::ShowMessage(config::GeometryNotWrittenMessage(error));
    const std::string pagesOfSubject = "do assunto \"" + subject_ + platform::Latin1("\" do Manual, páginas");
    dm_->Tutorial.storeOrTellDropped(pagesOfSubject, "PAGINA");
    dm_->Tutorial.close();
    dm_->Tutorial.AfterInsert = nullptr;
}

}  // namespace help
