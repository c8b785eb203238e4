#pragma once
// A registry for the name search and the synonyms editor: homeopathic
// components with names alike at the start, components of another group,
// synonyms of both groups, and the user MARIA logged in.
#include <QApplication>
#include <QtTest>
#include <memory>

#include "running_program.h"
#include "support/installation.h"

namespace apptest {

inline std::string SearchSettings() {
    return testsupport::IniLine("IP DO SERVIDOR CENTRAL.........................:", "") +
           testsupport::IniLine("PARA O PRODUTO MANIPULADO, USAR A VALIDADE.....:", "");
}

// In name order the registry opens on 000001 "Arnica montana".
inline void FillSearchRegistry(testsupport::Installation& inst) {
    const char* components[][3] = {
        {"000001", "Arnica montana", "HOM"}, {"000002", "Belladonna", "HOM"},   {"000003", "Bryonia alba", "HOM"},
        {"000004", "Bryonia dioica", "HOM"}, {"000005", "D'arnica", "HOM"},     {"000006", "Vitamina C", "HOM"},
        {"000007", "Calendula", "ALO"},      {"000008", "Zincum", "HOM"},       {"000009", "Zinco", "ALO"}};
    for (const auto& c : components)
        inst.execute("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values (?, ?, ?, 'gts')",
                     {std::string(c[0]), std::string(c[1]), std::string(c[2])});
    const char* synonyms[][3] = {{"Leopard bane", "000008", "HOM"}, {"Mata-lobos", "000003", "HOM"},
                                 {"Mate", "000004", "HOM"},         {"Bella", "000008", "HOM"},
                                 {"Calendula flor", "000007", "ALO"}, {"Quina", "000007", "ALO"},
                                 {"Quinoa", "000002", "HOM"}};
    for (const auto& s : synonyms)
        inst.execute("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (?, ?, ?)",
                     {std::string(s[0]), std::string(s[1]), std::string(s[2])});
    inst.execute("insert into UNIDADES (UNIDADE) values ('gts')");
    inst.execute("insert into COTDOLAR (COTDOLAR) values (5.25)");
    apptest::StoreMaria(inst);
}

// A fresh installation holding that registry.
inline std::unique_ptr<testsupport::Installation> MakeSearchRegistry() {
    auto inst = std::make_unique<testsupport::Installation>(SearchSettings());
    FillSearchRegistry(*inst);
    return inst;
}

// The program over an installation, MARIA identified, the record panel shown.
struct LoggedIn : IdentifiedProgram {
    using IdentifiedProgram::IdentifiedProgram;
    app::TFormCadCaps& form() { return program.form; }
    data::TDM& dm() { return *program.dm; }
    std::string currentCode() { return dm().Componentes.fieldByName("CODIGO").asString(); }
    static QWidget* focus() { return QApplication::focusWidget(); }
};

// Types text into a control key by key, letters outside ASCII included.
inline void TypeKeys(QWidget* control, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(control, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

}  // namespace apptest
