// The technical sheet: the free text of the current component, edited over
// the record panel. "Salvar" (or Escape) stores it at once; there is no way
// out of the sheet without posting the component.
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/form_cadcaps.h"
#include "data/tdm.h"
#include "widgets/cancelbuttons.h"
#include "widgets/dbmemo.h"
#include "widgets/guard.h"

namespace app {

void TFormCadCaps::buildTechnicalSheet() {
    PainelFichaTecnica = new QFrame(PainelComponentes);
    PainelFichaTecnica->setObjectName(QStringLiteral("PainelFichaTecnica"));
    PainelFichaTecnica->setGeometry(89, 117, 685, 418);
    PainelFichaTecnica->setFrameShape(QFrame::Panel);
    PainelFichaTecnica->setFrameShadow(QFrame::Raised);
    PainelFichaTecnica->setAutoFillBackground(true);

    LabelFichaTecnica = new QLabel(QString::fromUtf8("Ficha Técnica"), PainelFichaTecnica);
    LabelFichaTecnica->setObjectName(QStringLiteral("LabelFichaTecnica"));
    LabelFichaTecnica->setGeometry(2, 2, 681, 24);
    LabelFichaTecnica->setAlignment(Qt::AlignCenter);
    LabelFichaTecnica->setStyleSheet(QStringLiteral("QLabel { background: navy; color: white; font-weight: bold; }"));

    DBFichaTec = new widgets::DBMemo(QStringLiteral("DBFichaTec"), PainelFichaTecnica);
    DBFichaTec->setGeometry(8, 32, 669, 340);
    // Escape saves the sheet through "Salvar" rather than dropping the text.
    DBFichaTec->setEscapeToCancelButton(true);

    BotFecharFT = new QPushButton(QStringLiteral("Salvar"), PainelFichaTecnica);
    BotFecharFT->setObjectName(QStringLiteral("BotFecharFT"));
    BotFecharFT->setGeometry(292, 380, 100, 30);
    widgets::SetCancel(BotFecharFT, true);
    connect(BotFecharFT, &QPushButton::clicked, this, [this] { widgets::Guard([this] { BotFecharFTClick(); }); });
    connect(BotFichaTec, &QPushButton::clicked, this, [this] { widgets::Guard([this] { BotFichaTecClick(); }); });
    PainelFichaTecnica->hide();
}

void TFormCadCaps::bindTechnicalSheet(data::TDM* dm) {
    DBFichaTec->setDataSource(&dm->DS_Componentes);
    DBFichaTec->setDataField("FICHATECNICA");
}

void TFormCadCaps::BotFichaTecClick() {
    DisableCommandButtons();
    PainelFichaTecnica->setGeometry(89, 117, 685, 418);
    PainelFichaTecnica->show();
    PainelFichaTecnica->raise();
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
    EnableCommandButtons();
    PainelFichaTecnica->hide();
}

}  // namespace app
