#include "app/technical_sheet.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/control_handlers.h"
#include "app/control_layout.h"
#include "app/record_panel.h"
#include "data/tdm.h"
#include "widgets/dbmemo.h"
#include "widgets/guard.h"

namespace app {

TechnicalSheet::TechnicalSheet(RecordPanel& record, data::RegistryView& view) : RegistryPanel(record, view) {
    PainelFichaTecnica = OverlayFrame(record.PainelComponentes, "PainelFichaTecnica");
    LabelFichaTecnica = PanelTitle(PainelFichaTecnica, "LabelFichaTecnica", "Ficha Técnica", 685);

    DBFichaTec = Place(new widgets::DBMemo(PainelFichaTecnica), "DBFichaTec", 8, 32, 669, 340);
    // Escape saves the sheet through "Salvar" rather than dropping the text.
    DBFichaTec->setEscapeToCancelButton(true);

    BotFecharFT = Place(new QPushButton(Text("Salvar"), PainelFichaTecnica), "BotFecharFT", 292, 380, 100, 30);
    handlers_ = new ControlHandlers(PainelFichaTecnica);
    handlers_->onClick(BotFecharFT, [this] { BotFecharFTClick(); });
    handlers_->onClick(record.BotFichaTec, [this] { BotFichaTecClick(); });
    // "Salvar" is the panel's cancel button: Escape saves.
    overlay_.emplace(view, PainelFichaTecnica, QRect(89, 117, 685, 418), BotFecharFT);
}

void TechnicalSheet::Bind(data::TDM& dm) {
    dm_ = &dm;
    DBFichaTec->setDataSource(&dm.DS_Componentes);
    DBFichaTec->setDataField("FICHATECNICA");
}

void TechnicalSheet::BotFichaTecClick() {
    overlay_->Open();
    // A component already being edited or inserted stays so; otherwise the
    // editing rule runs.
    dm_->Componentes.edit();
    if (DBFichaTec->isVisible() && DBFichaTec->isEnabled()) DBFichaTec->setFocus();
}

void TechnicalSheet::BotFecharFTClick() {
    try {
        dm_->Componentes.post();
    } catch (const std::exception& error) {
        // The component rules have said what was wrong with the row; the
        // record stays as the failed post left it, to be posted or cancelled
        // with the navigator. A change the server refused is told, though:
        // it would otherwise be lost without a word when the program ends.
        const data::RecordSet& c = dm_->Componentes;
        if (c.active() && c.state() == data::DataSetState::Browse && c.changeCount() > 0) widgets::ReportError(error);
    }
    overlay_->Close();
}

}  // namespace app
