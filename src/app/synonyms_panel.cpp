// The synonyms editor: an overlay panel with the current component's
// synonyms in an editable grid. Each synonym is stored in the form names are
// stored in, and never when it is the name of a registered component.
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/control_layout.h"
#include "app/form_cadcaps.h"
#include "app/key_char.h"
#include "data/names.h"
#include "data/tdm.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "widgets/dbgrid.h"
#include "widgets/guard.h"

namespace app {

namespace {

// A synonym names its component by code in a column narrower than the
// component's own (another program of the suite may write codes of up to 20
// characters): a wider code would be stored cut, under a code that is
// nobody's, and the synonym would vanish from the list.
bool CodeFitsSynonyms(const data::RecordSet& synonyms, const std::string& code) {
    const data::FieldDef* def = synonyms.findFieldDef("CODIGO");
    if (!def || def->size <= 0 || code.size() <= static_cast<size_t>(def->size)) return true;
    platform::ShowMessage(platform::Latin1("O código \"") + code + platform::Latin1("\" deste componente tem ") +
                          std::to_string(code.size()) +
                          platform::Latin1(" caracteres, e o cadastro de sinônimos só guarda códigos de até ") +
                          std::to_string(def->size) +
                          platform::Latin1(" caracteres: não é possível cadastrar sinônimos para este componente."));
    return false;
}

}  // namespace

void TFormCadCaps::buildSynonymsPanel() {
    PainelSinonimos = OverlayFrame(PainelComponentes, "PainelSinonimos");
    Panel22 = PanelTitle(PainelSinonimos, "Panel22", "Sinônimos", 439);
    Label302 = MakeLabel(PainelSinonimos, "Label302", "Tecle <enter>", 12, 48, 110);
    Label303 = MakeLabel(PainelSinonimos, "Label303", "após digitar", 12, 68, 110);
    Label304 = MakeLabel(PainelSinonimos, "Label304", "o nome do", 12, 88, 110);
    Label305 = MakeLabel(PainelSinonimos, "Label305", "sinônimo.", 12, 108, 110);
    GradeSinonimos = Place(new widgets::DBGrid(PainelSinonimos), "GradeSinonimos", 128, 34, 300, 190);
    GradeSinonimos->setColumns({{"APELIDO", "APELIDO", Qt::AlignLeft | Qt::AlignVCenter, {}, 270}});
    BotFechSinon = Place(new QPushButton(Text("&Fechar"), PainelSinonimos), "BotFechSinon", 12, 190, 100, 28);
    synonymsEditor_.emplace(*this, PainelSinonimos, QRect(55, 130, 439, 235));
}

void TFormCadCaps::wireSynonymsHandlers() {
    connect(botsinonimos, &QPushButton::clicked, this, [this] { widgets::Guard([this] { botsinonimosClick(); }); });
    connect(BotFechSinon, &QPushButton::clicked, this, [this] { widgets::Guard([this] { BotFechSinonClick(); }); });
    GradeSinonimos->setKeyPressHook([this](QKeyEvent& key) {
        const char c = KeyChar(key);
        bool discard = false;
        if (c) widgets::Guard([&] { discard = GradeSinonimosKeyPress(c); });
        return discard;
    });
}

void TFormCadCaps::botsinonimosClick() {
    data::RecordSet& component = dm_->Componentes;
    // Without a current component there is nobody to own a synonym, and the
    // record set would still hold every synonym of every component.
    if (!component.active() || component.recordCount() == 0) return;
    data::RecordSet& synonyms = dm_->Sinonimos;
    if (!CodeFitsSynonyms(synonyms, component.fieldByName("CODIGO").asString())) return;
    DisableCommandButtons();
    if (!synonyms.active()) synonyms.open();
    synonymsEditor_->Show();
    if (synonyms.fieldByName("CODIGO").asString() != component.fieldByName("CODIGO").asString()) synonyms.append();
    if (GradeSinonimos->isVisible() && GradeSinonimos->isEnabled()) GradeSinonimos->setFocus();
}

bool TFormCadCaps::GradeSinonimosKeyPress(char key) {
    if (key != kEnterChar) return false;
    // What was typed in the open cell is the row's synonym.
    GradeSinonimos->updateData();
    CheckAndSaveSynonym();
    // The next synonym is typed here too. A refusal's message box took the
    // keyboard away, and the cell editor that had it is gone: Qt would give
    // it back to the first control of the window, behind the panel.
    if (synonymsEditor_->IsShown() && GradeSinonimos->isEnabled()) GradeSinonimos->setFocus();
    return true;
}

void TFormCadCaps::CheckAndSaveSynonym() {
    data::TDM& dm = *dm_;
    data::RecordSet& synonyms = dm.Sinonimos;
    data::RecordSet& component = dm.Componentes;
    dm.sqlcon1.executeDirect("Delete from Sinonimo where Apelido is null");
    if (!CodeFitsSynonyms(synonyms, component.fieldByName("CODIGO").asString())) {
        synonyms.cancel();
        return;
    }
    const std::string synonym =
        data::NormalizeComponentName(synonyms.fieldByName("APELIDO").asString()).substr(0, 50);
    // Names of every group count; the synonym travels as a parameter.
    dm.SQLQuery1.reopen("Select Componente from Componen where Componente = ?", {synonym});
    const std::string registered =
        dm.SQLQuery1.recordCount() > 0 ? dm.SQLQuery1.fieldByName("Componente").asString() : std::string();
    if (synonym == registered) {
        platform::ShowMessage("\"" + synonym + "\"" +
                              platform::Latin1(" é um componente já cadastrado e não pode ser usado como sinônimo "
                                               "de outro componente"));
        synonyms.edit();
        synonyms.remove();
        synonyms.edit();
    } else {
        synonyms.edit();
        try {
            synonyms.fieldByName("APELIDO").setAsString(synonym);
            synonyms.fieldByName("CODIGO").setAsString(component.fieldByName("CODIGO").asString());
            synonyms.fieldByName("GRUPO").setAsString(component.fieldByName("GRUPO").asString());
            synonyms.post();
        } catch (const std::exception&) {
            platform::ShowMessage(platform::Latin1("Não foi possível cadastrar <") + synonym +
                                  platform::Latin1("> como sinônimo de ") +
                                  component.fieldByName("COMPONENTE").asString());
            synonyms.cancel();
            // A change the server refused stays in the record set's log and
            // would be sent again with every later change: drop it by
            // reading the component's synonyms afresh.
            if (synonyms.changeCount() > 0) {
                synonyms.close();
                synonyms.open();
            }
        }
        synonyms.edit();
    }
    dm.SQLQuery1.close();
}

void TFormCadCaps::BotFechSinonClick() {
    data::RecordSet& synonyms = dm_->Sinonimos;
    try {
        GradeSinonimos->updateData();
        if (synonyms.active() && !synonyms.fieldByName("APELIDO").asString().empty()) {
            synonyms.first();
            // Each turn deletes a row or moves on; the bound only guards
            // against a record set that keeps growing under the pass.
            for (int turns = 2 * synonyms.recordCount() + 2; !synonyms.eof() && turns > 0; --turns) {
                const std::string synonym = synonyms.fieldByName("APELIDO").asString();
                if (synonym.empty() || synonym[0] == ' ') {
                    synonyms.remove();
                } else {
                    CheckAndSaveSynonym();
                    synonyms.next();
                }
            }
        }
    } catch (const std::exception&) {
        // The pass ends here; the editor closes all the same.
    }
    synonyms.close();
    synonymsEditor_->Close();
}

}  // namespace app
