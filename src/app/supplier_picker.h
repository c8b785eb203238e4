#pragma once
// Suppliers: the supplier list file written at activation and loaded into the
// potency grids' supplier pick lists; the check of the default supplier on
// leaving its field, with the list PanelPesqFornec when no name matches.
#include "app/registry_panel.h"

namespace app {

class SupplierPicker : RegistryPanel {
public:
    SupplierPicker(RecordPanel& record, data::RegistryView& view);
    void Bind(data::TDM& dm);

    // At activation: the list file, then the grids' pick lists from it.
    void WriteSupplierListFile();
    void LoadSupplierPickLists();

    void DBEditFornecedorExit();
    bool DBGridPesqFornecKeyDown(int key);  // a Qt key code
    bool DBGridPesqFornecKeyPress(char key);
    void BitBtn3Click();
    void BitBtn9Click();

    QFrame* PanelPesqFornec;
    widgets::DBGrid* DBGridPesqFornec;
    QPushButton* BitBtn3;  // "Enter"
    QPushButton* BitBtn9;  // "Esc"

private:
    void build();
    void wire();
    // The cost field, or "&Fechar" when the cost field cannot take the focus
    // (the component is not being edited); when neither can, none.
    QWidget* afterSupplier() const;

    std::optional<OverlayPanel> overlay_;
};

}  // namespace app
