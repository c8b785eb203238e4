#pragma once
// Standard descriptions: leaving the description fills the component's DCB
// code from the standard description that equals it; double-clicking the
// label "Descrição" opens PainelDCB, where the user finds a standard
// description by typing and copies its code into the component.
#include "app/registry_panel.h"

namespace app {

class DcbLookup : RegistryPanel {
public:
    DcbLookup(RecordPanel& record, data::RegistryView& view);
    void Bind(data::TDM& dm, data::TDM2& dm2);

    void DBEdit1Exit();
    void Label2DblClick();
    void EditDescrChange();
    bool EditDescrKeyPress(char key);
    bool DBGrid1KeyPress(char key);
    void DBGrid1Enter();
    void BitBtn4Click();
    void BitBtn1Click();

    QFrame* PainelDCB;
    QLineEdit* EditDescr;
    widgets::DBGrid* DBGrid1;
    QPushButton* BitBtn4;  // "Usar Código &DCB"
    QPushButton* BitBtn1;  // "&Voltar"

private:
    void build();
    void wire();
    // What "Usar Código &DCB" and "&Voltar" end with.
    void closeLookup();

    data::TDM2* dm2_ = nullptr;
    std::optional<OverlayPanel> overlay_;
};

}  // namespace app
