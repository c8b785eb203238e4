#pragma once
// The record panel: the component's fields, the navigator, the five command
// buttons and the four potency-lot grids, laid out on PainelComponentes. The
// registry window holds it; the overlay panels are built on it and reach the
// controls they work with through it.
#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace data {
class TDM;
enum class Scale;
}  // namespace data

namespace widgets {
class DBEdit;
class DBComboBox;
class DBGrid;
class DBNavigator;
}  // namespace widgets

namespace app {

class RecordPanel {
public:
    // Builds the panel's controls on `window`.
    explicit RecordPanel(QWidget* window);

    // Binds the fields, the navigator and the grids to the data module.
    void BindRecord(data::TDM& dm);

    // The grid of a potency scale.
    widgets::DBGrid* PotencyGrid(data::Scale scale) const;

    // "&Fechar", "&Tabela", "Pes&quisar", "Fic&ha Técnica" and "Si&nônimos".
    void SetCommandButtonsEnabled(bool enabled);

    QFrame* PainelComponentes;
    widgets::DBNavigator* DBNavigator1;
    QPushButton* BotFecharComp;
    QPushButton* botgradecomp;
    QPushButton* BotPesqcomp;
    QPushButton* botsinonimos;
    QPushButton* BotFichaTec;

    QLabel* Label2;  // "Descrição" in front of DBEdit1
    widgets::DBEdit* DBEdit1;
    QLabel* LabelAbrev;
    widgets::DBEdit* DBEdit3;
    QLabel* LabelFornecedor;
    widgets::DBEdit* DBEditFornecedor;
    QLabel* LabelCusto;
    widgets::DBEdit* DBEdit2;
    QLabel* LabelUnid;
    widgets::DBComboBox* DBCBUnid;
    QLabel* LabelUnidVenda;
    widgets::DBComboBox* DBComboBox1;
    QLabel* LabelLote;
    widgets::DBEdit* DBECValidade;
    QLabel* LabelValidade;
    widgets::DBEdit* DBEditValidadeProdManip;
    QLabel* Label8;
    QLabel* LabelPotCH;
    widgets::DBEdit* DBEdit25;
    QLabel* LabelPotD;
    widgets::DBEdit* DBEdit90;
    QLabel* LabelCategoria;
    widgets::DBComboBox* DBCBCateg;
    QLabel* LabelCaixa;
    widgets::DBEdit* DBEdit4;
    QLabel* LabelCodigo;
    widgets::DBEdit* DBEdit50;

    // The focus is leaving a field because Enter was pressed in it, not
    // because the user clicked or tabbed somewhere.
    bool movingWithEnter = false;

private:
    void buildFields(QWidget* window);
    void buildPotencyGrids();
    void setTabOrder();

    // By scale, in the order of data::kPotencyScales.
    std::array<widgets::DBGrid*, 4> potencyGrids_{};
};

// Disables a button without handing its focus on: Qt would give it to the
// next control, whose entry rules would run and which would take the next
// keys. The handler that disables the button just clicked puts the focus in
// the panel it opens instead.
void DisableButton(QPushButton* button);

}  // namespace app
