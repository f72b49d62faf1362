// The German edition's custom page: which of the three programs to install,
// whether the solver is compact, and the languages of each program.
#pragma once

#include <array>

#include "setup/wizard/MainUnit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;

class TfrmCustomSetup : public TfrmMain {
    Q_OBJECT

  public:
    explicit TfrmCustomSetup(QWidget* parent = nullptr);
    ~TfrmCustomSetup() override;

    QCheckBox* cbSolver = nullptr;
    QCheckBox* cbBuilder = nullptr;
    QCheckBox* cbDrawer = nullptr;
    QPushButton* btnBack = nullptr;
    QGroupBox* gbSolver = nullptr;
    QCheckBox* cbCompactSolver = nullptr;
    QComboBox* cbDictionaryLanguageSolver = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cbOnlineHelpLanguageSolver = nullptr;
    QGroupBox* gbGenerator = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QCheckBox* cbCompactGenerator = nullptr;
    QComboBox* cdMainLanguageGenerator = nullptr;
    QComboBox* cbOnlineHelpLanguageGenerator = nullptr;
    QGroupBox* gbDrawer = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QCheckBox* cbCompactDrawer = nullptr;
    QComboBox* cdMainLanguageDrawer = nullptr;
    QComboBox* cbOnlineHelpLanguageDrawer = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label0 = nullptr;
    QComboBox* cdMainLanguageSolver = nullptr;
    QLabel* lbSizeAvailable = nullptr;
    QLabel* lbSizeNeeded = nullptr;

    void FormCreate() override;
    // The first activation fills the seven language lists; later ones change nothing.
    void FormActivate() override;
    void FormPaint() override;
    void FormClose(TCloseAction& action) override;
    void btnNextClick() override;
    void btnBackClick();
    void cbSolverClick();
    void cbBuilderClick();
    void cbDrawerClick();
    void cbCompactSolverClick();

    // The check boxes into SetupState's CustomBoxes, and the six program flags
    // they set (the setup type page's Custom sets the same from CustomBoxes).
    void ApplyProgramChoices();
    // ApplyProgramChoices, then the space needed.
    void ReadProgramChoices();

    // The language code of a list's selected entry; 9 when none is selected.
    int LanguageCode(const QComboBox* list) const;
    // The seven lists in the order of their fields.
    std::array<QComboBox*, 7> Lists() const;

  private:
    // A user's choice in one of the Builder's or Drawer's lists selects the same
    // entry in the other three.
    void LinkCompanionLists(QComboBox* chosen);
    bool FListsFilled = false;
};

extern TfrmCustomSetup* frmCustomSetup;
