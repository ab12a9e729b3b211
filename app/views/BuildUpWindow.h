// View > Build up: the run shown rebuilt from its K largest coefficients
// (core/filters/BuildUp.h), K on a logarithmic slider from 1 to all, beside the PSNR
// against K on a logarithmic axis. A window of its own, following the run
// shown while it is open.
#pragma once

#include <QDialog>
#include <QImage>
#include <memory>
#include <optional>

#include "core/filters/BuildUp.h"
#include "core/run/RunRecord.h"

class QAction;
class QLabel;
class QSlider;
class TBuildUpCurve;
class TBuildUpPicture;

class TBuildUpWindow : public QDialog {
    Q_OBJECT

public:
    explicit TBuildUpWindow(QWidget* parent);

    // View > Build up…, enabled once a run is shown.
    QAction* Action() const { return ActBuildUp; }
    // The run shown, with the colours its input shows in; rebuilt again while the window is open.
    void ShowRun(const TRunRecord& record, const TColorTable& inputPalette);

    // For tests: K as the slider sets it, the picture shown, the PSNR.
    void SetCount(int k);
    int Count() const;
    int Total() const;
    const QImage& Rebuilt() const { return FRebuilt; }
    double Psnr() const;

private:
    void Prepare();
    void Rebuild();

    QAction* ActBuildUp;
    QSlider* FSlider;
    QLabel* LCount;
    TBuildUpPicture* FPicture;
    TBuildUpCurve* FCurve;
    // The run's bytes and spectrum, taken when the window opens or a run is shown.
    const TRunRecord* FRecord = nullptr;
    TColorTable FPalette;
    std::shared_ptr<TFilterSource> FSource;
    std::unique_ptr<TBuildUp> FBuildUp;
    TFilterResult FResult;
    QImage FRebuilt;
    int FCount = 100;  // K; the slider moves it on a logarithmic scale
};
