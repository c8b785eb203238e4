#pragma once
// The password box shows every typed character as "#".
#include <QProxyStyle>

namespace app {

class PasswordStyle : public QProxyStyle {
public:
    // One shared instance for every password box of the program.
    static PasswordStyle* hashes();
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace app
