// The rules that run as the component record set changes: codes and
// defaults of a new component, the name and blank checks before storing,
// storing at once, the synonyms deleted with a component, and the synonyms
// and potency lots reloaded on every move.
#include <cstdio>
#include <vector>

#include "data/names.h"
#include "data/potency_scales.h"
#include "data/recordset/field_convert.h"
#include "data/recordset/read_together.h"
#include "data/tdm.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace data {
namespace {

std::string SixDigitCode(int64_t number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%06lld", static_cast<long long>(number));
    return buffer;
}

std::string LotSelect(const char* table) {
    return PotencyLotSelectFrom(table) + " where CODIGO = ? order by DINAMIZACAO";
}

std::string SynonymSelect() { return std::string(kSinonimoSelect) + " where CODIGO = ?"; }

std::string NotStoredComponents(RecordSet& rs, bool refusedOnly = false) {
    return rs.notStoredMessage("do componente", "COMPONENTE", refusedOnly);
}

// "Não foi possível gravar ... dos lotes da escala CH: potência 6 (lote "L1"), ..."
std::string NotStoredLots(RecordSet& lot, const char* scaleTitle, bool refusedOnly = false) {
    const std::vector<std::string> potencies = lot.pendingValues("DINAMIZACAO", refusedOnly);
    const std::vector<std::string> lots = lot.pendingValues("LOTE", refusedOnly);
    std::string which;
    for (size_t i = 0; i < potencies.size(); ++i) {
        which += (which.empty() ? "" : ", ") + platform::Latin1("potência ") +
                 (potencies[i].empty() ? "em branco" : potencies[i]);
        if (i < lots.size() && !lots[i].empty()) which += " (lote \"" + lots[i] + "\")";
    }
    return platform::Latin1("Não foi possível gravar no servidor as alterações dos lotes da escala ") + scaleTitle +
           ": " + which;
}

}  // namespace

bool TDM::CodeStoredIn(const char* table, const std::string& code) {
    SQLQuery1.close();
    SQLQuery1.setCommandText(std::string("select first 1 CODIGO from ") + table + " where CODIGO = ?");
    SQLQuery1.sqlPart().params = {code};
    try {
        SQLQuery1.open();
    } catch (...) {
        SQLQuery1.sqlPart().params.clear();
        throw;
    }
    const bool found = SQLQuery1.recordCount() > 0;
    SQLQuery1.close();
    SQLQuery1.sqlPart().params.clear();
    return found;
}

std::string TDM::FreeComponentCode() {
    std::vector<const char*> carriers = {"COMPONEN", "SINONIMO"};
    for (const PotencyScale& scale : kPotencyScales) carriers.push_back(scale.table);
    auto inUse = [&](const std::string& code) {
        // One table at a time: a code wider than a table's column is simply
        // not in that table.
        for (const char* table : carriers)
            if (CodeStoredIn(table, code)) return true;
        return false;
    };
    int64_t number = NextComponentCode() + 1;
    while (inUse(SixDigitCode(number))) ++number;
    return SixDigitCode(number);
}

void TDM::RefuseWithoutOwner(RecordSet& rs, const std::string& what) {
    const std::string code = rs.fieldByName("CODIGO").asString();
    try {
        if (CodeStoredIn("COMPONEN", code)) return;
    } catch (const ServerUnreachable&) {
        return;
    }
    platform::ShowMessage(platform::Latin1("O componente de código \"") + code +
                          platform::Latin1("\" foi excluído em outra estação: ") + what +
                          platform::Latin1(" não foi gravado."));
    rs.cancel();  // the post stops here: nothing is stored
}

int64_t TDM::NextComponentCode() {
    try {
        SQLQuery1.close();
        SQLQuery1.setCommandText("select Max(CODIGO) as UltCod from Componen");
        SQLQuery1.sqlPart().params.clear();
        SQLQuery1.open();
        return SQLQuery1.fieldByName("UltCod").asInteger();
    } catch (const std::exception&) {
        // No component yet, or a maximum that is no whole number.
        return 0;
    }
}

void TDM::ComponentesBeforeInsert(RecordSet&) {
    if (!view_) return;
    view_->DisableCommandButtons();
    view_->SetEditFieldState();
    if (view_->DescriptionEnabledAndVisible()) {
        if (view_->ChangeAskedForHere()) view_->FocusDescription();
        view_->SetDescriptionReadOnly(false);
    }
}

void TDM::ComponentesAfterInsert(RecordSet& rs) {
    rs.fieldByName("CODIGO").setAsString(FreeComponentCode());
    const std::pair<const char*, std::string> defaults[] = {
        {"GRUPO", "HOM"},        {"UNID", "gts"},          {"UNID_VENDA", "gts"},    {"DIVISORUNID", "1"},
        {"FATORCORRECAO", "1"},  {"FATORDILUICAO", "1"},   {"DENSIDADE", "1"},       {"GRUPOF", ""},
        {"USAR_FORMPRECO", "S"}, {"USOCONTINUO", "N"},     {"USAEXCIPIENTE", "N"},
        {"CONTROLADA", platform::Latin1("Não")}};
    for (const auto& [field, value] : defaults) rs.fieldByName(field).setAsString(value);
    if (!view_) return;
    view_->SetEditFieldState();
    if (view_->DescriptionEnabledAndVisible() && view_->ChangeAskedForHere()) view_->FocusDescription();
}

void TDM::ComponentesBeforeEdit(RecordSet&) {
    if (!view_ || !view_->RecordPanelVisible()) return;
    view_->DisableCommandButtons();
    view_->SetEditFieldState();
    if (view_->DescriptionEnabledAndVisible()) {
        view_->SetDescriptionReadOnly(false);
        if (view_->ChangeAskedForHere()) view_->FocusDescription();
    }
}

void TDM::ComponentesBeforePost(RecordSet& rs) {
    Field description = rs.fieldByName("COMPONENTE");
    const std::string normalized = NormalizeComponentName(description.asString());
    if (description.asString() != normalized) description.setAsString(normalized);
    // Blanks alone are no description (nor code): the row would show as an
    // empty line nobody can find.
    const auto blank = [](const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; };
    if (blank(normalized) || blank(rs.fieldByName("CODIGO").asString())) {
        platform::ShowMessage(platform::Latin1("Descrição e/ou Código em branco. Cadastro será Cancelado."));
        rs.cancel();  // the post stops here: nothing is stored
    }
}

void TDM::ComponentesPostError(RecordSet&, const std::exception& error) { platform::ShowMessage(error.what()); }

void TDM::ComponentesAfterPost(RecordSet& rs) {
    if (view_) {
        view_->SetBrowseFieldState();
        view_->EnableCommandButtons();
    }
    // A new component whose code another workstation stored meanwhile gets
    // the next free code: the user typed the name, not the code.
    if (rs.applyUpdates(-1) > 0 && rs.renewTakenKeys("CODIGO", [this] { return FreeComponentCode(); }) > 0)
        rs.applyUpdates(-1);
    // Refused for good (the component deleted elsewhere, a value the server
    // cannot take): told and dropped, and the refresh below reads the row
    // as the server has it.
    rs.tellRefusedAndDrop(NotStoredComponents(rs, true));
    if (rs.changeCount() > 0) {
        // A row another workstation holds: the change stays pending, and the
        // user hears which component and why instead of the refresh's refusal.
        throw platform::EDatabaseError(
            NotStoredComponents(rs) +
            platform::Latin1("; elas continuam pendentes e serão enviadas na próxima gravação.") + rs.applyReasons());
    }
    rs.refresh();
    try {
        for (RecordSet* lot : potencyLots.inOrder(kSortAfterStoreOrder)) lot->setIndexFieldNames("DINAMIZACAO");
    } catch (const std::exception&) {
    }
}

void TDM::ComponentesAfterCancel(RecordSet&) {
    if (!view_) return;
    view_->SetBrowseFieldState();
    view_->EnableCommandButtons();
}

void TDM::ComponentesBeforeDelete(RecordSet& rs) {
    // Committed at once, whatever becomes of the component's own delete. The
    // code travels as a parameter, never pasted into the statement.
    sqlcon1.executeDirect("delete from Sinonimo where Codigo     = ?", {rs.fieldByName("CODIGO").asString()});
}

void TDM::ComponentesAfterDelete(RecordSet& rs) {
    rs.applyUpdates(0);
    rs.tellRefusedAndDrop(NotStoredComponents(rs, true));
    rs.refresh();
}

void TDM::ComponentesBeforeScroll(RecordSet&) {
    // The lots are stored before the registry moves on. While the server is
    // out of reach the move is refused: moving would reopen the lots and
    // drop what was typed, whereas staying keeps it for when the network
    // is back. A lot the server refuses is told and dropped by the move.
    for (RecordSet* lot : potencyLots.inOrder(kLotMoveOrder)) {
        if (!lot->active()) continue;
        try {
            if (lot->state() == DataSetState::Edit || lot->state() == DataSetState::Insert)
                lot->post();
            else if (lot->changeCount() > 0)
                lot->applyUpdates(0);
        } catch (const ServerUnreachable&) {
            throw;
        } catch (const std::exception&) {
        }
    }
}

void TDM::ComponentesAfterScroll(RecordSet& rs) {
    const std::string code = rs.fieldByName("CODIGO").asString();
    Sinonimos.storeOrTellDropped(platform::Latin1("dos sinônimos"), "APELIDO");
    try {
        // Read in one statement and one transaction: a move costs the
        // network the turns of one select, not of five.
        std::vector<RecordSet*> sets{&Sinonimos};
        Sinonimos.setSelect(SynonymSelect(), {code});
        for (Scale scale : kLotMoveOrder) {
            RecordSet& lots = potencyLots[scale].records;
            lots.setSelect(LotSelect(ScaleOf(scale).table), {code});
            sets.push_back(&lots);
        }
        OpenTogether(sets);
    } catch (...) {
        // Whatever could not be read (the server out of reach) stays closed
        // until the next move: the synonyms and lots of the component left
        // behind must never show under the one now current.
        Sinonimos.close();
        for (RecordSet* lot : potencyLots.inOrder(kLotMoveOrder)) lot->close();
        throw;
    }
}

void TDM::ComponentesAfterRefresh(RecordSet& rs) {
    // A move the server could not follow left the synonyms and lots closed;
    // once the rows can be read again, so can they.
    bool closed = !Sinonimos.active();
    for (RecordSet* lot : potencyLots.inOrder(kLotMoveOrder)) closed = closed || !lot->active();
    if (closed && rs.recordCount() > 0) ComponentesAfterScroll(rs);
}

void TDM::ComponentesBeforeClose(RecordSet& rs) {
    // A change the server refused, or one it could not even be sent (the
    // connection lost), is dropped by the close: say which component it was
    // rather than lose it without a word.
    std::string raised;
    try {
        rs.applyUpdates(0);
        if (rs.changeCount() == 0) {
            rs.refresh();
            return;
        }
    } catch (const std::exception& e) {
        raised = e.what();
    }
    if (rs.changeCount() > 0)
        platform::ShowMessage(NotStoredComponents(rs) + platform::Latin1(". Elas foram descartadas.") +
                              rs.applyReasons(raised));
}

void TDM::PotencyLotAfterInsert(RecordSet& lot) {
    RecordSet& component = Componentes;
    lot.fieldByName("CODIGO").setAsString(component.fieldByName("CODIGO").asString());
    lot.fieldByName("LOTE").setAsString(component.fieldByName("LOTE").asString());
    const int64_t days = component.fieldByName("VALIDADEPRODMANIP").asInteger();
    lot.fieldByName("VALIDADE").setAsDateTime(fb::Timestamp{static_cast<int32_t>(convert::Today().days + days), 0});
    lot.fieldByName("FORNECEDOR").setAsString(component.fieldByName("FORNECEDOR").asString());
}

// A lot the server refuses for good (a potency already stored, a value it
// cannot take) is told as soon as it is sent, with its scale, potency and
// lot, and dropped; one it could not be sent stays pending.
void TDM::PotencyLotAfterPost(RecordSet& lot) {
    lot.applyUpdates(0);
    lot.tellRefusedAndDrop(NotStoredLots(lot, ScaleTitleOf(lot), true));
    lot.refresh();
}

void TDM::PotencyLotAfterDelete(RecordSet& lot) { PotencyLotAfterPost(lot); }

const char* TDM::ScaleTitleOf(const RecordSet& lot) const {
    const PotencyScale* scale = potencyLots.scaleOf(lot);
    return scale ? scale->title : "";
}

void TDM::PotencyLotAfterScroll(RecordSet& lot) {
    if (!lot.fieldByName("DINAMIZACAO").asString().empty()) lot.setIndexFieldNames("DINAMIZACAO");
}

void TDM::PotencyLotBeforeClose(RecordSet& lot) {
    if (lot.changeCount() == 0) return;
    std::string raised;
    try {
        lot.applyUpdates(0);
    } catch (const std::exception& e) {
        raised = e.what();
    }
    if (lot.changeCount() == 0) return;
    platform::ShowMessage(NotStoredLots(lot, ScaleTitleOf(lot)) + platform::Latin1(". Elas foram descartadas.") +
                          lot.applyReasons(raised));
}

void TDM::PurgeEmptyPotencyRows() {
    for (Scale scale : kPurgeOrder)
        sqlcon1.executeDirect("DELETE FROM " + std::string(ScaleOf(scale).table) + " WHERE DINAMIZACAO IS NULL");
}

}  // namespace data
