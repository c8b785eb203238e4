#pragma once
// The synonyms editor: an overlay panel with the current component's
// synonyms in an editable grid, opened by "Si&nônimos". Each synonym is
// stored in the form names are stored in, and never when it is the name of
// a registered component.
#include "app/registry_panel.h"

namespace app {

class SynonymsEditor : RegistryPanel {
public:
    SynonymsEditor(RecordPanel& record, data::RegistryView& view);
    void Bind(data::TDM& dm);

    void botsinonimosClick();
    bool GradeSinonimosKeyPress(char key);
    void CheckAndSaveSynonym();
    void BotFechSinonClick();

    QFrame* PainelSinonimos;
    QLabel* Panel22;
    QLabel* Label302;
    QLabel* Label303;
    QLabel* Label304;
    QLabel* Label305;
    widgets::DBGrid* GradeSinonimos;
    QPushButton* BotFechSinon;

private:
    std::optional<OverlayPanel> overlay_;
};

}  // namespace app
