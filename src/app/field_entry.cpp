// Field entry on the record panel: Enter moves from field to field, the
// description is protected outside the edit mode, the abbreviation is
// prefilled, and a unit cost below the minimum is reported.
#include <QLineEdit>
#include <charconv>

#include "app/form_cadcaps.h"
#include "app/key_char.h"
#include "data/names.h"
#include "data/tdm.h"
#include "help/help_subject.h"
#include "platform/messages.h"
#include "platform/regional.h"
#include "platform/text.h"
#include "widgets/dbcombobox.h"
#include "widgets/dbedit.h"
#include "widgets/windows1252.h"

namespace app {
namespace {

constexpr double kMinimumUnitCost = 0.0001;

// A decimal number typed with the regional decimal separator; text that is
// no number counts as the minimum, so it raises no warning.
double UnitCostFromText(std::string text) {
    const char separator = platform::DecimalSeparator();
    for (char& c : text)
        if (c == separator) c = '.';
    double value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return kMinimumUnitCost;
    return value;
}

}  // namespace

bool TFormCadCaps::EditFieldState() const { return DBEdit2->isEnabled() && DBEdit2->isVisible(); }

bool TFormCadCaps::EnterMovesNext(char key) {
    if (key != kEnterChar) return false;
    const bool wasMoving = movingWithEnter;
    movingWithEnter = true;
    focusNextChild();
    movingWithEnter = wasMoving;
    return true;
}

bool TFormCadCaps::DBEdit1KeyPress(char key) {
    if (key != kEnterChar) return false;
    if (EditFieldState()) {
        const std::string shown = widgets::ToWindows1252(DBEdit1->text());
        const std::string normalized = data::NormalizeComponentName(shown);
        // Typed text reaches the field as the box is left; untouched text is
        // written now, or leaving would show the field's text again.
        if (DBEdit1->isModified())
            DBEdit1->setText(widgets::FromWindows1252(normalized));
        else if (normalized != shown)
            showInBox(DBEdit1, normalized);
        focusNextChild();
        return true;
    }
    platform::ShowMessage(platform::Latin1("Para alterar os dados deste registro, primeiro\r"
                                           "dê um clique no sétimo botão do Navegador para\r"
                                           "colocar o arquivo em modo de edição."));
    return true;
}

bool TFormCadCaps::DBEdit4KeyPress(char key) {
    if (key != kEnterChar) return false;
    // Repeated Enter keys cycle from the supplier to the box without
    // returning to the two descriptions.
    DBEditFornecedor->setFocus();
    return true;
}

void TFormCadCaps::DBEdit1Enter() {
    const std::string shown = widgets::ToWindows1252(DBEdit1->text());
    const std::string normalized = data::NormalizeComponentName(shown);
    if (normalized != shown) showInBox(DBEdit1, normalized);
    DBEdit1->selectAll();
    // Outside the edit mode the description is protected from typing. In it
    // the before-edit and before-insert rules made it writable, and a new
    // entry (a click back into the box, the focus the edit rule gives it)
    // must leave it so: the user is correcting it.
    if (!EditFieldState()) DBEdit1->setReadOnly(true);
}

void TFormCadCaps::DBEdit3Enter() {
    const int length = static_cast<int>(DBEdit1->text().size());
    DBEdit3->setMaxLength(length);  // 0 when empty: only the column's width applies
    if (DBEdit3->text().isEmpty()) showInBox(DBEdit3, widgets::ToWindows1252(DBEdit1->text()));
}

void TFormCadCaps::showInBox(widgets::DBEdit* box, const std::string& text) {
    // While the component is being edited or inserted, what the box shows is
    // what the record stores, as if typed; otherwise the box only shows it.
    const data::DataSetState state = dm_ ? dm_->Componentes.state() : data::DataSetState::Inactive;
    std::optional<data::Field> field = box->field();
    if (field && (state == data::DataSetState::Edit || state == data::DataSetState::Insert))
        field->setAsString(text);
    else
        box->setText(widgets::FromWindows1252(text));
}

void TFormCadCaps::DBEdit2Exit(const std::string& typed) {
    if (UnitCostFromText(typed) >= kMinimumUnitCost) return;
    platform::ShowMessage(platform::Latin1("Atenção: O Valor Unitário não pode ser menor que \"R$ 0.0001\",\r"
                                           "Favor Corrigir!"));
    if (DBEdit2->isEnabled() && DBEdit2->isVisible()) DBEdit2->setFocus();
}

void TFormCadCaps::DBCBUnidClick() { help::SetHelpSubject("UNIDADE"); }

void TFormCadCaps::DBComboBox1Click() { help::SetHelpSubject("UNIDADE VENDA"); }

}  // namespace app
