// Unit UnitMain_KEP: the demo's one window.
//
// A thin Qt layer over TDemoCore: it builds the controls as designed, reads
// them for the runs, and shows any error that leaves a handler in a message
// box, as an application object would, so the window stays usable.
#pragma once

#include <QWidget>
#include <functional>

#include "core/DemoCore.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TImageView;

class TForm1 : public QWidget, public TDemoCore {
public:
    explicit TForm1(QWidget* parent = nullptr);

    QPushButton* But1DFFT;
    QPushButton* But2DFFT;
    QPushButton* BVobix;
    TImageView* Image1;
    TImageView* Image2;
    QCheckBox* CBReorder;
    QCheckBox* CBInvFFT;
    QRadioButton* RBModule;
    QRadioButton* RBPhase;
    QRadioButton* RBReal;
    QRadioButton* RBImag;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLineEdit* ESize;
    QLabel* LDemoMode;

    // Handlers. They let exceptions through; the connections catch them.
    void But1DFFTClick(QObject* Sender);
    void But2DFFTClick(QObject* Sender);
    void ExecDemo(QObject* Sender);
    void FormCreate(QObject* Sender);

    TOutputKind SelectedOutputKind() const override;

    // Shows an error's message; a modal message box unless a test replaces it.
    std::function<void(const QString& title, const QString& text)> ShowErrorBox;

protected:
    QString SizeText() const override;
    bool ReorderChecked() const override;
    bool InvFFTChecked() const override;
    void SetDemoCaption(const QString& caption) override;

private:
    void CreateControls();
    void ConnectHandlers();
    // Runs a handler as the application's message loop would.
    void Dispatch(void (TForm1::*handler)(QObject*), QObject* sender);
};

// The window, created by the program module.
extern TForm1* Form1;
