// The German edition's setup type page: Typical, Custom or Compact, the
// installation directory with Browse, and the space needed and available.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

#include "setup/wizard/DestinationUnit.h"

class QRadioButton;

// A group box of radio buttons, one per item, spread over its height; ItemIndex
// is the checked one (-1 for none).
class TRadioGroup : public QGroupBox {
    Q_OBJECT

  public:
    explicit TRadioGroup(QWidget* parent = nullptr);
    void SetItems(const QStringList& items);
    int Count() const { return static_cast<int>(FButtons.size()); }
    QString Item(int index) const;
    QRadioButton* Button(int index) const { return FButtons[static_cast<size_t>(index)]; }
    int ItemIndex() const;
    void SetItemIndex(int index);

  signals:
    void Clicked();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Arrange();
    std::vector<QRadioButton*> FButtons;
};

class TfrmSetupType : public TfrmDestination {
    Q_OBJECT

  public:
    explicit TfrmSetupType(QWidget* parent = nullptr);
    ~TfrmSetupType() override;

    TRadioGroup* rgSetupType = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QPlainTextEdit* Memo4 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* lbSizeAvailable = nullptr;
    QLabel* lbSizeNeeded = nullptr;

    // Texts and the layout by text width; no default directory (the destination
    // page's creation sets it).
    void FormCreate() override;
    // Stores the selection as SetupState's setup type at every activation.
    void FormActivate() override;
    void FormPaint() override;
    void FormClose(TCloseAction& action) override;
    void btnNextClick() override;
    void btnBackClick() override;
    void rgSetupTypeClick();

  private:
    // The selection into SetupState: the setup type and the program flags it sets.
    void StoreSetupType();
};

extern TfrmSetupType* frmSetupType;
