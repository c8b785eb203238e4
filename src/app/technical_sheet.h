#pragma once
// The technical sheet: the free text of the current component, edited over
// the record panel, opened by "Fic&ha Técnica". "Salvar" (or Escape) stores
// it at once; there is no way out of the sheet without posting the component.
#include "app/registry_panel.h"

namespace app {

class TechnicalSheet : RegistryPanel {
public:
    TechnicalSheet(RecordPanel& record, data::RegistryView& view);
    void Bind(data::TDM& dm);

    void BotFichaTecClick();
    void BotFecharFTClick();

    QFrame* PainelFichaTecnica;
    QLabel* LabelFichaTecnica;  // title bar
    widgets::DBMemo* DBFichaTec;
    QPushButton* BotFecharFT;

private:
    std::optional<OverlayPanel> overlay_;
};

}  // namespace app
