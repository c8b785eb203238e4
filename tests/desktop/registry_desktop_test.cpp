// The real program on a desktop with a window manager, driven by real pointer
// and key events: keys land in the control the user clicked or opened, and
// what reaches the database is what was typed there. Each scenario starts
// from a fresh demonstration installation, logged in as MARIA; the
// component shown first is Aconitum napellus (000036), which has no DCB code
// although its name is a standard description.
#include <gtest/gtest.h>

#include <memory>

#include "support/demo_installation.h"
#include "support/program_driver.h"
#include "support/tempdir.h"
#include "support/x_desktop.h"

using desktop::DemoInstallation;
using desktop::ProgramDriver;
namespace spots = desktop::spots;

namespace {

const char* const kFirstCode = "000036";
const char* const kFirstName = "Aconitum napellus";

desktop::XDesktop* theDesktop = nullptr;

// One desktop for the whole run: starting Xvfb and openbox per scenario
// would cost more than the scenarios themselves.
class DesktopEnvironment : public ::testing::Environment {
public:
    void SetUp() override { theDesktop = new desktop::XDesktop; }
    void TearDown() override {
        delete theDesktop;
        theDesktop = nullptr;
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);

class RegistryOnTheDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        // scripts/install-deps installs what the desktop needs: without it
        // the suite fails rather than pass unseen.
        ASSERT_TRUE(theDesktop->ready()) << "no test desktop: " << theDesktop->failure();
        ASSERT_EQ(install.failure(), "");
        program = std::make_unique<ProgramDriver>(*theDesktop, install);
        ASSERT_TRUE(program->started()) << program->failure();
        ASSERT_TRUE(program->logIn("MARIA", "1234")) << program->failure();
    }

    // The screen as it was when a step failed, beside the test program.
    void TearDown() override {
        if (!HasFailure() || !theDesktop || !theDesktop->ready()) return;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string file = std::string(CADHOMEO_DESKTOP_SCREENSHOTS) + "/" + test->name() + ".png";
        if (theDesktop->screenshot(file)) std::cerr << "screenshot of the failing step: " << file << "\n";
    }

    // Ends the program with "&Fechar"; the database can then be read.
    void closeRegistry() { ASSERT_TRUE(program->closeRegistry()) << "the program did not end; title: " << program->title(); }

    std::string firstComponent(const std::string& column) {
        return install.scalar("select " + column + " from COMPONEN where CODIGO = ?", {std::string(kFirstCode)});
    }

    DemoInstallation install;
    std::unique_ptr<ProgramDriver> program;
};

TEST_F(RegistryOnTheDesktop, TypingIntoAFieldClickedAfterLogInStaysThere) {
    program->click(spots::kBoxOrDrawer);
    program->type("B2");
    program->click(spots::kNavigatorPost);
    closeRegistry();
    EXPECT_EQ(firstComponent("CLASSE"), "Gaveta 01B2");
    EXPECT_EQ(firstComponent("COMPONENTE"), kFirstName);
}

// A lot typed into the D grid, clicked right after log-in (the description
// had the focus) or after the automatic DCB fill that leaving the
// description runs.
TEST_F(RegistryOnTheDesktop, ALotTypedIntoAGridClickedFromTheDescription) {
    for (const bool descriptionClickedFirst : {false, true}) {
        SCOPED_TRACE(descriptionClickedFirst ? "after clicking the description" : "right after log-in");
        if (descriptionClickedFirst) program->click(spots::kDescription);
        program->click(spots::kGridD);
        program->key("Insert");
        program->type(descriptionClickedFirst ? "78" : "77");
        program->click(spots::kBoxOrDrawer);  // leaving the grid stores the lot
    }
    closeRegistry();
    EXPECT_EQ(install.scalar("select count(*) from HDH where CODIGO = ? and DINAMIZACAO in (77, 78)",
                             {std::string(kFirstCode)}),
              "2");
    EXPECT_EQ(firstComponent("COMPONENTE"), kFirstName);
    EXPECT_EQ(firstComponent("DCB"), "00774");
}

TEST_F(RegistryOnTheDesktop, TheTechnicalSheetOpenedFromTheDescriptionTakesTheKeys) {
    program->click(spots::kDescription);
    program->click(spots::kTechnicalSheet);
    program->type("Tintura mae, 5 gotas");
    program->key("Escape");  // "Salvar"
    closeRegistry();
    EXPECT_EQ(firstComponent("FICHATECNICA"), "Tintura mae, 5 gotas");
    EXPECT_EQ(firstComponent("COMPONENTE"), kFirstName);
}

TEST_F(RegistryOnTheDesktop, TheSearchOpenedFromTheDescriptionTakesTheKeys) {
    program->click(spots::kDescription);
    program->click(spots::kSearch);
    program->type("Arnica montana");
    program->key("Return");
    // The registry is now on Arnica montana: a change there lands on it.
    program->click(spots::kBoxOrDrawer);
    program->key("ctrl+a");
    program->type("X9");
    program->click(spots::kNavigatorPost);
    closeRegistry();
    EXPECT_EQ(install.scalar("select CLASSE from COMPONEN where CODIGO = '000004'"), "X9");
    EXPECT_EQ(install.scalar("select COMPONENTE from COMPONEN where CODIGO = '000004'"), "Arnica montana");
    EXPECT_EQ(firstComponent("COMPONENTE"), kFirstName);
}

TEST_F(RegistryOnTheDesktop, TheAbbreviationAfterTheAutomaticFillOnInsert) {
    program->click(spots::kNavigatorInsert);
    program->type("Melatonina");
    program->key("Return");  // the automatic fill stores the new component
    // The abbreviation, filled with the name, is as long as the name may be.
    program->key("ctrl+a");
    program->type("Melat. 3mg");
    program->click(spots::kNavigatorPost);
    closeRegistry();
    EXPECT_EQ(install.scalar("select EXCIPIENTE4 from COMPONEN where COMPONENTE = 'Melatonina'"), "Melat. 3mg");
    EXPECT_EQ(install.scalar("select count(*) from COMPONEN where COMPONENTE starting 'Melat'"), "1");
}

TEST_F(RegistryOnTheDesktop, ASynonymTypedAfterARefusal) {
    program->click(spots::kSynonyms);
    program->type("apis mellifica");  // another component's name: refused
    program->key("Return");
    ASSERT_NE(program->waitForWindow("Cadastro de Homeop"), "") << "no refusal message";
    program->key("Return");
    ASSERT_TRUE(program->waitWindowGone("Cadastro de Homeop"));
    program->type("aconito azul");
    program->key("Return");
    program->click(spots::kCloseSynonyms);
    closeRegistry();
    EXPECT_EQ(install.scalar("select count(*) from SINONIMO where CODIGO = ? and APELIDO = 'Aconito azul'",
                             {std::string(kFirstCode)}),
              "1");
    EXPECT_EQ(firstComponent("COMPONENTE"), kFirstName);
}

TEST_F(RegistryOnTheDesktop, EscapeOnALotBeingTypedCancelsItAndTheProgramGoesOn) {
    program->click(spots::kGridD);
    program->key("Insert");
    program->type("77");
    program->key("Escape");
    program->settle();
    ASSERT_TRUE(program->running()) << "Escape ended the program";
    closeRegistry();
    EXPECT_EQ(install.scalar("select count(*) from HDH where CODIGO = ? and DINAMIZACAO = 77", {std::string(kFirstCode)}),
              "0");
}

TEST_F(RegistryOnTheDesktop, TheManualStaysWhereItWasLeft) {
    std::string afterFirstClose;
    for (int time = 1; time <= 3; ++time) {
        SCOPED_TRACE("opening " + std::to_string(time));
        program->click(spots::kAbbreviation, 3);
        program->key("Down Return");  // "Ajuda"
        ASSERT_NE(program->waitForWindow("Manual do MIRANTEX"), "") << "the Manual did not open";
        program->settle();
        program->key("alt+F4");  // the window manager's close
        ASSERT_TRUE(program->waitWindowGone("Manual do MIRANTEX"));
        const std::string settings = testsupport::ReadFile(install.tutorialSettingsFile());
        if (time == 1)
            afterFirstClose = settings;
        else
            EXPECT_EQ(settings, afterFirstClose);
    }
    EXPECT_TRUE(program->running());
}

TEST_F(RegistryOnTheDesktop, ASupplierTypedInSmallLetters) {
    program->click(spots::kSupplier);
    program->key("ctrl+a");
    program->type("homeolab distribuidora ltda");
    program->key("Return");  // not the exact name: the list opens on the nearest one
    program->key("Return");  // and takes it
    program->click(spots::kNavigatorPost);
    closeRegistry();
    // Taking a supplier from the list stores its trade name.
    EXPECT_EQ(firstComponent("FORNECEDOR"), "Homeolab");
    EXPECT_EQ(firstComponent("COMPONENTE"), kFirstName);
}

}  // namespace
