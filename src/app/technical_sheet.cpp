// The technical sheet: the free text of the current component, edited over
// the record panel. "Salvar" (or Escape) stores it at once; there is no way
// out of the sheet without posting the component.
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/control_layout.h"
#include "app/form_cadcaps.h"
#include "data/tdm.h"
#include "widgets/dbmemo.h"
#include "widgets/guard.h"

namespace app {

void TFormCadCaps::buildTechnicalSheet() {
    PainelFichaTecnica = OverlayFrame(PainelComponentes, "PainelFichaTecnica");
    LabelFichaTecnica = PanelTitle(PainelFichaTecnica, "LabelFichaTecnica", "Ficha Técnica", 685);

    DBFichaTec = Place(new widgets::DBMemo(PainelFichaTecnica), "DBFichaTec", 8, 32, 669, 340);
    // Escape saves the sheet through "Salvar" rather than dropping the text.
    DBFichaTec->setEscapeToCancelButton(true);

    BotFecharFT = Place(new QPushButton(Text("Salvar"), PainelFichaTecnica), "BotFecharFT", 292, 380, 100, 30);
    connect(BotFecharFT, &QPushButton::clicked, this, [this] { widgets::Guard([this] { BotFecharFTClick(); }); });
    connect(BotFichaTec, &QPushButton::clicked, this, [this] { widgets::Guard([this] { BotFichaTecClick(); }); });
    // "Salvar" is the panel's cancel button: Escape saves.
    technicalSheet_.emplace(*this, PainelFichaTecnica, QRect(89, 117, 685, 418), BotFecharFT);
}

void TFormCadCaps::bindTechnicalSheet(data::TDM* dm) {
    DBFichaTec->setDataSource(&dm->DS_Componentes);
    DBFichaTec->setDataField("FICHATECNICA");
}

void TFormCadCaps::BotFichaTecClick() {
    technicalSheet_->Open();
    // A component already being edited or inserted stays so; otherwise the
    // editing rule runs.
    dm_->Componentes.edit();
    if (DBFichaTec->isVisible() && DBFichaTec->isEnabled()) DBFichaTec->setFocus();
}

void TFormCadCaps::BotFecharFTClick() {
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
    technicalSheet_->Close();
}

}  // namespace app
