#pragma once
// The technical sheet: the free text of the current component, edited over
// the record panel, opened by "Fic&ha Técnica". "Salvar" (or Escape) stores
// it at once; there is no way out of the sheet without posting the component.
#include <optional>

#include "app/overlay_panel.h"

class QFrame;
class QLabel;
class QPushButton;

namespace data {
class RegistryView;
class TDM;
}  // namespace data

namespace widgets {
class DBMemo;
}

namespace app {

class ControlHandlers;
class RecordPanel;

class TechnicalSheet {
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
    data::TDM* dm_ = nullptr;
    ControlHandlers* handlers_ = nullptr;
    std::optional<OverlayPanel> overlay_;
};

}  // namespace app
