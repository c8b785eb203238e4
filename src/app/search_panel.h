#pragma once
// The search by the beginning of a name: the search box, the name pick list
// and the synonym pick list, three overlay panels of the record panel opened
// by "Pes&quisar".
#include "app/registry_panel.h"

namespace app {

class SearchPanels : RegistryPanel {
public:
    SearchPanels(RecordPanel& record, data::RegistryView& view);
    void Bind(data::TDM& dm);

    void BotPesqcompClick();
    bool NomeComponenteKeyPress(char key);
    void SearchComponentByName();
    void AceitaCompClick();
    bool GradeCompNomesKeyPress(char key);
    void AbandonaPesqCompClick();
    void BitBtn10Click();
    void BitBtn11Click();

    // Search box: its text survives between searches.
    QFrame* Panel9;
    QLabel* Label41;
    QLineEdit* NomeComponente;
    // Name pick list over CompNome.
    QFrame* PainelPesqComp;
    QLabel* Panel35;
    QLabel* Label173;
    widgets::DBGrid* GradeCompNomes;
    QPushButton* AceitaComp;
    QPushButton* AbandonaPesqComp;
    // Synonym pick list over SinoNome.
    QFrame* PainelPesqSino;
    QLabel* Panel11;
    QLabel* Label17;
    widgets::DBGrid* GradeSinoNomes;
    QPushButton* BitBtn10;
    QPushButton* BitBtn11;

private:
    void build();
    void wire();
    // The search is over: the command buttons back, "Pes&quisar" focused.
    void endOnSearchButton();

    std::optional<OverlayPanel> searchBox_, nameList_, synonymList_;
};

}  // namespace app
