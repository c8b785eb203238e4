#pragma once
// Small helpers that lay out the registry window's controls: each control
// gets its member's name as object name and its place in the stored layout.
#include <QFrame>
#include <QLabel>
#include <QString>

namespace app {

inline QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

template <class Control>
Control* Place(Control* control, const char* name, int x, int y, int w, int h = 22) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(x, y, w, h);
    return control;
}

inline QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int x, int y, int w) {
    auto* label = new QLabel(Text(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(x, y + 3, w, 18);
    return label;
}

// The frame of an overlay panel; OverlayPanel places and shows it.
inline QFrame* OverlayFrame(QWidget* parent, const char* name) {
    auto* frame = Place(new QFrame(parent), name, 0, 0, 10, 10);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setAutoFillBackground(true);
    return frame;
}

// An overlay panel's title bar: white on navy across the top.
inline QLabel* PanelTitle(QWidget* parent, const char* name, const char* caption, int panelWidth) {
    auto* title = Place(new QLabel(Text(caption), parent), name, 2, 2, panelWidth - 4, 24);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("QLabel { background: navy; color: white; font-weight: bold; }"));
    return title;
}

}  // namespace app
