// The directory chooser, opened by Browse: a drive list, the chosen drive's
// directory tree and the folder name. The target in SetupState follows every
// change live; Cancel puts back what it was when the chooser opened.
#pragma once

#include <QTreeWidget>
#include <string>

#include "setup/wizard/MainUnit.h"

class QComboBox;
class QLineEdit;

// The directory list: the chain of parents of the current directory, the
// directory itself, and its sub-directories. A double click or Enter on an entry
// makes it the current directory; a folder whose name Windows-1252 cannot hold
// is shown as it is, greyed, and refused with a message. It starts at the
// process's current folder.
class TDirectoryListBox : public QTreeWidget {
    Q_OBJECT

  public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    // Windows path without trailing backslash (except "C:\").
    const std::string& Directory() const { return FDirectory; }
    // False, with nothing changed, when the directory's drive cannot be read.
    bool SetDirectory(const std::string& path);

  signals:
    void DirectoryChanged();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void OpenItem(QTreeWidgetItem* item);
    std::string FDirectory;
};

class TfrmChooseDir : public TfrmMain {
    Q_OBJECT

  public:
    explicit TfrmChooseDir(QWidget* parent = nullptr);
    ~TfrmChooseDir() override;

    TDirectoryListBox* DirectoryListBox1 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelx = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* edXWordFolder = nullptr;
    QLabel* lbFullPath = nullptr;

    void FormCreate() override;
    void FormActivate() override;
    void FormClose(TCloseAction& action) override;
    // The refresh: the target from the lists and the edit, free space, path.
    void DriveComboBox1Change();
    void btnOKClick();
    void btnCancelxClick();
    void DriveComboBox1Enter();
    void DriveComboBox1Exit();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The drive list shows the directory list's drive, without a change of its own.
    void SyncDriveList();
    void DriveSelected(int index);
    // While the drive list has the focus, a drive that cannot be read selects
    // drive C without a message.
    void DriveError();

    std::string FOldFolder, FOldBaseDir;
    bool FReady = false;
    bool FSyncing = false;
    bool FDriveFocused = false;
};

extern TfrmChooseDir* frmChooseDir;
