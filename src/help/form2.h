#pragma once
// The Manual window: shows the manual pages of the current help subject. One
// hidden instance exists from start-up.
#include <QDialog>

namespace data {
class TDM;
}

namespace help {

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(data::TDM* dm, QWidget* parent = nullptr);

private:
    data::TDM* dm_;
};

}  // namespace help
