/*
 * Builds the component record screen on one frame: command buttons along the top, captioned fields
 * in rows, and four potency-lot grids below. It then chains the tab order through the fields and
 * grids, so the grids must exist before setTabOrder lists them. BindRecord later ties the
 * navigator and every field to the component data source, and each grid to its scale's lot source.
 * Disabling goes through DisableButton, so a focused button gives up the focus without Qt handing
 * it on.
 */
#include "app/record_panel.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/control_layout.h"
#include "data/potency_scales.h"
#include "data/tdm.h"
#include "widgets/dbcombobox.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dbnavigator.h"

namespace app {

namespace {

// Each command button sits on the top row at y 8 and is 100 by 28. The callers space them 106
// apart, so the fifth, at 688, ends at 788 inside the 800-wide panel.
QPushButton* CommandButton(QWidget* parent, const char* name, const char* caption, int x) {
    auto* button = Place(new QPushButton(Text(caption), parent), name, x, 8, 100, 28);
    button->setFocusPolicy(Qt::ClickFocus);  // none of the command buttons is a tab stop
    return button;
}

// Room between a caption's text and the box it names.
constexpr int kCaptionGap = 6;

// Where a caption's text ends; the label is widened to hold all of it.
int CaptionRight(QLabel* label) {
    // A label narrower than its text is widened so none of the text is cut off. The result is
    // where the text ends, not where the label ends: a label at x 10 with text 130 px wide gives
    // 140.
    const int text = label->fontMetrics().horizontalAdvance(label->text());
    if (label->width() < text) label->resize(text, label->height());
    return label->x() + text;
}

// Moves a box's left edge to x, keeping its right edge.
void StartAt(QWidget* box, int x) {
    // The new width is the old right edge minus x: a box at 136, 420 wide (right edge 556),
    // started at 150 becomes 406 wide.
    box->setGeometry(x, box->y(), box->x() + box->width() - x, box->height());
}

}  // namespace

RecordPanel::RecordPanel(QWidget* window) {
    buildFields(window);
    buildPotencyGrids();
    setTabOrder();
}

void RecordPanel::buildFields(QWidget* window) {
    // The frame covers 800 by 600 and paints its own background; the fields below and the overlay
    // panels are its children.
    PainelComponentes = Place(new QFrame(window), "PainelComponentes", 0, 0, 800, 600);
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
    // The validity-after-manipulation caption, box and "dias" are built hidden, yet they are still
    // aligned, put in the tab order and bound.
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
    // Starting from kEditX keeps the column from ever moving left of 136. If the widest caption
    // ends at 150, all seven boxes start at 156 and keep their right edges.
    int boxX = kEditX;
    for (const auto& [label, box] : leftColumn) boxX = std::max(boxX, CaptionRight(label) + kCaptionGap);
    for (const auto& [label, box] : leftColumn) StartAt(box, boxX);
    const std::pair<QLabel*, QWidget*> others[] = {
        {LabelCodigo, DBEdit50}, {LabelUnid, DBCBUnid},  {LabelUnidVenda, DBComboBox1},
        {LabelValidade, DBEditValidadeProdManip}, {LabelPotD, DBEdit90}, {LabelCategoria, DBCBCateg}};
    // These boxes only ever move right, to clear their own caption. LabelUnid at 250 with text 90
    // px wide ends at 340, so DBCBUnid moves from 338 to 346 and narrows from 80 to 72.
    for (const auto& [label, box] : others) StartAt(box, std::max(box->x(), CaptionRight(label) + kCaptionGap));
}

void RecordPanel::buildPotencyGrids() {
    QWidget* p = PainelComponentes;
    // Two grids a row, in panel order: D and CH above, LM and FC/K below.
    for (size_t i = 0; i < data::kPanelOrder.size(); ++i) {
        const data::PotencyScale& scale = data::ScaleOf(data::kPanelOrder[i]);
        // Even positions go in the left column (x 8) and odd ones in the right (x 404). The first
        // two fill the upper row (y 252), the rest the lower (y 424), so the fourth grid lands at
        // 404, 424.
        auto* grid = Place(new widgets::DBGrid(p), scale.grid, i % 2 == 0 ? 8 : 404, i < 2 ? 252 : 424, 388, 166);
        grid->setColumns({{"DINAMIZACAO", scale.title, Qt::AlignCenter, {}, 56},
                          {"LOTE", "Lote", Qt::AlignLeft | Qt::AlignVCenter, {}, 86},
                          {"VALIDADE", "Validade", Qt::AlignLeft | Qt::AlignVCenter, {}, 64},
                          {"FORNECEDOR", "Fornecedor", Qt::AlignLeft | Qt::AlignVCenter, {}, 150}});
        // The supplier takes whatever width the other columns leave.
        grid->horizontalHeader()->setStretchLastSection(true);
        // Grids are stored by the scale's value, not by panel position, so PotencyGrid finds a
        // grid whatever the layout order.
        potencyGrids_[static_cast<size_t>(scale.scale)] = grid;
    }
}

widgets::DBGrid* RecordPanel::PotencyGrid(data::Scale scale) const {
    return potencyGrids_[static_cast<size_t>(scale)];
}

void RecordPanel::setTabOrder() {
    std::vector<QWidget*> order = {DBEdit1,  DBEdit3,     DBEditFornecedor, DBEdit2,
                                   DBCBUnid, DBComboBox1, DBECValidade,     DBEditValidadeProdManip,
                                   DBEdit25, DBEdit90,    DBCBCateg,        DBEdit4,
                                   // Not a tab stop, but Enter in it moves on to the first grid.
                                   DBEdit50};
    // The four grids follow the code box, in the order they appear on the panel.
    for (data::Scale scale : data::kPanelOrder) order.push_back(PotencyGrid(scale));
    // Each adjacent pair is linked once, so the 17 controls take 16 calls and the chain runs in
    // list order.
    for (size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

void RecordPanel::BindRecord(data::TDM& dm) {
    // The navigator, edits and combos share one data source, so they all show and move with the
    // same component record.
    data::DataSource* c = &dm.DS_Componentes;
    DBNavigator1->setDataSource(c);
    // Each box is paired with the field it shows and edits; the field names are the table's, not
    // the captions'.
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
    // Each grid gets its own scale's lot source. The lookup is by scale, so the loop's order plays
    // no part.
    for (const data::PotencyScale& scale : data::kPotencyScales)
        PotencyGrid(scale.scale)->setDataSource(&dm.potencyLots[scale.scale].source);
}

void RecordPanel::SetCommandButtonsEnabled(bool enabled) {
    // Enabling is a plain setEnabled; disabling goes through DisableButton.
    for (QPushButton* b : {BotFecharComp, botgradecomp, BotPesqcomp, BotFichaTec, botsinonimos}) {
        if (enabled)
            b->setEnabled(true);
        else
            DisableButton(b);
    }
}

void DisableButton(QPushButton* button) {
    // The focus is cleared only when this button is its window's focus widget; otherwise the focus
    // stays where it is.
    if (button->window()->focusWidget() == button) button->clearFocus();
    button->setEnabled(false);
}

}  // namespace app
