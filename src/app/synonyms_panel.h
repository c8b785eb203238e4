#pragma once
// The synonyms editor: an overlay panel with the current component's
// synonyms in an editable grid, opened by "Si&nônimos". Each synonym is
// stored in the form names are stored in, and never when it is the name of
// a registered component.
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
class DBGrid;
}

namespace app {

class ControlHandlers;
class RecordPanel;

class SynonymsEditor {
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
    data::RegistryView& view_;
    data::TDM* dm_ = nullptr;
    ControlHandlers* handlers_ = nullptr;
    std::optional<OverlayPanel> overlay_;
};

}  // namespace app
