/*
 * Provides one process-wide proxy style whose only change is the password mask character; every
 * other hint goes to the base style.
 */
#include "app/password_style.h"

namespace app {

PasswordStyle* PasswordStyle::hashes() {
    static PasswordStyle* style = new PasswordStyle;  // lives as long as the program
    return style;
}

int PasswordStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
    if (hint == QStyle::SH_LineEdit_PasswordCharacter) return '#';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace app
