#include "app/form_cadcaps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/control_layout.h"
#include "app/key_char.h"
#include "app/lot_expiry_colours.h"
#include "app/password_style.h"
#include "config/screen_colour.h"
#include "data/potency_scales.h"
#include "data/tdm.h"
#include "data/tdm2.h"
#include "help/help_subject.h"
#include "platform/account.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "widgets/cancelbuttons.h"
#include "widgets/dbcombobox.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dbnavigator.h"
#include "widgets/focus_settle.h"
#include "widgets/guard.h"
#include "widgets/text_entry.h"
#include "widgets/windows1252.h"

namespace app {

const char* const kApplicationTitleUtf8 = "Cadastro de Homeopáticos";

namespace {

QPushButton* CommandButton(QWidget* parent, const char* name, const char* caption, int x) {
    auto* button = Place(new QPushButton(Text(caption), parent), name, x, 8, 100, 28);
    button->setFocusPolicy(Qt::ClickFocus);  // none of the command buttons is a tab stop
    return button;
}

// Room between a caption's text and the box it names.
constexpr int kCaptionGap = 6;

// Where a caption's text ends; the label is widened to hold all of it.
int CaptionRight(QLabel* label) {
    const int text = label->fontMetrics().horizontalAdvance(label->text());
    if (label->width() < text) label->resize(text, label->height());
    return label->x() + text;
}

// Moves a box's left edge to x, keeping its right edge.
void StartAt(QWidget* box, int x) {
    box->setGeometry(x, box->y(), box->x() + box->width() - x, box->height());
}

// Qt hands the focus of a button being disabled on to the next control,
// whose entry rules would run and which would take the next keys. The
// handler that disables the button just clicked puts the focus in the panel
// it opens instead.
void DisableButton(QPushButton* button) {
    if (button->window()->focusWidget() == button) button->clearFocus();
    button->setEnabled(false);
}

}  // namespace

TFormCadCaps::TFormCadCaps(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormCadCaps"));
    setWindowTitle(Text("  Cadastro de Homeopáticos"));
    setAutoFillBackground(true);
    buildRecordPanel();
    buildPotencyGrids();
    buildSearchPanels();
    buildSynonymsPanel();
    buildComponentTable();
    buildTechnicalSheet();
    buildLoginPanel();
    setTabOrder();
    wireHandlers();
    wireContextHelp();
    wireSearchHandlers();
    wireSynonymsHandlers();
    BuildDcbLookup();
    BuildSupplierPicker();
    new widgets::CancelButtons(this);
    LockRegistry();
}

void TFormCadCaps::LockRegistry() {
    // Nothing of the record panel can be reached before the user is
    // identified, whatever stops the activation on the way.
    PainelComponentes->hide();
    DBNavigator1->setEnabled(false);
    DBEdit1->setEnabled(false);
    DisableCommandButtons();
    widgets::SetCancel(BotCancSenha, true);
    widgets::SetCancel(BotFecharComp, false);
}

TFormCadCaps::~TFormCadCaps() = default;

void TFormCadCaps::buildRecordPanel() {
    PainelComponentes = Place(new QFrame(this), "PainelComponentes", 0, 0, 800, 600);
    PainelComponentes->setAutoFillBackground(true);
    QWidget* p = PainelComponentes;

    DBNavigator1 = Place(new widgets::DBNavigator(p), "DBNavigator1", 8, 8, 240, 28);
    // The navigator never takes the focus: the control being typed into
    // keeps it while a button runs (a description re-entered by a click on
    // the navigator would be made read-only again).

    BotPesqcomp = CommandButton(p, "BotPesqcomp", "Pes&quisar", 264);
    botsinonimos = CommandButton(p, "botsinonimos", "Si&nônimos", 370);
    botgradecomp = CommandButton(p, "botgradecomp", "&Tabela", 476);
    BotFichaTec = CommandButton(p, "BotFichaTec", "Fic&ha Técnica", 582);
    BotFecharComp = CommandButton(p, "BotFecharComp", "&Fechar", 688);

    constexpr int kLabelX = 10, kEditX = 136;
    Label2 = MakeLabel(p, "Label2", "Descrição", kLabelX, 50, 110);
    DBEdit1 = Place(new widgets::DBEdit(p), "DBEdit1", kEditX, 50, 420);
    DBEdit1->setMaxLength(40);
    LabelCodigo = MakeLabel(p, "LabelCodigo", "Código", 600, 50, 50);
    DBEdit50 = Place(new widgets::DBEdit(p), "DBEdit50", 660, 50, 120);
    DBEdit50->setReadOnly(true);
    DBEdit50->setFocusPolicy(Qt::ClickFocus);  // reached only by clicking

    LabelAbrev = MakeLabel(p, "LabelAbrev", "Descr. Abrev/Format", kLabelX, 78, 124);
    DBEdit3 = Place(new widgets::DBEdit(p), "DBEdit3", kEditX, 78, 320);
    LabelFornecedor = MakeLabel(p, "LabelFornecedor", "Fornecedor padrão", kLabelX, 106, 124);
    DBEditFornecedor = Place(new widgets::DBEdit(p), "DBEditFornecedor", kEditX, 106, 320);

    LabelCusto = MakeLabel(p, "LabelCusto", "Custo Unit. R$", kLabelX, 134, 110);
    DBEdit2 = Place(new widgets::DBEdit(p), "DBEdit2", kEditX, 134, 100);
    LabelUnid = MakeLabel(p, "LabelUnid", "Unid. Estoque", 250, 134, 85);
    DBCBUnid = Place(new widgets::DBComboBox(p), "DBCBUnid", 338, 134, 80);
    LabelUnidVenda = MakeLabel(p, "LabelUnidVenda", "Unid. Venda", 440, 134, 75);
    DBComboBox1 = Place(new widgets::DBComboBox(p), "DBComboBox1", 518, 134, 80);

    LabelLote = MakeLabel(p, "LabelLote", "Lote inicial", kLabelX, 162, 110);
    DBECValidade = Place(new widgets::DBEdit(p), "DBECValidade", kEditX, 162, 160);
    LabelValidade = MakeLabel(p, "LabelValidade", "Valid. após manip.", 310, 162, 110);
    DBEditValidadeProdManip = Place(new widgets::DBEdit(p), "DBEditValidadeProdManip", 424, 162, 60);
    Label8 = MakeLabel(p, "Label8", "dias", 490, 162, 50);
    LabelValidade->hide();
    DBEditValidadeProdManip->hide();
    Label8->hide();

    LabelPotCH = MakeLabel(p, "LabelPotCH", "Potênc. mínima CH", kLabelX, 190, 124);
    DBEdit25 = Place(new widgets::DBEdit(p), "DBEdit25", kEditX, 190, 70);
    LabelPotD = MakeLabel(p, "LabelPotD", "Potênc. mínima D", 216, 190, 105);
    DBEdit90 = Place(new widgets::DBEdit(p), "DBEdit90", 324, 190, 70);
    LabelCategoria = MakeLabel(p, "LabelCategoria", "Categoria", 420, 190, 65);
    DBCBCateg = Place(new widgets::DBComboBox(p), "DBCBCateg", 488, 190, 60);
    DBCBCateg->setItems({"A", "B", "C", "D", "E", "F", "G", "H"});

    LabelCaixa = MakeLabel(p, "LabelCaixa", "Caixa/Gaveta", kLabelX, 218, 110);
    DBEdit4 = Place(new widgets::DBEdit(p), "DBEdit4", kEditX, 218, 160);

    // The boxes of the left column stay aligned, after the widest caption.
    const std::pair<QLabel*, QWidget*> leftColumn[] = {
        {Label2, DBEdit1},        {LabelAbrev, DBEdit3}, {LabelFornecedor, DBEditFornecedor},
        {LabelCusto, DBEdit2},    {LabelLote, DBECValidade}, {LabelPotCH, DBEdit25},
        {LabelCaixa, DBEdit4}};
    int boxX = kEditX;
    for (const auto& [label, box] : leftColumn) boxX = std::max(boxX, CaptionRight(label) + kCaptionGap);
    for (const auto& [label, box] : leftColumn) StartAt(box, boxX);
    const std::pair<QLabel*, QWidget*> others[] = {
        {LabelCodigo, DBEdit50}, {LabelUnid, DBCBUnid},  {LabelUnidVenda, DBComboBox1},
        {LabelValidade, DBEditValidadeProdManip}, {LabelPotD, DBEdit90}, {LabelCategoria, DBCBCateg}};
    for (const auto& [label, box] : others) StartAt(box, std::max(box->x(), CaptionRight(label) + kCaptionGap));
}

void TFormCadCaps::buildPotencyGrids() {
    QWidget* p = PainelComponentes;
    // Two grids a row, in panel order: D and CH above, LM and FC/K below.
    for (size_t i = 0; i < data::kPanelOrder.size(); ++i) {
        const data::PotencyScale& scale = data::ScaleOf(data::kPanelOrder[i]);
        auto* grid = Place(new widgets::DBGrid(p), scale.grid, i % 2 == 0 ? 8 : 404, i < 2 ? 252 : 424, 388, 166);
        grid->setColumns({{"DINAMIZACAO", scale.title, Qt::AlignCenter, {}, 56},
                          {"LOTE", "Lote", Qt::AlignLeft | Qt::AlignVCenter, {}, 86},
                          {"VALIDADE", "Validade", Qt::AlignLeft | Qt::AlignVCenter, {}, 64},
                          {"FORNECEDOR", "Fornecedor", Qt::AlignLeft | Qt::AlignVCenter, {}, 150}});
        // The supplier takes whatever width the other columns leave.
        grid->horizontalHeader()->setStretchLastSection(true);
    }
    DBGridHDH = PotencyGrid(data::Scale::D);
    DBGridHCH = PotencyGrid(data::Scale::CH);
    DBGridHLM = PotencyGrid(data::Scale::LM);
    DBGridHFC = PotencyGrid(data::Scale::FC);
}

widgets::DBGrid* TFormCadCaps::PotencyGrid(data::Scale scale) const {
    // Each grid carries the name its scale gives it.
    return PainelComponentes->findChild<widgets::DBGrid*>(QString::fromLatin1(data::ScaleOf(scale).grid),
                                                          Qt::FindDirectChildrenOnly);
}

void TFormCadCaps::buildLoginPanel() {
    PainelLogin = Place(new QFrame(this), "PainelLogin", 152, 109, 331, 130);
    PainelLogin->setFrameShape(QFrame::Panel);
    PainelLogin->setFrameShadow(QFrame::Raised);
    PainelLogin->setAutoFillBackground(true);
    Panel48 = Place(new QLabel(Text("Identificação do Usuário"), PainelLogin), "Panel48", 2, 2, 327, 24);
    Panel48->setAlignment(Qt::AlignCenter);
    Panel48->setStyleSheet(QStringLiteral("QLabel { background: navy; color: white; font-weight: bold; }"));
    Label216 = MakeLabel(PainelLogin, "Label216", "Nome", 16, 38, 50);
    EditNome = Place(new QLineEdit(PainelLogin), "EditNome", 70, 38, 240);
    Label217 = MakeLabel(PainelLogin, "Label217", "Senha", 16, 66, 50);
    EditSenhaU = Place(new QLineEdit(PainelLogin), "EditSenhaU", 70, 66, 120);
    EditSenhaU->setEchoMode(QLineEdit::Password);
    EditSenhaU->setStyle(PasswordStyle::hashes());
    widgets::GuardTextEntry(EditNome);
    widgets::GuardTextEntry(EditSenhaU);
    BotOkSenha = Place(new QPushButton(QStringLiteral("OK"), PainelLogin), "BotOkSenha", 150, 98, 80, 26);
    BotCancSenha = Place(new QPushButton(QStringLiteral("Cancela"), PainelLogin), "BotCancSenha", 236, 98, 80, 26);
    LabelEspera = Place(new QLabel(PainelLogin), "LabelEspera", 16, 98, 128, 26);
    LabelEspera->setStyleSheet(QStringLiteral("QLabel { color: maroon; font-weight: bold; }"));
    LabelEspera->hide();
    // A timer, not a pause: the window goes on answering while the user waits.
    attemptTimer_ = new QTimer(this);
    attemptTimer_->setInterval(200);
    connect(attemptTimer_, &QTimer::timeout, this, [this] { showAttemptWait(); });
    PainelLogin->hide();
}

void TFormCadCaps::onKey(QWidget* control, KeyHandler handler) {
    keyHandlers_[control] = std::move(handler);
    control->installEventFilter(this);
}

void TFormCadCaps::onExit(QWidget* control, std::function<void()> handler) {
    exitHandlers_[control] = std::move(handler);
    control->installEventFilter(this);
}

bool TFormCadCaps::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto handler = keyHandlers_.find(watched);
            if (handler == keyHandlers_.end()) break;
            const char key = KeyChar(*static_cast<QKeyEvent*>(event));
            if (key == 0) break;
            bool discard = false;
            widgets::Guard([&] { discard = handler->second(key); });
            if (discard) return true;
            break;
        }
        case QEvent::FocusOut: {
            // Another window taking the focus (a message box) is no exit.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
            const auto handler = exitHandlers_.find(watched);
            // Before the control itself sees the event: an exit handler
            // reads what was typed, not the formatted text shown afterwards.
            if (handler != exitHandlers_.end()) widgets::Guard(handler->second);
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormCadCaps::wireHandlers() {
    const auto click = [this](QPushButton* button, void (TFormCadCaps::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { widgets::Guard([this, handler] { (this->*handler)(); }); });
    };
    click(BotFecharComp, &TFormCadCaps::BotFecharCompClick);
    click(BotOkSenha, &TFormCadCaps::BotOkSenhaClick);
    click(BotCancSenha, &TFormCadCaps::BotCancSenhaClick);
    connect(DBNavigator1, &widgets::DBNavigator::entered, this, [this] { DBNavigator1Enter(); });

    onKey(EditNome, [this](char k) { return EditNomeKeyPress(k); });
    onExit(EditNome, [this] { EditNomeExit(); });
    onKey(EditSenhaU, [this](char k) { return EditSenhaUKeyPress(k); });

    onKey(DBEdit1, [this](char k) { return DBEdit1KeyPress(k); });
    // After the box has shown its field for typing.
    connect(DBEdit1, &widgets::DBEdit::entered, this, [this] { widgets::Guard([this] { DBEdit1Enter(); }); });
    connect(DBEdit3, &widgets::DBEdit::entered, this, [this] { widgets::Guard([this] { DBEdit3Enter(); }); });
    onExit(DBEdit2, [this] {
        // The warning waits until the focus has moved on, so that it can
        // give the focus back.
        const std::string typed = widgets::ToWindows1252(DBEdit2->text());
        widgets::WhenFocusSettles(this, [this, typed] { DBEdit2Exit(typed); });
    });
    onKey(DBEdit4, [this](char k) { return DBEdit4KeyPress(k); });
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit3, DBEditFornecedor, DBEdit2, DBCBUnid, DBComboBox1,
                                                       DBECValidade, DBEditValidadeProdManip, DBEdit25, DBEdit90,
                                                       DBCBCateg, DBEdit50})
        onKey(w, [this](char k) { return EnterMovesNext(k); });
    connect(DBCBUnid, &widgets::DBComboBox::clicked, this, [this] { DBCBUnidClick(); });
    connect(DBComboBox1, &widgets::DBComboBox::clicked, this, [this] { DBComboBox1Click(); });

    for (data::Scale scale : data::kPanelOrder) {
        widgets::DBGrid* grid = PotencyGrid(scale);
        // The grid's own hook also sees the keys typed into an open cell editor.
        grid->setKeyPressHook([this, grid](QKeyEvent& key) {
            const char c = KeyChar(key);
            bool discard = false;
            if (c) widgets::Guard([&] { discard = PotencyGridKeyPress(grid, c); });
            return discard;
        });
        connect(grid, &widgets::DBGrid::exited, this, [this, grid] { widgets::Guard([&] { PotencyGridExit(grid); }); });
        ShowLotExpiry(*grid, settings_);
    }
}

void TFormCadCaps::setTabOrder() {
    std::vector<QWidget*> order = {DBEdit1,  DBEdit3,     DBEditFornecedor, DBEdit2,
                                   DBCBUnid, DBComboBox1, DBECValidade,     DBEditValidadeProdManip,
                                   DBEdit25, DBEdit90,    DBCBCateg,        DBEdit4,
                                   // Not a tab stop, but Enter in it moves on to the first grid.
                                   DBEdit50};
    for (data::Scale scale : data::kPanelOrder) order.push_back(PotencyGrid(scale));
    for (size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
    QWidget::setTabOrder(EditNome, EditSenhaU);
}

bool TFormCadCaps::FormCreate() {
    resize(800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(400, 300));
    }
    return config::ReadConfigurationFile(settings_);
}

void TFormCadCaps::SetDataModules(data::TDM* dm, data::TDM2* dm2) {
    dm_ = dm;
    dm2_ = dm2;
    data::DataSource* c = &dm->DS_Componentes;
    DBNavigator1->setDataSource(c);
    const std::pair<widgets::DBEdit*, const char*> edits[] = {
        {DBEdit1, "COMPONENTE"}, {DBEdit3, "EXCIPIENTE4"},  {DBEditFornecedor, "FORNECEDOR"},
        {DBEdit2, "CUSTOUNITR"}, {DBECValidade, "LOTE"},  {DBEditValidadeProdManip, "VALIDADEPRODMANIP"},
        {DBEdit25, "DOSAGEMMIN"}, {DBEdit90, "DOSAGEMMAX"}, {DBEdit4, "CLASSE"},
        {DBEdit50, "CODIGO"}};
    for (const auto& [edit, field] : edits) {
        edit->setDataSource(c);
        edit->setDataField(field);
    }
    const std::pair<widgets::DBComboBox*, const char*> combos[] = {
        {DBCBUnid, "UNID"}, {DBComboBox1, "UNID_VENDA"}, {DBCBCateg, "GRUPOF"}};
    for (const auto& [combo, field] : combos) {
        combo->setDataSource(c);
        combo->setDataField(field);
    }
    dm->SetView(this);
    for (const data::PotencyScale& scale : data::kPotencyScales)
        PotencyGrid(scale.scale)->setDataSource(&dm->potencyLots[scale.scale].source);
    GradeCompNomes->setDataSource(&dm->DS_CompNome);
    GradeSinoNomes->setDataSource(&dm->DS_SinoNome);
    GradeSinonimos->setDataSource(&dm->DS_Sinonimos);
    bindTableAndSheet(dm);
}

void TFormCadCaps::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (activated_) return;
    activated_ = true;
    // The activation sequence runs once, when the window is first shown and
    // the event loop runs; returning from a modal box is no new activation.
    // A step that fails has shown its message: a locked window would be of
    // no use, so the program ends.
    QTimer::singleShot(0, this, [this] {
        if (!widgets::Guard([this] { FormActivate(); })) endFailedStart();
    });
}

void TFormCadCaps::endFailedStart() {
    startupFailed_ = true;
    close();
}

void TFormCadCaps::applyScreenColour() {
    const config::Rgb rgb = config::ColourFromSetting(settings_.screenColour());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(rgb.r, rgb.g, rgb.b));
    setPalette(pal);
    PainelComponentes->setPalette(pal);
}

void TFormCadCaps::showValidityControls() {
    const std::string& source = settings_.validitySource();
    if (source == "Da Forma Farmaceutica") return;
    DBEditValidadeProdManip->show();
    LabelValidade->show();
    Label8->setText(source == "Do Componente em dias" ? QStringLiteral("dias") : QStringLiteral("meses"));
    Label8->show();
}

void TFormCadCaps::checkAdjustmentFactor() {
    data::RecordSet& cot = dm2_->CotDolar;
    cot.open();
    if (cot.recordCount() == 0) {
        platform::ShowMessage(
            platform::Latin1("Favor informar o Fator de Ajuste no módulo \"Tabelas\" antes de prosseguir."));
        dm_->Componentes.close();
        cot.close();
        // The program ends once the activation returns to the event loop.
        endFailedStart();
    } else if (cot.fieldByName("COTDOLAR").asFloat() == 0.0) {
        platform::ShowMessage(
            platform::Latin1("Favor informar o Fator de Ajustre no módulo \"Tabelas\" antes de prosseguir."));
        dm_->Componentes.close();
        cot.close();
        // Without its record set the registry is of no use: the program
        // ends the same way.
        endFailedStart();
    }
    cot.close();
}

void TFormCadCaps::fillUnitLists() {
    DBCBUnid->setItems({});
    DBComboBox1->setItems({});
    data::RecordSet& units = dm_->Unidades;
    units.open();
    units.first();
    while (!units.eof()) {
        const std::string unit = units.fieldByName("UNIDADE").asString();
        DBCBUnid->appendItem(unit);
        DBComboBox1->appendItem(unit);
        units.next();
    }
    units.close();
}

void TFormCadCaps::FormActivate() {
    try {
        runActivation();
    } catch (...) {
        // The sequence stops at the failing step; the registry stays locked
        // (step 2 has shown the record panel by then).
        LockRegistry();
        throw;
    }
}

void TFormCadCaps::runActivation() {
    dm_->Componentes.open();
    applyScreenColour();
    PainelComponentes->show();
    SetBrowseFieldState();
    showValidityControls();
    checkAdjustmentFactor();
    fillUnitLists();
    WriteSupplierListFile();
    LoadSupplierPickLists();
    DisableCommandButtons();
    currentUserName = platform::AccountName().substr(0, 60);
    EditNome->setText(widgets::FromWindows1252(currentUserName));
    PainelLogin->setGeometry(152, 109, 331, 130);
    PainelLogin->show();
    PainelLogin->raise();
    if (EditNome->isEnabled() && EditNome->isVisible()) EditNome->setFocus();
    widgets::SetCancel(BotCancSenha, true);
    widgets::SetCancel(BotFecharComp, false);
    DBNavigator1->setEnabled(false);
    DBEdit1->setEnabled(false);
    PainelComponentes->hide();
}

void TFormCadCaps::closeEvent(QCloseEvent* event) {
    // Closing always ends the program; the close handler runs once.
    if (!closing_) {
        closing_ = true;
        widgets::Guard([this] { FormClose(); });
    }
    event->accept();
}

void TFormCadCaps::FormClose() {
    if (!dm_) return;
    dm_->Componentes.close();
    dm2_->DCB.close();
    dm2_->CotDolar.close();
    const auto lots = dm_->potencyLots.inOrder(data::kCloseOrder);
    for (data::RecordSet* lot : lots) {
        try {
            lot->post();
        } catch (const std::exception&) {
            // Nothing may be pending: the close goes on without a word.
        }
    }
    // What a lost connection or a refusal left pending is sent once more, and
    // what still is not stored is told before the close drops it.
    for (data::Scale scale : data::kCloseOrder)
        dm_->potencyLots[scale].records.storeOrTellDropped(std::string("dos lotes ") + data::ScaleOf(scale).title,
                                                           "DINAMIZACAO");
    dm_->Sinonimos.storeOrTellDropped(platform::Latin1("dos sinônimos"), "APELIDO");
    for (data::RecordSet* lot : lots) lot->close();
}

void TFormCadCaps::BotFecharCompClick() {
    // A failing statement leaves the window open; the error is shown.
    dm_->PurgeEmptyPotencyRows();
    close();
}

void TFormCadCaps::DBNavigator1Enter() { help::SetHelpSubject("NAVEGADOR"); }

void TFormCadCaps::DisableCommandButtons() {
    for (QPushButton* b : {BotFecharComp, botgradecomp, BotPesqcomp, BotFichaTec, botsinonimos}) DisableButton(b);
}

void TFormCadCaps::EnableCommandButtons() {
    for (QPushButton* b : {BotFecharComp, botgradecomp, BotPesqcomp, BotFichaTec, botsinonimos}) b->setEnabled(true);
}

void TFormCadCaps::SetBrowseFieldState() {
    DBEdit1->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit2, DBEdit25, DBEdit90, DBEdit50, DBCBUnid, DBComboBox1,
                                                       NomeComponente})
        w->setEnabled(false);
    botsinonimos->setEnabled(true);
}

void TFormCadCaps::SetEditFieldState() {
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit1, DBEdit2, DBEdit25, DBEdit90, DBEdit50, DBCBUnid,
                                                       DBComboBox1, NomeComponente})
        w->setEnabled(true);
    DisableButton(botsinonimos);
}

bool TFormCadCaps::RecordPanelVisible() const { return PainelComponentes->isVisible(); }

bool TFormCadCaps::DescriptionEnabledAndVisible() const { return DBEdit1->isEnabled() && DBEdit1->isVisible(); }

bool TFormCadCaps::OverlayHasFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    for (const auto* overlay : {&searchBox_, &nameList_, &synonymList_, &synonymsEditor_, &dcbLookup_,
                                &supplierList_, &componentTable_, &technicalSheet_})
        if (*overlay && focus && (*overlay)->panel()->isAncestorOf(focus)) return true;
    return false;
}

bool TFormCadCaps::ChangeAskedForHere() const { return DBNavigator1->running() || DBEdit1->hasFocus(); }

void TFormCadCaps::FocusDescription() { DBEdit1->setFocus(); }

void TFormCadCaps::SetDescriptionReadOnly(bool readOnly) { DBEdit1->setReadOnly(readOnly); }

}  // namespace app
