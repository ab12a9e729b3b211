// The demo driven by fixed settings instead of controls: the headless
// renderer and the tests run the window's demos through it.
#pragma once

#include <QString>

#include "core/DemoCore.h"

struct TDemoOptions {
    QString sizeText = QStringLiteral("8");
    bool reorder = false;
    bool invFFT = false;
    TOutputKind kind = okModule;
    bool logScale = false;
};

class THeadlessDemo : public TDemoCore {
public:
    // Starts up like the window: surfaces white, no demo yet.
    THeadlessDemo();

    TDemoOptions Options;
    // What the window's demo mode label would read.
    QString Caption = QStringLiteral("Demo mode");

    TOutputKind SelectedOutputKind() const override { return Options.kind; }

protected:
    QString SizeText() const override { return Options.sizeText; }
    bool ReorderChecked() const override { return Options.reorder; }
    bool InvFFTChecked() const override { return Options.invFFT; }
    void SetDemoCaption(const QString& caption) override { Caption = caption; }
    bool LogScaleChecked() const override { return Options.logScale; }
};
