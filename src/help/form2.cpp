#include "help/form2.h"

namespace help {

TForm2::TForm2(data::TDM* dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Manual"));
    setModal(true);
}

}  // namespace help
