/*
 * Builds three overlays on the record panel: a search box, a name pick list over CompNome and a
 * synonym pick list over SinoNome. Pes&quisar opens the box, and Enter normalizes the typed text
 * and reads names and synonyms together. One match moves the component registry to its code, and
 * several open the matching pick list. Bind must run before the first search, since the search and
 * pick handlers reach the record sets through dm_.
 */
#include "app/search_panel.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/control_handlers.h"
#include "app/control_layout.h"
#include "app/key_char.h"
#include "app/record_panel.h"
#include "data/name_search.h"
#include "data/names.h"
#include "data/registry_view.h"
#include "data/tdm.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "widgets/dbgrid.h"
#include "widgets/text_entry.h"
#include "widgets/windows1252.h"

namespace app {
namespace {

// A pick grid: rows are chosen whole and never edited.
widgets::DBGrid* PickGrid(QWidget* parent, const char* name, int x, int y, int w, int h,
                          std::vector<widgets::GridColumn> columns) {
    auto* grid = Place(new widgets::DBGrid(parent), name, x, y, w, h);
    grid->setColumns(std::move(columns));
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    return grid;
}

constexpr const char* kPickListHint = "Tecle  ENTER  para confirmar ou   ESC   para cancelar";

}  // namespace

// build must come first, because wire hooks the handlers onto the controls it creates.
SearchPanels::SearchPanels(RecordPanel& record, data::RegistryView& view) : RegistryPanel(record, view) {
    build();
    wire();
}

void SearchPanels::Bind(data::TDM& dm) {
    // The search and pick-list handlers read their record sets through dm_.
    dm_ = &dm;
    GradeCompNomes->setDataSource(&dm.DS_CompNome);
    GradeSinoNomes->setDataSource(&dm.DS_SinoNome);
}

void SearchPanels::build() {
    QWidget* p = record_.PainelComponentes;

    Panel9 = OverlayFrame(p, "Panel9");
    Label41 = MakeLabel(Panel9, "Label41", "Digite o nome do componente desejado e tecle <ENTER>", 12, 12, 600);
    NomeComponente = Place(new QLineEdit(Panel9), "NomeComponente", 12, 44, 610, 26);
    NomeComponente->setMaxLength(70);
    widgets::GuardTextEntry(NomeComponente);
    NomeComponente->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: navy; }"));
    searchBox_.emplace(view_, Panel9, QRect(81, 73, 641, 98));

    PainelPesqComp = OverlayFrame(p, "PainelPesqComp");
    Panel35 = PanelTitle(PainelPesqComp, "Panel35", "Opções mais próximas", 548);
    GradeCompNomes = PickGrid(PainelPesqComp, "GradeCompNomes", 8, 32, 532, 360,
                              {{"CODIGO", "CODIGO", Qt::AlignLeft | Qt::AlignVCenter, {}, 70},
                               {"COMPONENTE", "COMPONENTE", Qt::AlignLeft | Qt::AlignVCenter, {}, 300},
                               {"GRUPO", "GRUPO", Qt::AlignLeft | Qt::AlignVCenter, {}, 60},
                               {"UNID", "UNID", Qt::AlignLeft | Qt::AlignVCenter, {}, 60}});
    Label173 = MakeLabel(PainelPesqComp, "Label173", kPickListHint, 8, 398, 532);
    AceitaComp = Place(new QPushButton(QStringLiteral("Enter"), PainelPesqComp), "AceitaComp", 170, 426, 90, 28);
    AbandonaPesqComp =
        Place(new QPushButton(QStringLiteral("Esc"), PainelPesqComp), "AbandonaPesqComp", 288, 426, 90, 28);
    nameList_.emplace(view_, PainelPesqComp, QRect(13, 72, 548, 464), AbandonaPesqComp);
    nameList_->SetDefaultButton(AceitaComp);

    PainelPesqSino = OverlayFrame(p, "PainelPesqSino");
    Panel11 = PanelTitle(PainelPesqSino, "Panel11", "Sinônimos mais próximos", 366);
    GradeSinoNomes = PickGrid(PainelPesqSino, "GradeSinoNomes", 8, 32, 350, 218,
                              {{"APELIDO", platform::Latin1("Sinônimo"), Qt::AlignLeft | Qt::AlignVCenter, {}, 320}});
    Label17 = MakeLabel(PainelPesqSino, "Label17", kPickListHint, 8, 254, 350);
    BitBtn10 = Place(new QPushButton(QStringLiteral("Enter"), PainelPesqSino), "BitBtn10", 80, 284, 90, 28);
    BitBtn11 = Place(new QPushButton(QStringLiteral("Esc"), PainelPesqSino), "BitBtn11", 196, 284, 90, 28);
    synonymList_.emplace(view_, PainelPesqSino, QRect(107, 80, 366, 321), BitBtn11);
    synonymList_->SetDefaultButton(BitBtn10);
}

void SearchPanels::wire() {
    // One ControlHandlers object, made on the search box, carries the handlers of all three
    // overlays and of the record panel's search button.
    handlers_ = new ControlHandlers(Panel9);
    handlers_->onClick(record_.BotPesqcomp, [this] { BotPesqcompClick(); });
    handlers_->onClick(AceitaComp, [this] { AceitaCompClick(); });
    handlers_->onClick(AbandonaPesqComp, [this] { AbandonaPesqCompClick(); });
    handlers_->onClick(BitBtn10, [this] { BitBtn10Click(); });
    handlers_->onClick(BitBtn11, [this] { BitBtn11Click(); });
    handlers_->onKey(NomeComponente, [this](char k) { return NomeComponenteKeyPress(k); });
    // A handler returns true when it consumes the key; false leaves the key to the control, so
    // arrows still move through a list.
    handlers_->onGridKey(GradeCompNomes, [this](char k) { return GradeCompNomesKeyPress(k); });
    // Enter in the list presses its default button, BitBtn10.
    handlers_->onGridKey(GradeSinoNomes, [this](char k) {
        if (k != kEnterChar) return false;
        BitBtn10->click();
        return true;
    });
}

// The buttons come back before the focus moves, as Qt gives no focus to a disabled widget.
void SearchPanels::endOnSearchButton() {
    view_.EnableCommandButtons();
    record_.BotPesqcomp->setFocus();
}

void SearchPanels::BotPesqcompClick() {
    // Escape is the box's own while it is open.
    OverlayPanel::TakeCancelRole(record_.BotFecharComp);
    searchBox_->Open();
    NomeComponente->setEnabled(true);
    if (NomeComponente->isVisible() && NomeComponente->isEnabled()) NomeComponente->setFocus();
}

bool SearchPanels::NomeComponenteKeyPress(char key) {
    if (key == kEnterChar) {
        // Enter with text searches, and Enter on an empty box closes it as Escape does; either way
        // the key goes no further.
        if (!NomeComponente->text().isEmpty()) {
            SearchComponentByName();
            return true;
        }
        endOnSearchButton();
        searchBox_->Hide();
        // Undoes the TakeCancelRole of BotPesqcompClick.
        OverlayPanel::GiveCancelRole(record_.BotFecharComp);
        return true;
    }
    if (key == kEscapeChar) {
        searchBox_->Hide();
        OverlayPanel::GiveCancelRole(record_.BotFecharComp);
        endOnSearchButton();
        return true;
    }
    // Other keys are left for the line edit to type.
    return false;
}

namespace {

// Moves the registry to the component of exactly this code; stays put when
// it is not among the registry's rows.
void PositionOn(data::RecordSet& componentes, const std::string& code) { componentes.locate("CODIGO", code); }

}  // namespace

void SearchPanels::SearchComponentByName() {
    // The typed text is converted to Windows-1252 for normalizing and written back, so the box
    // shows exactly what is searched for.
    const std::string text = data::NormalizeComponentName(widgets::ToWindows1252(NomeComponente->text()));
    NomeComponente->setText(widgets::FromWindows1252(text));
    const auto foundEnding = [this] {
        endOnSearchButton();
        nameList_->Hide();
        searchBox_->Hide();
    };
    // One row: straight to its component; several: the pick list.
    const auto answered = [&](data::RecordSet& rows, OverlayPanel& list, QWidget* grid) {
        // A count of one positions the registry, two or more open the list, and zero returns false
        // so the caller tries the next set. With no name and three synonyms, the synonym list
        // opens with the focus in its grid.
        if (rows.recordCount() == 1) {
            PositionOn(dm_->Componentes, rows.fieldByName("CODIGO").asString());
            foundEnding();
            return true;
        }
        if (rows.recordCount() >= 2) {
            list.Show();
            // The grid takes the focus so its Enter and Escape handlers get the keys.
            grid->setFocus();
            searchBox_->Hide();
            return true;
        }
        return false;
    };
    data::RecordSet& names = dm_->CompNome;
    data::RecordSet& synonyms = dm_->SinoNome;
    // Names and synonyms are read together; the synonyms count only when
    // no name matches.
    data::OpenNameSearch(names, synonyms, text);
    // The unused synonyms are closed; the names are left open, since the pick list reads them and
    // its two buttons close them.
    if (answered(names, *nameList_, GradeCompNomes)) {
        synonyms.close();
        return;
    }
    if (answered(synonyms, *synonymList_, GradeSinoNomes)) return;
    synonyms.close();
    names.close();
    // With no match in either set, both sets are closed and the message names the searched text.
    // The box stays open for another try.
    platform::ShowMessage(platform::Latin1("Não foi encontrado nenhum componente com a descrição iniciada por ") +
                          "\"" + text + "\".");
    view_.EnableCommandButtons();
}

void SearchPanels::AceitaCompClick() {
    // The code is taken from the row selected in the grid over CompNome, before CompNome is
    // closed.
    PositionOn(dm_->Componentes, dm_->CompNome.fieldByName("CODIGO").asString());
    nameList_->Hide();
    dm_->CompNome.close();
    endOnSearchButton();
}

void SearchPanels::AbandonaPesqCompClick() {
    // Leaves the registry where it was.
    nameList_->Hide();
    dm_->CompNome.close();
    endOnSearchButton();
}

bool SearchPanels::GradeCompNomesKeyPress(char key) {
    if (key == kEnterChar) {
        // Enter and Escape in the name list act as its two buttons; other keys go to the grid.
        AceitaCompClick();
        return true;
    }
    if (key == kEscapeChar) {
        AbandonaPesqCompClick();
        return true;
    }
    return false;
}

void SearchPanels::BitBtn10Click() {
    // The synonym row carries a component code, and the registry moves to that component.
    PositionOn(dm_->Componentes, dm_->SinoNome.fieldByName("CODIGO").asString());
    endOnSearchButton();
    synonymList_->Hide();
    searchBox_->Hide();
}

void SearchPanels::BitBtn11Click() {
    // Closes the overlays without moving the registry.
    endOnSearchButton();
    synonymList_->Hide();
    searchBox_->Hide();
}

}  // namespace app
